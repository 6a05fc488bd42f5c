#pragma once
// The skin library's colour chooser button: a flat speed button that shows its caption beside a swatch
// of ColorValue; a click opens the colour dialog at that colour, and a confirmed choice becomes
// ColorValue and fires OnChange.

#include "platform/vcl/color.h"
#include "platform/vcl/sspeedbutton.h"

#include <functional>

namespace vt::vcl {

class TsColorSelect : public TsSpeedButton {
    Q_OBJECT
    Q_PROPERTY(int ColorValue READ ColorValue WRITE SetColorValue)

public:
    explicit TsColorSelect(QWidget* AParent = nullptr);
    // The colour shown and chosen, a TColor (system colours included).
    TColor ColorValue() const { return FColorValue; }
    // Shows the colour; OnChange does not fire.
    void SetColorValue(int AValue);

    // Opens the colour dialog at ColorValue; true when a colour was chosen.
    bool ChooseColor();
    // Chooses the colour, then runs OnClick.
    void Click() override;

    // A colour was chosen in the dialog.
    std::function<void(QObject* Sender)> OnChange;

private:
    void ShowSwatch();

    TColor FColorValue = clBlack;
};

}  // namespace vt::vcl
