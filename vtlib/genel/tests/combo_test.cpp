// The combo helpers: the drop-down width, the combo boxes, value combos, lists and pick lists
// filled from a query on each engine, the user names offered in combo boxes, and the choice list
// kept in a field and edited with the two-list chooser.
#include "vtlib/genel/tests/sqlfixture.h"

#include "platform/db/fieldclasses.h"
#include "vtlib/controls/vtdbcombobox.h"
#include "vtlib/controls/vtduallistboxf.h"
#include "vtlib/core/data/vtmemorydata.h"

#include "platform/db/ibx.h"
#include "platform/vcl/button.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "tests/support/modaldriver.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Collects the item texts in index order so whole combo contents can be compared in one
// expectation.
QStringList Items(const QComboBox* ACombo)
{
    QStringList items;
    for (int i = 0; i < ACombo->count(); ++i)
        items << ACombo->itemText(i);
    return items;
}

// --- drop-down width -------------------------------------------------------------------------------

TEST(DropDownWidth, GrowsToEachWiderItemPlus40)
{
    // Widths are the measured item texts in order, and Expected is the drop-down width. Starting
    // from 0, each item wider than the current width sets it to that item plus 40. For {10, 55}:
    // 10 gives 50, then 55 > 50 gives 95. An empty list stays 0.
    const struct {
        QList<int> Widths;
        int Expected;
    } rows[] = {
        {{100, 139, 145}, 185},  // 140 after the first item, 185 after the third
        {{100, 120}, 140},       // 120 is not wider than 140
        {{10, 45}, 50},          // never narrower than an item, which 45 is not
        {{10, 55}, 95},
        {{}, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(genel::DropDownWidth(row.Widths), row.Expected) << row.Widths.size();
}

using ComboTest = test::GenelSqlTest;

// The form's font is fixed at DejaVu Sans 12 so that GetTextWidth, measured on the form, matches
// what the combo uses. The last two calls pass a widget that is no combo box and a null pointer;
// they only have to return.
TEST_F(ComboTest, TheDropDownListIsAsWideAsTheRuleMeasuresInTheFormsFont)
{
    QWidget form;
    form.setFont(QFont(u"DejaVu Sans"_s, 12));
    vcl::TsComboBox combo(&form);
    combo.SetItems({u"Kısa"_s, u"Oldukça uzun bir cari hesap adı"_s, u"Orta uzunlukta"_s});
    Genel->ComboBoxAutoDropDownWidht(&combo);
    const int widest = TVtGenelCmp::GetTextWidth(&form, u"Oldukça uzun bir cari hesap adı"_s);
    EXPECT_GT(widest, 100);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 40);
    Genel->ComboBoxAutoDropDownWidht(&form);
    Genel->ComboBoxAutoDropDownWidht(nullptr);
}

// --- fillers from a query --------------------------------------------------------------------------

class ComboFillTest : public test::GenelSqlEngineTest {
protected:
    // Three rows are inserted and committed on each engine, so every query below sees KOD 1 to 3.
    // They are skipped if the base setup already failed fatally, for example when the engine is
    // unavailable.
    void SetUp() override
    {
        GenelSqlEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP) VALUES (1, 'Kalem', 'K')"_s);
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP) VALUES (2, 'Silgi', 'S')"_s);
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP) VALUES (3, 'Defter', 'D')"_s);
        Conn.Commit();
    }

    // Column order matters to the fillers: the first column gives the texts, the second the codes
    // or values, and the third is used only by StringsVeriAktar. ORDER BY KOD fixes the item order
    // as Kalem, Silgi, Defter.
    static constexpr const char16_t* kSql = u"SELECT ADI, KOD, GRUP FROM STOK ORDER BY KOD";
};

TEST_P(ComboFillTest, CombosAndTheirCodesComeFromTheFirstTwoColumns)
{
    QComboBox a, b;
    a.addItem(u"eski"_s);
    TStringList codes;
    codes.Add(u"9"_s);
    // The null entry in the combo list is skipped. The old "eski" item and the old code "9" are
    // replaced, not appended to. Passing true puts a " " entry first in both the combos and the
    // codes.
    Genel->ComboVeriAktar(&Conn, QString::fromUtf16(kSql), {&a, nullptr, &b}, true, &codes);
    const QStringList names{u" "_s, u"Kalem"_s, u"Silgi"_s, u"Defter"_s};
    EXPECT_EQ(Items(&a), names);
    EXPECT_EQ(Items(&b), names);
    // After filling, no item is selected, even though items exist.
    EXPECT_EQ(a.currentIndex(), -1);
    EXPECT_EQ(codes.ToStringList(), QStringList({u" "_s, u"1"_s, u"2"_s, u"3"_s}));

    // A query with no rows and no blank entry leaves the combo empty.
    Genel->ComboVeriAktar(&Conn, u"SELECT ADI FROM STOK WHERE KOD > 5"_s, {&a}, false, nullptr);
    EXPECT_EQ(a.count(), 0);
    // Database errors reach the caller.
    EXPECT_ANY_THROW(Genel->ComboVeriAktar(&Conn, u"SELECT YOK FROM STOK"_s, {&a}, false, nullptr));
}

TEST_P(ComboFillTest, ValueCombosListsAndPickLists)
{
    TVtDBComboBox value;
    QComboBox plain;
    // The TVtDBComboBox gets the first column as texts and the second as its Values. A plain
    // QComboBox has no Values and gets the texts only.
    Genel->ComboVeriAktarB(&Conn, QString::fromUtf16(kSql), {&value, &plain});
    EXPECT_EQ(Items(&value), QStringList({u"Kalem"_s, u"Silgi"_s, u"Defter"_s}));
    EXPECT_EQ(value.Values()->ToStringList(), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(Items(&plain), Items(&value));
    // One column: the values are the texts themselves; an empty first entry in both lists.
    Genel->ComboVeriAktarC(&Conn, u"SELECT GRUP FROM STOK ORDER BY KOD"_s, {&value}, true);
    // The blank entry here is an empty QString, unlike the " " that ComboVeriAktar adds.
    EXPECT_EQ(Items(&value), QStringList({QString(), u"K"_s, u"S"_s, u"D"_s}));
    EXPECT_EQ(value.Values()->ToStringList(), Items(&value));
    // An empty link leaves the combo as the previous call filled it, four entries including the
    // blank.
    Genel->ComboVeriAktarC(TDBLink(), QString::fromUtf16(kSql), {&value}, false);
    EXPECT_EQ(value.count(), 4);

    // List i gets field i; a list beyond the fields gets only its empty first entry.
    TStringList names, keys, groups, beyond;
    names.Add(u"eski"_s);
    // The null entry still takes index 2, so GRUP goes nowhere. "beyond" sits at index 3, past the
    // three columns, and gets only the blank. The old "eski" in names is dropped.
    Genel->StringsVeriAktar(&Conn, QString::fromUtf16(kSql), true, {&names, &keys, nullptr, &beyond});
    EXPECT_EQ(names.ToStringList(), QStringList({QString(), u"Kalem"_s, u"Silgi"_s, u"Defter"_s}));
    EXPECT_EQ(keys.ToStringList(), QStringList({QString(), u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(beyond.ToStringList(), QStringList({QString()}));
    // This query has two columns, so groups at index 2 gets nothing, and with no blank it stays
    // empty.
    Genel->StringsVeriAktar(&Conn, u"SELECT ADI, KOD FROM STOK ORDER BY KOD"_s, false, {&names, &keys, &groups});
    EXPECT_EQ(keys.ToStringList(), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(groups.Count(), 0);

    vcl::TDBGrid grid;
    vcl::TColumn* column = grid.Columns()->Add();
    column->SetPickList({u"eski"_s});
    // The pick list is replaced by the first column, and the old "eski" is gone; a null column is
    // accepted.
    Genel->PickListVeriAktar(&Conn, QString::fromUtf16(kSql), column);
    EXPECT_EQ(column->PickList(), QStringList({u"Kalem"_s, u"Silgi"_s, u"Defter"_s}));
    Genel->PickListVeriAktar(&Conn, QString::fromUtf16(kSql), nullptr);
}

// Every ComboFillTest test runs once on Firebird and once on SQLite, named by ServerName.
INSTANTIATE_TEST_SUITE_P(Engines, ComboFillTest, ::testing::Values(test::svFirebird, test::svSqlite),
                         test::ServerName);

TEST_F(ComboTest, TheIbxFormsAndAClosedDataSet)
{
    db::TADConnection fb;
    // The row is committed on this connection so that the separate IBX connection below can see
    // it. The expectations show that STOK holds only this row here.
    UseFirebird(fb);
    fb.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP) VALUES (6, 'Cetvel', 'C')"_s);
    fb.Commit();
    db::TIBDatabase database;
    db::TIBTransaction transaction;
    // The IBX database opens the same database as fb with the test credentials. Database and
    // transaction are linked both ways before any query runs.
    database.SetDatabaseName(fb.Params().Values(u"Database"_s));
    database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
    database.Params().SetValues(u"password"_s, QLatin1String(test::kFirebirdPassword));
    database.SetDefaultTransaction(&transaction);
    transaction.SetDefaultDatabase(&database);

    QComboBox combo;
    TStringList codes;
    Genel->ComboVeriAktarIB(&database, u"SELECT ADI, KOD FROM STOK"_s, {&combo}, false, &codes);
    EXPECT_EQ(Items(&combo), QStringList{u"Cetvel"_s});
    EXPECT_EQ(codes.ToStringList(), QStringList{u"6"_s});
    TVtDBComboBox value;
    // With two columns, the values come from the second column (GRUP), not from the texts.
    Genel->ComboVeriAktarC(&database, u"SELECT ADI, GRUP FROM STOK"_s, {&value}, false);
    EXPECT_EQ(value.Values()->ToStringList(), QStringList{u"C"_s});
    vcl::TDBGrid grid;
    vcl::TColumn* column = grid.Columns()->Add();
    Genel->PickListVeriAktarIB(&database, u"SELECT GRUP FROM STOK"_s, column);
    EXPECT_EQ(column->PickList(), QStringList{u"C"_s});
    TStringList lists;
    Genel->StringsVeriAktar(&database, u"SELECT ADI FROM STOK"_s, false, {&lists});
    EXPECT_EQ(lists.ToStringList(), QStringList{u"Cetvel"_s});

    // A closed data set gives empty combos (with the blank entry) and is left closed.
    TVtMemoryData closed;
    // A closed data set is read as having no rows, so the blank " " is the only entry in the combo
    // and the codes.
    Genel->ComboVeriAktarBase(&closed, {&combo}, true, &codes);
    EXPECT_EQ(Items(&combo), QStringList{u" "_s});
    EXPECT_EQ(codes.ToStringList(), QStringList{u" "_s});
    Genel->ComboVeriAktarCBase(&closed, {&value}, false);
    EXPECT_EQ(value.count(), 0);
    // A null data set empties the combo; with no blank asked for, nothing is left.
    Genel->ComboVeriAktarBase(nullptr, {&combo}, false);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ComboTest, SqlServerFillersRunTheRewrittenQuery)
{
    TVtAdConnection mssql;
    // The recorder stands in for SQL Server. AnswerMatch answers any statement containing "FROM
    // CARI" with two rows of UNVAN and KOD.
    UseRecorder(mssql);
    Recorder->AnswerMatch(u"FROM CARI"_s, db::TSqlRecorder::Rows({u"UNVAN"_s, u"KOD"_s},
                                                                 {{u"Acar Ltd"_s, u"C1"_s}, {u"Bora AŞ"_s, u"C2"_s}}));
    QComboBox combo;
    TStringList codes;
    Genel->ComboVeriAktar(&mssql, u"SELECT UNVAN, KOD FROM CARI"_s, {&combo}, false, &codes);
    EXPECT_EQ(Items(&combo), QStringList({u"Acar Ltd"_s, u"Bora AŞ"_s}));
    EXPECT_EQ(codes.ToStringList(), QStringList({u"C1"_s, u"C2"_s}));
    // Only "FROM CARI" must survive in the sent text, so the rest of the query may be rewritten
    // before it runs.
    EXPECT_TRUE(Recorder->SqlTexts().join(u'\n').contains(u"FROM CARI"_s));
}

// --- user names ------------------------------------------------------------------------------------

TEST_F(ComboTest, UserCombosGetTheServerUsersWithTheDatabaseUserSecond)
{
    TStringList users;
    users.Assign(QStringList{u"ali"_s, u"veli"_s});
    // The component keeps a pointer to the caller's list, not a copy, so the later Clear and Add
    // on users change what PersonelComboYukle sees. It is reset to null at the end.
    Genel->Server_UserList = &users;
    Genel->SetDBUserName(u"SYSDBA"_s);
    vcl::TsComboBox skinned;
    QComboBox plain;
    skinned.SetItems({u"eski"_s});
    // Skinned combos get a " " first entry. In both kinds, the database user is inserted at index
    // 1 of the server list, giving ali, SYSDBA, veli for the plain combo. The null entry is
    // skipped, and the old "eski" is replaced.
    Genel->PersonelComboYukle({&skinned, nullptr, &plain});
    EXPECT_EQ(Items(&skinned), QStringList({u" "_s, u"SYSDBA"_s, u"ali"_s, u"veli"_s}));
    EXPECT_EQ(Items(&plain), QStringList({u"ali"_s, u"SYSDBA"_s, u"veli"_s}));

    // Fewer than two entries: the database user goes to the end; a blank one is not offered.
    users.Clear();
    Genel->PersonelComboYukle({&skinned, &plain});
    EXPECT_EQ(Items(&skinned), QStringList({u" "_s, u"SYSDBA"_s}));
    EXPECT_EQ(Items(&plain), QStringList({u"SYSDBA"_s}));
    // A user name of spaces only counts as blank and is not offered.
    Genel->SetDBUserName(u"  "_s);
    users.Add(u"ali"_s);
    Genel->PersonelComboYukle({&skinned, &plain});
    EXPECT_EQ(Items(&skinned), QStringList({u" "_s, u"ali"_s}));
    EXPECT_EQ(Items(&plain), QStringList({u"ali"_s}));
    Genel->Server_UserList = nullptr;
    // With no server list, nothing is offered, not even the database user.
    Genel->PersonelComboYukle({&plain});
    EXPECT_EQ(plain.count(), 0);
}

// --- the two-list chooser ---------------------------------------------------------------------------

class DualListTest : public ComboTest {
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        auto field = std::make_unique<db::TMemoField>();
        field->SetFieldName(u"SECIM"_s);
        // AddField returns the field as its base class, so it is cast back to the memo field it
        // was created as. The single record stores the chosen items, each followed by a bar, in
        // the order "Silgi|Kalem|".
        Secim = static_cast<db::TMemoField*>(Ds.AddField(std::move(field)));
        Ds.CreateDataSet();
        Ds.AppendRecord({Variant(u"Silgi|Kalem|"_s)});
        // The offered items; the chooser must leave this list whole.
        Source.Assign(QStringList{u"Defter"_s, u"Kalem"_s, u"Silgi"_s, u"Cetvel"_s});
    }

    TVtMemoryData Ds;
    db::TMemoField* Secim = nullptr;
    TStringList Source;
    test::TModalDriver Driver;
};

TEST_F(DualListTest, TheChosenItemsStartChosenAndAreStoredEachFollowedByABar)
{
    Driver.Handle([](QWidget* AWindow) {
        auto* form = qobject_cast<TVtDualListBoxF*>(AWindow);
        ASSERT_NE(form, nullptr);
        // The left list holds the offered items not yet chosen, sorted. The right list holds the
        // stored choice, sorted, so "Silgi|Kalem|" shows as Kalem, Silgi.
        EXPECT_EQ(form->ListBox1->Items(), QStringList({u"Cetvel"_s, u"Defter"_s}));
        EXPECT_EQ(form->ListBox2->Items(), QStringList({u"Kalem"_s, u"Silgi"_s}));
        EXPECT_EQ(form->Label1->Caption(), u"Mevcut"_s);
        EXPECT_EQ(form->Label2->Caption(), u"Seçilen"_s);
        EXPECT_EQ(form->OkBtn->Caption(), u"Tamam"_s);
        EXPECT_EQ(form->CancelBtn->Caption(), u"İptal"_s);
        // Index 1 of the left list is Defter, which is moved to the chosen side before OK.
        form->ListBox1->SetItemIndex(1);
        form->IncBtnClick();
        form->OkBtn->click();
    });
    Genel->DualListAyarla(&Source, Secim, QString(), u"Raporlar"_s, u"Mevcut"_s, u"Seçilen"_s);
    EXPECT_EQ(Driver.UnexpectedCount(), 0);
    // After OK the record is left in edit state, not posted. The stored text is sorted, with a bar
    // after each item.
    EXPECT_EQ(Ds.State(), db::dsEdit);
    EXPECT_EQ(Secim->AsString(), u"Defter|Kalem|Silgi|"_s);
    // The offered list is the caller's and stays whole.
    EXPECT_EQ(Source.Count(), 4);
}

TEST_F(DualListTest, ABlockOfTheFieldAndACancel)
{
    Ds.Edit();
    Secim->SetAsString(QString());
    // The whole memo is cleared first, so the RAPOR block is the only content. Passing "RAPOR"
    // makes the chooser read and write just that block.
    TVtGenelCmp::BlobSetPart(Secim, u"RAPOR"_s, u"Cetvel|"_s);
    Ds.Post();
    Driver.Handle([](QWidget* AWindow) {
        auto* form = qobject_cast<TVtDualListBoxF*>(AWindow);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ListBox2->Items(), QStringList{u"Cetvel"_s});
        form->IncAllBtnClick();
        form->OkBtn->click();
    });
    Genel->DualListAyarla(&Source, Secim, u"RAPOR"_s, u"Raporlar"_s, u"Mevcut"_s, u"Seçilen"_s);
    EXPECT_EQ(TVtGenelCmp::BlobGetPart(Secim, u"RAPOR"_s), u"Cetvel|Defter|Kalem|Silgi|"_s);
    // The chooser left the record in edit state, so it is posted here before the cancelled run.
    Ds.Post();

    const QString before = Secim->AsString();
    Driver.Handle([](QWidget* AWindow) {
        auto* form = qobject_cast<TVtDualListBoxF*>(AWindow);
        ASSERT_NE(form, nullptr);
        // Everything is moved out, but Cancel must leave both the field text and the browse state
        // untouched.
        form->ExclAllBtnClick();
        form->CancelBtn->click();
    });
    Genel->DualListAyarla(&Source, Secim, u"RAPOR"_s, u"Raporlar"_s, u"Mevcut"_s, u"Seçilen"_s);
    EXPECT_EQ(Ds.State(), db::dsBrowse);
    EXPECT_EQ(Secim->AsString(), before);
    // A null field shows no dialog, and no handler was queued for one.
    Genel->DualListAyarla(&Source, nullptr, QString(), QString(), QString(), QString());
    EXPECT_EQ(Driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
