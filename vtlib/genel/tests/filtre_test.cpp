// The list filter family: which components belong to a filter group, their conditions in the list
// query (frames at their place), clearing, sample values, the wait panel and the separate wait
// form, the rights on the audit columns and the list form's buttons, and freeing the user-added
// filter boxes.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/listeform.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/panelfiltrea.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// A component with the group property that is no control.
class TGrupluNesne : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
public:
    // Reads the group. Its default is "A", so a check by the property alone would put this object
    // in group A.
    QString F_FiltreGrubu() const { return FGrup; }
    void SetF_FiltreGrubu(const QString& AValue) { FGrup = AValue; }

private:
    QString FGrup = u"A"_s;
};

// A custom filter of a class of its own.
class TOzelFiltre : public TVtFiltreCustom {
    Q_OBJECT
public:
    using TVtFiltreCustom::TVtFiltreCustom;
};

// A fresh stock list form is made for each test. It is freed in TearDown before the base TearDown
// runs, the reverse of SetUp's order.
class FiltreTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Form = std::make_unique<test::TStokListeF>();
    }
    void TearDown() override
    {
        Form.reset();
        GenelTest::TearDown();
    }

    // Gives the form's filters of group A and B a value each.
    void Doldur()
    {
        // FiltreAdi, the frame Ozet's FiltreKod, FiltreGrup and FiltreFiyat are group A filters.
        // FiltreAciklama belongs to group B.
        Form->FiltreAdi->SetText(u"KALEM"_s);
        Form->Ozet->FiltreKod->SetText(u"K-1"_s);
        Form->FiltreGrup->SetItemIndex(2);
        Form->FiltreFiyat->SetValue(12.5);
        Form->FiltreAciklama->SetText(u"İADE"_s);
    }
    // Asks a single component for its condition within the given group.
    QString Kod(QObject* AComp, const QString& AGrup) { return TVtGenelCmp::CompFiltreKodu(AComp, AGrup); }

    std::unique_ptr<test::TStokListeF> Form;
};

TEST_F(FiltreTest, GroupMembershipGoesByTheExactGroupPropertyOfControls)
{
    TGrupluNesne plain;
    TOzelFiltre derived;
    QLineEdit edit;
    struct TCase {
        const char* Name;
        QObject* Comp;
        QString Grup;
        bool Joins;
    };
    // Group names must match exactly: case and leading blanks count. A group made only of blanks
    // takes in any filter. The grid joins by its F_FiltreGrubu property. TVtFiltreCustom joins any
    // group. Objects that are not controls, controls without the property, and nullptr never join.
    // TOzelFiltre, derived from the custom filter, is not taken in.
    const QList<TCase> cases = {
        {"text filter of A for A", Form->FiltreAdi, u"A"_s, true},
        {"text filter of A for a", Form->FiltreAdi, u"a"_s, false},
        {"text filter of A for ' A'", Form->FiltreAdi, u" A"_s, false},
        {"text filter of B for A", Form->FiltreAciklama, u"A"_s, false},
        {"any filter for a blank group", Form->FiltreAciklama, u"  "_s, true},
        {"grid by F_FilterGroup", Form->Grid1, u"A"_s, true},
        {"grid of another group", Form->Grid1, u"B"_s, false},
        {"custom filter always", Form->Aktif, u"Z"_s, true},
        {"a class derived from the custom filter is no control", &derived, u"A"_s, false},
        {"no control", &plain, u"A"_s, false},
        {"a control without the property", &edit, u""_s, false},
        {"nothing", nullptr, u""_s, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TVtGenelCmp::CompFiltreGrubuKontrol(c.Comp, c.Grup), c.Joins) << c.Name;
}

TEST_F(FiltreTest, EachComponentGivesItsOwnCondition)
{
    Doldur();
    // A component's condition is its own GetFilterCode with an empty first argument, and it starts
    // with " AND ".
    EXPECT_EQ(Kod(Form->FiltreAdi, u"A"_s), Form->FiltreAdi->GetFilterCode(QString(), u"A"_s));
    EXPECT_TRUE(Kod(Form->FiltreAdi, u"A"_s).startsWith(u" AND "_s));
    EXPECT_EQ(Kod(Form->FiltreGrup, u"A"_s), Form->FiltreGrup->GetFilterCode(QString(), u"A"_s));
    EXPECT_EQ(Kod(Form->FiltreFiyat, u"A"_s), Form->FiltreFiyat->GetFilterCode(QString(), u"A"_s));
    EXPECT_EQ(Kod(Form->Aktif, u"A"_s), u" AND STOK.AKTIF = 1"_s);
    // A group B filter gives nothing for group A, and TemizleA gives nothing either.
    EXPECT_TRUE(Kod(Form->FiltreAciklama, u"A"_s).isEmpty());
    EXPECT_TRUE(Kod(Form->TemizleA, u"A"_s).isEmpty());
}

TEST_F(FiltreTest, TheGroupsConditionsFollowTheComponentsWithTheFrameAtItsPlace)
{
    Doldur();
    // With no query, the conditions come back as text, one per line, each ending in CR LF. They
    // follow the walk over the form, with the frame's FiltreKod right after FiltreAdi.
    const QString text = Genel->FFormSQLKodAktar(nullptr, Form.get(), u"A"_s);
    const QStringList expected = {Form->FiltreAdi->GetFilterCode(QString(), u"A"_s),
                                  Form->Ozet->FiltreKod->GetFilterCode(QString(), u"A"_s),
                                  Form->FiltreGrup->GetFilterCode(QString(), u"A"_s),
                                  Form->FiltreFiyat->GetFilterCode(QString(), u"A"_s), u" AND STOK.AKTIF = 1"_s};
    EXPECT_EQ(text, expected.join(u"\r\n"_s) + u"\r\n"_s) << "each condition a line of its own, in the walk's order";
    EXPECT_TRUE(Genel->FFormSQLKodAktar(nullptr, Form.get(), u"a"_s).isEmpty()) << "groups compare with case";
    EXPECT_EQ(Genel->FFormSQLKodAktar(nullptr, Form.get(), u"B"_s),
              Form->FiltreAciklama->GetFilterCode(QString(), u"B"_s) + u"\r\n"_s);

    // A blank group reaches every filter, yet only those whose own group is blank answer.
    EXPECT_TRUE(Genel->FFormSQLKodAktar(nullptr, Form.get(), QString()).isEmpty());
    Form->FiltreAciklama->SetF_FiltreGrubu(QString());
    // " " is not equal to the empty group that FiltreAciklama now has, so a blank group of one
    // space still gives nothing.
    EXPECT_EQ(Genel->FFormSQLKodAktar(nullptr, Form.get(), u" "_s), QString());
    EXPECT_EQ(Genel->FFormSQLKodAktar(nullptr, Form.get(), QString()),
              Form->FiltreAciklama->GetFilterCode(QString(), QString()) + u"\r\n"_s);
}

TEST_F(FiltreTest, TheConditionsExtendTheQuerysSqlOnlyForTheFrameworksQueries)
{
    Doldur();
    TVtAdQuery query;
    query.SQL().Add(u"SELECT * FROM STOK WHERE 1=1"_s);
    // With a TVtAdQuery, each condition is added to the query's SQL as a line of its own, and the
    // return value is empty.
    EXPECT_TRUE(Genel->FFormSQLKodAktar(&query, Form.get(), u"B"_s).isEmpty());
    ASSERT_EQ(query.SQL().Count(), 2);
    EXPECT_EQ(query.SQL().Strings(1), Form->FiltreAciklama->GetFilterCode(QString(), u"B"_s));

    // Another data set gets nothing and nothing comes back.
    EXPECT_TRUE(Genel->FFormSQLKodAktar(Form->Liste.get(), Form.get(), u"A"_s).isEmpty());
}

TEST_F(FiltreTest, TheSelectedRowsOfTheGridFilterTheGroup)
{
    // The field and the multi-select option are set before Loaded, which applies them. The first
    // and last of three rows are then selected. The list is closed before the condition is read.
    Form->Grid1->SetF_FieldOrigin(u"STOK.KOD"_s);
    Form->Grid1->SetOptions(Form->Grid1->Options() | vcl::dgMultiSelect);
    Form->Grid1->Loaded();
    Form->Liste->Open();
    for (const char* kod : {"K-1", "K-2", "K-3"})
        Form->Liste->AppendRecord({Variant(u"Ürün"_s), Variant(QString::fromLatin1(kod))});
    Form->Liste->First();
    Form->Grid1->SelectedRows()->SetCurrentRowSelected(true);
    Form->Liste->Last();
    Form->Grid1->SelectedRows()->SetCurrentRowSelected(true);
    Form->Liste->Close();
    const QString condition = Form->Grid1->GetSelectedFilterCode(u"A"_s);
    ASSERT_FALSE(condition.isEmpty());
    EXPECT_TRUE(Genel->FFormSQLKodAktar(nullptr, Form.get(), u"A"_s).contains(condition + u"\r\n"_s));
}

TEST_F(FiltreTest, ClearingEmptiesTheGroupsEnabledFilters)
{
    Doldur();
    Form->FiltreMarka->SetText(u"ACME"_s);
    Form->FiltreTarih->SetDate(EncodeDate(2024, 5, 1));
    Form->FiltreSaat->SetTime(EncodeTime(10, 30, 0, 0));
    // The disabled filter shows that clearing passes over filters that are not enabled.
    Form->FiltreFiyat->setEnabled(false);

    Genel->FFormTemizle(Form.get(), u"A"_s);
    EXPECT_TRUE(Form->FiltreAdi->Text().isEmpty());
    EXPECT_TRUE(Form->Ozet->FiltreKod->Text().isEmpty()) << "the frame's filter too";
    EXPECT_EQ(Form->FiltreGrup->ItemIndex(), 0) << "a drop-down list takes its first item";
    EXPECT_EQ(Form->FiltreMarka->Text(), u" "_s) << "a combo with an edit takes a blank";
    EXPECT_EQ(Form->FiltreTarih->Date(), 0);
    // A time filter is set to 1.0 when cleared, not to 0.
    EXPECT_EQ(Form->FiltreSaat->Time(), 1.0);
    EXPECT_EQ(Form->FiltreFiyat->Value(), 12.5) << "a disabled filter keeps its value";
    EXPECT_EQ(Form->FiltreAciklama->Text(), u"İADE"_s) << "group B stays";

    // A blank group clears every enabled filter, whatever its group.
    Form->FiltreFiyat->setEnabled(true);
    // An empty group clears every enabled filter, so the group B box and the enabled price are
    // emptied too.
    Genel->FFormTemizle(Form.get(), QString());
    EXPECT_TRUE(Form->FiltreAciklama->Text().isEmpty());
    EXPECT_EQ(Form->FiltreFiyat->Value(), 0);
}

TEST_F(FiltreTest, SampleValuesComeFromTheSeededGeneratorForTheFormsOwnFilters)
{
    // A fixed seed makes the sample values repeatable. Text filters get "123", and the list takes
    // item 1. The price is a whole number from 1 to 99, and the date falls 1 to 100 days before
    // today.
    SetRandSeed(4711);
    Genel->FFormRasgeleVeriDoldur(Form.get());
    const double fiyat = Form->FiltreFiyat->Value();
    const TDateTime tarih = Form->FiltreTarih->Date();
    EXPECT_EQ(Form->FiltreAdi->Text(), u"123"_s);
    EXPECT_EQ(Form->FiltreGrup->ItemIndex(), 1) << "a drop-down list chooses item 1";
    EXPECT_EQ(Form->FiltreMarka->Text(), u"123"_s);
    EXPECT_TRUE(Form->Ozet->FiltreKod->Text().isEmpty()) << "the frame's filters are not the form's own";
    EXPECT_EQ(fiyat, std::floor(fiyat));
    EXPECT_GE(fiyat, 1);
    EXPECT_LE(fiyat, 99);
    EXPECT_GE(tarih, Date() - 100);
    EXPECT_LE(tarih, Date() - 1);

    SetRandSeed(4711);
    // The price is zeroed so the second run must write its value again instead of keeping the old
    // one.
    Form->FiltreFiyat->SetValue(0);
    Genel->FFormRasgeleVeriDoldur(Form.get());
    EXPECT_EQ(Form->FiltreFiyat->Value(), fiyat) << "the same seed, the same values";
    EXPECT_EQ(Form->FiltreTarih->Date(), tarih);
}

TEST_F(FiltreTest, CustomisedIsThePublishedBooleanOrFalse)
{
    TGrupluNesne plain;
    // FiltreAdi answers true and FiltreGrup false. Anything without that boolean, nullptr
    // included, answers false.
    EXPECT_TRUE(TVtGenelCmp::VtFiltreCompCustomized(Form->FiltreAdi));
    EXPECT_FALSE(TVtGenelCmp::VtFiltreCompCustomized(Form->FiltreGrup));
    EXPECT_FALSE(TVtGenelCmp::VtFiltreCompCustomized(&plain));
    EXPECT_FALSE(TVtGenelCmp::VtFiltreCompCustomized(nullptr));
}

TEST_F(FiltreTest, TheWaitPanelComesOnceInTheMiddleAndGoesWithTheFormEnabledAgain)
{
    LoadTable({u"Lütfen Bekleyiniz...=Please wait..."_s});
    // FiltreleA is hidden before the start, so its enabled state is kept while the other actions
    // are switched off.
    Form->FiltreleA->setVisible(false);

    Genel->FFormFiltreBasla(Form.get(), Form->ActionList1, QString());
    // The second start finds the panel already there. Its text is not changed, and no second panel
    // is added.
    Genel->FFormFiltreBasla(Form.get(), Form->ActionList1, u"İkinci"_s);
    QList<TPanelFiltreA*> panels;
    for (QObject* component : vcl::Components(Form.get()))
        if (auto* panel = qobject_cast<TPanelFiltreA*>(component))
            panels << panel;
    ASSERT_EQ(panels.size(), 1) << "a second start finds the panel";
    TPanelFiltreA* panel = panels.first();
    EXPECT_EQ(panel->objectName(), u"PanelFILTRE"_s);
    EXPECT_EQ(panel->parentWidget(), Form.get());
    // The panel is 300 by 74 and is centred in the form by integer halving.
    EXPECT_EQ(panel->geometry(), QRect((Form->Width() - 300) / 2, (Form->Height() - 74) / 2, 300, 74));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->Label1->Caption(), u"Please wait..."_s) << "the text of the first start";
    EXPECT_EQ(panel->VtGenel, Genel.get());
    EXPECT_TRUE(Form->testAttribute(Qt::WA_Disabled));
    EXPECT_FALSE(Form->TemizleA->isEnabled());
    Form->FiltreleA->setVisible(true);
    EXPECT_TRUE(Form->FiltreleA->isEnabled()) << "a hidden action keeps its state";

    // Ending removes the panel and enables the form and its actions again.
    Genel->FFormFiltreBitir(Form.get(), Form->ActionList1);
    EXPECT_EQ(vcl::FindComponent(Form.get(), u"PanelFILTRE"_s), nullptr);
    EXPECT_FALSE(Form->testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(Form->TemizleA->isEnabled());

    // Nothing to show on, nothing to end: no failure.
    Genel->FFormFiltreBasla(nullptr, nullptr, QString());
    Genel->FFormFiltreBitir(nullptr, nullptr);
}

TEST_F(FiltreTest, TheSeparateWaitFormShowsEveryTextAndClosesAtTheEnd)
{
    vcl::TForm wait;
    auto* label = test::Sahipli(&wait, new vcl::TsLabel(&wait), "RxLabel1");
    // With K_FiltreForm set, that form is shown instead of the panel. Its RxLabel1 gets the text
    // as given, untranslated.
    Genel->K_FiltreForm = &wait;

    Genel->FFormFiltreBasla(Form.get(), Form->ActionList1, u"%10"_s);
    EXPECT_EQ(label->Caption(), u"%10"_s);
    EXPECT_FALSE(wait.isHidden());
    EXPECT_TRUE(Form->testAttribute(Qt::WA_Disabled));
    EXPECT_FALSE(Form->TemizleA->isEnabled());
    EXPECT_EQ(vcl::FindComponent(Form.get(), u"PanelFILTRE"_s), nullptr) << "no panel beside the wait form";

    // Later starts only change the text, as a progress.
    Form->setEnabled(true);
    Genel->FFormFiltreBasla(Form.get(), Form->ActionList1, u"%60"_s);
    EXPECT_EQ(label->Caption(), u"%60"_s);
    EXPECT_FALSE(Form->testAttribute(Qt::WA_Disabled));

    Form->setEnabled(false);
    // Ending hides the wait form and enables the form, even though it was disabled by hand just
    // before.
    Genel->FFormFiltreBitir(Form.get(), Form->ActionList1);
    EXPECT_TRUE(wait.isHidden());
    EXPECT_FALSE(Form->testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(Form->TemizleA->isEnabled());
    // The pointer is cleared so that nothing refers to the stack-local wait form after the test.
    Genel->K_FiltreForm = nullptr;
}

// Five columns are added to the grid: the name plus four audit columns. Three components get the
// names the rights code looks for: the check box, the panel and the action.
class YetkiTest : public FiltreTest {
protected:
    void SetUp() override
    {
        FiltreTest::SetUp();
        for (const char* name : {"ADI", "KAYDEDEN", "KAYIT_TARIHI", "DEGISTIREN", "DEGISTIRME_TARIHI"})
            Form->Grid1->Columns()->Add()->SetFieldName(QLatin1String(name));
        Show = test::Sahipli(Form.get(), new vcl::TsCheckBox(Form->TabFILTRE), "CheckSHOWDELETE");
        Yet1 = test::Sahipli(Form.get(), new vcl::TsPanel(Form->TabFILTRE), "VtBtnYET1");
        Yet2 = test::Sahipli(Form.get(), new vcl::TAction(Form.get()), "VtBtnYET2");
    }
    // Lists the grid's column field names, either all of them or only the visible ones.
    QStringList Kolonlar(bool AVisibleOnly)
    {
        QStringList names;
        for (int i = 0; i < Form->Grid1->Columns()->Count(); ++i)
            if (!AVisibleOnly || Form->Grid1->Columns()->Items(i)->Visible())
                names << Form->Grid1->Columns()->Items(i)->FieldName();
        return names;
    }
    vcl::TsCheckBox* Show;
    vcl::TsPanel* Yet1;
    vcl::TAction* Yet2;
};

TEST_F(YetkiTest, WithoutTheRecordRightTheAuditColumnsHideOrGo)
{
    // Without the record right, the special tab is hidden and the audit columns are hidden. The
    // database right keeps the buttons shown.
    Genel->Yetki_KaydDegs = false;
    Genel->Yetki_VT_Islem = true;
    Genel->FFormYetkiliDuzenle(Form->TabOZEL, Form->Grid1);
    EXPECT_FALSE(Form->TabOZEL->TabVisible());
    EXPECT_EQ(Kolonlar(true), QStringList({u"ADI"_s}));
    EXPECT_EQ(Kolonlar(false).size(), 5);
    EXPECT_FALSE(Show->isHidden());
    EXPECT_FALSE(Yet1->isHidden());
    EXPECT_TRUE(Yet2->isVisible());

    // The "A" variant removes the audit columns instead of hiding them.
    Genel->FFormYetkiliDuzenleA(nullptr, Form->Grid1);
    EXPECT_EQ(Kolonlar(false), QStringList({u"ADI"_s}));
}

TEST_F(YetkiTest, WithTheRecordRightTheGridStaysAndTheButtonsFollowTheDatabaseRight)
{
    // With the record right, the tab is shown again and all five columns stay. Without the
    // database right, the three buttons are hidden.
    Genel->Yetki_KaydDegs = true;
    Genel->Yetki_VT_Islem = false;
    Form->TabOZEL->SetTabVisible(false);
    Genel->FFormYetkiliDuzenleA(Form->TabOZEL, Form->Grid1);
    EXPECT_TRUE(Form->TabOZEL->TabVisible());
    EXPECT_EQ(Kolonlar(true).size(), 5);
    EXPECT_TRUE(Show->isHidden());
    EXPECT_TRUE(Yet1->isHidden());
    EXPECT_FALSE(Yet2->isVisible());

    // Without a tab sheet the buttons are not touched.
    Genel->Yetki_VT_Islem = true;
    // With no tab sheet given, the buttons keep their state even though the database right is now
    // on.
    Genel->FFormYetkiliDuzenle(nullptr, Form->Grid1);
    EXPECT_TRUE(Show->isHidden());
}

TEST_F(FiltreTest, OnlyTheUserAddedFilterBoxesAreFreed)
{
    // GroupBox1 carries no tag, so freeing must leave it in place.
    auto* kept = test::Sahipli(Form.get(), new vcl::TsGroupBox(Form->TabFILTRE), "GroupBox1");
    QList<QPointer<vcl::TsGroupBox>> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* box = new vcl::TsGroupBox(Form->SCRL_OZEL->Client());
        vcl::SetOwner(box, Form.get());
        // Tag 1111 marks the boxes added by the user inside the scroll area's client. Each box
        // holds a filter edit that is also owned by the form.
        vcl::SetTag(box, 1111);
        auto* edit = new TVtFiltreEdit(box);
        vcl::SetOwner(edit, Form.get());
        boxes << box;
    }
    TVtGenelCmp::FFormFiltreFree(Form.get());
    // QPointer turns null once its box is deleted, so this shows that all three boxes were freed.
    for (const QPointer<vcl::TsGroupBox>& box : boxes)
        EXPECT_TRUE(box.isNull());
    EXPECT_EQ(vcl::FindComponent(Form.get(), u"GroupBox1"_s), kept);
}

}  // namespace
}  // namespace vt

#include "filtre_test.moc"
