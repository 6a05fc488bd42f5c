// The product row: its controls, and its state for every kind of product, install type and mode.

#include "installerfixture.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWheelEvent>

namespace vt::test {
namespace {

// Tests the per-product row of the installer against a seeded fixture. Each test first seeds
// installed versions, catalogue offers and the control-panel offer (Install, Offer, OfferOnPanel),
// or sets the install type. It then calls BuildRows and fetches the row with RowOf before checking
// captions, ticks, images, labels and geometry. A parameterised table covers the box, warning
// image, row state and labels for each install type and download-only mode. Separate tests follow
// combo choices, hidden rows, label colours and layout, language, client offers, package file
// names and what happens when the row area goes away.
class AppPanelTest : public InstallerTest {};

// --- the row state ------------------------------------------------------------------------------

struct TStateCase {
    const char* Name;
    const char* Code;
    // Set on the fixture's settings before rows are built, so each row takes its state for this
    // install type.
    TInstallType Type;
    const char* Installed;           // "" not installed
    // Left empty for the client cases, which only get a version through PanelVersion.
    QStringList Versions;            // installable, newest first
    const char* PanelVersion;        // what the control-panel computer offers; "" none
    int Choose;                      // combo item to choose afterwards; -1 none
    bool DownloadOnly;
    // Expected:
    const char* Caption;             // the box's caption
    bool Ticked;
    bool Locked;
    bool BoxVisible;
    int Image;                       // image index, when the image shows
    bool ImageVisible;
    // Compared with RowState(); in this table 0 goes with a hidden box or download-only mode, 1
    // with a mismatch, 2 with an update and 3 with a version change.
    int RowState;
    const char* InstalledLabel;
    const char* Guncel;              // LabelGuncel's caption when visible; nullptr: hidden
    // When false, the label is expected to have an empty URL.
    bool GuncelLinked;               // LabelGuncel leads to the news page
};

// Lets googletest print a failing parameter as its case name instead of dumping the struct's
// bytes.
void PrintTo(const TStateCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

// Each entry lists its inputs, then what the row must show. For example, NewerVersionIsUpdate
// installs 26.02.01 and offers 26.04.04, so the box reads "Güncelle" and is ticked and unlocked,
// with image 1 and row state 2. Setting only DownloadOnly on the same inputs switches the caption
// to "İndir", unticked, with the image hidden.
const TStateCase StateCases[] = {
    {"NotInstalled", "QVC", itServer, "", {"26.04.04"}, "", -1, false,
     "Yükle", false, false, true, -1, false, 0, "Yüklü Değil", nullptr, false},
    {"NotInstalledControlPanelOnServerIsLocked", "QVB", itServerClient, "", {"26.03.01"}, "", -1, false,
     "Yükle", true, true, true, -1, false, 0, "Yüklü Değil", nullptr, false},
    {"InstalledNewerThanEveryVersionIsMismatch", "QVC", itServer, "26.09.01", {"26.04.04"}, "", -1, false,
     "Sürüm Uyuşmazlığı.", true, true, true, 1, true, 1, "s26.09.01", "Yapılan güncellemeler", true},
    {"InstallerIsNeverMismatched", "QVA", itServer, "", {"26.02.05"}, "", -1, false,
     "...", false, false, false, 0, true, 0, "s26.02.07", "Yapılan güncellemeler", true},
    {"NewerVersionIsUpdate", "QVC", itServer, "26.02.01", {"26.04.04"}, "", -1, false,
     "Güncelle", true, false, true, 1, true, 2, "s26.02.01", "Yapılan güncellemeler", true},
    {"InstallerUpdateIsLocked", "QVA", itServer, "", {"26.03.01"}, "", -1, false,
     "Güncelle", true, true, true, 1, true, 2, "s26.02.07", "Yapılan güncellemeler", true},
    {"OlderChosenVersionIsChange", "QVC", itServer, "26.04.04", {"26.05.01", "26.04.04", "26.03.01"}, "", 2, false,
     "Versiyon Değiştir", true, false, true, 1, true, 3, "s26.04.04", "Yapılan güncellemeler", true},
    {"NewerChosenVersionIsUpdate", "QVC", itServer, "26.04.04", {"26.05.01", "26.04.04"}, "", 0, false,
     "Güncelle", true, false, true, 1, true, 2, "s26.04.04", "Yapılan güncellemeler", true},
    {"EqualVersionHidesTheBox", "QVC", itServer, "26.04.04", {"26.04.04"}, "", -1, false,
     "...", false, false, false, 0, true, 0, "s26.04.04", "Yapılan güncellemeler", true},
    {"EqualChosenVersionWaitsForAChange", "QVC", itServer, "26.04.04", {"26.05.01", "26.04.04"}, "", 1, false,
     "Versiyon Değiştir", false, false, false, 0, true, 0, "s26.04.04", "Yapılan güncellemeler", true},
    {"BetaVersionIsShown", "QVC", itServer, "26.04.04.3", {"26.04.04"}, "", -1, false,
     "...", false, false, false, 0, true, 0, "s26.04.04 (Beta-3)", "Yapılan güncellemeler", true},
    {"DownloadOnlyOffersEveryPackage", "QVC", itServer, "26.02.01", {"26.04.04"}, "", -1, true,
     "İndir", false, false, true, -1, false, 0, "s26.02.01", nullptr, false},
    {"DownloadOnlyOffersLockedOnesToo", "QVB", itServer, "", {"26.03.01"}, "", -1, true,
     "İndir", false, false, true, -1, false, 0, "Yüklü Değil", nullptr, false},
    {"ClientGetsWhatThePanelOffers", "QVC", itClient, "26.02.01", {}, "26.04.04", -1, false,
     "Güncelle", true, false, true, 1, true, 2, "s26.02.01", "Yapılan güncellemeler", false},
    {"ClientWithThePanelsVersionIsUpToDate", "QVC", itClient, "26.04.04", {}, "26.04.04", -1, false,
     "...", false, false, false, 0, true, 0, "s26.04.04", "Program sürümünüz güncel.", false},
    {"ClientInstallsWhatIsMissing", "QVC", itClient, "", {}, "26.04.04", -1, false,
     "Yükle", true, false, true, 1, false, 0, "Yüklü Değil", nullptr, false},
    {"ClientMismatchSaysSo", "QVC", itClient, "26.09.01", {}, "26.04.04", -1, false,
     "Sürüm Uyuşmazlığı.", true, true, true, 1, true, 1, "s26.09.01", "Sürüm Uyuşmazlığı.", false},
    {"ClientControlPanelIsOfferedNotTicked", "QVB", itClient, "", {}, "26.03.01", -1, false,
     "Yükle", false, false, true, 1, false, 0, "Yüklü Değil", nullptr, false},
    // A version the catalogue gives no package for leaves a run nothing to do: never ticked.
    {"InstalledButNoLongerOfferedIsNotTicked", "QVC", itServer, "26.04.04", {}, "", -1, false,
     "Versiyon Değiştir", false, true, true, 1, true, 3, "s26.04.04", "Yapılan güncellemeler", true},
    {"ControlPanelWithoutAPackageIsNotTicked", "QVB", itServer, "", {}, "", -1, false,
     "Yükle", false, true, true, -1, false, 0, "Yüklü Değil", nullptr, false},
    {"ClientControlPanelUpdateIsNotTicked", "QVB", itClient, "26.02.01", {}, "26.03.01", -1, false,
     "Güncelle", false, false, true, 1, true, 2, "s26.02.01", "Yapılan güncellemeler", false},
};

// Joins the row fixture with googletest's parameter interface so each StateCases entry runs as its
// own test.
class RowStateTest : public AppPanelTest, public ::testing::WithParamInterface<TStateCase> {};

TEST_P(RowStateTest, BoxImageAndLabelsFollowTheVersions)
{
    const TStateCase& c = GetParam();
    const QString code = QLatin1String(c.Code);
    Settings.InstallType = c.Type;
    // An empty Installed string is detected by its first character, and the product is then left
    // uninstalled.
    if (*c.Installed)
        Install(code, QString::fromUtf8(c.Installed));
    Offer(code, c.Versions);
    // The panel URL ends in the lowercased code, so QVC offers qvcsetup.exe from the local
    // address.
    if (*c.PanelVersion)
        OfferOnPanel(code, QString::fromUtf8(c.PanelVersion),
                     QStringLiteral("http://127.0.0.1:3056/") + code.toLower() + QStringLiteral("setup.exe"));
    BuildRows();
    TAppPanel* row = RowOf(code);
    ASSERT_NE(row, nullptr);
    // The handler is called directly after moving the combo, so the state is recomputed as if the
    // user had chosen that item.
    if (c.Choose >= 0) {
        row->EditGuncel->SetItemIndex(c.Choose);
        row->SurumComboBoxChange();
    }
    // Download-only mode is applied after any choice, so the expected values describe that mode on
    // top of the chosen version.
    if (c.DownloadOnly)
        InstallerList()->SetIndirmeModu(true);

    EXPECT_EQ(row->CheckProcess->Caption(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(row->CheckProcess->Checked(), c.Ticked);
    // Locked is the inverse of the box being enabled.
    EXPECT_EQ(!Enabled(row->CheckProcess), c.Locked);
    EXPECT_EQ(Shown(row->CheckProcess), c.BoxVisible);
    EXPECT_EQ(Shown(row->WarningImage), c.ImageVisible);
    // The index is compared only when the image shows, because hidden cases carry a placeholder
    // index (-1 or 0).
    if (c.ImageVisible) {
        EXPECT_EQ(row->WarningImage->ImageIndex(), c.Image);
    }
    EXPECT_EQ(row->RowState(), c.RowState);
    EXPECT_EQ(row->LabelInstalled->Caption(), QString::fromUtf8(c.InstalledLabel));
    EXPECT_EQ(Shown(row->LabelGuncel), c.Guncel != nullptr);
    if (c.Guncel) {
        EXPECT_EQ(row->LabelGuncel->Caption(), QString::fromUtf8(c.Guncel));
        // A linked label points at the news page plus the product's Code() (for example QVJ9 in
        // the English test below). An unlinked one must have no URL.
        EXPECT_EQ(row->LabelGuncel->URL(),
                  c.GuncelLinked ? QStringLiteral("https://www.veltrosa.example/medya-merkezi/"
                                                  "program-haberleri.php?detay=")
                                       + App(code)->Code()
                                 : QString());
    }
}

// The name generator gives each instance its case name, so a failure reads as
// AllStates/…/NotInstalled rather than a number.
INSTANTIATE_TEST_SUITE_P(AllStates, RowStateTest, ::testing::ValuesIn(StateCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Download-only mode must be reversible: switching it off restores the update caption, the tick
// and image 1 instead of keeping the download state.
TEST_F(AppPanelTest, LeavingDownloadOnlyModeBringsTheStateBack)
{
    Install("QVC", "26.02.01");
    Offer("QVC", {"26.04.04"});
    BuildRows();
    TAppPanel* row = RowOf("QVC");
    InstallerList()->SetIndirmeModu(true);
    ASSERT_EQ(row->CheckProcess->Caption(), "İndir");
    InstallerList()->SetIndirmeModu(false);
    EXPECT_EQ(row->CheckProcess->Caption(), "Güncelle");
    EXPECT_TRUE(row->CheckProcess->Checked());
    EXPECT_EQ(row->WarningImage->ImageIndex(), 1);
}

// With 26.04.04 installed, the steps choose older, equal and newer items in turn. The older one
// gives a ticked "Versiyon Değiştir", the equal one keeps that caption but unticks, and the newer
// one gives a ticked "Güncelle". The URL follows the chosen version's package each time.
TEST_F(AppPanelTest, ChoosingVersionsInTheComboRecomputesTheState)
{
    Install("QVC", "26.04.04");
    Offer("QVC", {"26.05.01", "26.04.04", "26.03.01"});
    BuildRows();
    TAppPanel* row = RowOf("QVC");
    // Three offered versions put the combo on screen, with each item prefixed by "s".
    ASSERT_TRUE(Shown(row->EditGuncel));
    EXPECT_EQ(row->EditGuncel->Items(), QStringList({"s26.05.01", "s26.04.04", "s26.03.01"}));

    struct TStep {
        int Index;
        const char* Caption;
        bool Ticked;
        const char* URL;
    };
    const TStep steps[] = {
        {2, "Versiyon Değiştir", true, "https://www.veltrosa.example/setup/26.03.01.zip"},
        {1, "Versiyon Değiştir", false, "https://www.veltrosa.example/setup/26.04.04.zip"},
        {0, "Güncelle", true, "https://www.veltrosa.example/setup/26.05.01.zip"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Index);
        row->EditGuncel->SetItemIndex(step.Index);
        // The activated signal is emitted as a user click would, so the row reacts through its
        // connected slot.
        emit row->EditGuncel->activated(step.Index);
        EXPECT_EQ(row->CheckProcess->Caption(), QString::fromUtf8(step.Caption));
        EXPECT_EQ(row->CheckProcess->Checked(), step.Ticked);
        EXPECT_EQ(row->URL(), QString::fromUtf8(step.URL));
    }

    // The wheel scrolls the rows; it does not change the chosen version.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch of wheel (delta -120) sent to the combo must leave index 0 chosen, and it stays
    // unaccepted so Qt passes it on to the parent that scrolls.
    QApplication::sendEvent(row->EditGuncel, &wheel);
    EXPECT_EQ(row->EditGuncel->ItemIndex(), 0);
    EXPECT_FALSE(wheel.isAccepted());

    // In download-only mode a choice changes the package, not the box.
    InstallerList()->SetIndirmeModu(true);
    // Choosing 26.03.01 now only changes the package URL; the box keeps the download caption and
    // stays unticked.
    row->EditGuncel->SetItemIndex(2);
    emit row->EditGuncel->activated(2);
    EXPECT_EQ(row->CheckProcess->Caption(), "İndir");
    EXPECT_FALSE(row->CheckProcess->Checked());
    EXPECT_EQ(row->URL(), "https://www.veltrosa.example/setup/26.03.01.zip");
}

// A hidden row records download-only mode but keeps its caption until the mode is set again while
// it is visible.
TEST_F(AppPanelTest, HiddenRowKeepsItsStateUntilShown)
{
    Install("QVC", "26.02.01");
    Offer("QVC", {"26.04.04"});
    BuildRows();
    TAppPanel* row = RowOf("QVC");
    row->setVisible(false);
    row->SetIndirmeModu(true);
    EXPECT_TRUE(row->IndirmeModu());
    EXPECT_EQ(row->CheckProcess->Caption(), "Güncelle");
    row->setVisible(true);
    // The second call, made after showing the row, is what finally updates the caption.
    row->SetIndirmeModu(true);
    EXPECT_EQ(row->CheckProcess->Caption(), "İndir");
}

// --- the version labels -------------------------------------------------------------------------

TEST_F(AppPanelTest, InstalledVersionLabelTellsWhatIsKnown)
{
    // An older year than the release this installer knows is red.
    Install("QVC", "25.10.01");
    // A program of an older generation without a version resource counts, but says so.
    QDir().mkpath(App("QVD")->AppFolder());
    // Writes an executable without a version resource, so the product is found installed but its
    // version cannot be read.
    TPeOptions noVersion;
    noVersion.WithVersion = false;
    ASSERT_TRUE(WritePeWithVersion(App("QVD")->AppFolder() + "restoran8.exe", {}, noVersion));
    // Refresh makes the product rescan its folder after the file was written, before rows are
    // built.
    App("QVD")->Refresh();
    Install("QVE", "26.02.02");
    BuildRows();

    const TAppPanel* old = RowOf("QVC");
    EXPECT_EQ(old->LabelInstalled->Caption(), "s25.10.01");
    // 25.10.01 belongs to an older year than this installer knows, so the label text turns red.
    EXPECT_EQ(old->LabelInstalled->palette().color(QPalette::WindowText), QColor(Qt::red));

    const TAppPanel* unknown = RowOf("QVD");
    EXPECT_EQ(unknown->LabelInstalled->Caption(), "Bilinmiyor...");

    const TAppPanel* current = RowOf("QVE");
    EXPECT_EQ(current->LabelInstalled->Caption(), "s26.02.02");
    // A current version keeps the default text colour.
    EXPECT_NE(current->LabelInstalled->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(AppPanelTest, BetaVersionTakesTwoLines)
{
    Install("QVC", "26.04.04.3");
    BuildRows();
    const vcl::TsLabel* label = RowOf("QVC")->LabelInstalled;
    // A beta label grows to 40 high from y 2, against the usual 20 high at y 15, and wraps the
    // "(Beta-n)" suffix onto a second line.
    EXPECT_EQ(label->geometry(), QRect(320, 2, 110, 40));
    EXPECT_TRUE(label->WordWrap());
}

// --- the controls -------------------------------------------------------------------------------

TEST_F(AppPanelTest, RowIsBuiltWithItsControlsInPlace)
{
    // One offered version gives the QVC row a plain latest-version label. Two for QVD give it a
    // combo in the same place.
    Offer("QVC", {"26.04.04"});
    Offer("QVD", {"26.05.02", "26.05.01"});
    BuildRows();

    TAppPanel* row = RowOf("QVC");
    // The object name carries the product's code as its Code() reports it, the same value used in
    // the info link.
    EXPECT_EQ(row->objectName(), "Panel_QVC9");
    EXPECT_EQ(row->height(), 50);
    EXPECT_EQ(row->LabelProgramAdi->Caption(), "Tamrix Muhasebe");
    EXPECT_EQ(row->LabelProgramAdi->geometry(), QRect(10, 5, 300, 20));
    EXPECT_TRUE(row->LabelProgramAdi->font().bold());
    EXPECT_EQ(row->LabelInstalled->geometry(), QRect(320, 15, 110, 20));
    ASSERT_NE(row->LabelLatest, nullptr);
    EXPECT_EQ(row->LabelLatest->Caption(), "s26.04.04");
    EXPECT_EQ(row->LabelLatest->geometry(), QRect(440, 15, 110, 20));
    EXPECT_FALSE(Shown(row->EditGuncel));
    EXPECT_EQ(row->LabelBilgi->Caption(), "Bu program hakkında daha çok bilgi");
    EXPECT_EQ(row->LabelBilgi->URL(), "https://www.veltrosa.example/programlar/prg.php?id=QVC9");
    EXPECT_EQ(row->LabelBilgi->pos(), QPoint(10, 22));
    EXPECT_EQ(row->CheckProcess->geometry(), QRect(560, 15, 120, 20));
    EXPECT_EQ(row->WarningImage->geometry(), QRect(685, 13, 24, 24));
    EXPECT_EQ(row->AProgres->Caption(), "İndiriliyor...");
    EXPECT_EQ(row->LabelDownload->Caption(), "Kurulum dosyaları indiriliyor...");
    // The progress and download controls exist from the start but stay hidden until a download
    // runs.
    for (const QWidget* duringDownload : {static_cast<const QWidget*>(row->AProgres),
                                          static_cast<const QWidget*>(row->LabelHız),
                                          static_cast<const QWidget*>(row->LabelDownload)})
        EXPECT_FALSE(Shown(duringDownload)) << duringDownload->objectName().toStdString();

    // Two versions or more: a combo instead of the label.
    TAppPanel* choice = RowOf("QVD");
    // When the combo is used, no latest-version label is created, so this pointer is null.
    EXPECT_EQ(choice->LabelLatest, nullptr);
    EXPECT_TRUE(Shown(choice->EditGuncel));
    EXPECT_EQ(choice->EditGuncel->geometry(), QRect(440, 15, 110, 20));

    // The installer's name sits in the middle and leads nowhere.
    TAppPanel* self = RowOf("QVA");
    // The installer's own row has no info link, and its name moves down from y 5 to y 15 to sit
    // centred in the 50-high row.
    EXPECT_EQ(self->LabelBilgi, nullptr);
    EXPECT_EQ(self->LabelProgramAdi->geometry(), QRect(10, 15, 300, 20));
    // The longest name may wrap.
    EXPECT_TRUE(RowOf("QVX")->LabelProgramAdi->WordWrap());
    EXPECT_FALSE(row->LabelProgramAdi->WordWrap());
}

TEST_F(AppPanelTest, DevelopersCopyShowsTheProductCode)
{
    // The presence of this file in the program folder makes the info caption append the product
    // code.
    WriteFile("drives/C/VELTROSA/Tamrix9/programci_dil_dosyasi.txt", "x");
    BuildRows();
    EXPECT_EQ(RowOf("QVC")->LabelBilgi->Caption(), "Bu program hakkında daha çok bilgi (QVC)");
}

TEST_F(AppPanelTest, EnglishInterfaceShowsEnglishNamesAndNewsPages)
{
    // The language must be switched before BuildRows, because names and news URLs are fixed when
    // the row is made.
    SetIsTurkishUI(false);
    Install("QVJ", "26.02.01");
    BuildRows();
    TAppPanel* row = RowOf("QVJ");
    EXPECT_EQ(row->LabelProgramAdi->Caption(), "Tamrix Human Resources");
    EXPECT_EQ(row->LabelGuncel->URL(),
              "https://www.veltrosa.example/media-center/program-news.php?detay=QVJ9");
    // Without an English title the Turkish one stands.
    EXPECT_EQ(RowOf("QVC")->LabelProgramAdi->Caption(), "Tamrix Muhasebe");
}

TEST_F(AppPanelTest, ClientOffersThePanelsVersionOnly)
{
    // In client mode, web offers only decide whether the combo shows; its contents come from the
    // panel.
    Settings.InstallType = itClient;
    Offer("QVC", {"26.05.01", "26.04.04"});
    OfferOnPanel("QVC", "26.03.01", "http://127.0.0.1:3056/qvcsetup.exe");
    BuildRows();
    TAppPanel* row = RowOf("QVC");
    ASSERT_NE(row, nullptr);
    // Two web versions are known, so the combo shows, but it holds only the panel's.
    EXPECT_EQ(row->EditGuncel->Items(), QStringList{"s26.03.01"});
    EXPECT_EQ(row->URL(), "http://127.0.0.1:3056/qvcsetup.exe");
    // The download file is the temp folder plus the last segment of the panel URL.
    EXPECT_EQ(row->DownloadFile(), TempFolder() + "qvcsetup.exe");
}

TEST_F(AppPanelTest, PackageNameNeverLeavesTheTempFolder)
{
    struct TCase {
        const char* URL;
        const char* File;  // nullptr: refused
    };
    const TCase cases[] = {
        {"https://www.veltrosa.example/setup/qvc.zip", "qvc.zip"},
        {"https://www.veltrosa.example/setup/", nullptr},
        {"https://www.veltrosa.example/setup/..", nullptr},
        {"https://www.veltrosa.example/setup/.", nullptr},
        {"https://www.veltrosa.example/setup/..\\..\\..\\kurulum.exe", nullptr},
        {"", nullptr},
    };
    // Each case frees the rows and clears both the web and the installed versions, so offers from
    // earlier cases do not build up.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.URL);
        FreeInstallerList();
        ClearVersiyon(*App("QVC")->vWeb());
        App("QVC")->VersionClear();
        Offer("QVC", {"26.04.04"}, {QString::fromUtf8(c.URL)});
        BuildRows();
        const TAppPanel* row = RowOf("QVC");
        if (c.File) {
            EXPECT_EQ(row->DownloadFile(), TempFolder() + c.File);
        } else {
            // A URL with an empty or dot-only last segment, or one holding backslash path parts,
            // must throw rather than give a file name.
            EXPECT_THROW(row->DownloadFile(), Exception);
        }
    }
}

TEST_F(AppPanelTest, RowKeepsItsVersionsWhenTheCatalogueChanges)
{
    // The row keeps the versions it was built with: after the catalogue is replaced by 26.06.01,
    // it still selects 26.05.01 (stored as 260501) and its URL.
    Offer("QVC", {"26.05.01", "26.04.04"});
    BuildRows();
    TAppPanel* row = RowOf("QVC");
    App("QVC")->VersionClear();
    Offer("QVC", {"26.06.01"}, {"https://www.veltrosa.example/setup/other.zip"});
    ASSERT_NE(row->SelectVersiyon(), nullptr);
    EXPECT_EQ(row->SelectVersiyon()->FVersiyonInt, 260501u);
    EXPECT_EQ(row->URL(), "https://www.veltrosa.example/setup/26.05.01.zip");
}

TEST_F(AppPanelTest, PackagesGoBesideTheProgramBeforeItsFolderIsSet)
{
    Offer("QVC", {"26.04.04"});
    BuildRows();
    // With no program folder set, the package still resolves to the temp folder plus the URL's
    // file name.
    SetProgramFolder(QString());
    EXPECT_EQ(RowOf("QVC")->DownloadFile(), TempFolder() + "26.04.04.zip");
}

TEST_F(AppPanelTest, ProductForgetsARowThatGoesWithItsArea)
{
    // Destroying the row area must clear the product's pointer to its row. Rebuilding onto another
    // widget must then give new rows parented there without freeing the old ones twice.
    BuildRows();
    ASSERT_NE(App("QVC")->TempObject(), nullptr);
    RowArea.reset();
    EXPECT_EQ(App("QVC")->TempObject(), nullptr);
    // Rebuilding somewhere else frees nothing twice.
    QWidget other;
    InstallerList()->LoadPanel(&other);
    EXPECT_EQ(RowOf("QVC")->parentWidget(), &other);
}

}  // namespace
}  // namespace vt::test
