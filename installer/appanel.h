#pragma once
// One row of the main window: a product with its installed and installable versions, the check
// box that says what a run does for it, its state image, its links and, during a download, its
// progress.

#include "platform/vcl/spanel.h"
#include "vtlib/core/versiyonrec.h"

#include <QString>

class QComboBox;

namespace vt {

class TAppInfo;

namespace vcl {
class TsCheckBox;
class TsComboBox;
class TsLabel;
}  // namespace vcl

class TAppPanel : public vcl::TsPanel {
    Q_OBJECT
public:
    // A row of AApp, owned by and shown in AOwner, named "Panel_" + the product's Code; AApp's
    // TempObject refers to it.
    static TAppPanel* New(QWidget* AOwner, TAppInfo* AApp);
    ~TAppPanel() override;

    TAppInfo* App() const { return FApp; }
    // Download-only mode; writing it recomputes the row state.
    bool IndirmeModu() const { return FIndirmeModu; }
    void SetIndirmeModu(bool AValue);
    // 0 up to date, 1 version mismatch, 2 update, 3 change version; computed for installed
    // products outside download-only mode.
    int RowState() const { return FRowState; }
    // The version chosen in the row; nullptr without one.
    TVersiyonRec* SelectVersiyon() const;
    // "Temp/" + the last segment of URL under the program folder ("Temp" made when missing).
    QString DownloadFile() const;
    // The download address of the chosen version.
    QString URL() const;
    // The work of a run for this row (see TInstallerList::StartInstall).
    void Download(bool IsTry);

    // The row's parts, by their names (created by InitPanel).
    vcl::TsLabel* LabelProgramAdi = nullptr;
    vcl::TsLabel* LabelInstalled = nullptr;
    vcl::TsLabel* LabelLatest = nullptr;
    vcl::TsLabel* LabelBilgi = nullptr;
    vcl::TsLabel* LabelGuncel = nullptr;
    vcl::TsComboBox* EditGuncel = nullptr;
    vcl::TsLabel* LabelHız = nullptr;
    vcl::TsLabel* LabelDownload = nullptr;
    vcl::TsCheckBox* CheckProcess = nullptr;
    QWidget* WarningImage = nullptr;
    QWidget* AProgres = nullptr;

private:
    explicit TAppPanel(QWidget* AOwner, TAppInfo* AApp);
    void InitPanel();
    void SurumComboBoxChange();

    bool FIndirmeModu = false;
    int FRowState = 0;
    TAppInfo* FApp = nullptr;
};

}  // namespace vt
