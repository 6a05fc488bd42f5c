#pragma once
// The skin library's colour chooser button: a flat button that shows its caption beside a swatch
// of ColorValue; a click opens the colour dialog at that colour, and a confirmed choice becomes
// ColorValue and fires OnChange.

#include "platform/vcl/color.h"

#include <QToolButton>

#include <functional>

namespace vt::vcl {

class TsColorSelect : public QToolButton {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TsSpeedButton TSpeedButton TGraphicControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ColorValue READ ColorValue WRITE SetColorValue)

public:
    explicit TsColorSelect(QWidget* AParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    // The colour shown and chosen, a TColor (system colours included).
    TColor ColorValue() const { return FColorValue; }
    // Shows the colour; OnChange does not fire.
    void SetColorValue(int AValue);

    // Opens the colour dialog at ColorValue; true when a colour was chosen.
    bool ChooseColor();

    // A colour was chosen in the dialog.
    std::function<void(QObject* Sender)> OnChange;

private:
    void ShowSwatch();

    TColor FColorValue = clBlack;
};

}  // namespace vt::vcl
