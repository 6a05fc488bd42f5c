#pragma once
// One row of the main window: a product with its installed and installable versions, the check
// box that says what a run does for it, its state image, its links and, during a download, its
// progress. The work of a run is the job's (installjob.h); the row shows what the job tells.

#include "installer/installjob.h"
#include "platform/vcl/spanel.h"
#include "vtlib/core/base/versiyonrec.h"

#include <QString>

#include <functional>
#include <vector>

namespace vt {

class TAppInfo;

namespace vcl {
class TsCheckBox;
class TsComboBox;
class TsGauge;
class TsImage;
class TsLabel;
class TsWebLabel;
}  // namespace vcl

class TAppPanel : public vcl::TsPanel {
    Q_OBJECT
public:
    // A row of AApp, owned by and shown in AOwner, named "Panel_" + the product's Code; AApp's
    // TempObject refers to it.
    static TAppPanel* New(QWidget* AOwner, TAppInfo* AApp);
    // Frees the controls in the order the row made them known; the product's reference to the
    // row empties itself.
    ~TAppPanel() override;

    TAppInfo* App() const { return FApp; }
    // Download-only mode; writing it recomputes the row state (a hidden row keeps its state).
    bool IndirmeModu() const { return FIndirmeModu; }
    void SetIndirmeModu(bool AValue);
    // 0 up to date, 1 version mismatch, 2 update, 3 change version; computed for installed
    // products outside download-only mode, 0 otherwise.
    int RowState() const { return FRowState; }
    // The version chosen in the row; nullptr without one. The row keeps its own copies of the
    // versions it offers, valid while the row lives.
    TVersiyonRec* SelectVersiyon() const;
    // The package: the "Temp" folder of the program folder (made when missing) + the last segment
    // of URL. Raises when that segment is no plain file name (empty, "." or "..", or holding a
    // "\"): a package always lands directly in "Temp"; and when the folder cannot be made.
    QString DownloadFile() const;
    // The download address of the chosen version.
    QString URL() const;
    // The work of a run for this row: download, copy or unpack, setup, refresh, done by the job
    // while the row shows its progress. IsTry allows one fresh download after a package that
    // cannot be unpacked. Nothing for a row whose box is not ticked.
    TInstallJobResult Download(bool IsTry);
    // The combo's select event: recomputes the state for the chosen version (outside
    // download-only mode).
    void SurumComboBoxChange();

    // Told of every progress step of the row's download, after the row has shown it.
    std::function<void(TAppPanel& Sender, qint64 ABytesRead, qint64 ATotalBytes)> OnProgress;

    // The row's parts, by their names (created by InitPanel).
    vcl::TsLabel* LabelProgramAdi = nullptr;
    vcl::TsLabel* LabelInstalled = nullptr;
    vcl::TsLabel* LabelLatest = nullptr;
    vcl::TsWebLabel* LabelBilgi = nullptr;
    vcl::TsWebLabel* LabelGuncel = nullptr;
    vcl::TsComboBox* EditGuncel = nullptr;
    vcl::TsLabel* LabelHız = nullptr;
    vcl::TsWebLabel* LabelDownload = nullptr;
    vcl::TsCheckBox* CheckProcess = nullptr;
    vcl::TsImage* WarningImage = nullptr;
    vcl::TsGauge* AProgres = nullptr;

private:
    friend class TRowJobReport;
    TAppPanel(QWidget* AOwner, TAppInfo* AApp);
    void InitPanel();
    // The installed-version label from the product's installed version.
    void ShowInstalled();
    // Hands the work between preparing the row and restoring it over to the job.
    TInstallJobResult DownloadSteps(bool IsTry);

    bool FIndirmeModu = false;
    // The job has installed the chosen version: the state is recomputed when the row shrinks.
    bool FStateDue = false;
    int FRowState = 0;
    TAppInfo* FApp = nullptr;
    mutable std::vector<TVersiyonRec> FVersions;  // what the combo offers, in its order
};

}  // namespace vt
