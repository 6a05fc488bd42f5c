// The work of a run for one product without any window: the job against a loopback server, its
// report collected by the test, and what it writes to the program's log.

#include "installer/installjob.h"

#include "runfixture.h"
#include "tests/support/lockedfolder.h"

#include <QApplication>

#include <cerrno>
#include <cstring>

namespace vt::test {
namespace {

// Everything a job tells, in order.
class TReportLog : public IInstallJobReport {
public:
    // Only the latest byte counts and the number of calls are kept, and the third argument is
    // dropped. The first test compares LastRead and LastTotal with the package's size on disk, so
    // the job's last progress call has to report the whole file.
    void JobProgress(qint64 ABytesRead, qint64 ATotalBytes, int) override
    {
        LastRead = ABytesRead;
        LastTotal = ATotalBytes;
        ++ProgressCalls;
    }
    // States are appended in the order the job reports them: a clean run is expected to give
    // exactly jsInstalling, jsSetupRunning, jsInstalled, while the failure tests look only at the
    // last one.
    void JobState(TInstallJobState AState) override { States << AState; }
    void JobMessage(const QString& AText) override { Messages << AText; }
    void JobError(const QString& AText) override { Errors << AText; }

    int ProgressCalls = 0;
    qint64 LastRead = 0;
    qint64 LastTotal = 0;
    QList<TInstallJobState> States;
    QStringList Messages;
    QStringList Errors;
};

// Each test builds its jobs against this one report log and stop flag; both outlive the job, so
// they can be read after Run returns. Stop stays false in every test here.
class InstallJobTest : public TRunFixture<InstallerMachineTest> {
protected:
    // The job of the product's first installable version, on a server installation.
    TInstallJobResult RunJob(const QString& ACode, bool IsTry = true)
    {
        TInstallJobInput input;
        input.App = App(ACode);
        // The URL is the first entry of AllVersions; value(0) yields a default version when the
        // list is empty, so the product must have been offered beforehand, as ServeSetupEndingWith
        // and the tests do.
        input.URL = App(ACode)->AllVersions().value(0).FURL;
        input.Settings.InstallType = itServer;
        // Retries wait only 10 ms, so tests that make the job fail repeatedly stay quick.
        input.RetryDelayMs = 10;
        return TInstallJob(input, Report, Stop).Run(IsTry);
    }

    // The product's package on the server: a zip whose setup notes its arguments, installs
    // AVersion and ends with AExitCode; with ACutTo the script is cut to that many bytes, as a
    // damaged one.
    void ServeSetupEndingWith(const QString& ACode, const QString& AVersion, int AExitCode,
                              qsizetype ACutTo = 0)
    {
        const QString lower = ACode.toLower();
        QByteArray script = SetupScript(Log(ACode), App(ACode)->ExeFile(), AVersion);
        // The exit line is added before the cut, so a short ACutTo can drop it along with the rest
        // of the script; the "a script cut short" row cuts to 40 bytes with exit code 0 and
        // expects a failure reporting code 2.
        script += "exit " + QByteArray::number(AExitCode) + '\n';
        if (ACutTo > 0)
            script.truncate(ACutTo);
        // For "QVC" this serves "/qvc.zip" holding "qvcsetup.exe", the names the failure texts
        // later quote.
        Server.setFile(u'/' + lower + QStringLiteral(".zip"),
                       Zip(lower, {{lower + QStringLiteral("setup.exe"), script}}));
        // The offer points at the same path, so RunJob's first version downloads exactly this zip.
        Offer(ACode, {AVersion}, {Server.url(u'/' + lower + QStringLiteral(".zip"))});
    }

    TReportLog Report;
    std::atomic<bool> Stop{false};
};

TEST_F(InstallJobTest, InstallsAProductWithNoWidgetAtAll)
{
    ServeSetupEndingWith("QVC", "26.04.04", 0);

    const TInstallJobResult result = RunJob("QVC");

    // No widget may exist after the run: the job must do its work with no window at all.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty()) << "the job made a widget";
    EXPECT_TRUE(result.Installed);
    EXPECT_FALSE(result.Failed);
    EXPECT_TRUE(Report.Errors.isEmpty()) << Report.Errors.join(u'|').toStdString();
    EXPECT_TRUE(Report.Messages.isEmpty());
    EXPECT_EQ(Report.States, (QList<TInstallJobState>{jsInstalling, jsSetupRunning, jsInstalled}));
    const qint64 size = QFileInfo(TempFolder() + "qvc.zip").size();
    EXPECT_GT(Report.ProgressCalls, 0);
    EXPECT_EQ(Report.LastRead, size);
    EXPECT_EQ(Report.LastTotal, size);
    // A server installation on a first install passes "/RUN=false" and the default program
    // directory on drive C.
    EXPECT_EQ(Runs("QVC"), (QList<QStringList>{{"/RUN=false", "/DIR=C:\\VELTROSA\\Tamrix9"}}));
    EXPECT_EQ(App("QVC")->vInstalled()->FVersiyonInt, 260404u);
    // The unpacked setup folder is removed after the run; the zip is kept, as its size is read
    // above.
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
}

TEST_F(InstallJobTest, SetupEndingWithAnErrorIsAFailureOfTheRow)
{
    struct Row {
        const char* name;
        int exitCode;  // what the script ends with
        qsizetype cutTo;
        int reported;  // the exit code the failure tells
    };
    for (const Row& row : {Row{"an error of its own", 3, 0, 3},
                           Row{"a script cut short", 0, 40, 2}}) {
        SCOPED_TRACE(row.name);
        // Report is a fixture member reused by every loop pass, so it is reset here. The old zip
        // and executable are removed and the product refreshed, so each row downloads afresh and
        // starts from an uninstalled product.
        Report = TReportLog();
        ServeSetupEndingWith("QVC", "26.04.04", row.exitCode, row.cutTo);
        QFile::remove(TempFolder() + "qvc.zip");
        QFile::remove(App("QVC")->ExeFile());
        App("QVC")->Refresh();

        const TInstallJobResult result = RunJob("QVC");

        EXPECT_FALSE(result.Installed);
        EXPECT_TRUE(result.Failed);
        const QString reason = QStringLiteral("Kurulum programı %1 çıkış koduyla sona erdi: %2")
                                   .arg(row.reported)
                                   .arg(TempFolder() + "setup/qvcsetup.exe");
        EXPECT_EQ(Report.Errors,
                  QStringList{"Tamrix Muhasebe için işlem sırasında hata oluştu.\r\n" + reason});
        // Even after a failed setup the job ends by refreshing the product.
        EXPECT_EQ(Report.States.last(), jsRefreshed);
        EXPECT_TRUE(LogText().contains("[Error] Kurulum hatası (QVC9): " + reason)) << LogText().toStdString();
    }
}

TEST_F(InstallJobTest, FolderThatCannotBeWrittenIsReportedWithTheSystemsReason)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVC", "26.04.04");
    struct Row {
        const char* name;
        bool tempThere;  // else the program folder itself is locked, without "Temp" in it
    };
    for (const Row& row : {Row{"no Temp folder can be made", false}, Row{"Temp is locked", true}}) {
        SCOPED_TRACE(row.name);
        Report = TReportLog();
        if (row.tempThere) {
            ASSERT_TRUE(QDir().mkpath(TempFolder()));
        }
        // The row decides what gets locked: the existing Temp folder, or the program folder, so
        // that Temp cannot be created. Machines that cannot lock a folder skip the test.
        TLockedFolder locked(row.tempThere ? TempFolder() : ProgramDir);
        if (!locked.Locked())
            GTEST_SKIP() << "this machine cannot lock a folder";

        const TInstallJobResult result = RunJob("QVC");

        EXPECT_TRUE(result.Failed);
        ASSERT_EQ(Report.Errors.size(), 1);
        // Either way one sentence of the same kind: what could not be done, and why in words; the
        // system's own text is the log's.
        const QString expected =
            row.tempThere
                ? QStringLiteral("Dosya indirilemedi.\r\nİndirilen dosyanın yazılacağı klasöre yazma izniniz yok.")
                : "Klasör oluşturulamadı: " + TempFolder().chopped(1) + "\r\nBu klasörü oluşturma izniniz yok.";
        EXPECT_EQ(Report.Errors.first(), expected);
        // Both cases fail before any request, because the folder is checked before the download
        // starts.
        EXPECT_EQ(Server.requestCount("/qvc.zip"), 0);
        EXPECT_TRUE(LogText().contains(row.tempThere ? "[Error] Kurulum başarısız (QVC9): Dosya indirilemedi. "
                                                       "İndirilen dosyanın yazılacağı klasöre yazma izniniz yok. "
                                                       "(Cannot open file \"" + TempFolder() + "qvc.zip.down\". "
                                                       + locked.Reason() + ')'
                                                     : "[Error] Kurulum başarısız (QVC9): Klasör oluşturulamadı: "
                                                           + TempFolder().chopped(1)
                                                           + " Bu klasörü oluşturma izniniz yok. ("
                                                           + locked.Reason() + ')'))
            << LogText().toStdString();
    }
}

TEST_F(InstallJobTest, FolderThatCannotBeMadeIsToldInWordsAndTheLogKeepsTheSystemsText)
{
    ServeSetupEndingWith("QVC", "26.04.04", 0);
    struct Row {
        const char* name;
        const char* file;    // a file of this name below "Temp" stands where a folder must be
        const char* folder;  // the folder that cannot be made, below the program folder
        int fetched;         // requests of the package
    };
    const Row rows[] = {
        {"a file named like Temp", "", "TEMP", 0},
        {"a file named like the setup folder", "setup", "TEMP/setup", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Report = TReportLog();
        Server.clearLog();
        // Each pass starts with no Temp folder and no file named like it, whatever the previous
        // row left behind.
        QDir(TempFolder()).removeRecursively();
        QFile::remove(TempFolder().chopped(1));
        // An empty file name makes the blocker Temp itself, a file where the folder belongs;
        // otherwise it is a file named "setup" inside Temp.
        const QString blocker = *row.file ? TempFolder() + QLatin1String(row.file) : TempFolder().chopped(1);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(blocker).absolutePath()));
        // WriteFile takes a path relative to Path(), hence the prefix and its slash are cut off.
        WriteFile(blocker.mid(Path().size() + 1), "no folder");

        const TInstallJobResult result = RunJob("QVC");

        EXPECT_TRUE(result.Failed);
        EXPECT_FALSE(result.Installed);
        const QString folder = ProgramDir + QLatin1String(row.folder);
        EXPECT_EQ(Report.Errors, QStringList{"Klasör oluşturulamadı: " + folder
                                             + "\r\nKlasörün yolunda klasör yerine bir dosya var."});
        EXPECT_TRUE(LogText().contains("[Error] Kurulum başarısız (QVC9): Klasör oluşturulamadı: " + folder
                                       + " Klasörün yolunda klasör yerine bir dosya var. ("
                                       + QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ')'))
            << LogText().toStdString();
        // A blocked Temp stops the job before the download; a blocked setup folder is only met
        // after the package has been fetched once.
        EXPECT_EQ(Server.requestCount("/qvc.zip"), row.fetched);
        EXPECT_TRUE(Runs("QVC").isEmpty());
        // The blocker is removed so the next row starts from a clean folder.
        QFile::remove(blocker);
    }
}

TEST_F(InstallJobTest, FailedDownloadIsToldInWordsAndTheLogKeepsTheTransfersText)
{
    // The server is destroyed as the lambda returns, so the address it gave no longer has anyone
    // listening.
    const QString dead = [] {
        TLoopbackHttpServer gone;
        return gone.url("/qvc.zip");
    }();
    struct Row {
        const char* name;
        bool deadAddress;  // else the server answers 503 to every attempt
        const char* told;
        const char* logged;  // the start of the transfer's own text in the log
    };
    const Row rows[] = {
        {"an error status", false, "Sunucu bir hata bildirdi (HTTP 503).", "(HTTP/1.1 503"},
        {"nobody listens", true, "Sunucuya bağlanılamadı; sunucu bağlantıyı kabul etmedi.", "(Failed to connect"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Report = TReportLog();
        ServeSetupZip("QVC", "26.04.04");
        // The first three requests for the package are answered with 503, and the row with the
        // live address expects the job to fail on them.
        Server.setFailFirst("/qvc.zip", 3, 503);
        Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
        TInstallJobInput input;
        input.App = App("QVC");
        input.URL = row.deadAddress ? dead : Server.url("/qvc.zip");
        input.Settings.InstallType = itServer;
        input.RetryDelayMs = 10;

        const TInstallJobResult result = TInstallJob(input, Report, Stop).Run(true);

        EXPECT_TRUE(result.Failed);
        const QString told = "Dosya indirilemedi.\r\n" + QString::fromUtf8(row.told);
        EXPECT_EQ(Report.Errors, QStringList{told});
        EXPECT_TRUE(LogText().contains("[Error] Kurulum başarısız (QVC9): Dosya indirilemedi. "
                                       + QString::fromUtf8(row.told) + ' ' + QString::fromUtf8(row.logged)))
            << LogText().toStdString();
        // The failing behaviour is cleared so it does not carry over into the next row.
        Server.clearBehaviours("/qvc.zip");
    }
}

TEST_F(InstallJobTest, PackageThatCannotBeCopiedIsToldOnceWithWhereItIs)
{
    ServeSetupZip("QVC", "26.04.04");
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    const QString folder = Path("downloads");
    ASSERT_TRUE(QDir().mkpath(folder));
    TLockedFolder locked(folder);
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";

    TInstallJobInput input;
    input.App = App("QVC");
    input.URL = Server.url("/qvc.zip");
    input.DownloadOnly = true;
    // The folder is passed with a trailing slash, but the messages name it without one, and the
    // log adds "/qvc.zip" after it.
    input.DownloadFolder = folder + u'/';
    input.RetryDelayMs = 10;
    const TInstallJobResult result = TInstallJob(input, Report, Stop).Run(true);

    EXPECT_TRUE(result.Failed);
    EXPECT_FALSE(result.Copied);
    // The download itself succeeds into Temp and only the copy fails, so the message points the
    // user to the package where it still lies.
    const QString package = TempFolder() + "qvc.zip";
    EXPECT_EQ(Report.Errors, QStringList{"Dosya seçilen klasöre kopyalanamadı: " + folder
                                         + "\r\nBu klasöre yazma izniniz yok.\r\nDosya şurada duruyor: " + package});
    EXPECT_TRUE(QFileInfo::exists(package)) << "the package stays where the message says";
    EXPECT_TRUE(LogText().contains("[Error] Kurulum başarısız (QVC9): Dosya seçilen klasöre kopyalanamadı: " + folder
                                   + " Bu klasöre yazma izniniz yok. Dosya şurada duruyor: " + package + " ("
                                   + locked.Reason() + ": " + folder + "/qvc.zip)"))
        << LogText().toStdString();
}

}  // namespace
}  // namespace vt::test
