/*
 * Main installer window. It keeps the install type, drive and control-panel address in FsAyar. At
 * creation it hashes and starts the updater, loads the skin and language file, and arms a timer.
 * The timer asks for an install type when none is stored, shows the wait panel and loads the
 * catalogue from the control panel or the web, then lays the rows into the scroll box. The bottom
 * button starts or cancels a run through the installer list. The FCatalogueBusy and FRunning flags
 * turn away clicks that arrive while dialogs, loads or runs keep the event loop going. A global
 * QPointer names the first window created.
 */
#include "installer/anaformf.h"

#include "installer/anaformf_p.h"
#include "installer/appanel.h"
#include "installer/installer_p.h"
#include "installer/installerlist.h"
#include "installer/k_kontrolpanelbilgif.h"
#include "installer/k_kurulumtipf.h"
#include "installer/waitanimation.h"
#include "installer/writefailure.h"
#include "installer/yardimf.h"
#include "installer/yardimpopup.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/qtlanguage.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/timer.h"
#include "platform/win/process.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/core/base/versiyonrec.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtabout.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

namespace vt {

namespace {

// The maker's pages the window opens.
const QString SiteAddress = QStringLiteral("https://www.veltrosa.example/");
const QString InstallGuideTr =
    QStringLiteral("https://destek.veltrosa.example/tr/makale/tamrix-programlari-nasil-indirilir-ve-kurulur");
const QString InstallGuideEn =
    QStringLiteral("https://destek.veltrosa.example/en/article/how-to-download-and-install-tamrix-programs");
const QString KnowledgeBaseTr = QStringLiteral("https://destek.veltrosa.example/tr/");
const QString KnowledgeBaseEn = QStringLiteral("https://destek.veltrosa.example/en/");
const QString UpgradeGuideTr =
    QStringLiteral("https://destek.veltrosa.example/tr/makale/tamrix-8-den-tamrix-9-a-yukseltme");

// A QPointer goes null by itself when the form is destroyed, so AnaFormF() never hands out a dead
// window.
QPointer<TAnaFormF> GMainForm;

}  // namespace

TAnaFormF* AnaFormF()
{
    return GMainForm.data();
}

// The same pointer, null included, is also passed to SetInstallerWindow, so both registrations
// change together.
void SetAnaFormF(TAnaFormF* AForm)
{
    GMainForm = AForm;
    SetInstallerWindow(AForm);
}

// Controls are created first because FormCreate reads them. The form is registered before
// FormCreate, so code it calls already finds AnaFormF().
TAnaFormF::TAnaFormF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("AnaFormF"));
    CreateControls();
    // The first window is the main window the rows, the run and the dialogs talk to.
    if (!AnaFormF())
        SetAnaFormF(this);
    // FormCloseQuery always returns true, so closing is never refused; it only raises the stop
    // flags first.
    OnCloseQuery = [this](vcl::TForm&, bool& ACanClose) { ACanClose = FormCloseQuery(); };
    FormCreate();
}


// The form clears the registration only when it is the registered one, so a second window leaves
// the first one's in place.
TAnaFormF::~TAnaFormF()
{
    // DoDestroy: the rows go with the window while the list still refers to them.
    if (TInstallerList* list = InstallerList())
        list->_Clear();
    if (AnaFormF() == this)
        SetAnaFormF(nullptr);
}

// --- settings --------------------------------------------------------------------------------

TRunSettings TAnaFormF::WindowRunSettings() const
{
    TRunSettings settings;
    settings.InstallType = InstallType();
    settings.Surucu = Surucu();
    // A missing CheckBoxHizli counts as unticked.
    settings.HizliKurulum = CheckBoxHizli && CheckBoxHizli->Checked();
    return settings;
}

TInstallType TAnaFormF::InstallType() const
{
    bool ok = false;
    // Empty, non-numeric or unknown stored values all read as itNone. For example, "7" or "" gives
    // itNone, and the start timer then asks for a type.
    const int value = FsAyar->StoredValue(KeyInstallType).ToString().trimmed().toInt(&ok);
    if (!ok)
        return itNone;
    switch (value) {
    case itServer:
    case itClient:
    case itServerClient:
        return TInstallType(value);
    default:
        return itNone;
    }
}

void TAnaFormF::SetInstallType(TInstallType AValue)
{
    // Only the four known values are stored; any other value leaves the setting as it was, but the
    // caption is still refreshed.
    switch (AValue) {
    case itNone:
    case itServer:
    case itClient:
    case itServerClient:
        FsAyar->SetStoredValue(KeyInstallType, QString::number(int(AValue)));
        break;
    }
    UpdateInstallTypeCaption();
}

QString TAnaFormF::Surucu() const
{
    return FsAyar->StoredValue(KeySurucu).ToString();
}

QString TAnaFormF::KPAdres() const
{
    return QStringLiteral("http://") + FsAyar->StoredValue(KeyKPIP).ToString() + u':'
           + FsAyar->StoredValue(KeyKPPort).ToString();
}

void TAnaFormF::UpdateInstallTypeCaption()
{
    // The caption is the type's name followed by the translated word "Kurulumu".
    ButtonInstallType->SetCaption(InstallTypeName(InstallType()) + u' ' + TranslateText(QStringLiteral("Kurulumu")));
}

bool TAnaFormF::SaveSettings()
{
    return installer::SaveInstallerSettings(FsAyar);
}

QWidget* TAnaFormF::RowArea() const
{
    return sScrollBox1->widget();
}

// --- creation --------------------------------------------------------------------------------

void TAnaFormF::FormCreate()
{
    // 1.-2. The family's updater beside the control-panel program: its hash, and its start.
    TAppInfoList* products = InstallerList() ? static_cast<TAppInfoList*>(InstallerList()) : GlobalAppList();
    // With no control-panel entry the path is empty, and the whole updater step below is skipped.
    const QDir kpFolder(products->_KP() ? products->_KP()->AppFolder() : QString());
    // The first of the names that exists as a file wins: its MD5 goes under AKey and its path is
    // returned. The path is returned even when hashing threw. An empty result means none of the
    // names exists.
    auto storeHash = [&kpFolder](const QStringList& ANames, const QString& AKey) -> QString {
        for (const QString& name : ANames) {
            const QString file = kpFolder.filePath(name);
            if (QFileInfo(file).isFile()) {
                try {
                    RuntimeCache()->AddOrSet(AKey, TUtils::MD5File(file));
                } catch (const std::exception&) {
                    // An unreadable file has no hash; the start goes on as without one.
                }
                return file;
            }
        }
        return QString();
    };
    if (!kpFolder.path().isEmpty()) {
        // Only the manager's hash is wanted here; its path is not used.
        storeHash({QStringLiteral("yonetici.exe"), QStringLiteral("yonetici9.exe")}, QStringLiteral("QVB_HASH"));
        const QString updater =
            storeHash({QStringLiteral("surumci.exe"), QStringLiteral("surumci9.exe")}, QStringLiteral("QWB_HASH"));
        if (!updater.isEmpty()) {
            try {
                // The updater runs detached, with the control-panel folder as its working folder.
                win::RunDetached(updater, {}, kpFolder.path());
            } catch (...) {
                // The updater is the family's own program; not starting it is no error here.
            }
        }
    }

    // 3.
    TVtLogger* log = TVtLogger::Instance();
    // Only the QVA hash comes from the system info (index 3); the other two are read back from the
    // cache just filled.
    log->Debug(QStringLiteral("QVA_HASH :") + SystemInfoValue(3).ToString());
    log->Debug(QStringLiteral("QWB_HASH :") + RuntimeCache()->Get(QStringLiteral("QWB_HASH")).ToString());
    log->Debug(QStringLiteral("QVB_HASH :") + RuntimeCache()->Get(QStringLiteral("QVB_HASH")).ToString());

    // 4. The skin, when it is there.
    if (!sSkinManager1->Active() && QFileInfo::exists(QStringLiteral("QVA.asz"))) {
        // The file's presence is checked by its bare name, while the manager is pointed at
        // FolderPath(0).
        sSkinManager1->SetSkinDirectory(FolderPath(0));
        sSkinManager1->SetSkinName(QStringLiteral("QVA.asz"));
        sSkinManager1->SetActive(true);
    }

    // 5. The program folder and the language file.
    SetProgramFolder(IncludeTrailingPathDelimiter(FolderPath(0)));
    // ProgramFolder carries a trailing delimiter, so file names are appended directly, here and
    // for settings.ini.
    const QString language = ProgramFolder() + QStringLiteral("language.lng");
    if (QFileInfo::exists(language)) {
        FileSearch1->SetFilename(language);
        FileSearch1->SetCaseSensitive(true);
        FileSearch1->DilDosyasiYukle(this, false);
        // The language file being present is alone enough to mark the interface as not Turkish.
        SetIsTurkishUI(false);
        // The language file speaks another language than Turkish: Qt's own dialogs go back to
        // their English rather than stay Turkish in its midst.
        vcl::SetQtLanguage(QLocale::c());
    }

    // Kept before any ShowWaitPanel call can replace the label's text.
    FConnectingText = WaitLabel->Caption();

    // 6.
    FVtGenel = new TVtGenelCmp(this);
    FVtGenel->setObjectName(QStringLiteral("VtGenel"));
    // Shares the FileSearch1 that has just loaded the language file.
    FVtGenel->SetFileSearch(FileSearch1);

    // 7.
    FsAyar->SetFileName(ProgramFolder() + QStringLiteral("settings.ini"));
    // Must follow SetFileName, because the caption reads the install type from that settings file.
    UpdateInstallTypeCaption();

    // 8.
    CenterControl(PanelWait, this);
    // Without its own app entry the window keeps its designed caption and label.
    if (TAppInfo* self = SelfAppInfo()) {
        SetCaption(self->VersionFull());
        sLabelFX1->SetCaption(self->NameApp());
    }

    // 9.
    TimerProgramYukle->SetEnabled(true);
}

// --- the start timer -------------------------------------------------------------------------

int TAnaFormF::ShowInstallTypeDialog(QString& ADrive)
{
    // The dialog is freed on return, so SelectedDrive and InstallRes are read before that; callers
    // take a result of 0 as cancel.
    std::unique_ptr<TK_KurulumTipF> dialog(new TK_KurulumTipF(this));
    dialog->ShowModal();
    ADrive = dialog->SelectedDrive;
    return dialog->InstallRes;
}

int TAnaFormF::ShowKontrolPanelDialog()
{
    std::unique_ptr<TK_KontrolPanelBilgiF> dialog(new TK_KontrolPanelBilgiF(this));
    return dialog->ShowModal();
}

// Cancelling the type dialog returns false without saving. Any type other than itClient is
// accepted at once. A client must also get mrOk from the control-panel dialog; mrAbort gives up,
// and any other answer reopens the type dialog. The final result is whether the settings could be
// saved.
bool TAnaFormF::InstallTypeLoop()
{
    for (;;) {
        QString drive;
        const int res = ShowInstallTypeDialog(drive);
        if (res == 0)
            return false;
        SetInstallType(TInstallType(res));
        FsAyar->SetStoredValue(KeySurucu, drive);
        if (res != itClient)
            break;
        const int answer = ShowKontrolPanelDialog();
        if (answer == vcl::mrOk)
            break;
        // Settings that cannot be written beside the program: the user has been told why, and
        // asking again would lead to the same place.
        if (answer == vcl::mrAbort)
            return false;
    }
    return SaveSettings();
}

void TAnaFormF::TimerProgramYukleTimer()
{
    // Runs once per arming; ButtonInstallTypeClick and FormCreate arm it again.
    TimerProgramYukle->SetEnabled(false);
    // The catalogue load keeps the event loop running: a second shot meanwhile does nothing.
    if (FCatalogueBusy)
        return;
    FCatalogueBusy = true;
    // Dialogs and the load run nested event loops, during which the window may be destroyed. Every
    // step after them checks alive, and the guard touches the flag only while the window lives.
    const QPointer<TAnaFormF> alive(this);
    const auto done = qScopeGuard([alive] {
        if (alive)
            alive->FCatalogueBusy = false;
    });

    // The first pass asks only when no type is stored; after a client's failed load it always
    // asks, so the control-panel data can be changed.
    bool askType = InstallType() == itNone;
    for (;;) {
        if (askType && !InstallTypeLoop()) {
            if (alive)
                Close();
            return;
        }
        if (!alive)
            return;
        LayWaitPanel(false);
        ShowWaitPanel(true, QString());
        const bool loaded = LoadCatalogue();
        // FCatalogueStop is set by FormCloseQuery, so a close during the load ends here without
        // rows or a message.
        if (!alive || FCatalogueStop)
            return;
        if (loaded) {
            StartWebKontrol();
            return;
        }
        // The attempt is over: a server stays on the panel, which must not go on saying that it
        // connects; a client sees the same behind its dialogs until the next attempt.
        LayWaitPanel(true);
        vcl::MessageBox(TranslateText(TextCatalogueFailed),
                        vcl::Application().Title(), vcl::MB_OK);
        // Only a client gets another attempt; any other type stops with the failure layout shown.
        if (!alive || InstallType() != itClient)
            return;
        askType = true;
    }
}

bool TAnaFormF::LoadCatalogue()
{
    TInstallerList* list = InstallerList();
    if (!list)
        return false;
    // The ring goes round while the request runs, so that a slow server does not make the window
    // look hung; it stands still again whatever the request's end.
    Image1->Start();
    const QPointer<TWaitAnimation> animation(Image1);
    // Stops the ring on every return. The QPointer covers the animation being destroyed during the
    // request.
    const auto still = qScopeGuard([animation] {
        if (animation)
            animation->Stop();
    });
    // The request runs beside the window, which stays drawn and answers: "İptal" closes it at
    // once, whatever the control-panel computer does.
    if (InstallType() == itClient && !KPAdres().isEmpty())
        return list->LoadKPVersiyon(KPAdres(), FCatalogueStop);
    // Used for every type other than client, and for clients too when the address is empty.
    return list->LoadWebLastVersiyon();
}

void TAnaFormF::StartWebKontrol()
{
    // The rows are laid into the scroll box's inner widget.
    if (TInstallerList* list = InstallerList())
        list->LoadPanel(RowArea());
    ShowWaitPanel(false, QString());
    UpdateInstallTypeCaption();
    ButtonInstallType->setVisible(true);
    ButtonInstallType->update();
}

void TAnaFormF::ShowWaitPanel(bool AShow, const QString& ACaption)
{
    // An empty caption keeps the label's current text.
    if (!ACaption.isEmpty())
        WaitLabel->SetCaption(ACaption);
    PanelWait->setVisible(AShow);
    SpeedButtonConnectCancel->setVisible(AShow);
    for (QWidget* control : std::initializer_list<QWidget*>{ButtonIslem, CheckBoxHizli, CheckBoxDownload,
                                                            ButtonYardim, sScrollBox1})
        control->setVisible(!AShow);
    if (AShow) {
        PanelWait->raise();
        // The width grows by one pixel at most once while the panel is shown and shrinks back on
        // hiding. FGenislikArttirildi keeps the two paired, so repeated shows never add more than
        // one pixel.
        if (!FGenislikArttirildi) {
            SetClientWidth(ClientWidth() + 1);
            FGenislikArttirildi = true;
        }
    } else if (FGenislikArttirildi) {
        SetClientWidth(ClientWidth() - 1);
        FGenislikArttirildi = false;
    }
}

// --- the bottom bar --------------------------------------------------------------------------

void TAnaFormF::StartEvent(bool IsStart)
{
    ButtonInstallType->setEnabled(!IsStart);
    CheckBoxDownload->setEnabled(!IsStart);
    if (IsStart) {
        ButtonIslem->SetCaption(TranslateText(QStringLiteral("İptal Et")));
        // Tag 2 marks cancel mode and tag 1 start mode; ButtonIslemClick reads them.
        vcl::SetTag(ButtonIslem, 2);
    } else {
        ButtonIslem->SetCaption(TranslateText(QStringLiteral("İşleme Başla")));
        vcl::SetTag(ButtonIslem, 1);
        // Re-enabled because a cancel click disabled it.
        ButtonIslem->setEnabled(true);
        ShowWaitPanel(false, QString());
    }
}

void TAnaFormF::ButtonIslemClick()
{
    TInstallerList* list = InstallerList();
    // While the catalogue loads, or without a list, the button does nothing.
    if (FCatalogueBusy || !list)
        return;
    // While a run goes on the button only cancels, whatever its tag says by then.
    if (FRunning || vcl::Tag(ButtonIslem) == 2) {
        // The list reads Iptal to stop; the button stays disabled until StartEvent(false).
        list->Iptal = true;
        ButtonIslem->setEnabled(false);
        SpeedButtonConnectCancel->setVisible(false);
        return;
    }
    // Any tag other than 1 or 2 is ignored.
    if (vcl::Tag(ButtonIslem) != 1)
        return;
    // FRunning stays set for as long as StartInstall runs, which also blocks
    // ButtonInstallTypeClick. The guard clears it even if the window outlives an early return.
    FRunning = true;
    const QPointer<TAnaFormF> alive(this);
    const auto done = qScopeGuard([alive] {
        if (alive)
            alive->FRunning = false;
    });
    list->StartInstall();
}

void TAnaFormF::ButtonInstallTypeClick()
{
    if (FCatalogueBusy || FRunning)
        return;
    QString drive;
    const int res = ShowInstallTypeDialog(drive);
    if (res == 0)
        return;
    // A client type is taken only after the control-panel dialog returns mrOk.
    if (res == itClient && ShowKontrolPanelDialog() != vcl::mrOk)
        return;
    // The raw stored string is kept rather than InstallType(), so a rollback restores exactly what
    // was there, unknown values included.
    const QString oldType = FsAyar->StoredValue(KeyInstallType).ToString();
    const QString oldDrive = Surucu();
    SetInstallType(TInstallType(res));
    FsAyar->SetStoredValue(KeySurucu, drive);
    if (!SaveSettings()) {
        // Not written, and told: the window goes on as it was, nothing is taken for saved.
        FsAyar->SetStoredValue(KeyInstallType, oldType);
        FsAyar->SetStoredValue(KeySurucu, oldDrive);
        UpdateInstallTypeCaption();
        return;
    }
    // The timer is re-armed so the catalogue reloads under the new type.
    TimerProgramYukle->SetEnabled(true);
}

void TAnaFormF::CheckBoxDownloadClick()
{
    if (TInstallerList* list = InstallerList())
        list->SetIndirmeModu(CheckBoxDownload->Checked());
}

void TAnaFormF::TumunuSecClick(vcl::TMenuItem* Sender)
{
    TInstallerList* list = InstallerList();
    if (!list || !Sender)
        return;
    // Tag 1 ticks every eligible row; any other tag unticks them.
    const bool tick = vcl::Tag(Sender) == 1;
    for (TAppInfo* app : list->List()) {
        TAppPanel* row = TInstallerList::Row(app);
        // Rows without a panel, or whose box fails IsShown or IsOn, keep their state.
        if (row && installer::IsShown(row->CheckProcess) && installer::IsOn(row->CheckProcess))
            row->CheckProcess->SetChecked(tick);
    }
}

void TAnaFormF::AramaChange()
{
    if (TInstallerList* list = InstallerList())
        list->Arama(Arama->Text());
}

void TAnaFormF::ActAramaTemizleExecute()
{
    {
        // Blocking signals keeps AramaChange from firing, so the list filters just once, with
        // empty text.
        const QSignalBlocker quiet(Arama);
        Arama->SetText(QString());
    }
    if (TInstallerList* list = InstallerList())
        list->Arama(QString());
}

// --- help, logo, closing ---------------------------------------------------------------------

void TAnaFormF::OpenAddress(const QString& AURL)
{
    TVtGenelCmp::WebTo(AURL);
}

void TAnaFormF::Image2Click()
{
    OpenAddress(SiteAddress);
}

void TAnaFormF::ButtonYardimClick()
{
    int durum = -1;
    {
        // The menu is freed at the end of this block; only its Durum is carried out.
        std::unique_ptr<TYardimPopup> menu(new TYardimPopup(this));
        // The upgrade button appears only in the Turkish interface, matching case 6, which opens a
        // Turkish-only page.
        menu->ButtonTam7Upgrade->setVisible(IsTurkishUI());
        menu->ShowModal();
        durum = menu->Durum;
    }
    // 1 opens the help window, 2 the install guide, 4 the knowledge base, 5 the about box and 6
    // the upgrade guide. -1, 3 and any other value do nothing.
    switch (durum) {
    case 1:
        TYardimF::_Show();
        break;
    case 2:
        OpenAddress(IsTurkishUI() ? InstallGuideTr : InstallGuideEn);
        break;
    case 4:
        OpenAddress(IsTurkishUI() ? KnowledgeBaseTr : KnowledgeBaseEn);
        break;
    case 5:
        ASAbout1->SetCaption(Caption());
        if (TAppInfo* self = SelfAppInfo()) {
            ASAbout1->SetProgramName(self->NameApp());
            ASAbout1->SetProgramVersion(VersiyonStr(*self->vRelease()));
        }
        ASAbout1->SetVtGenel(DefaultGenelCmp());
        ASAbout1->Execute();
        break;
    case 6:
        OpenAddress(UpgradeGuideTr);
        break;
    default:
        break;
    }
}

bool TAnaFormF::FormCloseQuery()
{
    // Both flags are raised so that a running catalogue load and a running install stop.
    FCatalogueStop = true;
    if (TInstallerList* list = InstallerList())
        list->Iptal = true;
    return true;
}

void TAnaFormF::SpeedButtonConnectCancelClick()
{
    // Cancelling a connection closes the whole window, which goes through FormCloseQuery and its
    // stop flags.
    Close();
}

void TAnaFormF::wheelEvent(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    if (delta != 0) {
        QScrollBar* bar = sScrollBox1->verticalScrollBar();
        // Each wheel event moves the row box by kWheelStep, whatever the size of the delta; a
        // negative delta (wheel turned toward the user) scrolls down.
        bar->setValue(bar->value() + (delta < 0 ? kWheelStep : -kWheelStep));
    }
    // Ignored, so the event also travels on to the parent.
    AEvent->ignore();
}

bool TAnaFormF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Image2 acts as a link. Only a left-button release inside its rectangle counts, and that
    // event is consumed.
    if (AWatched == Image2 && AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton
        && Image2->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint())) {
        Image2Click();
        return true;
    }
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

void TAnaFormF::closeEvent(QCloseEvent* AEvent)
{
    vcl::TForm::closeEvent(AEvent);
}

}  // namespace vt
