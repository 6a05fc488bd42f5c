#pragma once
// Delphi's TColorDialog: Execute shows a modal colour chooser over the active window, starting
// at Color, and keeps the colour chosen when the user confirms it. The chooser is Qt's own
// colour dialog (never the desktop's), so the modal driver of the tests can answer it.

#include "platform/vcl/color.h"

#include <QObject>

namespace vt::vcl {

// Delphi's TColorDialogOption bits (Options holds 1 << option for each).
enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };

class TColorDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)

public:
    explicit TColorDialog(QObject* AOwner = nullptr);

    // The colour chosen last, or the one to start from; a system colour starts at its colour now.
    TColor Color() const { return FColor; }
    void SetColor(int AValue) { FColor = AValue; }
    int Options() const { return FOptions; }
    void SetOptions(int AValue) { FOptions = AValue; }

    // Shows the chooser modally; true (and Color the chosen colour) when the user confirmed it.
    bool Execute();

private:
    TColor FColor = clBlack;
    int FOptions = 0;
};

}  // namespace vt::vcl
