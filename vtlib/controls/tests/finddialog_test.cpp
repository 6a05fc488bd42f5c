// The grid's find dialog: forward and backward searches over the text columns, the Turkish upper
// case, the miss message, "Dur" during a long search, the edit and its actions, the one dialog of
// the program, and bringing the grid's form to the front after a hit (MDI child or window).

#include "vtlib/controls/tests/griddialogfixture.h"
#include "vtlib/controls/vtdg_finddialogf.h"

#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/timer.h"

#include <QApplication>
#include <QTest>

namespace vt {
namespace {

using vcl::test::Pump;

class FindDialogTest : public test::GridDialogTest {
protected:
    void SetUp() override
    {
        GridDialogTest::SetUp();
        Add(QStringLiteral("Kalem"), 10, QStringLiteral("kırmızı kalem"), 0);     // 1
        Add(QStringLiteral("Silgi"), 20, QStringLiteral("yumuşak"), 1);           // 2
        Add(QStringLiteral("İSTANBUL DEFTERİ"), 1234, QStringLiteral("çizgili"), 2); // 3
        Add(QStringLiteral("Cetvel"), 30, QStringLiteral("30 cm KALEM kutusu"), 3); // 4
        Add(QStringLiteral("Boya"), 40, QStringLiteral("sulu"), 4);                // 5
        table.First();
        form.show();
        Pump();
        dialog.SetDBGrid(grid);
        table.AfterScroll = [this](db::TDataSet&) { ++scrolls; };
    }

    // Types AText as the user would: the edit's change starts a new search.
    void Type(const QString& AText)
    {
        dialog.EditFIND->SetText(AText);
    }

    TVTDG_FindDialogF dialog;
    int scrolls = 0;
};

TEST_F(FindDialogTest, FindsForwardFromTheFirstRecordThenOnAfterEachHit)
{
    dialog.show();
    Pump();
    table.SetRecNo(3);
    grid->SetSelectedIndex(2);
    Type(QStringLiteral("kalem"));
    ASSERT_TRUE(dialog.FindNext->isEnabled());
    scrolls = 0;

    // The first search after typing starts at the first record, in the selected column.
    dialog.FindNext->Execute();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(dialog.LastFoundIndex, 2);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_FALSE(dialog.FindFirst);
    EXPECT_FALSE(table.ControlsDisabled());
    // The scroll handler was away during the walk and is called once for the hit.
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(dialog.Timer1->Enabled());
    EXPECT_EQ(dialog.Timer1->Interval(), 10);

    // The next search goes on after the hit: the name column of record 4 has no "KALEM", its
    // description has.
    dialog.FindNext->Execute();
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(dialog.LastFoundIndex, 2);
    EXPECT_EQ(scrolls, 2);

    // From the name column the same record's description is found first.
    grid->SetSelectedIndex(0);
    table.SetRecNo(1);
    scrolls = 0;
    dialog.FindNext->Execute();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(dialog.LastFoundIndex, 2);
    EXPECT_TRUE(fake.Messages.isEmpty());
}

TEST_F(FindDialogTest, FindsBackwardFromTheCellBeforeTheCurrentOne)
{
    Type(QStringLiteral("KaLeM"));
    table.Last();
    // Before the description of record 5 there is only its name; then record 4 from its last
    // column down.
    grid->SetSelectedIndex(2);
    dialog.FindPrior->Execute();
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    // Record 4's name is no hit; record 1's description is.
    dialog.FindPrior->Execute();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(dialog.LastFoundIndex, 2);
    // Before the description of the first record: its name "Kalem".
    dialog.FindPrior->Execute();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(dialog.LastFoundIndex, 0);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    // Nothing before the first column of the first record: a miss, and the record stays.
    dialog.FindPrior->Execute();
    EXPECT_EQ(dialog.LastFoundIndex, -1);
    EXPECT_EQ(table.RecNo(), 1);
    ASSERT_EQ(fake.Messages.size(), 1);
}

TEST_F(FindDialogTest, SearchesTextColumnsShownOrNotUnderTurkishCase)
{
    grid->Columns()->Items(0)->SetVisible(false);
    struct TCase {
        const char* Typed;
        int RecNo;   // 0: a miss
        int Column;
    } cases[] = {
        {"istanbul", 3, 0},     // "i" is the upper case "İ", in a hidden column
        {"DEFTERİ", 3, 0},
        {"ÇİZGİLİ", 3, 2},      // a wide-string field
        {"YUMUŞAK", 2, 2},
        {"1234", 0, -1},        // numbers are not searched
        {"2024", 0, -1},        // nor dates
        {"kirmizi", 0, -1},     // "ı" is not "i"
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        table.SetRecNo(2);
        Type(QString::fromUtf8(c.Typed));
        dialog.FindNext->Execute();
        EXPECT_EQ(dialog.LastFoundIndex, c.Column);
        EXPECT_EQ(table.RecNo(), c.RecNo == 0 ? 2 : c.RecNo);
    }
}

TEST_F(FindDialogTest, AMissPutsTheRecordsBackAndSaysSoAtTheDialog)
{
    fake.Translations.insert(QStringLiteral("Aranan kelime bulunamadı."), QStringLiteral("Not found."));
    table.SetRecNo(4);
    scrolls = 0;
    Type(QStringLiteral("kalemtıraş"));
    dialog.FindNext->Execute();
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(dialog.LastFoundIndex, -1);
    EXPECT_EQ(scrolls, 0);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(table.AfterScroll != nullptr);
    ASSERT_EQ(fake.Messages.size(), 1);
    EXPECT_EQ(fake.Messages[0].Text, QStringLiteral("Not found."));
    EXPECT_EQ(fake.Messages[0].Type, 2);
    EXPECT_EQ(fake.Messages[0].Control, &dialog);
    EXPECT_TRUE(dialog.Timer1->Enabled());
    EXPECT_EQ(dialog.Timer1->Interval(), 2000);
    EXPECT_FALSE(dialog.Finding);
    EXPECT_FALSE(dialog.FindFirst);
}

TEST_F(FindDialogTest, DurStopsALongSearchAndTheRecordsGoBack)
{
    for (int i = 0; i < 400; ++i)
        Add(QStringLiteral("Kayıt %1").arg(i), 100 + i, QStringLiteral("yok"));
    table.SetRecNo(2);
    fake.Translations.insert(QStringLiteral("Dur"), QStringLiteral("Stop"));
    int texts = 0;
    table.FieldByName(QStringLiteral("ADI"))->OnGetText = [&](db::TField& Sender, QString& Text, bool) {
        ++texts;
        Text = Sender.AsString();
    };
    QString captionWhileRunning;
    bool runningSeen = false;
    // The search handles the messages after its first record: "Dur" is pressed then.
    vcl::PostCall(&dialog, [&] {
        runningSeen = dialog.Finding;
        captionWhileRunning = dialog.BtnKapat->Caption();
        dialog.BtnKapat->click();
    });
    Type(QStringLiteral("bulunmaz"));
    dialog.FindNext->Execute();

    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(captionWhileRunning, QStringLiteral("Stop"));
    EXPECT_EQ(dialog.BtnKapat->Caption(), QStringLiteral("Kapat"));
    EXPECT_FALSE(dialog.Finding);
    EXPECT_FALSE(dialog.IsStop);
    // It stopped after the first record and went back to where it began.
    EXPECT_GE(texts, 1);
    EXPECT_LT(texts, 20);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(dialog.LastFoundIndex, -1);
    // "Kapat" during the search did not close the dialog.
    EXPECT_EQ(fake.Messages.size(), 1);
}

TEST_F(FindDialogTest, TheEditDrivesTheActionsAndEnterFindsNext)
{
    dialog.show();
    Pump();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Metin Ara"));
    EXPECT_FALSE(dialog.FindNext->isEnabled());
    EXPECT_FALSE(dialog.BtnFindPrior->isEnabled());
    Type(QStringLiteral("   "));
    EXPECT_FALSE(dialog.FindNext->isEnabled());
    Type(QStringLiteral("sulu"));
    EXPECT_TRUE(dialog.FindNext->isEnabled());
    EXPECT_TRUE(dialog.BtnFindPrior->isEnabled());

    // Shortcuts answer in the active window; the hit's timer would take the activation away.
    dialog.activateWindow();
    Pump();
    dialog.EditFIND->setFocus();
    QTest::keyClick(dialog.EditFIND, Qt::Key_Return);
    dialog.Timer1->SetEnabled(false);
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_EQ(dialog.LastFoundIndex, 2);
    // A change of the text starts anew from the first record.
    Type(QStringLiteral("sil"));
    EXPECT_TRUE(dialog.FindFirst);
    EXPECT_EQ(dialog.LastFoundIndex, -1);
    QTest::keyClick(dialog.EditFIND, Qt::Key_F3);
    dialog.Timer1->SetEnabled(false);
    EXPECT_EQ(table.RecNo(), 2);
    QTest::keyClick(dialog.EditFIND, Qt::Key_F2);
    dialog.Timer1->SetEnabled(false);
    EXPECT_EQ(fake.Messages.size(), 1);

    // Showing again starts a new search with an empty edit.
    dialog.hide();
    fake.Translations.insert(QStringLiteral("Metin Ara"), QStringLiteral("Find Text"));
    dialog.show();
    Pump();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Find Text"));
    EXPECT_TRUE(dialog.EditFIND->Text().isEmpty());
    EXPECT_TRUE(dialog.FindFirst);
    EXPECT_FALSE(dialog.FindNext->isEnabled());
    // Esc closes it when no search runs.
    dialog.activateWindow();
    Pump();
    QTest::keyClick(dialog.EditFIND, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isHidden());
}

TEST_F(FindDialogTest, OneDialogServesEveryGridAndGoesWhenItsGridGoes)
{
    auto* other = new TVTRXDBGrid(&form);
    other->setObjectName(QStringLiteral("Grid2"));
    other->SetDataSource(&source);
    ExecuteFindDialog(grid);
    TVTDG_FindDialogF* shared = VTDG_FindDialogF();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(vcl::Owner(shared), vcl::Application().AsOwner());
    EXPECT_EQ(shared->DBGrid(), grid);
    EXPECT_FALSE(shared->isHidden());
    EXPECT_EQ(shared->FormStyle(), vcl::fsStayOnTop);
    ExecuteFindDialog(other);
    EXPECT_EQ(VTDG_FindDialogF(), shared);
    EXPECT_EQ(shared->DBGrid(), other);
    // The first grid going does not close the dialog of the second.
    delete grid;
    grid = nullptr;
    EXPECT_FALSE(shared->isHidden());
    delete other;
    EXPECT_TRUE(shared->isHidden());
    EXPECT_EQ(shared->DBGrid(), nullptr);
    ExecuteFindDialog(nullptr);
    EXPECT_TRUE(shared->isHidden());
}

TEST_F(FindDialogTest, CtrlFInTheGridOpensTheProgramsDialogForIt)
{
    ASSERT_FALSE(TVTRXDBGrid::FindDialogOpener);
    form.activateWindow();
    grid->setFocus();
    Pump();
    if (TVTDG_FindDialogF* shared = VTDG_FindDialogF())
        shared->hide();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    TVTDG_FindDialogF* shared = VTDG_FindDialogF();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->DBGrid(), grid);
    EXPECT_FALSE(shared->isHidden());
    shared->hide();
}

TEST_F(FindDialogTest, AHitBringsTheGridsWindowToTheFront)
{
    vcl::TForm other;
    other.setObjectName(QStringLiteral("OtherF"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    Pump();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    dialog.Timer1->SetEnabled(true);
    // Not showing: the tick only stops the timer.
    dialog.Timer1Timer();
    Pump();
    EXPECT_FALSE(dialog.Timer1->Enabled());
    EXPECT_EQ(QApplication::activeWindow(), &other);

    dialog.show();
    other.activateWindow();
    Pump();
    dialog.Timer1Timer();
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), &form);
}

TEST_F(FindDialogTest, AHitBringsTheGridsMdiChildToTheFront)
{
    vcl::TForm frame;
    frame.resize(700, 500);
    frame.SetFormStyle(vcl::fsMDIForm);
    vcl::Application().SetMainForm(&frame);
    frame.show();
    Pump();
    auto* stok = new vcl::TForm(&frame);
    stok->setObjectName(QStringLiteral("StokF"));
    auto* mdiGrid = new TVTRXDBGrid(stok);
    mdiGrid->setObjectName(QStringLiteral("Grid1"));
    mdiGrid->SetDataSource(&source);
    stok->SetFormStyle(vcl::fsMDIChild);
    auto* cari = new vcl::TForm(&frame);
    cari->setObjectName(QStringLiteral("CariF"));
    cari->SetFormStyle(vcl::fsMDIChild);
    Pump();
    ASSERT_EQ(frame.ActiveMDIChild(), cari);

    dialog.SetDBGrid(mdiGrid);
    dialog.show();
    Pump();
    dialog.Timer1Timer();
    Pump();
    EXPECT_EQ(frame.ActiveMDIChild(), stok);

    // A minimised child is restored.
    stok->SetWindowState(vcl::wsMinimized);
    frame.MDIActivate(cari);
    Pump();
    dialog.Timer1Timer();
    Pump();
    EXPECT_EQ(frame.ActiveMDIChild(), stok);
    EXPECT_EQ(stok->WindowState(), vcl::wsNormal);
    dialog.hide();
    vcl::Application().SetMainForm(nullptr);
}

TEST_F(FindDialogTest, Picture)
{
    ExecuteFindDialog(grid);
    TVTDG_FindDialogF* shared = VTDG_FindDialogF();
    shared->EditFIND->SetText(QStringLiteral("kalem"));
    Pump();
    vcl::test::SavePicture(shared, QStringLiteral("vtdg_finddialogf.png"));
    shared->Kapat->SetCaption(QStringLiteral("Dur"));
    vcl::test::SavePicture(shared, QStringLiteral("vtdg_finddialogf_dur.png"));
    shared->Kapat->SetCaption(QStringLiteral("Kapat"));
    shared->hide();
}

}  // namespace
}  // namespace vt
