#pragma once
// What the installer's list, rows, run and dialogs need of the main window, so that none of them
// knows the window's class: the window registers itself under this face while it lives.

#include "installer/installerglobals.h"

#include <QString>

class QWidget;

namespace vt {

class TFileSearch;
class TVtGenelCmp;
class TVtStorage;

namespace vcl {
class TImageList;
}

// What a run reads from the main window.
struct TRunSettings {
    TInstallType InstallType = itNone;
    QString Surucu = QStringLiteral("C");  // SURUCU: the drive letter for first installations
    bool HizliKurulum = false;             // the quick-install box is ticked
};

class IInstallerWindow {
public:
    virtual ~IInstallerWindow() = default;

    // The window itself: its drawing is suspended while rows change.
    virtual QWidget* WindowWidget() = 0;
    // Its caption, which the dialogs take as theirs.
    virtual QString WindowCaption() const = 0;
    // The install type, the drive and the quick-install box now.
    virtual TRunSettings WindowRunSettings() const = 0;
    // The bottom bar for a run that starts (true) or has ended (false).
    virtual void WindowRunState(bool IsStart) = 0;
    // Its translation table; nullptr when it has none.
    virtual TFileSearch* WindowTranslations() const = 0;
    // Its helper component; nullptr before it has made one.
    virtual TVtGenelCmp* WindowGenel() const = 0;
    // Its settings component ("settings.ini"); nullptr before it has made one.
    virtual TVtStorage* WindowSettings() const = 0;
    // The images the rows show; nullptr when there are none.
    virtual vcl::TImageList* WindowRowImages() const = 0;
};

// The main window; nullptr until it registers and after it has gone.
IInstallerWindow* InstallerWindow();
// Registers AWindow as the main window (nullptr: none).
void SetInstallerWindow(IInstallerWindow* AWindow);

}  // namespace vt
