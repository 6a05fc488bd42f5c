#pragma once
// Delphi's TFontDialog: Execute shows a modal font chooser over the active window, starting at
// Font, and takes the face, size, styles and colour chosen when the user confirms them. The
// chooser is Qt's font chooser (never the desktop's) with the colour list Windows' dialog shows
// beside it (its sixteen colours, and the font's own colour first when it is none of them),
// buttons "OK" and "Cancel"; the modal driver of the tests can answer it.

#include <QObject>

namespace vt::vcl {

class TFont;

// Delphi's TFontDialogOption bits (Options holds 1 << option for each).
enum TFontDialogOption {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
    fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton
};

class TFontDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCommonDialog TComponent")
    Q_PROPERTY(vt::vcl::TFont* Font READ Font)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)

public:
    explicit TFontDialog(QObject* AOwner = nullptr);

    // The font chosen last, or the one to start from (with its colour).
    TFont* Font() const { return FFont; }
    int Options() const { return FOptions; }
    void SetOptions(int AValue) { FOptions = AValue; }

    // Shows the chooser modally; true (and Font the chosen font) when the user confirmed it.
    bool Execute();

    // The colours of the chooser's colour list, in its order.
    static const QList<int>& Colors();

private:
    TFont* FFont;
    int FOptions = 1 << fdEffects;
};

}  // namespace vt::vcl
