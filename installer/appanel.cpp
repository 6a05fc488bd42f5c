#include "installer/appanel.h"

#include "installer/installer_p.h"
#include "installer/installerglobals.h"
#include "installer/installerlist.h"
#include "platform/rtl/files.h"
#include "platform/vcl/component.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/simage.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/sweblabel.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/core/helpers/utils_version.h"
#include "vtlib/core/product/appinfo.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/product/utils_install.h"

#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QWheelEvent>

#include <atomic>

namespace vt {

namespace {

constexpr int RowHeight = 50;
constexpr int DownloadExtra = 30;

const QString ProductPage = QStringLiteral("https://www.veltrosa.example/programlar/prg.php?id=");
const QString NewsPageTr =
    QStringLiteral("https://www.veltrosa.example/medya-merkezi/program-haberleri.php?detay=");
const QString NewsPageEn =
    QStringLiteral("https://www.veltrosa.example/media-center/program-news.php?detay=");

// The version combo lets the wheel scroll the rows instead of changing the chosen version by
// accident.
class TNoWheelComboBox : public vcl::TsComboBox {
public:
    using vcl::TsComboBox::TsComboBox;

protected:
    void wheelEvent(QWheelEvent* AEvent) override { AEvent->ignore(); }
};

QFont Tahoma(const QFont& ABase, int APointSize = 0, bool ABold = false)
{
    QFont font = ABase;
    font.setFamily(QStringLiteral("Tahoma"));
    if (APointSize > 0)
        font.setPointSize(APointSize);
    font.setBold(ABold);
    return font;
}

void SetTextColor(QWidget* AControl, const QColor& AColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AControl->setPalette(palette);
}

// The skin's colour again: the control takes its parent's palette.
void UseSkinColor(QWidget* AControl)
{
    AControl->setPalette(QPalette());
}

// The cancel flag of a row that belongs to no list.
std::atomic<bool> NoStop{false};

}  // namespace

// --- creation ----------------------------------------------------------------------------------

TAppPanel* TAppPanel::New(QWidget* AOwner, TAppInfo* AApp)
{
    auto* row = new TAppPanel(AOwner, AApp);
    AApp->SetTempObject(row);
    return row;
}

TAppPanel::TAppPanel(QWidget* AOwner, TAppInfo* AApp) : vcl::TsPanel(AOwner), FApp(AApp)
{
    vcl::SetOwner(this, AOwner);
    setObjectName(QStringLiteral("Panel_") + AApp->Code());
    SetCaption(QString());
    // Far below the rows before it, so that top alignment puts it after them.
    setGeometry(0, 5000, AOwner ? AOwner->width() : width(), RowHeight);
    SetAlign(vcl::alTop);
    // A row is visible from the start: its state is computed only for visible rows.
    setVisible(true);
    InitPanel();
}

TAppPanel::~TAppPanel()
{
    // The controls the row names go first, in this order; the rest goes with the row.
    auto release = [](auto*& AControl) {
        auto* control = AControl;
        AControl = nullptr;
        delete control;
    };
    release(LabelProgramAdi);
    release(LabelInstalled);
    release(LabelLatest);
    release(CheckProcess);
    release(LabelBilgi);
    release(LabelGuncel);
    release(EditGuncel);
    release(WarningImage);
}

void TAppPanel::InitPanel()
{
    const TRunSettings settings = RunSettings();
    const int centred = (height() - 20) / 2;
    const bool self = FApp->IsCode(QStringLiteral("QVA"));

    // 1. The versions the row offers.
    EditGuncel = new TNoWheelComboBox(this);
    EditGuncel->setObjectName(QStringLiteral("EditGuncel"));
    EditGuncel->setVisible(false);
    FVersions.clear();
    const QList<TVersiyonRec> all = FApp->AllVersions();
    if (settings.InstallType == itClient)
        FVersions.push_back(*FApp->vKpSetup());
    else if (all.size() < 2)
        FVersions.push_back(*FApp->vWeb());
    else
        FVersions.assign(all.cbegin(), all.cend());
    QStringList items;
    for (const TVersiyonRec& v : FVersions)
        items << VersiyonStr(v);
    EditGuncel->SetItems(items);
    EditGuncel->SetItemIndex(0);
    connect(EditGuncel, &QComboBox::activated, this, [this](int) { SurumComboBoxChange(); });

    // 2. The name.
    LabelProgramAdi = new vcl::TsLabel(this);
    LabelProgramAdi->setObjectName(QStringLiteral("LabelProgramAdi"));
    LabelProgramAdi->setFont(Tahoma(font(), 12, true));
    LabelProgramAdi->SetAutoSize(false);
    LabelProgramAdi->SetWordWrap(false);
    LabelProgramAdi->setGeometry(10, centred - 10, 300, 20);
    QString name = IsTurkishUI() ? FApp->NameApp() : FApp->NameAppEng();
    if (name.isEmpty())
        name = FApp->NameApp();
    LabelProgramAdi->SetCaption(name);
    // The installer has no link under its name: its name sits in the middle.
    if (self)
        LabelProgramAdi->setGeometry(10, centred, 300, 20);
    LabelProgramAdi->setVisible(true);

    // 3. The installed version.
    LabelInstalled = new vcl::TsLabel(this);
    LabelInstalled->setObjectName(QStringLiteral("LabelInstalled"));
    LabelInstalled->setFont(Tahoma(font(), 12));
    LabelInstalled->SetAutoSize(false);
    LabelInstalled->setGeometry(320, centred, 110, 20);
    if (FApp->IsCode(QStringLiteral("QVX")))
        LabelProgramAdi->SetWordWrap(true);
    ShowInstalled();
    LabelInstalled->setVisible(true);

    // 4. The installable version, or the choice of versions.
    if (all.size() < 2) {
        LabelLatest = new vcl::TsLabel(this);
        LabelLatest->setObjectName(QStringLiteral("LabelLatest"));
        LabelLatest->setFont(Tahoma(font(), 12));
        LabelLatest->SetAutoSize(false);
        LabelLatest->setGeometry(440, centred, 110, 20);
        if (const TVersiyonRec* chosen = SelectVersiyon())
            LabelLatest->SetCaption(VersiyonStr(*chosen));
        LabelLatest->setVisible(true);
    } else {
        EditGuncel->setFont(Tahoma(font(), 12));
        EditGuncel->SetStyle(vcl::csDropDownList);
        EditGuncel->setGeometry(440, centred, 110, 20);
        EditGuncel->setVisible(true);
    }

    // 5. The link to the product's page.
    if (!self) {
        LabelBilgi = new vcl::TsWebLabel(this);
        LabelBilgi->setObjectName(QStringLiteral("LabelBilgi"));
        LabelBilgi->setFont(Tahoma(font()));
        LabelBilgi->setGeometry(10, height() - 20 - 8, LabelProgramAdi->width(), 20);
        LabelBilgi->SetAutoSize(true);
        QString caption = installer::Cevir(QStringLiteral("Bu program hakkında daha çok bilgi"));
        // Beside a developer's copy the code helps to tell the products apart.
        if (FileExists(FolderPath(0) + QStringLiteral("../programci_dil_dosyasi.txt")))
            caption += QStringLiteral(" (") + FApp->_Code() + u')';
        LabelBilgi->SetCaption(caption);
        LabelBilgi->SetURL(ProductPage + FApp->Code());
        LabelBilgi->setVisible(true);
    }

    // 6. The row's action.
    CheckProcess = new vcl::TsCheckBox(this);
    CheckProcess->setObjectName(QStringLiteral("CheckProcess"));
    CheckProcess->SetAutoSize(false);
    CheckProcess->setGeometry(560, centred, 120, 20);
    CheckProcess->SetCaption(QStringLiteral("..."));
    CheckProcess->setVisible(false);

    // 7. The state image.
    WarningImage = new vcl::TsImage(this);
    WarningImage->setObjectName(QStringLiteral("WarningImage"));
    WarningImage->setGeometry(685, (height() - 24) / 2, 24, 24);
    if (IInstallerWindow* window = InstallerWindow())
        WarningImage->SetImages(window->WindowRowImages());
    WarningImage->SetImageIndex(-1);
    WarningImage->SetTransparent(true);
    WarningImage->setVisible(true);

    // 8. The news link, or the state text.
    LabelGuncel = new vcl::TsWebLabel(this);
    LabelGuncel->setObjectName(QStringLiteral("LabelGuncel"));
    LabelGuncel->setFont(Tahoma(font()));
    SetTextColor(LabelGuncel, Qt::red);
    LabelGuncel->SetAutoSize(false);
    LabelGuncel->setGeometry(560, height() - 20 - 3, 150, 20);
    LabelGuncel->SetCaption(installer::Cevir(QStringLiteral("Yapılan güncellemeler")));
    LabelGuncel->SetWordWrap(true);
    LabelGuncel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelGuncel->setVisible(true);

    // 9. The progress of a download.
    AProgres = new vcl::TsGauge(this);
    AProgres->setObjectName(QStringLiteral("AProgres"));
    AProgres->setFont(Tahoma(font()));
    AProgres->SetCaption(TranslateText(QStringLiteral("İndiriliyor...")));
    AProgres->setVisible(false);
    AProgres->setGeometry(10, 50, 150, 20);

    // 10. Bytes read and total.
    LabelHız = new vcl::TsLabel(this);
    LabelHız->setObjectName(QStringLiteral("LabelHız"));
    LabelHız->setFont(Tahoma(font(), 9));
    LabelHız->setGeometry(LabelInstalled->x(), 50, 150, 20);
    LabelHız->SetAutoSize(true);
    LabelHız->SetCaption(QStringLiteral("..."));
    LabelHız->setVisible(false);

    // 11. What the download is doing.
    LabelDownload = new vcl::TsWebLabel(this);
    LabelDownload->setObjectName(QStringLiteral("LabelDownload"));
    LabelDownload->setFont(Tahoma(font()));
    LabelDownload->SetAutoSize(false);
    LabelDownload->setGeometry(440, 50, 110, 30);
    LabelDownload->SetCaption(installer::Cevir(QStringLiteral("Kurulum dosyaları indiriliyor...")));
    LabelDownload->SetWordWrap(true);
    LabelDownload->setVisible(false);

    // 12.
    SetIndirmeModu(false);
}

void TAppPanel::ShowInstalled()
{
    const TVersiyonRec& installed = *FApp->vInstalled();
    const int centred = (RowHeight - 20) / 2;
    if (installed.Beta > 0) {
        // "s26.02.07 (Beta-3)" needs two lines.
        LabelInstalled->setGeometry(LabelInstalled->x(), 2, LabelInstalled->width(), 40);
        LabelInstalled->SetWordWrap(true);
    } else {
        LabelInstalled->setGeometry(LabelInstalled->x(), centred, LabelInstalled->width(), 20);
        LabelInstalled->SetWordWrap(false);
    }
    if (FApp->IsInstallOldVersion() || installed.Major > 0) {
        // Red: a version of an older year than the release this installer knows.
        if (installed.Major < FApp->vRelease()->Major)
            SetTextColor(LabelInstalled, Qt::red);
        else
            UseSkinColor(LabelInstalled);
        LabelInstalled->SetCaption(installed.FVersiyonInt == 0
                                       ? TranslateText(QStringLiteral("Bilinmiyor..."))
                                       : VersiyonStr(installed));
    } else {
        UseSkinColor(LabelInstalled);
        LabelInstalled->SetCaption(installer::Cevir(QStringLiteral("Yüklü Değil")));
    }
}

// --- state -------------------------------------------------------------------------------------

TVersiyonRec* TAppPanel::SelectVersiyon() const
{
    const int index = EditGuncel ? EditGuncel->ItemIndex() : -1;
    if (index < 0 || index >= int(FVersions.size()))
        return nullptr;
    return &FVersions[size_t(index)];
}

QString TAppPanel::DownloadFile() const
{
    return TInstallJob::PackageFile(URL());
}

QString TAppPanel::URL() const
{
    const TVersiyonRec* chosen = SelectVersiyon();
    return chosen ? chosen->FURL : QString();
}

void TAppPanel::SurumComboBoxChange()
{
    if (!FIndirmeModu)
        SetIndirmeModu(false);
}

void TAppPanel::SetIndirmeModu(bool AValue)
{
    FIndirmeModu = AValue;
    // A row hidden by the search keeps the state it had.
    if (isHidden())
        return;
    QWidget* window = InstallerWindow() ? InstallerWindow()->WindowWidget() : nullptr;
    LockRedraw(window, true);
    const auto unlock = qScopeGuard([window] { LockRedraw(window, false); });
    // A version without a package (a product the catalogue does not offer) gives a run nothing
    // to fetch: its box is never ticked, so that no run fails on it time after time.
    const auto noPackage = qScopeGuard([this] {
        if (URL().isEmpty()) {
            CheckProcess->SetChecked(false);
            CheckProcess->setEnabled(false);
        }
    });

    const TRunSettings settings = RunSettings();
    const bool self = FApp->IsCode(QStringLiteral("QVA"));
    const bool controlPanel = FApp->IsCode(QStringLiteral("QVB"));

    // 1.
    CheckProcess->setEnabled(true);
    CheckProcess->SetChecked(false);
    CheckProcess->setVisible(false);
    LabelGuncel->setVisible(false);
    WarningImage->setVisible(false);
    FRowState = 0;

    // 2. Download-only: every row offers its package, whatever its state.
    if (FIndirmeModu) {
        CheckProcess->SetCaption(TranslateText(QStringLiteral("İndir")));
        CheckProcess->setGeometry(560, (height() - 20) / 2, 120, 20);
        CheckProcess->setVisible(true);
        return;
    }

    QString stateText;
    const TVersiyonRec& installed = *FApp->vInstalled();
    if (installed.Major == 0) {
        // 3. Not installed. A server needs its control panel: offered and locked.
        CheckProcess->SetCaption(installer::Cevir(QStringLiteral("Yükle")));
        CheckProcess->setVisible(true);
        if (settings.InstallType != itClient && controlPanel) {
            CheckProcess->SetChecked(true);
            CheckProcess->setEnabled(false);
        }
    } else {
        // 4. Installed: against the newest installable version and the chosen one.
        const quint32 i = installed.FVersiyonInt;
        const quint32 m = FApp->vMax()->FVersiyonInt;
        const TVersiyonRec* chosen = SelectVersiyon();
        const quint32 s = chosen ? chosen->FVersiyonInt : 0;
        if (i > m)
            FRowState = 1;
        else if (s > i)
            FRowState = 2;
        else if (s < i)
            FRowState = 3;
        else
            FRowState = 0;

        LabelGuncel->SetCaption(installer::Cevir(QStringLiteral("Yapılan güncellemeler")));
        // As tall as the room left below its top, so that the row does not cut its text off.
        LabelGuncel->setGeometry(560, height() - 16, 150, 16);
        UseSkinColor(LabelGuncel);
        LabelGuncel->SetURL((IsTurkishUI() ? NewsPageTr : NewsPageEn) + FApp->Code());
        LabelGuncel->setVisible(true);
        WarningImage->setVisible(true);

        static const char* const StateTexts[] = {"Program sürümünüz güncel.", "Sürüm Uyuşmazlığı.",
                                                 "Güncelle", "Versiyon Değiştir"};
        stateText = installer::Cevir(QString::fromUtf8(StateTexts[FRowState]));
        // The installer runs the version it is: a newer one installed elsewhere is no mismatch.
        if (self && FRowState == 1)
            FRowState = 0;

        const bool ticked = FRowState > 0;
        CheckProcess->SetChecked(ticked);
        CheckProcess->setVisible(ticked);
        if (ticked) {
            WarningImage->SetImageIndex(1);
            CheckProcess->SetCaption(stateText);
            if (FRowState == 1 || (self && FRowState == 2))
                CheckProcess->setEnabled(false);
        } else {
            WarningImage->SetImageIndex(0);
            // Ready for another version chosen in the combo.
            if (installer::IsShown(EditGuncel))
                CheckProcess->SetCaption(installer::Cevir(QStringLiteral("Versiyon Değiştir")));
        }
    }

    // 5. A client installs what its control-panel computer offers.
    if (settings.InstallType == itClient && !self) {
        CheckProcess->setVisible(true);
        if (FApp->vKpSetup()->FVersiyonInt == installed.FVersiyonInt) {
            CheckProcess->SetChecked(false);
            CheckProcess->setVisible(false);
            if (FRowState != 2)
                LabelGuncel->SetCaption(stateText);
            LabelGuncel->SetURL(QString());
            WarningImage->SetImageIndex(0);
        } else {
            CheckProcess->SetChecked(!controlPanel);
            WarningImage->SetImageIndex(1);
            if (FRowState == 1)
                LabelGuncel->SetCaption(stateText);
            LabelGuncel->SetURL(QString());
        }
    }
}

// --- the run -----------------------------------------------------------------------------------

// What the job tells, shown in its row; the row may go while the job runs (the window closes
// during a download), and then nothing is shown.
class TRowJobReport : public IInstallJobReport {
public:
    explicit TRowJobReport(TAppPanel* ARow) : FRow(ARow) {}

    void JobProgress(qint64 ABytesRead, qint64 ATotalBytes, int APercent) override
    {
        if (!FRow)
            return;
        FRow->LabelHız->SetCaption(TUtils::FormatBytes(ABytesRead, true) + QStringLiteral("\r\n")
                                   + TUtils::FormatBytes(ATotalBytes, true));
        FRow->AProgres->SetProgress(APercent);
        if (FRow->OnProgress)
            FRow->OnProgress(*FRow, ABytesRead, ATotalBytes);
    }

    void JobState(TInstallJobState AState) override
    {
        if (!FRow)
            return;
        switch (AState) {
        case jsInstalling:
            FRow->LabelDownload->SetCaption(TranslateText(QStringLiteral("Kuruluyor...")));
            break;
        case jsSetupRunning:
            FRow->SetSkinSection(QStringLiteral("SELECTION"));
            break;
        case jsRefreshed:
            FRow->ShowInstalled();
            break;
        case jsInstalled:
            Installed();
            break;
        }
    }

    void JobMessage(const QString& AText) override { installer::Mesaj(AText); }
    void JobError(const QString& AText) override { installer::MesajHata(AText); }

private:
    void Installed()
    {
        const TVersiyonRec& installed = *FRow->FApp->vInstalled();
        FRow->LabelInstalled->SetCaption(installed.FVersiyonInt == 0
                                             ? TranslateText(QStringLiteral("Bilinmiyor..."))
                                             : VersiyonStr(installed));
        const TVersiyonRec* chosen = FRow->SelectVersiyon();
        if (chosen && installed.FVersiyonInt == chosen->FVersiyonInt) {
            // Done with: a tick left behind the hidden box would run the setup again next time.
            FRow->CheckProcess->SetChecked(false);
            FRow->CheckProcess->setVisible(false);
            FRow->WarningImage->SetImageIndex(0);
            // And the row ends as a row built now would show it: up to date like any other, with
            // the same state text (a row hidden by the search keeps what it had). That is laid
            // out once the row is back to its own height: laid out now, in the tall row of the
            // download, the state text would land below the row's bottom edge.
            FRow->FStateDue = true;
        }
    }

    QPointer<TAppPanel> FRow;
};

TInstallJobResult TAppPanel::Download(bool IsTry)
{
    if (!CheckProcess->Checked())
        return TInstallJobResult();

    // The row grows to show the download.
    LockRedraw(this, true);
    SetSkinSection(QStringLiteral("DRAGBAR"));
    AProgres->setVisible(true);
    LabelHız->setVisible(true);
    LabelDownload->setVisible(true);
    resize(width(), height() + DownloadExtra);
    LockRedraw(this, false);

    // Whatever happens, the row shrinks back.
    QPointer<TAppPanel> self(this);
    const auto restore = qScopeGuard([&] {
        if (!self)
            return;
        resize(width(), height() - DownloadExtra);
        AProgres->setVisible(false);
        LabelHız->setVisible(false);
        LabelDownload->setVisible(false);
        SetSkinSection(QString());
        if (FStateDue) {
            FStateDue = false;
            SetIndirmeModu(FIndirmeModu);
        }
    });

    LabelDownload->SetURL(URL());
    return DownloadSteps(IsTry);
}

TInstallJobResult TAppPanel::DownloadSteps(bool IsTry)
{
    TInstallerList* list = InstallerList();
    std::atomic<bool>& stop = list ? list->Iptal : NoStop;
    TInstallJobInput input;
    input.App = FApp;
    input.URL = URL();
    input.DownloadOnly = FIndirmeModu;
    input.Settings = RunSettings();
    if (list) {
        input.DownloadFolder = list->DownloadFolder;
        input.RetryDelayMs = list->DownloadRetryDelayMs;
    }
    QPointer<TAppPanel> self(this);
    TRowJobReport report(this);
    const TInstallJobResult result = TInstallJob(input, report, stop).Run(IsTry);
    // A package copied in a run that was stopped stays ticked for the next one.
    if (self && input.DownloadOnly)
        CheckProcess->SetChecked(stop);
    return result;
}

}  // namespace vt
