#include "installer/installjob.h"

#include "installer/installer_p.h"
#include "installer/writefailure.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/win/drives.h"
#include "platform/win/process.h"
#include "vtlib/core/helpers/utils_version.h"
#include "vtlib/core/helpers/utils_zip.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/net/downloadthread.h"
#include "vtlib/core/product/appinfo.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/product/utils_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <cerrno>
#include <cstdio>

namespace vt {

namespace {

// A folder of this machine as the family's Windows setups expect it: "C:\VELTROSA\Tamrix9\" for
// a folder below a mapped drive, else the path as it is; always with a trailing delimiter.
QString WindowsFolder(const QString& AFolder)
{
    const QString path = QDir::cleanPath(QFileInfo(AFolder).absoluteFilePath());
    for (const QChar drive : win::FixedDrives()) {
        const QString root = win::DriveRoot(drive);
        if (root.isEmpty())
            continue;
        const QString clean = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        if (path == clean || path.startsWith(clean + u'/')) {
            QString rest = path.mid(clean.size());
            rest.replace(u'/', u'\\');
            return QString(drive) + u':' + rest + u'\\';
        }
    }
    return IncludeTrailingPathDelimiter(AFolder);
}

// The last segment of a download address as a file name of "Temp"; raises for one that would
// not stay there.
QString PackageName(const QString& AURL)
{
    const QString name = TUtils::ExtractLast(AURL, QStringLiteral("/"));
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\')
        || name.contains(QChar(0)))
        throw Exception(QStringLiteral("Kurulum paketinin adı geçersiz: ") + AURL);
    return name;
}

// The user's words for a file the system would not write, by the system's error number.
QString FileFailureText(int AErrno)
{
    switch (AErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TranslateText(QStringLiteral("Diskte yeterli boş alan yok."));
    case EACCES:
    case EPERM:
    case EROFS:
        return TranslateText(QStringLiteral("Bu klasöre yazma izniniz yok."));
    default:
        return TranslateText(QStringLiteral("Dosya yazılamadı."));
    }
}

// Copies the package into the download folder, replacing a file of that name only once the copy
// is whole. A package that is already the target stays as it is. On failure AError is the
// system's text and AErrno its error number.
bool CopyPackage(const QString& ASource, const QString& ATarget, QString& AError, int& AErrno)
{
    const QFileInfo source(ASource);
    const QFileInfo target(ATarget);
    AErrno = 0;
    if (!source.isFile()) {
        AErrno = ENOENT;
        AError = QStringLiteral("Dosya bulunamadı: ") + ASource;
        return false;
    }
    // Removing the target first would remove the only copy.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
        return true;
    const QString part = ATarget + QStringLiteral(".part");
    QFile::remove(part);
    auto failed = [&](const QString& AFile) {
        AErrno = errno;
        AError = qt_error_string(AErrno) + QStringLiteral(": ") + AFile;
        QFile::remove(part);
        return false;
    };
    // By hand rather than QFile::copy, which keeps no error number: the user is told whether
    // the folder is closed to them or the disk is full.
    QFile in(ASource);
    if (!in.open(QIODevice::ReadOnly))
        return failed(ASource);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failed(ATarget);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return failed(ASource);
        if (n == 0)
            break;
        for (qint64 done = 0; done < n;) {
            errno = 0;
            const qint64 w = out.write(block.constData() + done, n - done);
            if (w <= 0)
                return failed(ATarget);
            done += w;
        }
    }
    out.close();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(ATarget).constData())
        != 0)
        return failed(ATarget);
    return true;
}

// A text for one log line: line breaks become blanks, and web addresses lose what may be secret
// in them (a user name and password, the query).
QString LogLine(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(u'\r', u' ');
    AText.replace(u'\n', u' ');
    static const QRegularExpression address(QStringLiteral(R"(\bhttps?://[^\s"'<>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = address.globalMatch(AText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QUrl url(m.captured(), QUrl::TolerantMode);
        result += AText.mid(done, m.capturedStart() - done);
        result += url.isValid() ? url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery
                                               | QUrl::RemoveFragment)
                                : QStringLiteral("(adres)");
        done = m.capturedEnd();
    }
    return result + AText.mid(done);
}

}  // namespace

QString TInstallJob::DownloadFailureText(const TDownloadResult& AResult)
{
    switch (AResult.Error) {
    case deTimedOut:
        return TranslateText(QStringLiteral("Sunucu zamanında yanıt vermedi."));
    case deTooSlow:
        return TranslateText(QStringLiteral("Bağlantı çok yavaş olduğu için indirme durduruldu."));
    case deRefused:
        return TranslateText(QStringLiteral("Sunucuya bağlanılamadı; sunucu bağlantıyı kabul etmedi."));
    case deHostNotFound:
        return TranslateText(QStringLiteral("Sunucunun adresi bulunamadı."));
    case deConnectionLost:
        return TranslateText(QStringLiteral("Sunucu ile bağlantı indirme sırasında koptu."));
    case deTls:
        return TranslateText(QStringLiteral("Sunucu ile güvenli bağlantı kurulamadı."));
    case deServerError:
        return FormatText(TranslateText(QStringLiteral("Sunucu bir hata bildirdi (HTTP %s).")),
                          {QString::number(AResult.HttpStatus)});
    case deSizeMismatch:
        return TranslateText(
            QStringLiteral("İndirilen dosyanın boyutu sunucunun bildirdiği boyutla uyuşmuyor."));
    case deDiskFull:
        return TranslateText(QStringLiteral("Diskte yeterli boş alan yok."));
    case dePermission:
        return TranslateText(QStringLiteral("İndirilen dosyanın yazılacağı klasöre yazma izniniz yok."));
    case deFile:
        return TranslateText(QStringLiteral("İndirilen dosya diske yazılamadı."));
    case deNone:
    case deOther:
        break;
    }
    return TranslateText(QStringLiteral("Beklenmeyen bir hata oluştu."));
}

TInstallJob::TInstallJob(const TInstallJobInput& AInput, IInstallJobReport& AReport,
                         std::atomic<bool>& AStop)
    : FInput(AInput), FReport(AReport), FStop(AStop)
{
    FSelf = FInput.App && FInput.App->IsCode(QStringLiteral("QVA"));
}

QString TInstallJob::PackageFile(const QString& AURL)
{
    const QString name = PackageName(AURL);
    const QString temp = installer::TempFolder();
    installer::ForceFolder(temp);
    return temp + name;
}

TInstallJobResult TInstallJob::Run(bool IsTry)
{
    FResult = TInstallJobResult();
    // Whatever happens, the folder the setup came from goes: the unpacked zip, or, for a package
    // that is itself the setup, the whole "Temp" folder.
    QString setupFile;
    const auto cleanUp = qScopeGuard([&setupFile] {
        if (!setupFile.isEmpty())
            installer::DeleteInsideTemp(ExtractFilePath(setupFile));
    });
    try {
        Steps(IsTry, setupFile);
    } catch (const std::exception& e) {
        if (IsAbort(e))
            throw;
        const QString message = ExceptionMessage(e);
        TVtLogger::Instance()->Error(QStringLiteral("Kurulum hatası (%1): %2")
                                         .arg(FInput.App->Code(), LogLine(message)));
        FReport.JobError(
            FormatText(TranslateText(QStringLiteral("%s için işlem sırasında hata oluştu.^M%s")),
                       {FInput.App->NameApp(), message}));
        FResult.Failed = true;
    }
    return FResult;
}

void TInstallJob::Fail(const QString& AText, const QString& ADetail)
{
    QString line = LogLine(AText);
    if (!ADetail.isEmpty())
        line += QStringLiteral(" (") + LogLine(ADetail) + u')';
    TVtLogger::Instance()->Error(
        QStringLiteral("Kurulum başarısız (%1): %2").arg(FInput.App->Code(), line));
    FReport.JobError(AText);
    FResult.Failed = true;
}

bool TInstallJob::MakeFolder(const QString& AFolder)
{
    QString failed;
    const int error = installer::MakeFolders(AFolder, failed);
    if (error == 0)
        return true;
    Fail(FormatText(TranslateText(QStringLiteral("Klasör oluşturulamadı: %s^M%s")),
                    {failed, installer::MakeFolderFailureText(error)}),
         qt_error_string(error));
    return false;
}

bool TInstallJob::FetchPackage(const QString& AFile)
{
    auto progress = [this](qint64 ABytesRead, qint64 ATotalBytes, int APercent, TDownloadStatus,
                           const QString&) { FReport.JobProgress(ABytesRead, ATotalBytes, APercent); };
    const TDownloadResult result =
        TDownloadThread::Run(FInput.URL, AFile, FStop, progress, TDownloadThread::DefaultMaxRetries,
                             FInput.RetryDelayMs);
    // A stopped transfer keeps its partial data for the next run and says nothing; the cancel
    // flag ends the job further on.
    if (result.IsCompleted() || FStop)
        return true;
    // The user reads what went wrong in words; the log keeps the transfer's own text.
    Fail(FormatText(TranslateText(QStringLiteral("Dosya indirilemedi.^M%s")),
                    {DownloadFailureText(result)}),
         result.ErrorMsg);
    return false;
}

void TInstallJob::CopyToDownloadFolder(const QString& AFile)
{
    QString error;
    int errorNo = 0;
    if (!FInput.DownloadFolder.isEmpty()
        && CopyPackage(AFile, FInput.DownloadFolder + ExtractFileName(AFile), error, errorNo)) {
        FResult.Copied = true;
    } else if (!FStop) {
        // The download itself went well: the user learns that the copy failed, why, and where
        // the package is to be had. It does not count as downloaded.
        Fail(FormatText(TranslateText(QStringLiteral(
                            "Dosya seçilen klasöre kopyalanamadı: %s^M%s^MDosya şurada duruyor: %s")),
                        {ExcludeTrailingPathDelimiter(FInput.DownloadFolder),
                         FileFailureText(errorNo), AFile}),
             error);
    }
}

QString TInstallJob::SetupParameters() const
{
    QString parameters = QStringLiteral("/RUN=false");
    if (FInput.Settings.HizliKurulum)
        parameters += QStringLiteral(" /NOCANCEL /SILENT");
    // A Firebird server that is there already is kept as it is.
    if (TUtils::FireBirdIsInstall())
        parameters += QStringLiteral(" /MERGETASKS=") + win::QuoteArgument(QStringLiteral("!fbserver"));
    const QString target = FInput.App->IsInstall()
                               ? WindowsFolder(FolderPath(1))
                               : FInput.Settings.Surucu + QStringLiteral(":\\VELTROSA\\Tamrix9");
    // Quoted so that the setup gets the folder whole: backslashes before the closing quote are
    // doubled ("C:\\Tamrix9\\" would escape it), and so is a quote a Linux folder name may hold.
    return parameters + QStringLiteral(" /DIR=") + win::QuoteArgument(target);
}

void TInstallJob::Steps(bool IsTry, QString& ASetupFile)
{
    TAppInfo* const app = FInput.App;
    // A folder the user cannot make is no reason to go to the network.
    if (!MakeFolder(installer::TempFolder()))
        return;
    const QString file = PackageFile(FInput.URL);

    // The package, unless an earlier run left it whole.
    if (!FileExists(file) && !FetchPackage(file))
        return;

    if (FInput.DownloadOnly) {
        CopyToDownloadFolder(file);
        return;
    }

    // A fresh setup folder.
    FReport.JobState(jsInstalling);
    const QString setupFolder = installer::TempFolder() + QStringLiteral("setup/");
    if (DirectoryExists(setupFolder))
        installer::DeleteInsideTemp(setupFolder);
    if (!MakeFolder(setupFolder))
        return;
    ASetupFile = setupFolder;
    if (FStop)
        return;

    // The setup program: from the zip, or the package itself.
    const bool zip = file.contains(QStringLiteral(".zip"));
    if (zip) {
        bool unpacked = false;
        QString reason;
        try {
            unpacked = TUtils::ZipUnpack(file, setupFolder);
            reason = TUtils::ZipLastError();
        } catch (const std::exception& e) {
            reason = ExceptionMessage(e);
        }
        // A volume without room is no fault of the package: it stays, and the user is told why.
        if (!unpacked && TUtils::ZipLastFailedForSpace())
            throw EInOutError(reason);
        if (!unpacked) {
            DeleteFile(file);
            if (IsTry) {
                // Damaged in transit, perhaps: once more from the start.
                Steps(false, ASetupFile);
                return;
            }
            Fail(TranslateText(QStringLiteral(
                     "Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.")),
                 reason);
            if (FSelf)
                FStop = true;
            return;
        }
        // Sorted by name, so that a package with several matches always gives the same one.
        const QStringList entries = QDir(setupFolder).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& entry : entries) {
            const QString path = setupFolder + entry;
            if (path.contains(QStringLiteral("setup.exe"), Qt::CaseInsensitive))
                ASetupFile = path;
        }
    } else {
        ASetupFile = file;
    }

    if (!FileExists(ASetupFile)) {
        if (zip)
            DeleteFile(file);
        Fail(TranslateText(QStringLiteral("Kurulum dosyası bulunamadı. Paket geçersiz olabilir.")));
        if (FSelf)
            FStop = true;
        return;
    }

    FReport.JobState(jsSetupRunning);
    const QString parameters = SetupParameters();

    // The installed version may have changed since the row was built.
    if (CompareVersiyon(*app->vInstalled(),
                        TUtils::ExeVersion(app->ExeFile(), QStringLiteral("ProductVersion")))
        != 0) {
        app->Refresh();
        FReport.JobState(jsRefreshed);
    }

    const QString cannotStart =
        FormatText(TranslateText(QStringLiteral("Kurulum başlatılamadı.^M%s")), {ASetupFile});
    // The installer's own setup replaces the running program: it starts, and we end.
    if (FSelf) {
        FReport.JobMessage(TranslateText(QStringLiteral(
            "Tamam butonuna bastıktan sonra Tamrix Installer programı kendisini güncelleyecek.")));
        if (TUtils::ShellExecEx(ASetupFile,
                                FInput.Settings.HizliKurulum ? QStringLiteral("/NOCANCEL /SILENT")
                                                             : QString(),
                                QStringLiteral("open"), 1)) {
            // The setup still needs its files.
            ASetupFile.clear();
            installer::HaltProgram(0);
            FStop = true;
            return;
        }
        Fail(cannotStart);
        FStop = true;
        return;
    }

    // Every other setup runs to its end while the window keeps working.
    int exitCode = 0;
    try {
        exitCode = win::RunAndWait(ASetupFile, win::SplitCommandLine(parameters));
    } catch (const std::exception& e) {
        Fail(cannotStart, ExceptionMessage(e));
        return;
    }
    app->Refresh();
    // A setup that ends with an error has not installed the product, whatever it left behind.
    if (exitCode > 0) {
        FReport.JobState(jsRefreshed);
        throw Exception(FormatText(
            TranslateText(QStringLiteral("Kurulum programı %s çıkış koduyla sona erdi: %s")),
            {QString::number(exitCode), ASetupFile}));
    }
    FReport.JobState(jsInstalled);
    FResult.Installed = true;
}

}  // namespace vt
