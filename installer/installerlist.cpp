#include "installer/installerlist.h"

#include "installer/appanel.h"
#include "installer/installer_p.h"
#include "installer/writefailure.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/scheckbox.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/log/logfolder.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace vt {

namespace {

std::shared_ptr<TInstallerList> GInstallerList;
TRunSettingsProc GRunSettingsProc;
TSelectFolderProc GSelectFolderProc;
TInstallerHaltProc GHaltProc;

// The Turkish title holds the text without regard to case. Upper and lower case are both tried:
// Turkish has two letters I and two letters i, and each mapping folds one pair.
bool NameMatches(const QString& AName, const QString& AText)
{
    return AnsiUpperCase(AName).contains(AnsiUpperCase(AText))
           || AnsiLowerCase(AName).contains(AnsiLowerCase(AText));
}

}  // namespace

// --- what the run reads from the main window ---------------------------------------------------

TRunSettings RunSettings()
{
    if (GRunSettingsProc)
        return GRunSettingsProc();
    IInstallerWindow* window = InstallerWindow();
    return window ? window->WindowRunSettings() : TRunSettings();
}

TRunSettingsProc SetRunSettingsProc(TRunSettingsProc AProc)
{
    TRunSettingsProc before = std::move(GRunSettingsProc);
    GRunSettingsProc = std::move(AProc);
    return before;
}

TSelectFolderProc SetSelectFolderProc(TSelectFolderProc AProc)
{
    TSelectFolderProc before = std::move(GSelectFolderProc);
    GSelectFolderProc = std::move(AProc);
    return before;
}

TInstallerHaltProc SetInstallerHaltProc(TInstallerHaltProc AProc)
{
    TInstallerHaltProc before = std::move(GHaltProc);
    GHaltProc = std::move(AProc);
    return before;
}

namespace installer {

TVtGenelCmp* Genel()
{
    if (TVtGenelCmp* genel = InstallerWindow() ? InstallerWindow()->WindowGenel() : nullptr)
        return genel;
    return DefaultGenelCmp();
}

QString Cevir(const QString& AText)
{
    TVtGenelCmp* genel = Genel();
    return genel ? genel->_(AText) : AText;
}

void Mesaj(const QString& AText)
{
    if (TVtGenelCmp* genel = Genel()) {
        genel->MesajBilgi(AText, 1, nullptr);
        return;
    }
    vcl::MessageBox(AText, vcl::Application().Title() + QStringLiteral(" - Bilgi"),
                    vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void MesajHata(const QString& AText)
{
    // Only the user's own log folder needs telling: the one beside the program is where the
    // maker's support looks anyway.
    const QString log = TVtLogger::Instance()->DefaultLogFile();
    if (!log.startsWith(UserLogFolder())) {
        Mesaj(AText);
        return;
    }
    Mesaj(AText + QStringLiteral("\r\n")
          + FormatText(TranslateText(QStringLiteral("Ayrıntılar günlük dosyasında: %s")), {log}));
}

QString InstallerFolder()
{
    const QString folder = ProgramFolder();
    // Never a relative "TEMP": before the main window has set the folder, the program's own one.
    return folder.isEmpty() ? FolderPath(0) : IncludeTrailingPathDelimiter(folder);
}

QString TempFolder()
{
    return InstallerFolder() + QLatin1String(FolderNameTemp) + u'/';
}

void ForceFolder(const QString& AFolder)
{
    QString failed;
    if (const int error = MakeFolders(AFolder, failed))
        throw EInOutError(FormatText(TranslateText(QStringLiteral("Klasör oluşturulamadı: %s^M%s")),
                                     {failed, qt_error_string(error)}),
                          error);
}

bool DeleteInsideTemp(const QString& AFolder)
{
    const QFileInfo temp(TempFolder());
    const QFileInfo target(AFolder);
    if (!target.exists())
        return true;
    // Compared as the file system resolves them, so that neither ".." nor a link can lead the
    // clean-up out of "Temp".
    const QString tempPath = temp.canonicalFilePath();
    const QString targetPath = target.canonicalFilePath();
    if (tempPath.isEmpty() || (targetPath != tempPath && !targetPath.startsWith(tempPath + u'/'))) {
        TVtLogger::Instance()->Error(QStringLiteral("Temp dışındaki klasör silinmedi: ") + AFolder);
        return false;
    }
    if (!target.isDir() || target.isSymLink())
        return QFile::remove(target.absoluteFilePath());
    return QDir(targetPath).removeRecursively();
}

QString AskFolder(const QString& ATitle, const QString& AInitialFolder)
{
    if (GSelectFolderProc)
        return GSelectFolderProc(ATitle, AInitialFolder);
    return SelectFolder(ATitle, AInitialFolder);
}

void HaltProgram(int AExitCode)
{
    if (GHaltProc) {
        GHaltProc(AExitCode);
        return;
    }
    Halt(AExitCode);
}

}  // namespace installer

// --- the process's one list --------------------------------------------------------------------

TInstallerList* InstallerList()
{
    return GInstallerList.get();
}

void InitInstallerList()
{
    FreeInstallerList();
    GInstallerList = std::shared_ptr<TInstallerList>(new TInstallerList());
    GInstallerList->Add(InstallerRowCodes());
    // Added after the product list's own routine, so it runs first: the rows and this list let go
    // of the entries before the entries are freed.
    AddShutdownRoutine(&FreeInstallerList);
}

void FreeInstallerList()
{
    std::shared_ptr<TInstallerList> list = std::move(GInstallerList);
    list.reset();
}

// --- TInstallerList ----------------------------------------------------------------------------

TInstallerList::TInstallerList() : TAppInfoList(false) {}

TInstallerList::~TInstallerList()
{
    _Clear();
}

TAppPanel* TInstallerList::Row(const TAppInfo* AApp)
{
    return AApp ? qobject_cast<TAppPanel*>(AApp->TempObject()) : nullptr;
}

void TInstallerList::LoadPanel(QWidget* ARowArea)
{
    FRowArea = ARowArea;
    const bool client = RunSettings().InstallType == itClient;
    for (TAppInfo* app : List()) {
        delete app->TempObject();
        app->SetTempObject(nullptr);
        // A client installs only what its control-panel computer offers.
        if (!client || !app->vKpSetup()->FURL.isEmpty()) {
            TAppPanel* row = TAppPanel::New(ARowArea, app);
            // A new row starts outside download-only mode; it follows the run's mode, so that
            // what a row offers is what the run will do.
            if (FDownloadMode)
                row->SetIndirmeModu(true);
        }
    }
}

void TInstallerList::Arama(const QString& AStr)
{
    const QString text = AStr.trimmed();
    QWidget* area = FRowArea;
    LockRedraw(area, true);
    const auto unlock = qScopeGuard([area] { LockRedraw(area, false); });
    for (TAppInfo* app : List()) {
        TAppPanel* row = Row(app);
        if (!row)
            continue;
        // The Turkish title, whatever language the interface speaks.
        const QString name = app->SoftwareGroup() + u' ' + app->_NameOrg();
        row->setVisible(text.isEmpty() || NameMatches(name, text));
    }
}

void TInstallerList::SetIndirmeModu(bool AValue)
{
    FDownloadMode = AValue;
    for (TAppInfo* app : List()) {
        if (TAppPanel* row = Row(app))
            row->SetIndirmeModu(AValue);
    }
}

void TInstallerList::ScrollRowsTo(int AValue)
{
    for (QWidget* w = FRowArea; w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<QScrollArea*>(w)) {
            box->verticalScrollBar()->setValue(AValue);
            return;
        }
    }
}

void TInstallerList::StartInstall()
{
    if (IInstallerWindow* window = InstallerWindow())
        window->WindowRunState(true);
    Iptal = false;
    DownloadFolder.clear();
    FTotalDownload = 0;
    FTotalInstall = 0;
    int counter = 0;
    int ticked = 0;
    const auto ending = qScopeGuard([this] {
        ScrollRowsTo(0);
        if (IInstallerWindow* window = InstallerWindow())
            window->WindowRunState(false);
    });

    if (FDownloadMode) {
        const QString folder =
            installer::AskFolder(TranslateText(QStringLiteral("Download Klasörü Seçiniz")), QString());
        if (folder.isEmpty() || !DirectoryExists(folder))
            return;
        DownloadFolder = IncludeTrailingPathDelimiter(folder);
    }

    const QList<TAppInfo*> apps = List();
    for (TAppInfo* app : apps) {
        if (Iptal)
            break;
        if (QPointer<TAppPanel> row = Row(app)) {
            try {
                if (row->CheckProcess->Checked()) {
                    ++ticked;
                    const TInstallJobResult result = row->Download(true);
                    FTotalDownload += result.Copied;
                    FTotalInstall += result.Installed;
                }
                ScrollRowsTo(50 * counter);
                // Locked boxes stay ticked: they are offered again at the next run.
                if (row && installer::IsShown(row->CheckProcess) && installer::IsOn(row->CheckProcess))
                    row->CheckProcess->SetChecked(false);
            } catch (const std::exception& e) {
                if (!IsAbort(e)) {
                    const QString message = ExceptionMessage(e);
                    TVtLogger::Instance()->Error(
                        QStringLiteral("Kurulum hatası (%1): %2").arg(app->Code(), message));
                    installer::MesajHata(FormatText(
                        TranslateText(QStringLiteral("%s için işlem sırasında hata oluştu.^M%s")),
                        {app->NameApp(), message}));
                }
            }
        }
        ++counter;
    }

    if (Iptal)
        return;
    // Rows that were ticked and failed have said so: there was something to do.
    if (ticked == 0)
        installer::Mesaj(TranslateText(
            QStringLiteral("Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı.")));
    // One outcome, one message: a run whose every package failed has said so row by row, and
    // does not end by calling the download done.
    if (FDownloadMode && (ticked == 0 || FTotalDownload > 0))
        installer::Mesaj(TranslateText(QStringLiteral("İndirme işlemi tamamlandı.")));
}

void TInstallerList::_Clear()
{
    QWidget* area = FRowArea;
    LockRedraw(area, true);
    const auto unlock = qScopeGuard([area] { LockRedraw(area, false); });
    for (TAppInfo* app : List()) {
        QObject* row = app->TempObject();
        if (!row)
            continue;
        try {
            delete row;
            app->SetTempObject(nullptr);
        } catch (const std::exception& e) {
            TVtLogger::Instance()->Error(QStringLiteral("Panel temizlenemedi (") + app->Code()
                                         + QStringLiteral("): ") + ExceptionMessage(e));
        }
    }
}

}  // namespace vt
