// The custom-criteria family: the filter types and separators a user chose, the filters a user
// added for further fields (one of each field kind), and the single-criterion combo, stored and
// given back.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/listeform.h"

#include "vtlib/controls/vtlangcombobox.h"

#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/tests/windowtest.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a new stock list form with a 300 x 400 custom-filter scroll box and a combo named
// ComboSIRA1; the later tests use that combo as the catalogue of fields.
class OzelKriterTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Form = std::make_unique<test::TStokListeF>();
        // W() reads this width, so the expected edit widths below follow from it: W() - 40 is 260
        // here.
        Form->SCRL_OZEL->resize(300, 400);
        Katalog = test::Sahipli(Form.get(), new TVtLangComboBox(Form.get()), "ComboSIRA1");
        // The combo must exist before this transfer, because the transfer is given it together
        // with the form's list; Katalog is later passed as the catalogue to FFormOzelKriterYukle.
        Genel->FFormSiralamaComboAktar(Form->Liste.get(), {Katalog});
    }
    void TearDown() override
    {
        // The form is released before the base teardown runs, so the filters created on it are
        // gone first.
        Form.reset();
        GenelTest::TearDown();
    }

    // The ini files live in Genel's ini directory, so the tests read and write the same files that
    // the code under test uses.
    QString Ini(const QString& AName) { return Genel->IniDizini() + AName; }
    // The width of the scroll box the filters are added to.
    int W() const { return Form->SCRL_OZEL->width(); }
    // The user filter boxes of the form, in their order on the scroll box.
    QList<vcl::TsGroupBox*> Kutular()
    {
        // Only group boxes with Tag 1111 count. The edits inside them carry 1112, so the edits are
        // never collected here.
        QList<vcl::TsGroupBox*> boxes;
        for (QObject* component : vcl::Components(Form.get()))
            if (auto* box = qobject_cast<vcl::TsGroupBox*>(component); box && vcl::Tag(box) == 1111)
                boxes << box;
        // Sorting by top edge gives the order in which the boxes stack, so a test can check that a
        // later box sits below an earlier one.
        std::sort(boxes.begin(), boxes.end(), [](QWidget* A, QWidget* B) { return A->y() < B->y(); });
        return boxes;
    }
    template <class C>
    C* Bul(const QString& AName)
    {
        // The result is null both when no component has that name and when the component is of
        // another class, so one ASSERT_NE catches either case.
        return qobject_cast<C*>(vcl::FindComponent(Form.get(), AName));
    }
    void Ekle(const QString& AOrigin, db::TFieldType AType, const QString& AGrup = u"A"_s)
    {
        // The caption is "Başlık " plus the field, which the text test checks. Key presses in the
        // new filters go to Keys.
        Genel->FFormOzelFiltreCreate(u"Başlık "_s + AOrigin, AOrigin, AType, Form->SCRL_OZEL, Keys, AGrup);
    }

    std::unique_ptr<test::TStokListeF> Form;
    TVtLangComboBox* Katalog = nullptr;
    QStringList Pressed;
    // Each key event is recorded as "name:key", for example "VtFiltre_STOK_ADI:k".
    TKeyPressEvent Keys = [this](QObject* Sender, QChar& Key) { Pressed << vcl::Name(Sender) + u':' + Key; };
};

TEST_F(OzelKriterTest, FilterTypesAndSeparatorsAreStoredPerFormClass)
{
    // Filters changed here are customised. FiltreTarih and FiltreFiyat also appear in the saved
    // section, with types the form already gave them.
    Form->FiltreAdi->SetF_FilterType(ftLike1);
    Form->FiltreAdi->SetF_Ayirac(u';');
    // A #0 separator is not written at all, so FiltreGrup is missing from the separator section.
    Form->FiltreGrup->SetF_Ayirac(QChar());
    Form->FiltreSaat->SetF_FilterType(dftBuyuk);
    // The "Detay" suffix goes into the file name, which becomes FilterCustCriterDetay.ini.
    Genel->FFormOzellestirmeKaydet(Form.get(), u"Detay"_s);

    TMemIniFile ini(Ini(u"FilterCustCriterDetay.ini"_s));
    TStringList keys;
    ini.ReadSectionValues(u"TStokListeF"_s, keys);
    EXPECT_EQ(keys.Text(), u"FiltreAdi=6\r\nFiltreTarih=5\r\nFiltreFiyat=4\r\n"_s)
        << "only customised filters, and no time filter";
    ini.ReadSectionValues(u"TStokListeF_Ayirac"_s, keys);
    // Separators are stored as character codes: 59 is the ';' set above, and the rest keep ','
    // (44).
    EXPECT_EQ(keys.Text(), u"FiltreAdi=59\r\nFiltreKod=44\r\nFiltreMarka=44\r\nFiltreAciklama=44\r\n"_s)
        << "every text and combo filter's separator, the frame's too, none for #0";

    // Saving again starts the sections anew.
    Form->FiltreAdi->SetF_Customized(false);
    // FiltreAdi is no longer customised, and its key disappears. This shows the section is
    // rewritten, not merged.
    Genel->FFormOzellestirmeKaydet(Form.get(), u"Detay"_s);
    TMemIniFile again(Ini(u"FilterCustCriterDetay.ini"_s));
    EXPECT_FALSE(again.ValueExists(u"TStokListeF"_s, u"FiltreAdi"_s));

    // Nothing is stored while a criteria set is loaded into the form.
    Form->SetNesneOzellestirmeYuklendi(true);
    Form->FiltreFiyat->SetF_FilterType(dftEsit);
    // The save leaves the file as it was, so FiltreFiyat still reads the stored dftKucukEsit
    // rather than the dftEsit just set.
    Genel->FFormOzellestirmeKaydet(Form.get(), u"Detay"_s);
    // The default of -1 makes a missing key fail the comparison.
    EXPECT_EQ(TMemIniFile(Ini(u"FilterCustCriterDetay.ini"_s)).ReadInteger(u"TStokListeF"_s, u"FiltreFiyat"_s, -1),
              dftKucukEsit);
}

TEST_F(OzelKriterTest, StoredTypesApplyExceptNullTestsAndTypesOutOfRange)
{
    // With an empty suffix the load reads FilterCustCriter.ini, so the test writes its values
    // there first.
    TMemIniFile ini(Ini(u"FilterCustCriter.ini"_s));
    const QString s = u"TStokListeF"_s;
    ini.WriteInteger(s, u"FiltreAdi"_s, ftIsNull);
    ini.WriteInteger(s, u"FiltreKod"_s, ftNotLike2);
    ini.WriteInteger(s, u"FiltreMarka"_s, 99);
    ini.WriteInteger(s, u"FiltreTarih"_s, dftIsNotNull);
    ini.WriteInteger(s, u"FiltreFiyat"_s, dftBuyuk);
    ini.WriteInteger(s, u"FiltreSaat"_s, dftKucuk);
    // No component on the form has this name, so the load must pass over it.
    ini.WriteInteger(s, u"YokBoyleBiri"_s, 3);
    ini.WriteInteger(s + u"_Ayirac"_s, u"FiltreKod"_s, int(u'|'));
    // 70000 is beyond any QChar, and FiltreMarka keeps its ',' separator.
    ini.WriteInteger(s + u"_Ayirac"_s, u"FiltreMarka"_s, 70000);
    ini.UpdateFile();
    // Stored types apply only to customised filters, so these two are made customised through the
    // property.
    for (QObject* filter : QList<QObject*>{Form->Ozet->FiltreKod, Form->FiltreMarka})
        vcl::SetPropValue(filter, u"F_Customized"_s, true);
    Form->FiltreAdi->SetF_FilterType(ftBuyuk);
    // Turning this right off is what turns the stored ftNotLike2 into ftNotLike1 below.
    Genel->Yetki_SQLLikeYY = false;

    Genel->FFormOzellestirmeYukle(Form.get(), QString());
    EXPECT_EQ(Form->FiltreAdi->F_FilterType(), ftBuyuk) << "a stored null test keeps the designed type";
    EXPECT_EQ(Form->Ozet->FiltreKod->F_FilterType(), ftNotLike1) << "without the right, LIKE 2 becomes LIKE 1";
    EXPECT_EQ(Form->Ozet->FiltreKod->F_Ayirac(), u'|');
    EXPECT_EQ(Form->FiltreMarka->F_FilterType(), ftEsit) << "a type outside the enumeration is ignored";
    EXPECT_EQ(Form->FiltreMarka->F_Ayirac(), u',');
    // The stored dftIsNotNull is a null test, so FiltreTarih keeps the dftBuyukEsit it already
    // had.
    EXPECT_EQ(Form->FiltreTarih->F_FilterType(), dftBuyukEsit);
    EXPECT_EQ(Form->FiltreFiyat->F_FilterType(), dftBuyuk);
    EXPECT_EQ(Form->FiltreSaat->F_FilterType(), dftEsit) << "time filters keep theirs";

    // With the right the stored LIKE 2 stays; a filter that is not customised takes nothing.
    Genel->Yetki_SQLLikeYY = true;
    // FiltreFiyat took dftBuyuk from the file. After it is set back to dftEsit and un-customised,
    // the second load leaves it at dftEsit.
    Form->FiltreFiyat->SetF_Customized(false);
    Form->FiltreFiyat->SetF_FilterType(dftEsit);
    Genel->FFormOzellestirmeYukle(Form.get(), QString());
    EXPECT_EQ(Form->Ozet->FiltreKod->F_FilterType(), ftNotLike2);
    EXPECT_EQ(Form->FiltreFiyat->F_FilterType(), dftEsit);

    // Without the form's section nothing applies.
    Form->FiltreTarih->SetF_FilterType(dftEsit);
    // Suffix "2" names a file the test never wrote, so nothing is applied.
    Genel->FFormOzellestirmeYukle(Form.get(), u"2"_s);
    EXPECT_EQ(Form->FiltreTarih->F_FilterType(), dftEsit);
}

TEST_F(OzelKriterTest, ATextFilterIsOneEditInABoxAtTheEnd)
{
    // New text edits take this collation, as the F_Collate check shows.
    Genel->SetDBCollate(u"PXW_TURK"_s);
    Ekle(u"STOK.ADI"_s, db::ftString);
    Ekle(u"STOK.RAF"_s, db::ftSmallint, u"B"_s);
    // The same field again, now with another type, adds no second box.
    Ekle(u"STOK.ADI"_s, db::ftWideString);
    const QList<vcl::TsGroupBox*> boxes = Kutular();
    ASSERT_EQ(boxes.size(), 2) << "the same field twice makes one box";
    vcl::TsGroupBox* box = boxes.first();
    EXPECT_EQ(box->Caption(), u"Başlık STOK.ADI"_s);
    // A box with one row of edits is 45 high; boxes with two rows are 63.
    EXPECT_EQ(box->height(), 45);
    EXPECT_EQ(vcl::GetAlign(box), vcl::alTop);
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(vcl::ControlFontColor(box), vcl::clNavy);
    EXPECT_EQ(box->parentWidget(), Form->SCRL_OZEL->Client());
    EXPECT_LT(box->y(), boxes.at(1)->y()) << "each new box joins the end";

    auto* edit = Bul<TVtFiltreEdit>(u"VtFiltre_STOK_ADI"_s);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), box);
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(10, 15));
    // The edit sits at (10, 15) and is W() - 40 wide, which is 260 for the 300-wide scroll box.
    EXPECT_EQ(edit->width(), W() - 40);
    EXPECT_EQ(vcl::Tag(edit), 1112);
    EXPECT_EQ(edit->F_Collate(), u"PXW_TURK"_s);
    EXPECT_TRUE(edit->F_Customized());
    EXPECT_EQ(edit->F_FieldName(), u"STOK.ADI"_s);
    EXPECT_EQ(edit->F_FiltreGrubu(), u"A"_s);
    EXPECT_EQ(edit->F_FieldType(), FtString);
    EXPECT_EQ(vcl::ControlFontColor(edit), vcl::clBlack);

    auto* raf = Bul<TVtFiltreEdit>(u"VtFiltre_STOK_RAF"_s);
    ASSERT_NE(raf, nullptr);
    // A small integer field becomes an ftInteger filter, right-aligned, in group B as passed.
    EXPECT_EQ(raf->F_FieldType(), ftInteger) << "a small integer takes digits only";
    EXPECT_TRUE(raf->alignment() & Qt::AlignRight);
    EXPECT_EQ(raf->F_FiltreGrubu(), u"B"_s);

    // Its keys go to the form, and its condition joins the group's.
    QTest::keyClick(edit, Qt::Key_K);
    EXPECT_EQ(Pressed, QStringList({u"VtFiltre_STOK_ADI:k"_s}));
    edit->SetText(u"KALEM"_s);
    // The group's combined conditions must include this edit's own code for group A.
    EXPECT_TRUE(Genel->FFormSQLKodAktar(nullptr, Form.get(), u"A"_s).contains(edit->GetFilterCode(QString(), u"A"_s)));
}

TEST_F(OzelKriterTest, ANumberFilterIsARangeOfTwoCalculatorEdits)
{
    Ekle(u"STOK.FIYAT"_s, db::ftFloat);
    Ekle(u"STOK.MIKTAR"_s, db::ftInteger);
    Ekle(u"HAREKET.ID"_s, db::ftLargeint);
    ASSERT_EQ(Kutular().size(), 3);
    // Number filters have two rows, so each box is 63 high.
    EXPECT_EQ(Kutular().first()->height(), 63);
    auto* from = Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_STOK_FIYAT_1"_s);
    auto* to = Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_STOK_FIYAT_2"_s);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->geometry(), QRect(10, 15, W() - 40, 21));
    // The second row is at 38, which is 15 plus the 21 height plus 2.
    EXPECT_EQ(to->geometry(), QRect(10, 38, W() - 40, 21));
    EXPECT_EQ(from->F_FilterType(), dftBuyukEsit);
    EXPECT_EQ(to->F_FilterType(), dftKucukEsit);
    EXPECT_EQ(vcl::Tag(from), 1112);
    // Only the first edit of the pair carries Tag 1112.
    EXPECT_EQ(vcl::Tag(to), 0);
    // A float field shows two decimals with ",0.00"; the integer field below shows none.
    EXPECT_EQ(from->DecimalPlaces(), 2);
    EXPECT_EQ(from->DisplayFormat(), u",0.00"_s);
    EXPECT_TRUE(from->DecimalPlacesAlwaysShown());
    EXPECT_TRUE(from->FormatOnEditing());
    EXPECT_FALSE(from->ShowButton());
    EXPECT_EQ(from->Value(), 0);
    EXPECT_EQ(Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_STOK_MIKTAR_1"_s)->DecimalPlaces(), 0);
    // Names are the field with '.' replaced by '_' plus _1 or _2, so the large integer field also
    // gets a pair.
    EXPECT_NE(Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_HAREKET_ID_2"_s), nullptr);

    from->SetValue(5);
    to->SetValue(10);
    const QString conditions = Genel->FFormSQLKodAktar(nullptr, Form.get(), u"A"_s);
    EXPECT_TRUE(conditions.contains(from->GetFilterCode(QString(), u"A"_s)));
    EXPECT_TRUE(conditions.contains(to->GetFilterCode(QString(), u"A"_s)));
}

TEST_F(OzelKriterTest, DateTimeAndTimeStampFiltersAreRangesOfTwoRows)
{
    // The date edits take this database type and date type, as their DatabaseType and F_FieldType
    // checks show.
    Genel->SetDatabaseType(dbtSQLServer);
    Genel->DBDateType = dtDateOrTime;
    Ekle(u"STOK.TARIH"_s, db::ftDate);
    Ekle(u"STOK.SAAT"_s, db::ftTime);
    Ekle(u"STOK.KAYIT_TARIHI"_s, db::ftTimeStamp);
    const QList<vcl::TsGroupBox*> boxes = Kutular();
    ASSERT_EQ(boxes.size(), 3);
    for (vcl::TsGroupBox* box : boxes)
        EXPECT_EQ(box->height(), 63);

    auto* date = Bul<TVtFiltreDateEdit>(u"VtFiltreD_STOK_TARIH_1"_s);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->geometry(), QRect(10, 15, W() - 40, 21));
    EXPECT_EQ(date->DatabaseType, 1);
    EXPECT_EQ(date->F_FieldType(), dtDateOrTime);
    // A plain date field has no time edit, either linked or created.
    EXPECT_EQ(date->F_VtFltTimeEdit(), nullptr);
    EXPECT_EQ(Bul<TVtFiltreDateEdit>(u"VtFiltreD_STOK_TARIH_2"_s)->F_FilterType(), dftKucukEsit);
    EXPECT_EQ(Bul<QObject>(u"VtFiltreT_STOK_TARIH_1"_s), nullptr);

    auto* time = Bul<TVtFiltreTimeEdit>(u"VtFiltreT_STOK_SAAT_1"_s);
    ASSERT_NE(time, nullptr);
    // Time edits are W() - 45 wide, 5 less than date edits, and they start at Time() 1.0.
    EXPECT_EQ(time->geometry(), QRect(10, 15, W() - 45, 21));
    EXPECT_EQ(time->Time(), 1.0);
    EXPECT_EQ(vcl::Tag(time), 1112);
    EXPECT_EQ(Bul<TVtFiltreTimeEdit>(u"VtFiltreT_STOK_SAAT_2"_s)->geometry().top(), 38);

    auto* stampDate = Bul<TVtFiltreDateEdit>(u"VtFiltreD_STOK_KAYIT_TARIHI_2"_s);
    auto* stampTime = Bul<TVtFiltreTimeEdit>(u"VtFiltreT_STOK_KAYIT_TARIHI_2"_s);
    ASSERT_TRUE(stampDate && stampTime);
    // A timestamp row splits its width. With W() 300, the date spans 10 to 220 and the time spans
    // 225 to 270.
    EXPECT_EQ(stampDate->geometry(), QRect(10, 38, W() - 90, 21));
    EXPECT_EQ(stampTime->geometry(), QRect(W() - 75, 38, 45, 21));
    // The date and time edits of one row point at each other.
    EXPECT_EQ(stampDate->F_VtFltTimeEdit(), stampTime);
    EXPECT_EQ(stampTime->F_VtFltDateEdit(), stampDate);
    // In the timestamp pair only the first-row date edit carries 1112.
    EXPECT_EQ(vcl::Tag(Bul<QObject>(u"VtFiltreD_STOK_KAYIT_TARIHI_1"_s)), 1112);
    EXPECT_EQ(vcl::Tag(Bul<QObject>(u"VtFiltreT_STOK_KAYIT_TARIHI_1"_s)), 0);
    EXPECT_EQ(stampTime->F_FiltreGrubu(), u"A"_s);
}

TEST_F(OzelKriterTest, AnotherFieldKindGetsAnEmptyBox)
{
    Ekle(u"STOK.AKTIF"_s, db::ftBoolean);
    ASSERT_EQ(Kutular().size(), 1);
    // A boolean field gets a 45-high box with no child widgets.
    EXPECT_TRUE(Kutular().first()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(Kutular().first()->height(), 45);
    // The test only requires that this call, made with no scroll box, returns.
    Genel->FFormOzelFiltreCreate(u"x"_s, u"STOK.ADI"_s, db::ftString, nullptr, Keys, u"A"_s);
}

TEST_F(OzelKriterTest, UserFiltersComeBackInTheirTablesGroups)
{
    Ekle(u"STOK.ADI"_s, db::ftString);
    Ekle(u"HAREKET.TUTAR"_s, db::ftFloat, u"B"_s);
    Ekle(u"STOK.KAYIT_TARIHI"_s, db::ftTimeStamp);
    // The saved key is the name of each filter's first edit, and the value is its field.
    Genel->FFormOzelKriterKaydet(Form.get());
    TStringList lines;
    TMemIniFile(Ini(u"FilterCustField.ini"_s)).ReadSectionValues(u"TStokListeF"_s, lines);
    EXPECT_EQ(lines.Text(), u"VtFiltre_STOK_ADI=STOK.ADI\r\nVtFiltreCalc_HAREKET_TUTAR_1=HAREKET.TUTAR\r\n"
                            u"VtFiltreD_STOK_KAYIT_TARIHI_1=STOK.KAYIT_TARIHI\r\n"_s);

    // A field the list no longer has and one the catalogue lacks are skipped.
    TMemIniFile ini(Ini(u"FilterCustField.ini"_s));
    ini.WriteString(u"TStokListeF"_s, u"VtFiltre_STOK_ESKI"_s, u"STOK.ESKI"_s);
    ini.WriteString(u"TStokListeF"_s, u"VtFiltre_STOK_NOTLAR"_s, u"STOK.NOTLAR"_s);
    ini.UpdateFile();
    // Freeing removes every user filter box, so the load below starts from none.
    TVtGenelCmp::FFormFiltreFree(Form.get());
    ASSERT_TRUE(Kutular().isEmpty());

    // Tables and groups pair by position, so HAREKET filters in H and STOK filters in S.
    Genel->FFormOzelKriterYukle(Form.get(), Katalog, {u"HAREKET"_s, u"STOK"_s}, {u"H"_s, u"S"_s}, Form->Liste.get(), Keys);
    const QList<vcl::TsGroupBox*> boxes = Kutular();
    ASSERT_EQ(boxes.size(), 3);
    // The caption now comes from the catalogue's text for the field, not from "Başlık".
    EXPECT_EQ(boxes.at(0)->Caption(), u"STOK.ADI (STOK)"_s) << "captioned as the catalogue shows the field";
    EXPECT_EQ(Bul<TVtFiltreEdit>(u"VtFiltre_STOK_ADI"_s)->F_FiltreGrubu(), u"S"_s);
    EXPECT_EQ(Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_HAREKET_TUTAR_2"_s)->F_FiltreGrubu(), u"H"_s);
    EXPECT_NE(Bul<TVtFiltreTimeEdit>(u"VtFiltreT_STOK_KAYIT_TARIHI_1"_s), nullptr);

    // A table that is not listed filters in the blank group; no catalogue, no filters.
    TVtGenelCmp::FFormFiltreFree(Form.get());
    // With no groups, every restored filter falls in the blank group.
    Genel->FFormOzelKriterYukle(Form.get(), Katalog, {u"STOK"_s}, {}, Form->Liste.get(), Keys);
    EXPECT_EQ(Bul<TVtFiltreCalcEdit>(u"VtFiltreCalc_HAREKET_TUTAR_1"_s)->F_FiltreGrubu(), QString());
    EXPECT_EQ(Bul<TVtFiltreEdit>(u"VtFiltre_STOK_ADI"_s)->F_FiltreGrubu(), QString());
    TVtGenelCmp::FFormFiltreFree(Form.get());
    // With no catalogue, no filters come back.
    Genel->FFormOzelKriterYukle(Form.get(), nullptr, {}, {}, Form->Liste.get(), Keys);
    EXPECT_TRUE(Kutular().isEmpty());
}

TEST_F(OzelKriterTest, TheSingleCriterionComboKeepsItsField)
{
    // Without the scroll box no user filter boxes take part, so only the ComboOZEL combo is saved
    // and loaded.
    delete Form->SCRL_OZEL;
    auto* ozel = test::Sahipli(Form.get(), new TVtLangComboBox(Form.get()), "ComboOZEL");
    Genel->FFormOzelKriterKaydet(Form.get());
    // Nothing is chosen (index -1), so no section is written.
    EXPECT_FALSE(TMemIniFile(Ini(u"FilterCustCriter.ini"_s)).SectionExists(u"TStokListeF"_s)) << "nothing chosen";

    int changes = 0;
    ozel->OnChange = [&changes](vcl::TsComboBox&) { ++changes; };
    Genel->FFormOzelKriterYukle(Form.get(), Katalog, {}, {}, Form->Liste.get(), Keys);
    // The combo gets the catalogue's items and field list, minus the first entry.
    EXPECT_EQ(ozel->Items(), Katalog->Items().mid(1)) << "the catalogue without Yok";
    EXPECT_EQ(ozel->FieldListStrings(), Katalog->FieldListStrings().mid(1));
    EXPECT_EQ(ozel->ItemIndex(), -1);
    // Each load fires OnChange once, as the count of 2 after the second load shows.
    EXPECT_EQ(changes, 1);

    ozel->SetItemIndex(ozel->FieldList()->IndexOf(u"STOK.FIYAT"_s));
    Genel->FFormOzelKriterKaydet(Form.get());
    // The choice is stored as the field under the key Value.
    EXPECT_EQ(TMemIniFile(Ini(u"FilterCustCriter.ini"_s)).ReadString(u"TStokListeF"_s, u"Value"_s, QString()),
              u"STOK.FIYAT"_s);
    // The index is moved away so that the load has to restore STOK.FIYAT.
    ozel->SetItemIndex(0);
    Genel->FFormOzelKriterYukle(Form.get(), Katalog, {}, {}, Form->Liste.get(), Keys);
    EXPECT_EQ(ozel->FieldList()->Strings(ozel->ItemIndex()), u"STOK.FIYAT"_s);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace vt
