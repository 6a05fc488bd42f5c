#pragma once
// The installer's product list: the catalogue list with the rows of the main window and the
// state of one download-and-install run.

#include "vtlib/core/appinfolist.h"

#include <QString>

class QWidget;

namespace vt {

class TInstallerList : public TAppInfoList {
public:
    TInstallerList();
    ~TInstallerList() override;

    // Frees the rows and builds one per product (on a client only for products the
    // control-panel computer offers) in ARowArea.
    void LoadPanel(QWidget* ARowArea);
    // Shows the rows whose Turkish name holds the trimmed text (without case); all for "".
    void Arama(const QString& AStr);
    // Download-only mode of the run and of every row.
    bool IndirmeModu() const { return FDownloadMode; }
    void SetIndirmeModu(bool AValue);
    // The run over the ticked rows.
    void StartInstall();
    // Frees every row.
    void _Clear();

    // The run's cancel flag: the download loop polls it.
    bool Iptal = false;
    // The target folder of a download-only run, with a trailing "/".
    QString DownloadFolder;

    quint16 TotalDownload() const { return FTotalDownload; }
    quint16 TotalInstall() const { return FTotalInstall; }

private:
    friend class TAppPanel;
    quint16 FTotalDownload = 0;
    quint16 FTotalInstall = 0;
    bool FDownloadMode = false;
};

}  // namespace vt
