#pragma once
// Delphi's colour and font dialogs: components that keep the colour or font chosen last and show
// Qt's own dialog (never the desktop's) modally on Execute.

#include "platform/vcl/color.h"

#include <QFont>
#include <QObject>

namespace vt::vcl {

class TColorDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    // Owned by AOwner; black at first.
    explicit TColorDialog(QObject* AOwner = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(int AValue) { FColor = AValue; }
    // Shows the dialog at Color over the active window; true, with Color the choice, on OK.
    bool Execute();

private:
    TColor FColor = clBlack;
};

class TFontDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)

public:
    explicit TFontDialog(QObject* AOwner = nullptr);

    QFont Font() const { return FFont; }
    void SetFont(const QFont& AValue) { FFont = AValue; }
    // The font's colour (Delphi keeps it in the font).
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(int AValue) { FFontColor = AValue; }
    // Shows the dialog at Font over the active window; true, with Font the choice, on OK.
    bool Execute();

private:
    QFont FFont;
    TColor FFontColor = clBlack;
};

}  // namespace vt::vcl
