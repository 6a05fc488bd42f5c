#pragma once
// A tab strip of MDI child forms over the ChromeTabs stand-in: one tab per bound child form,
// captioned with the form's header title (or its caption). Activating the form selects its tab;
// selecting a tab activates (or restores) its form; a tab's close button or a middle click asks
// the form to close, and the tab goes when the form closes (with any action but caNone) or is
// freed. Once loaded, the strip also fires the shortcuts of MainMenu when that menu is not the
// main form's own (whose shortcuts fire by themselves), and not while a modal window is open.

#include "platform/vcl/application.h"
#include "platform/vcl/chrometabs.h"
#include "platform/vcl/mainmenu.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TForm;
}

class TVtChromeTabs : public vcl::TChromeTabs {
    Q_OBJECT
    Q_PROPERTY(vt::vcl::TMainMenu* MainMenu READ MainMenu WRITE SetMainMenu)

public:
    // A strip owned by AOwner (nullptr: none) on AParent.
    explicit TVtChromeTabs(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    // Gives the application its shortcut handler back.
    ~TVtChromeTabs() override;

    // Sets the strip up (unless it runs inside the "textlotse" program): hand cursor, tabs at
    // least 100 wide at the top, no add button, dragging within the strip, no menu of its own,
    // no tabs; takes over the application's shortcut handler.
    void Loaded() override;

    // Binds AForm to a new tab unless a tab holds it already.
    void AddForm(vcl::TForm* AForm);
    // Adds a tab for AObject; the tab goes when the object is freed.
    vcl::TChromeTab* AddObject(const QString& ACapiton, QObject* AObject);
    // The first tab of AObject, or nullptr.
    vcl::TChromeTab* FindTab(const QObject* AObject) const;
    // Sets the caption of AObject's tab; false without a tab.
    bool ReplaceTitle(const QString& ACapiton, const QObject* AObject);
    // Makes AObject's tab active; false without a tab.
    bool ActiveTabObj(const QObject* AObject);
    // The application's shortcut handler while the strip is loaded: the handler found first, then
    // the first enabled, visible item of MainMenu with that shortcut (depth first) runs its click.
    void OnShortCut(vcl::TWMKey& Msg, bool& Handled);
    // Whether a program of this executable file keeps the pack's own set-up.
    static bool KeepsPackSetup(const QString& AExeFile);

    vcl::TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(vcl::TMainMenu* AValue) { FMainMenu = AValue; }

    // While true, a change of the active tab does not activate its form.
    bool NotTabActiveChange = false;

protected:
    void DoOnActiveTabChanged(vcl::TChromeTab* ATab) override;
    void DoOnButtonCloseTabClick(vcl::TChromeTab* ATab, bool& AllowClose) override;

private:
    void MiddleClick(vcl::TMouseButton AButton, vcl::TMouseShift AShift, int X, int Y);

    std::function<void(vcl::TWMKey&, bool&)> FOldShortCut;
    QPointer<vcl::TMainMenu> FMainMenu;
    bool FOnLoaded = false;
};

}  // namespace vt
