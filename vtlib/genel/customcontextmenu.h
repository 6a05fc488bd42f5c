#pragma once
// The edit controls' look settings (TCustomContextMenu): every edit control of a form the form
// display shows gets the shared menu of TF_CCMenuF, through which the user gives that control its
// own background colour and font; the choice is stored per user in "InputStyle.ini" and put on
// the control whenever a form with it is shown again.
//
// "InputStyle.ini" in the user's ini folder: section "STYLE_STATE", key "ENABLED" 0 switches the
// whole feature off for the process (any other value, or none, leaves it on); a control's section
// is named after its owner's class and its own name ("TCariF_EditAdi") and holds "COLOR" and
// "FONT_COLOR" (TColor numbers, system colours as their negative values), "FONT_SIZE" (points),
// "FONT_NAME" and "FONT_STYLE" (1 bold, 2 italic, 4 underline, 8 strike-out).
//
// The process keeps one style form, one loaded style file, the folder it came from and the switch.
// The first helper component's wiring initialises them and its end finalises them; the style
// file follows the logged-in user. Main thread only.

#include <QString>

class QObject;
class QWidget;

namespace vt {

class TF_CCMenuF;
class TMemIniFile;
class TCustomContextMenu;
// The class registry reaches the class as itself.
TCustomContextMenu* RttiRootOf(const TCustomContextMenu*);

class TCustomContextMenu {
public:
    // False without DefaultGenelCmp. With a style form already made, reloads the style file and
    // returns false; otherwise makes the style form, loads the style file and returns true.
    static bool Initalize();
    // Frees the style form and the style file and forgets both.
    static void Finalize();
    // Gives every edit control AComponent owns directly (not those of its frames) that has no
    // popup menu of its own the shared menu and its stored look, unless the feature is off;
    // initialises first when needed and reloads the style file when another user's ini folder is
    // current. Nothing without DefaultGenelCmp.
    static void AddComponentContextMenu(QObject* AComponent);
    // Puts the stored look on ACustomEdit; each value missing or unreadable keeps the control's
    // own. An unaligned control keeps its height. Nothing while the feature is off or without a
    // section.
    static void LoadCompStyle(QWidget* ACustomEdit);

    // The style form, the style file and the feature's switch now (nullptr when not made).
    static TF_CCMenuF* StyleForm();
    static TMemIniFile* StyleFile();
    static bool Enabled();

private:
    // Opens "InputStyle.ini" of the current ini folder as the style file (the previous one is
    // gone), remembers the folder and sets the switch from "STYLE_STATE".
    static void LoadStyleFile();
    // The current user's ini folder; empty without DefaultGenelCmp.
    static QString CurrentIniDizini();
};

}  // namespace vt
