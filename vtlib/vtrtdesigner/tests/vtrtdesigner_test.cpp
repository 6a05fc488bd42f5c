// The run-time layout designer: the file names, the designed layout's records, the user layout's
// parents, bounds and visibility, the consistency with the designed parent chain, and the list
// of controls hidden while designing.
#include "vtlib/vtrtdesigner/vtrtdesigner.h"
#include "vtlib/vtrtdesigner/vtrtdesignernonvsbf.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/registrycheck.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/log/logger.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vt {

// A card form with a status code.
class TCariF : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(int FormDurumKodu READ FormDurumKodu WRITE SetFormDurumKodu)

public:
    // Builds the control tree the tests rely on: Panel1 and Pages sit on the form, SheetGenel and
    // SheetGizli sit in Pages, EditAd is on SheetGenel, EditKod on SheetGizli, and EditNot and
    // PanelIc on Panel1. The order of ownership fixes the record indices 0 to 7 expected by the
    // layout test.
    explicit TCariF(QObject* AOwner = nullptr) : vcl::TForm(AOwner)
    {
        resize(400, 300);
        // The form becomes the owner, which is what vcl::FindComponent and the designer search.
        // The parent argument sets where the widget actually sits.
        auto make = [this](QWidget* w, const char* name, QWidget* parent, QRect bounds) {
            w->setObjectName(QString::fromLatin1(name));
            vcl::SetOwner(w, this);
            w->setParent(parent);
            w->setGeometry(bounds);
            return w;
        };
        Panel1 = static_cast<vcl::TPanel*>(make(new vcl::TPanel, "Panel1", this, {0, 0, 400, 60}));
        Pages = static_cast<vcl::TPageControl*>(make(new vcl::TPageControl, "Pages", this, {0, 60, 400, 240}));
        // The tab sheets get the form as owner through their constructor, then join Pages via
        // SetPageControl.
        SheetGenel = new vcl::TTabSheet(this);
        SheetGenel->setObjectName(QStringLiteral("SheetGenel"));
        SheetGenel->SetCaption(QStringLiteral("Genel"));
        SheetGenel->SetPageControl(Pages);
        SheetGizli = new vcl::TTabSheet(this);
        SheetGizli->setObjectName(QStringLiteral("SheetGizli"));
        SheetGizli->SetCaption(QStringLiteral("Gizli"));
        SheetGizli->SetPageControl(Pages);
        EditAd = static_cast<QLineEdit*>(make(new QLineEdit, "EditAd", SheetGenel, {10, 10, 120, 22}));
        EditKod = static_cast<QLineEdit*>(make(new QLineEdit, "EditKod", SheetGizli, {10, 40, 120, 22}));
        EditNot = static_cast<QLineEdit*>(make(new QLineEdit, "EditNot", Panel1, {200, 10, 120, 22}));
        PanelIc = static_cast<vcl::TPanel*>(make(new vcl::TPanel, "PanelIc", Panel1, {330, 5, 60, 50}));
    }

    // Exposed as the FormDurumKodu property. Its value is what appears in the file names, as in
    // TCariF_3_cust.rfd; TStokF has no such property and its names have no code part.
    int FormDurumKodu() const { return FDurum; }
    void SetFormDurumKodu(int AValue) { FDurum = AValue; }

    vcl::TPanel* Panel1;
    vcl::TPageControl* Pages;
    vcl::TTabSheet* SheetGenel;
    vcl::TTabSheet* SheetGizli;
    QLineEdit* EditAd;
    QLineEdit* EditKod;
    QLineEdit* EditNot;
    vcl::TPanel* PanelIc;

private:
    int FDurum = 0;
};

// A form without a status code.
class TStokF : public vcl::TForm {
    Q_OBJECT
public:
    using vcl::TForm::TForm;
};

namespace {

class DesignerTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Every test gets its own temporary directory. The designer's layout files go under a
        // FormDesign subfolder of this path.
        Designer.SetIniDizini(Path(QStringLiteral("Ini/ahmet/")));
    }

    // Writes the user layout of Form.
    void WriteCust(const QWidget* AForm, const QByteArray& AText)
    {
        // Asking the designer for the name makes the text land exactly where ApplyCustLayout and
        // FormCreated read. A failed ASSERT here returns only from this helper.
        QFile file(Designer.CustFileName(AForm));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText);
    }

    TVTRTDesigner Designer;
};

TEST_F(DesignerTest, TheFirstDesignerIsTheProcessWideOne)
{
    // A second designer does not take over the process-wide pointer, and destroying it leaves the
    // pointer on the first.
    EXPECT_EQ(TVTRTDesigner::Designer(), &Designer);
    {
        TVTRTDesigner second;
        EXPECT_EQ(TVTRTDesigner::Designer(), &Designer);
    }
    EXPECT_EQ(TVTRTDesigner::Designer(), &Designer);
}

TEST_F(DesignerTest, FileNamesCarryTheClassAndTheStatusCode)
{
    TCariF cari;
    cari.SetFormDurumKodu(3);
    const QString folder = Path(QStringLiteral("Ini/ahmet/FormDesign/"));
    EXPECT_EQ(Designer.CustFileName(&cari), folder + QStringLiteral("TCariF_3_cust.rfd"));
    EXPECT_EQ(Designer.OrgFileName(&cari), folder + QStringLiteral("TCariF_3_org.rfd"));
    // Asking for a file name also creates the FormDesign folder.
    EXPECT_TRUE(QDir(folder).exists());
    TStokF stok;
    EXPECT_EQ(Designer.CustFileName(&stok), folder + QStringLiteral("TStokF_cust.rfd"));
    EXPECT_EQ(Designer.OrgFileName(&stok), folder + QStringLiteral("TStokF_org.rfd"));

    TVTRTDesigner unset;
    // Without SetIniDizini, FileBase raises EAssertionFailed. The exception is caught here by hand
    // so its message can be checked.
    try {
        unset.FileBase(&stok);
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not assigned IniDizini"));
    }
    // With no folder the form display's step does nothing at all.
    EXPECT_NO_THROW(unset.FormCreated(&stok));
}

TEST_F(DesignerTest, TheDesignedLayoutHoldsOneRecordPerControlByPlaceOfOwnership)
{
    TCariF cari;
    // The hidden tab and the hidden edit must come out as Visible 0 in records 3 and 6.
    cari.SheetGizli->SetTabVisible(false);
    cari.EditNot->hide();
    // A plain object owned by the form is not a control, so it gets no record and the file holds
    // eight.
    auto* notAControl = new QObject;
    vcl::SetOwner(notAControl, &cari);
    Designer.SaveOrgLayout(&cari);

    const QByteArray data = test::TempDirTest::ReadFile(Designer.OrgFileName(&cari));
    ASSERT_EQ(data.size(), 8 * TVTRTDesigner::RecordSize);
    // Panel1 0, Pages 1, SheetGenel 2, SheetGizli 3, EditAd 4, EditKod 5, EditNot 6, PanelIc 7
    // (the plain object last is skipped).
    const struct {
        qint32 Control, Parent;
        char Visible;
    } expected[] = {{0, -1, 1}, {1, -1, 1}, {2, 1, 1}, {3, 1, 0}, {4, 2, 1}, {5, 3, 1}, {6, 0, 0}, {7, 0, 1}};
    for (int i = 0; i < 8; ++i) {
        const char* rec = data.constData() + i * TVTRTDesigner::RecordSize;
        EXPECT_EQ(qFromLittleEndian<qint32>(rec), expected[i].Control) << i;
        EXPECT_EQ(qFromLittleEndian<qint32>(rec + 4), expected[i].Parent) << i;
        EXPECT_EQ(rec[8], expected[i].Visible) << i;
        // Each record as read here: a little-endian control index, a little-endian parent index,
        // one visible byte and three zero bytes.
        EXPECT_EQ(QByteArray(rec + 9, 3), QByteArray(3, '\0')) << i;
    }
    const QList<TVTRTDesignRec> loaded = Designer.LoadOrgLayout(&cari);
    ASSERT_EQ(loaded.size(), 8);
    EXPECT_EQ(loaded.at(5).Parent, 3);
    EXPECT_FALSE(loaded.at(3).Visible);

    // A new save replaces the file.
    cari.EditNot->show();
    Designer.SaveOrgLayout(&cari);
    EXPECT_TRUE(Designer.LoadOrgLayout(&cari).at(6).Visible);
    TStokF stok;
    // A form with no designed-layout file loads as an empty list rather than an error.
    EXPECT_TRUE(Designer.LoadOrgLayout(&stok).isEmpty());
}

TEST_F(DesignerTest, AFolderInPlaceOfTheDesignedLayoutIsLoggedAndTheFormStillOpens)
{
    TCariF cari;
    // A folder at the file's path makes both reading and writing the designed layout fail.
    ASSERT_TRUE(QDir().mkpath(Designer.OrgFileName(&cari)));
    WriteCust(&cari, "[EditAd]\r\nLeft=5\r\nTop=6\r\nWidth=77\r\nHeight=21\r\n");
    const QString oldLog = TVtLogger::Instance()->DefaultLogFile();
    // The log goes to the temporary directory and is flushed before the old file is restored, so
    // both messages are in it.
    TVtLogger::Instance()->SetDefaultLogFile(Path(QStringLiteral("test.log")));

    EXPECT_NO_THROW(Designer.FormCreated(&cari));
    EXPECT_EQ(cari.EditAd->geometry(), QRect(5, 6, 77, 21));
    EXPECT_TRUE(Designer.LoadOrgLayout(&cari).isEmpty());
    // Called directly, SaveOrgLayout raises EInOutError; FormCreated caught the same failure and
    // only logged it.
    EXPECT_THROW(Designer.SaveOrgLayout(&cari), EInOutError);

    EXPECT_TRUE(TVtLogger::Instance()->Flush());
    TVtLogger::Instance()->SetDefaultLogFile(oldLog);
    const QString log = QString::fromUtf8(ReadFile(Path(QStringLiteral("test.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("TVTRTDesigner.FormCreated -> Unable to write %1").arg(Designer.OrgFileName(&cari))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TVTRTDesigner -> Unable to read %1").arg(Designer.OrgFileName(&cari))))
        << log.toStdString();
}

TEST_F(DesignerTest, TheUserLayoutMovesResizesAndHidesControls)
{
    TCariF cari;
    // The user layout holds one section per component name with CRLF lines and the keys Parent,
    // Left, Top, Width, Height and Visible. The section for an unknown name is ignored.
    WriteCust(&cari, "[EditAd]\r\nParent=Panel1\r\nLeft=5\r\nTop=6\r\nWidth=77\r\nHeight=21\r\n"
                     "[EditNot]\r\nLeft=250\r\n"
                     "[EditKod]\r\nVisible=0\r\n"
                     "[Unknown]\r\nLeft=1\r\n");
    Designer.FormCreated(&cari);
    EXPECT_EQ(cari.EditAd->parentWidget(), cari.Panel1);
    EXPECT_EQ(cari.EditAd->geometry(), QRect(5, 6, 77, 21));
    // Keys not written keep the current values.
    EXPECT_EQ(cari.EditNot->geometry(), QRect(250, 10, 120, 22));
    EXPECT_TRUE(cari.EditKod->isHidden());
    EXPECT_FALSE(cari.EditAd->isHidden());
}

TEST_F(DesignerTest, AParentThatCannotHoldTheControlKeepsTheCurrentOne)
{
    // Each row names a parent that must be refused for its section's control.
    const struct {
        const char* Name;
        const char* Section;
        const char* Parent;
    } rows[] = {{"no such component", "EditAd", "Nothing"},
                {"not a container", "EditAd", "EditNot"},
                {"the control itself", "Panel1", "Panel1"},
                {"one of its children", "Panel1", "PanelIc"},
                {"empty", "EditAd", ""}};
    for (const auto& row : rows) {
        // A fresh form for each row keeps one row's move from affecting the next.
        TCariF cari;
        WriteCust(&cari, QByteArray("[") + row.Section + "]\r\nParent=" + row.Parent + "\r\n");
        auto* control = static_cast<QWidget*>(vcl::FindComponent(&cari, QString::fromLatin1(row.Section)));
        QWidget* before = control->parentWidget();
        // ApplyCustLayout alone applies the user file, without the rest of FormCreated.
        Designer.ApplyCustLayout(&cari);
        EXPECT_EQ(control->parentWidget(), before) << row.Name;
    }
    // A container that can hold it takes it.
    TCariF cari;
    // PanelIc is a panel nested in Panel1 and does not contain EditAd, so it may take it.
    WriteCust(&cari, "[EditAd]\r\nParent=PanelIc\r\n");
    Designer.ApplyCustLayout(&cari);
    EXPECT_EQ(cari.EditAd->parentWidget(), cari.PanelIc);
}

TEST_F(DesignerTest, AControlMovedOutOfAHiddenSheetIsHiddenAgain)
{
    TCariF cari;
    cari.SheetGizli->SetTabVisible(false);
    // EditKod leaves a sheet whose tab was hidden, so it is hidden again after the move. EditAd
    // leaves a sheet with a visible tab and stays shown.
    WriteCust(&cari, "[EditKod]\r\nParent=Panel1\r\n[EditAd]\r\nParent=Panel1\r\n");
    Designer.FormCreated(&cari);
    EXPECT_EQ(cari.EditKod->parentWidget(), cari.Panel1);
    EXPECT_TRUE(cari.EditKod->isHidden());
    // Its neighbour came from a sheet with a tab and stays.
    EXPECT_EQ(cari.EditAd->parentWidget(), cari.Panel1);
    EXPECT_FALSE(cari.EditAd->isHidden());
}

TEST_F(DesignerTest, InDesignModeHiddenControlsStayVisibleAndAreListedOnce)
{
    TVTRTDesignerNonVsbF list;
    Designer.SetListForm(&list);
    Designer.SetDizaynModu(true);
    list.show();
    // Each pass creates and destroys its own form. The count of 1 in the second pass shows that
    // the first form's EditNot left the list when its form was destroyed.
    for (int i = 0; i < 2; ++i) {
        TCariF cari;
        WriteCust(&cari, "[EditNot]\r\nVisible=0\r\n[EditAd]\r\nVisible=false\r\n");
        Designer.FormCreated(&cari);
        EXPECT_FALSE(cari.EditNot->isHidden());
        ASSERT_EQ(Designer.GizlenenNesneler().size(), 1);
        EXPECT_EQ(vcl::Name(Designer.GizlenenNesneler().at(0)), QStringLiteral("EditNot"));
        EXPECT_EQ(list.ListNesne->count(), 1);
        // List lines read as a 1-based position, " - ", then the object name.
        EXPECT_EQ(list.ListNesne->item(0)->text(), QStringLiteral("1 - EditNot"));
        EXPECT_EQ(list.ListNesne->currentRow(), 0);
    }
    // The forms are gone, and their controls with them.
    EXPECT_TRUE(Designer.GizlenenNesneler().isEmpty());
}

TEST_F(DesignerTest, TheListKeepsTheSelectedLineWhileItExists)
{
    TVTRTDesignerNonVsbF list;
    Designer.SetListForm(&list);
    QObject a, b, c;
    a.setObjectName(QStringLiteral("A"));
    b.setObjectName(QStringLiteral("B"));
    c.setObjectName(QStringLiteral("C"));
    Designer.HideControl(&a);
    // While the list form is hidden, HideControl still records the object but does not fill the
    // list; showing it and hiding b brings in a as well.
    EXPECT_EQ(list.ListNesne->count(), 0);  // the list form is not shown: nothing to refresh
    list.show();
    Designer.HideControl(&b);
    // Hiding the same object twice lists it once, so the count is 2.
    Designer.HideControl(&b);
    EXPECT_EQ(list.ListNesne->count(), 2);
    list.ListNesne->setCurrentRow(1);
    Designer.HideControl(&c);
    // Adding C keeps the selected line at row 1.
    EXPECT_EQ(list.ListNesne->currentRow(), 1);
    EXPECT_EQ(list.ListNesne->item(2)->text(), QStringLiteral("3 - C"));
    list.ListNesne->setCurrentRow(2);
    Designer.SetListForm(&list);
    list.Fill({&a});
    // Row 2 is gone after Fill with a single object, so the selection falls back to row 0.
    EXPECT_EQ(list.ListNesne->currentRow(), 0);
}

TEST_F(DesignerTest, TheListFormLooksAsDesigned)
{
    TVTRTDesignerNonVsbF list;
    Designer.SetListForm(&list);
    list.show();
    QObject a, b;
    a.setObjectName(QStringLiteral("EditVergiDairesi"));
    b.setObjectName(QStringLiteral("PanelAdres"));
    Designer.HideControl(&a);
    Designer.HideControl(&b);
    // Pending events are processed so the list form's size has settled before it is measured.
    vcl::test::Pump();
    EXPECT_EQ(list.ClientWidth(), 224);
    EXPECT_EQ(list.ClientHeight(), 316);
    EXPECT_EQ(list.ListNesne->geometry(), QRect(0, 0, 224, 316));
    EXPECT_EQ(list.Caption(), QStringLiteral("Gizlenmiş Nesneler"));
    // Saves an image of the list form, whose size, list placement and caption are checked above.
    vcl::test::SavePicture(&list, QStringLiteral("vtrtdesignernonvsbf.png"));
}

TEST(DesignerRegistry, EveryClassAnswersOnce)
{
    // Checks that each registered class gives exactly one answer.
    test::ExpectOneClassAnswerForEveryClass();
}

}  // namespace
}  // namespace vt

#include "vtrtdesigner_test.moc"
