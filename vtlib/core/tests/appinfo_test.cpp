// Product entries: the product table, creation, names and paths, installed versions read from PE
// executables and the uninstall registry, installable versions, and updates from a loopback
// server.
#include "vtlib/core/product/appinfo.h"

#include "platform/zip/zipcreate.h"
#include "tests/support/httpserver.h"
#include "vtlib/core/net/downloadthread.h"
#include "vtlib/core/tests/productfixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::ProductTest;

// Checks ProductTable row by row against the expected catalogue. The index i ties the table's
// order to both this array and CatalogueCodes(), so the two lists must keep one order.
TEST(ProductTable, RowsFollowTheCatalogue)
{
    // english is true when the row carries an English title, meaning its NameEng is non-empty.
    struct Row {
        const char* code;
        const char* release;
        const char* minimum;
        bool english;
    };
    // 26 rows. Every product has minimum 26.02.01 except QYNMT, whose numbering starts at 1.
    const Row expected[] = {
        {"QVA", "26.02.07", "26.02.01", false}, {"QVB", "26.03.01", "26.02.01", true},
        {"QVC", "26.04.04", "26.02.01", false}, {"QVD", "26.05.02", "26.02.01", false},
        {"QVE", "26.02.02", "26.02.01", true},  {"QVF", "26.03.03", "26.02.01", false},
        {"QVG", "26.03.02", "26.02.01", false}, {"QVH", "26.03.04", "26.02.01", true},
        {"QVJ", "26.03.08", "26.02.01", true},  {"QVK", "26.04.07", "26.02.01", true},
        {"QVL", "26.03.01", "26.02.01", false}, {"QVM", "26.03.03", "26.02.01", false},
        {"QVN", "26.02.03", "26.02.01", false}, {"QVP", "26.02.02", "26.02.01", true},
        {"QVQ", "26.02.02", "26.02.01", true},  {"QVR", "26.02.12", "26.02.01", true},
        {"QVS", "26.03.02", "26.02.01", false}, {"QVT", "26.02.01", "26.02.01", false},
        {"QVU", "26.03.06", "26.02.01", false}, {"QVW", "26.02.01", "26.02.01", false},
        {"QVX", "26.03.02", "26.02.01", false}, {"QVY", "26.03.12", "26.02.01", false},
        {"QVZ", "26.02.01", "26.02.01", false}, {"QWA", "26.02.01", "26.02.01", false},
        {"QWB", "26.02.04", "26.02.01", false}, {"QYNMT", "1.02.16", "1.02.12", false},
    };
    const QList<TProductRow>& table = ProductTable();
    // ASSERT rather than EXPECT, because the loop indexes expected[i] with the table's size. A
    // longer table would read past the array.
    ASSERT_EQ(table.size(), qsizetype(std::size(expected)));
    QHash<QString, TProductRow> byCode;
    for (int i = 0; i < table.size(); ++i) {
        const TProductRow& row = table[i];
        SCOPED_TRACE(row.Code);
        EXPECT_STREQ(row.Code, expected[i].code);
        EXPECT_EQ(row.Code, CatalogueCodes().at(i));
        EXPECT_STREQ(row.Release, expected[i].release);
        EXPECT_STREQ(row.Minimum, expected[i].minimum);
        // NameEng is empty exactly for the rows flagged false. Of the rows shown, QVE is one with
        // an English title.
        EXPECT_EQ(QString(row.NameEng).isEmpty(), !expected[i].english);
        EXPECT_FALSE(QString(row.NameOrg).isEmpty());
        // Names become paths: plain names only.
        for (const QString& name : {QString(row.FolderName), QString(row.ExeName)}) {
            EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(u'.'));
        }
        EXPECT_FALSE(QString(row.FolderName).isEmpty());
        // QVL is the only product without an executable name. Later tests show it falls back to
        // the uninstall registry.
        EXPECT_EQ(QString(row.ExeName).isEmpty(), row.Code == "QVL"_L1);
        byCode.insert(row.Code, row);
    }
    // The installer's start-up looks for these two in the control-panel program's folder.
    EXPECT_STREQ(byCode["QVB"].ExeName, "yonetici");
    EXPECT_STREQ(byCode["QWB"].ExeName, "surumci");
    // Besides the start-up pair, the folder check pins three shared folders: QVD/QVN, QVK/QYNMT
    // and the updater QWB with QVB.
    EXPECT_STREQ(byCode["QWB"].FolderName, byCode["QVB"].FolderName);
    EXPECT_STREQ(byCode["QVD"].FolderName, byCode["QVN"].FolderName);
    EXPECT_STREQ(byCode["QVK"].FolderName, byCode["QYNMT"].FolderName);
    EXPECT_STREQ(byCode["QVF"].FolderName, byCode["QVF"].ExeName);
    EXPECT_STREQ(byCode["QWA"].FolderName, byCode["QWA"].ExeName);
    // QVX's executable name must mix cases, so the case-insensitive lookup in FindExe is exercised
    // by a real row.
    const QString mixed = byCode["QVX"].ExeName;
    EXPECT_TRUE(mixed != mixed.toLower() && mixed != mixed.toUpper()) << mixed.toStdString();
}

// News creates or returns the one process-wide entry per three-letter code. A generation digit
// after the code is allowed.
TEST_F(ProductTest, NewsKeepsOneEntryPerThreeLetterCode)
{
    // "QVB9" gives the TAppQVB subclass. The code keeps the digit, and the generation passed in is
    // recorded.
    TAppInfo* kp = TAppInfo::News("QVB9", 9);
    ASSERT_NE(kp, nullptr);
    EXPECT_NE(dynamic_cast<TAppQVB*>(kp), nullptr);
    EXPECT_EQ(kp->Code(), "QVB9");
    // A later call with another generation returns the same pointer and does not change it. The
    // next check still reads generation 9.
    EXPECT_EQ(TAppInfo::News("QVB", 8), kp) << "an existing entry whatever the generation";
    EXPECT_EQ(kp->_TamrixVersion(), 9);

    TAppInfo* accounting = TAppInfo::News("QVC", 9);
    ASSERT_NE(accounting, nullptr);
    EXPECT_EQ(dynamic_cast<TAppQVB*>(accounting), nullptr);
    EXPECT_EQ(TAppInfo::News("qvc", 9), accounting) << "small letters name the same product";

    // Unknown code, QYNMT (in the table but refused here), two letters and empty all give nullptr
    // and add no entry.
    for (const char* outside : {"XYZ", "QYNMT", "QY", ""}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(TAppInfo::News(outside, 9), nullptr);
    }
    // Only the two successful calls reached the global list, in creation order. The repeated and
    // lower-case calls appended nothing.
    EXPECT_EQ(GlobalAppList()->List(), (QList<TAppInfo*>{kp, accounting}));
}

TEST_F(ProductTest, TextPropertiesOfAnEntry)
{
    // App is the fixture's entry helper. The expected Code "QVC9" shows it creates generation 9.
    TAppInfo* app = App("QVC");
    // AppFolder ends in a slash, so file paths below are folder plus bare name.
    const QString folder = Root + "/Muhasebe/";
    struct Row {
        const char* name;
        QString actual;
        QString expected;
    };
    // Release 26.04.04 prints as "s26.04.04" in the version texts. NameEng falls back to the
    // Turkish name when the row has none. Text(18) lies past the last index and gives an empty
    // string. QVL's empty executable name still gets ".exe" under its Ortak folder.
    const Row rows[] = {
        {"Company", app->Company(), "VELTROSA"},
        {"SoftwareGroup", app->SoftwareGroup(), "Tamrix"},
        {"Code", app->Code(), "QVC9"},
        {"Name", app->Name(), "Muhasebe"},
        {"NameApp", app->NameApp(), "Tamrix Muhasebe"},
        {"NameFull", app->NameFull(), "VELTROSA Tamrix Muhasebe"},
        {"VersionApp", app->VersionApp(), "Tamrix Muhasebe s26.04.04"},
        {"VersionFull", app->VersionFull(), "VELTROSA Tamrix Muhasebe s26.04.04"},
        {"AppFolder", app->AppFolder(), folder},
        {"ExeName", app->ExeName(), "muhasebe.exe"},
        {"ExeFile", app->ExeFile(), folder + "muhasebe.exe"},
        {"SetupName", app->SetupName(), "qvcsetup.exe"},
        {"SetupFile", app->SetupFile(), Root + "/Setup/qvcsetup.exe"},
        {"NameEng without English title", app->NameEng(), "Muhasebe"},
        {"NameAppEng", app->NameAppEng(), "Tamrix Muhasebe"},
        {"NameFullEng", app->NameFullEng(), "VELTROSA Tamrix Muhasebe"},
        {"ExeName9", app->ExeName9(), "muhasebe9.exe"},
        {"ExeFile9", app->ExeFile9(), folder + "muhasebe9.exe"},
        {"by index", app->Text(TAppInfo::tiExeFile), folder + "muhasebe.exe"},
        {"index outside", app->Text(18), ""},
        {"English title", App("QVE")->NameFullEng(), u"VELTROSA Tamrix Hotel"_s},
        {"Turkish title", App("QVE")->NameFull(), u"VELTROSA Tamrix Otel"_s},
        {"no executable: ExeName", App("QVL")->ExeName(), ".exe"},
        {"no executable: ExeFile", App("QVL")->ExeFile(), Root + "/Ortak/.exe"},
        {"updater's folder", App("QWB")->ExeFile(), Root + "/Yonetici/surumci.exe"},
    };
    // Each failure names its row, since the table mixes several products.
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;

    // Another generation: the number follows the base name, and ExeName9 appends "9.exe" to that.
    ResetProducts();
    // After ResetProducts a generation-8 entry is new. Its digit follows the base name: muhasebe +
    // 8 + ".exe".
    TAppInfo* older = TAppInfo::News("QVC", 8);
    EXPECT_EQ(older->Code(), "QVC8");
    EXPECT_EQ(older->ExeName(), "muhasebe8.exe");
    EXPECT_EQ(older->ExeName9(), "muhasebe89.exe");
    // With an empty base name the generation digit is not added either; the result stays ".exe".
    EXPECT_EQ(TAppInfo::News("QVL", 8)->ExeName(), ".exe");
}

// The displayed name goes through the registered translator on every read. _NameTranslate is
// filled once and _NameOrg keeps the catalogue text.
TEST_F(ProductTest, NameIsTranslatedAtEveryRead)
{
    // The fake translator can change its answer mid-test, which separates per-read translation
    // from the cached value.
    auto translator = std::make_shared<test::TFakeTranslator>();
    translator->Set("Muhasebe", "Accounting");
    ASSERT_TRUE(RegisterTranslator(translator));
    TAppInfo* app = App("QVC");
    EXPECT_EQ(app->NameFull(), "VELTROSA Tamrix Accounting");
    // TranslateApp returns the entry itself, so calls can be chained as on the later line.
    EXPECT_EQ(app->TranslateApp(), app);
    EXPECT_EQ(app->_NameTranslate(), "Accounting");

    // After the change, NameApp shows the new text, yet _NameTranslate still holds the first
    // translation.
    translator->Set("Muhasebe", "Buchhaltung");
    EXPECT_EQ(app->NameApp(), "Tamrix Buchhaltung");
    EXPECT_EQ(app->TranslateApp()->_NameTranslate(), "Accounting") << "filled once";
    EXPECT_EQ(app->_NameOrg(), "Muhasebe");
}

// IsInstall looks only at the executable's presence. Refresh reports whether a version could be
// read from it; a PE without a version resource, or a two-byte "MZ" file, counts as installed but
// unread with version 0.
TEST_F(ProductTest, InstalledVersionComesFromTheExecutable)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool installed;
        bool refreshed;
        quint32 version;
    };
    const QString exe = Root + "/Muhasebe/muhasebe.exe";
    const Row rows[] = {
        {"installed", [&] { Install("Muhasebe/muhasebe.exe", "26.04.02"); }, true, true, 260402},
        {"not installed", [] {}, false, false, 0},
        {"no version resource",
         [&] {
             QDir().mkpath(Root + "/Muhasebe");
             test::TPeOptions options;
             options.WithVersion = false;
             test::WritePeWithVersion(exe, {}, options);
         },
         true, false, 0},
        {"not an executable", [&] { WriteAt(exe, "MZ"); }, true, false, 0},
        {"only the generation 9 name", [&] { Install("Muhasebe/muhasebe9.exe", "26.04.02"); }, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from no entries and no files, so a cached entry or a previous row's
        // executable cannot leak in.
        ResetProducts();
        QDir(Root).removeRecursively();
        row.arrange();
        TAppInfo* app = App("QVC");
        EXPECT_EQ(app->IsInstall(), row.installed);
        EXPECT_EQ(app->Refresh(), row.refreshed);
        // The dotted text packs into an integer by two-digit groups: "26.04.02" gives 260402.
        EXPECT_EQ(app->vInstalled()->FVersiyonInt, row.version);
        // No running program is set here, so older generations are never searched.
        EXPECT_FALSE(app->IsInstallOldVersion());
    }
}

// QVL has no executable name. A file at the path built from the empty name is ignored, and only
// the uninstall entry counts.
TEST_F(ProductTest, ProductWithoutExecutableReadsTheUninstallEntry)
{
    // A file at the place of its executable counts for nothing.
    WriteAt(Root + "/Ortak/.exe", "x");
    TAppInfo* app = App("QVL");
    EXPECT_FALSE(app->IsInstall());
    EXPECT_EQ(app->vInstalled()->FVersiyonInt, 0u);

    // Once the uninstall entry exists, IsInstall is true and the version comes from it: "26.03.02"
    // gives 260302. Refresh stays false because it only reports an executable read.
    RegisterUninstall(QLatin1String(QVLInstallerName), "26.03.02");
    EXPECT_TRUE(app->IsInstall());
    EXPECT_FALSE(app->Refresh()) << "no executable, no installed result";
    EXPECT_EQ(app->vInstalled()->FVersiyonInt, 260302u);
}

// Generation 8 and 7 executables are searched only when the running program is the installer QVA.
// Without one, or as the control panel QVB, the installed version stays 0.
TEST_F(ProductTest, OlderGenerationsAreFoundOnlyByTheInstaller)
{
    Install("Muhasebe/muhasebe8.exe", "25.08.01");
    Install("Muhasebe/muhasebe7.exe", "25.07.01");
    TAppInfo* app = App("QVC");
    EXPECT_EQ(app->vInstalled()->FVersiyonInt, 0u);
    EXPECT_FALSE(app->IsInstallOldVersion());

    // As the control panel, the running program looks for nothing older.
    TTamrixApp::SetDefaultApp("QVB", 9, false);
    EXPECT_FALSE(app->Refresh());
    EXPECT_FALSE(app->IsInstallOldVersion());

    // Ends the control-panel run before QVA is made the running program.
    TamrixAppShutdown();
    TTamrixApp::SetDefaultApp("QVA", 9, false);
    EXPECT_FALSE(app->Refresh());
    EXPECT_TRUE(app->IsInstallOldVersion());
    // Of muhasebe8 (25.08.01) and muhasebe7 (25.07.01), generation 8 wins. IsInstall stays false
    // because the current executable is absent.
    EXPECT_EQ(app->vInstalled()->FVersiyonInt, 250801u) << "the newest generation first";
    EXPECT_FALSE(app->IsInstall());

    // As the installer, a muhasebe9.exe is read too. After Refresh its 25.09.01 replaces 25.08.01.
    Install("Muhasebe/muhasebe9.exe", "25.09.01");
    app->Refresh();
    EXPECT_EQ(app->vInstalled()->FVersiyonInt, 250901u);
}

// The running program's entry is marked as self and reads its version from its own executable. The
// installed and release records are one object.
TEST_F(ProductTest, RunningProgramShowsItsReleaseVersion)
{
    Install("Kurulum/kurulum.exe", "26.01.01");
    TTamrixApp::SetDefaultApp("QVA", 9, false);
    TAppInfo* self = SelfAppInfo();
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->IsSelf());
    EXPECT_TRUE(self->Refresh()) << "its executable was read";
    // The JSON shows 260101, read from the installed kurulum.exe, not the table's 26.02.07.
    EXPECT_EQ(self->ToJson().GetInt("FvInstalled.FVersiyonInt"), 260101);
    EXPECT_EQ(self->vInstalled(), self->vRelease());
    EXPECT_EQ(self->AppFolder(), Root + "/Kurulum/");

    // A program file without extension, as the Linux builds are: ExeFile is still the program.
    SetProgramExeFile(Root + "/Kurulum/kurulum");
    self->SetIsSelf(true);
    EXPECT_EQ(self->ExeFile(), Root + "/Kurulum/kurulum");
    EXPECT_EQ(self->ExeFile9(), Root + "/Kurulum/kurulum9");
    EXPECT_EQ(GlobalAppList()->FindExe("kurulum"), self);
}

// vMin is the table's minimum unless an installed version is at or above it; then it is the
// installed record itself. For example, "26.03.00" makes vMin 260300 and the same pointer as
// vInstalled.
TEST_F(ProductTest, MinimumFollowsAnInstalledVersionAtOrAboveIt)
{
    struct Row {
        const char* name;
        const char* installed;  // nullptr: not installed
        quint32 min;
        bool isInstalledRecord;
    };
    const Row rows[] = {
        {"not installed", nullptr, 260201, false},
        {"below the minimum", "26.01.05", 260201, false},
        {"at the minimum", "26.02.01", 260201, true},
        {"above the minimum", "26.03.00", 260300, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetProducts();
        QDir(Root).removeRecursively();
        if (row.installed)
            Install("Muhasebe/muhasebe.exe", row.installed);
        TAppInfo* app = App("QVC");
        EXPECT_EQ(app->vMin()->FVersiyonInt, row.min);
        EXPECT_EQ(app->vMin() == app->vInstalled(), row.isInstalledRecord);
    }
}

// AllVersions is sorted newest first with one record per version, and vMax is its head. With no
// installable version, vMax is the release record.
TEST_F(ProductTest, InstallableVersionsStayNewestFirstWithoutDuplicates)
{
    TAppInfo* app = App("QVC");
    EXPECT_EQ(app->vMax(), app->vRelease()) << "nothing installable yet";
    app->AddVersions("26.03.01", "");
    app->AddVersions("26.03.01", "http://a/1");
    app->AddVersions("26.04.01", "http://a/2");
    app->AddVersions("26.02.05", "http://a/3");
    app->AddVersions("26.04.01", "http://a/4");

    QStringList listed;
    for (const TVersiyonRec& v : app->AllVersions())
        listed << VersiyonStr(v) + u' ' + v.FURL;
    EXPECT_EQ(listed, (QStringList{"s26.04.01 http://a/2", "s26.03.01 http://a/1", "s26.02.05 http://a/3"}));
    EXPECT_EQ(app->vMax()->FVersiyonInt, 260401u);
    EXPECT_EQ(app->ToJson().Find("AllVersions").Count(), 3);

    // VersionClear empties the list, and vMax falls back to the release again.
    app->VersionClear();
    EXPECT_EQ(app->vMax(), app->vRelease());
}

// An empty text means the installed version. With nothing installed and no text, both results are
// 0. IsUsable gives -1 below the minimum, 1 above the newest installable (or the release when
// none) and 0 between. CheckVersiyon gives -1 and -2 for those ends, 1 for a usable non-release
// version, and 0 for the release itself.
TEST_F(ProductTest, UsableAndCheckedVersions)
{
    // QVC: minimum 26.02.01, release 26.04.04.
    struct Row {
        const char* name;
        const char* installed;  // nullptr: not installed
        const char* newest;     // the one installable version, or nullptr
        const char* text;
        int usable;
        int check;
    };
    // Worked example: 26.05.02 against newest 26.05.01 gives usable 1 and check -2. With nothing
    // installable, 26.04.05 is compared with the release 26.04.04 and gives the same pair.
    const Row rows[] = {
        {"nothing known", nullptr, nullptr, "", 0, 0},
        {"release between minimum and newest", nullptr, "26.05.01", "", 0, 0},
        {"below the minimum", nullptr, "26.05.01", "26.01.09", -1, -1},
        {"above the newest", nullptr, "26.05.01", "26.05.02", 1, -2},
        {"between, not the release", nullptr, "26.05.01", "26.03.00", 0, 1},
        {"the release", nullptr, "26.05.01", "26.04.04", 0, 0},
        {"installed below the minimum", "26.01.01", "26.05.01", "", -1, -1},
        {"installed release", "26.04.04", "26.05.01", "", 0, 0},
        {"installed other", "26.03.01", "26.05.01", "", 0, 1},
        {"installed above the release, nothing newer", "26.04.05", nullptr, "", 1, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetProducts();
        QDir(Root).removeRecursively();
        if (row.installed)
            Install("Muhasebe/muhasebe.exe", row.installed);
        TAppInfo* app = App("QVC");
        if (row.newest)
            app->AddVersions(row.newest, "http://x/y");
        EXPECT_EQ(app->IsUsable(row.text), row.usable);
        EXPECT_EQ(app->CheckVersiyon(row.text), row.check);
    }
}

// --- updates --------------------------------------------------------------------------------

class ProductUpdateTest : public test::LoggedProductTest {
protected:
    // Every update test needs the loopback server. A failed bind stops the test before any URL is
    // built from it.
    void SetUp() override
    {
        LoggedProductTest::SetUp();
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
    }
    // The server stops first, then the downloader goes back to its default, so a test's
    // replacement cannot reach the next test.
    void TearDown() override
    {
        Server.stop();
        TAppInfo::SetUpdateDownloader({});
        LoggedProductTest::TearDown();
    }

    // A zip of the entries (name, content); names may hold folders.
    QByteArray Zip(const QList<QPair<QString, QByteArray>>& AEntries)
    {
        // Each call stages under a fresh numbered folder, so entries from an earlier archive never
        // join this one. WriteFile takes a path relative to the fixture root, and names with
        // folders create them.
        const QString stage = Path(u"stage%1"_s.arg(++FZips));
        for (const auto& [name, data] : AEntries)
            WriteFile(QDir(Path()).relativeFilePath(stage + u'/' + name), data);
        // Only the stage's top-level items are passed, so the archive's names are relative to the
        // stage, e.g. "rapor/liste.txt".
        QStringList items;
        for (const QString& top : QDir(stage).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            items << stage + u'/' + top;
        const QString archive = stage + ".zip";
        EXPECT_TRUE(zip::Create(archive, items).Ok);
        return ReadFile(archive);
    }

    // One attempt and no pause, so that a failing download fails at once.
    static void SingleAttempt()
    {
        // The stop flag is never set. The arguments after it are the attempt count 1 and pause 0,
        // as the comment above says.
        TAppInfo::SetUpdateDownloader([](const QString& AURL, const QString& AFileName) {
            const std::atomic<bool> stop{false};
            return TDownloadThread::Run(AURL, AFileName, stop, {}, 1, 0).IsCompleted();
        });
    }

    // The updater's downloads go through this folder. The updater test expects it empty after
    // every outcome.
    QStringList TempFiles() const
    {
        return QDir(Path("tmp")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    test::TLoopbackHttpServer Server;

private:
    // Counts archives built in this test, to name each stage folder.
    int FZips = 0;
};

// Update picks the newest installable version, downloads it into the Updates folder as code + "s"
// + version + ".zip", and unpacks it over the program folder. It returns 1.
TEST_F(ProductUpdateTest, NewestVersionIsDownloadedAndUnpackedOverTheProgramFolder)
{
    Install("Muhasebe/muhasebe.exe", "26.04.04");
    Server.setFile("/pkg/qvc.zip", Zip({{"muhasebe.exe", "new program"}, {"rapor/liste.txt", "liste"}}));
    TAppInfo* app = App("QVC");
    // The second, older version has no URL. The newest one is chosen, and the link test later
    // shows an empty URL for it gives -1.
    app->AddVersions("26.05.01", Server.url("/pkg/qvc.zip"));
    app->AddVersions("26.04.04", "");

    EXPECT_EQ(app->Update(), 1);
    const QString folder = Root + "/Muhasebe/";
    EXPECT_EQ(ReadFile(folder + "muhasebe.exe"), "new program");
    EXPECT_EQ(ReadFile(folder + "rapor/liste.txt"), "liste");
    EXPECT_TRUE(QFileInfo::exists(folder + "Updates/QVC9s26.05.01.zip")) << "the package is kept";
    // QVC is not the running program, so its executable is overwritten in place with no ".old"
    // copy.
    EXPECT_FALSE(QFileInfo::exists(folder + "muhasebe.exe.old")) << "only the running program";

    // The kept package is not fetched again.
    EXPECT_EQ(app->Update(Server.url("/pkg/qvc.zip"), "QVC9s26.05.01"), 1);
    // The explicit-name call found the kept package and made no second request.
    EXPECT_EQ(Server.requestCount("/pkg/qvc.zip"), 1);

    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"[Trace] Program güncelleme --> QVC9s26.05.01"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"[Success] VELTROSA Tamrix Muhasebe Son versiyon"_s));
}

// Update's return values: 0 not installed, 1 already newest (nothing fetched), -1 no link, -2
// download failed, -3 the downloader threw, -4 the package would not unpack. Each outcome writes
// its own log line.
TEST_F(ProductUpdateTest, EveryOutcomeOfTheUpdateIsLogged)
{
    SingleAttempt();
    Server.setResponse("/missing.zip", 404, "yok");
    Server.setFile("/broken.zip", "this is no zip archive");
    Server.setFile("/good.zip", Zip({{"otel.exe", "x"}}));
    struct Row {
        const char* name;
        const char* installed;  // version of otel.exe, nullptr: not installed
        const char* newest;
        QString url;
        std::function<void()> arrange;
        int result;
        QString logged;
    };
    const Row rows[] = {
        {"not installed", nullptr, "26.03.01", Server.url("/good.zip"), {}, 0,
         u"[Error] VELTROSA Tamrix Otel Program Yüklü Değil"_s},
        {"already the newest", "26.03.01", "26.03.01", Server.url("/good.zip"), {}, 1,
         u"[Success] VELTROSA Tamrix Otel Son versiyon"_s},
        {"no download link", "26.02.02", "26.03.01", "", {}, -1,
         u"[Error] VELTROSA Tamrix Otel Download Linki bulunamadı"_s},
        {"download fails", "26.02.02", "26.03.01", Server.url("/missing.zip"), {}, -2,
         u"[Error] VELTROSA Tamrix Otel Dosya indirme başarısız"_s},
        {"download raises", "26.02.02", "26.03.01", Server.url("/good.zip"),
         [] {
             // A throwing downloader checks that an exception is caught and reported as -3, not
             // passed to the caller.
             TAppInfo::SetUpdateDownloader([](const QString&, const QString&) -> bool {
                 throw std::runtime_error("disk gone");
             });
         },
         -3, u"[Error] VELTROSA Tamrix Otel Dosya indirme hata oluştu"_s},
        {"damaged package", "26.02.02", "26.03.01", Server.url("/broken.zip"), {}, -4,
         u"[Error] VELTROSA Tamrix Otel Bozuk Zip Dosyası (açılamadı)"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetProducts();
        QDir(Root).removeRecursively();
        // Installed again on every row because the throwing row replaces the downloader. arrange
        // runs after it so a row can still override.
        SingleAttempt();
        if (row.arrange)
            row.arrange();
        if (row.installed)
            Install("Otel/otel.exe", row.installed);
        TAppInfo* app = App("QVE");
        app->AddVersions(row.newest, row.url);
        // Cleared per row so the "nothing to fetch" check counts only this row's requests.
        Server.clearLog();

        EXPECT_EQ(app->Update(), row.result);
        EXPECT_TRUE(LogText().contains(row.logged)) << row.logged.toStdString();
        if (row.result == 1) {
            EXPECT_EQ(Server.requests().size(), 0) << "nothing to fetch";
        }
        // A package that does not unpack is not kept for the next run.
        EXPECT_FALSE(QFileInfo::exists(Root + "/Otel/Updates/QVE9s26.03.01.zip"));
    }
}

// When the running program updates itself, its executable is first renamed to ".old" and the
// generation-9 copy is removed. If unpacking fails, the renamed file is moved back and ".old" is
// gone.
TEST_F(ProductUpdateTest, RunningProgramKeepsItsExecutableUntilThePackageUnpacks)
{
    const QString exe = Install("Kurulum/kurulum.exe", "26.02.07");
    const QByteArray original = ReadFile(exe);
    Install("Kurulum/kurulum9.exe", "26.02.07");
    TTamrixApp::SetDefaultApp("QVA", 9, false);
    TAppInfo* self = SelfAppInfo();
    Server.setFile("/qva.zip", Zip({{"kurulum.exe", "new installer"}}));
    Server.setFile("/broken.zip", "no zip");

    EXPECT_EQ(self->Update(Server.url("/qva.zip"), "QVA9s26.02.08"), 1);
    EXPECT_EQ(ReadFile(exe), "new installer");
    EXPECT_EQ(ReadFile(exe + ".old"), original);
    EXPECT_FALSE(QFileInfo::exists(Root + "/Kurulum/kurulum9.exe"));

    // The failure restores what was in place before this call, i.e. the executable written by the
    // previous update.
    EXPECT_EQ(self->Update(Server.url("/broken.zip"), "QVA9s26.02.09"), -4);
    EXPECT_EQ(ReadFile(exe), "new installer") << "the executable comes back";
    EXPECT_FALSE(QFileInfo::exists(exe + ".old"));
}

// The updater's own package leaves nothing in the temporary folder after success, a failed
// download or a broken archive.
TEST_F(ProductUpdateTest, UpdaterPackagesLeaveNothingInTheTemporaryFolder)
{
    SingleAttempt();
    Install("Yonetici/surumci.exe", "26.02.01");
    Server.setFile("/qwb.zip", Zip({{"surumci.exe", "new updater"}}));
    Server.setFile("/broken.zip", "no zip");
    Server.setResponse("/missing.zip", 404, "");
    TAppInfo* updater = App("QWB");

    EXPECT_EQ(updater->Update(Server.url("/qwb.zip"), "QWB9s26.02.04"), 1);
    EXPECT_EQ(ReadFile(Root + "/Yonetici/surumci.exe"), "new updater");
    // The same package name as the success still triggers a download here. Unlike QVC's Updates
    // folder, the earlier success leaves no package for this call to reuse.
    EXPECT_EQ(updater->Update(Server.url("/missing.zip"), "QWB9s26.02.04"), -2);
    EXPECT_EQ(updater->Update(Server.url("/broken.zip"), "QWB9s26.02.04"), -4);
    EXPECT_EQ(TempFiles(), QStringList());
    EXPECT_EQ(Server.requestCount("/qwb.zip"), 1);
}

// A package name with a separator, "..", or nothing at all is refused as -2 before any request. A
// blank URL is -1. So nothing is fetched or written outside the Updates folder.
TEST_F(ProductUpdateTest, PackageNameMustStayInTheUpdatesFolder)
{
    Install("Muhasebe/muhasebe.exe", "26.04.04");
    Server.setFile("/pkg.zip", Zip({{"muhasebe.exe", "x"}}));
    TAppInfo* app = App("QVC");
    for (const char* name : {"../../evil", "a/b", "a\\b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(app->Update(Server.url("/pkg.zip"), name), -2);
    }
    EXPECT_EQ(app->Update("  ", "QVC9s26.05.01"), -1);
    EXPECT_EQ(Server.requests().size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Root + "/evil.zip"));
}

}  // namespace
}  // namespace vt
