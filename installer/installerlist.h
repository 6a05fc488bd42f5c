#pragma once
// The installer's product list: the catalogue list with the rows of the main window and the
// state of one download-and-install run, and what the run reads from the main window.

#include "installer/installerwindow.h"
#include "vtlib/core/product/appinfolist.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace vt {

class TAppPanel;

using TRunSettingsProc = std::function<TRunSettings()>;
// The main window's settings now; the defaults of TRunSettings while there is no main window.
TRunSettings RunSettings();
// Replaces where RunSettings reads from and returns the one before; an empty function brings back
// the main window.
TRunSettingsProc SetRunSettingsProc(TRunSettingsProc AProc);

// Asks for the folder of a download-only run: the chosen folder, "" when none was chosen.
using TSelectFolderProc =
    std::function<QString(const QString& ATitle, const QString& AInitialFolder)>;
// Replaces the folder dialog and returns the one before; an empty function brings back
// SelectFolder.
TSelectFolderProc SetSelectFolderProc(TSelectFolderProc AProc);

// Ends the program once the installer's own setup has started.
using TInstallerHaltProc = std::function<void(int AExitCode)>;
// Replaces the ending and returns the one before; an empty function brings back Halt. A
// replacement that returns stops the run as a cancel does.
TInstallerHaltProc SetInstallerHaltProc(TInstallerHaltProc AProc);

class TInstallerList : public TAppInfoList {
public:
    // An empty list; InitInstallerList fills the process's one.
    TInstallerList();
    // Frees the rows still there.
    ~TInstallerList() override;

    // Frees the rows and builds one per product (on a client only for products the
    // control-panel computer offers) in ARowArea, in list order.
    void LoadPanel(QWidget* ARowArea);
    // Shows the rows whose Turkish name holds the trimmed text (without case); all for "".
    void Arama(const QString& AStr);
    // Download-only mode of the run and of every row.
    bool IndirmeModu() const { return FDownloadMode; }
    void SetIndirmeModu(bool AValue);
    // The run over the ticked rows.
    void StartInstall();
    // Frees every row; a failure is logged and the others still go.
    void _Clear();

    // The row of a product of the list; nullptr when it has none.
    static TAppPanel* Row(const TAppInfo* AApp);
    // The widget the rows were last built in.
    QWidget* RowArea() const { return FRowArea; }

    // The run's cancel flag: set by the main window, polled by the download between its slices.
    std::atomic<bool> Iptal{false};
    // The target folder of a download-only run, with a trailing "/".
    QString DownloadFolder;
    // The pause between the download's three attempts.
    int DownloadRetryDelayMs = 5000;

    quint16 TotalDownload() const { return FTotalDownload; }
    quint16 TotalInstall() const { return FTotalInstall; }

private:
    // Scrolls the scroll box that holds the rows to AValue.
    void ScrollRowsTo(int AValue);

    quint16 FTotalDownload = 0;
    quint16 FTotalInstall = 0;
    bool FDownloadMode = false;
    QPointer<QWidget> FRowArea;
};

}  // namespace vt
