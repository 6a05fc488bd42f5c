// The grid helpers: the columns of a field, the automatic height, the pick list of the current
// cell, the full-screen grid, the sort combo that follows a title click and the point under the
// current cell.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/k_vtrxdbgridtamekranf.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/core/base/vtexception.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvdbgrid.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

class GridTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        auto add = [&](std::unique_ptr<db::TField> field, const QString& name, const QString& origin) {
            field->SetFieldName(name);
            field->SetOrigin(origin);
            return Table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), u"ADI"_s, u"\"STOK\".\"ADI\""_s)->SetSize(30);
        add(std::make_unique<db::TIntegerField>(), u"KOD"_s, u"STOK.KOD"_s);
        add(std::make_unique<db::TStringField>(), u"GRUP"_s, u"STOK.GRUP"_s)->SetSize(10);
        add(std::make_unique<db::TStringField>(), u"GRUP_C"_s, QString())->SetSize(10);
        Table.CreateDataSet();
        Source.SetDataSet(&Table);

        Form.setObjectName(u"StokF"_s);
        Form.resize(500, 400);
        Grid = new TVTRXDBGrid(&Form);
        Grid->setObjectName(u"Grid1"_s);
        vcl::SetOwner(Grid, &Form);
        Grid->setGeometry(10, 20, 460, 300);
        for (const char* name : {"ADI", "KOD", "GRUP", "KOD"})
            Grid->Columns()->Add()->SetFieldName(QLatin1String(name));
        Grid->SetDataSource(&Source);
    }

    void Fill(int ARows)
    {
        for (int i = 1; i <= ARows; ++i)
            Table.AppendRecord({Variant(u"Ürün %1"_s.arg(i)), Variant(i), Variant(u"G"_s), Variant(QString())});
    }

    QStringList Fields() const
    {
        QStringList names;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            names << Grid->Columns()->Items(i)->FieldName();
        return names;
    }

    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Form;
    TVTRXDBGrid* Grid = nullptr;
};

TEST_F(GridTest, FindsHidesAndFreesTheColumnsOfAField)
{
    EXPECT_EQ(Genel->GriddeAlanBulCol(Grid, u"KOD"_s), Grid->Columns()->Items(1));
    EXPECT_EQ(Genel->GriddeAlanBulCol(Grid, u"kod"_s), nullptr);
    EXPECT_EQ(Genel->GriddeAlanBulCol(nullptr, u"KOD"_s), nullptr);
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"KOD"_s, false), 1);
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"YOK"_s, false), -1);

    Genel->GriddeAlanSakla(Grid, u"KOD"_s, false);
    EXPECT_FALSE(Grid->Columns()->Items(1)->Visible());
    EXPECT_TRUE(Grid->Columns()->Items(3)->Visible());
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"KOD"_s, true), 3);
    // Without a user layout every column is the user's to see.
    Genel->GriddeAlanSakla(Grid, u"KOD"_s, true);
    EXPECT_TRUE(Grid->Columns()->Items(1)->Visible());

    Genel->GriddeAlanSaklaA(Grid, {u"KOD"_s, u"GRUP"_s}, false);
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"KOD"_s, true), -1);
    EXPECT_FALSE(Grid->Columns()->Items(2)->Visible());
    EXPECT_TRUE(Grid->Columns()->Items(0)->Visible());
    Genel->GriddeAlanSaklaA(Grid, {u"KOD"_s}, true);
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"KOD"_s, true), 1);
    EXPECT_EQ(Genel->GriddeAlanBulIndex(Grid, u"KOD"_s, true), 1);

    Genel->GriddeAlanSil(Grid, {u"KOD"_s, u"YOK"_s});
    EXPECT_EQ(Fields(), QStringList({u"ADI"_s, u"GRUP"_s}));
    Genel->GriddeAlanSil(nullptr, {u"ADI"_s});
    Genel->GriddeAlanSaklaA(nullptr, {u"ADI"_s}, false);
}

TEST_F(GridTest, ShowingAColumnFollowsTheUsersLayout)
{
    Grid->SetVtGenel1(Genel.get());
    ASSERT_FALSE(Grid->GetIniFileNameUser().isEmpty());
    // The user hid GRUP in the layout saved for him.
    Grid->Columns()->Items(2)->SetVisible(false);
    Grid->Save(Grid->GetIniFileNameUser());
    Grid->Columns()->Items(2)->SetVisible(true);
    ASSERT_FALSE(Grid->GetUserColVisible(u"GRUP"_s));
    Genel->GriddeAlanSakla(Grid, u"GRUP"_s, true);
    EXPECT_FALSE(Grid->Columns()->Items(2)->Visible());
    Genel->GriddeAlanSakla(Grid, u"ADI"_s, false);
    Genel->GriddeAlanSakla(Grid, u"ADI"_s, true);
    EXPECT_TRUE(Grid->Columns()->Items(0)->Visible());
}

TEST(GridYukseklik, RowsOfTheRecordsAndTheTitles)
{
    EXPECT_EQ(genel::GridYukseklik(0, 20, 0), 57);  // no records count as one
    EXPECT_EQ(genel::GridYukseklik(1, 20, 0), 57);
    EXPECT_EQ(genel::GridYukseklik(5, 20, 3), 21 * 6 + 15 + 3);
}

TEST_F(GridTest, TheHeightShowsEveryRecordUpToTheLimit)
{
    Grid->SetAutoSizeRows(false);
    Grid->SetRowsHeight(20);
    Genel->GridParentYukseklikAyarla(Grid, false, 0, 0);
    EXPECT_EQ(Grid->height(), 57);
    Fill(10);
    Genel->GridParentYukseklikAyarla(Grid, false, 5, 0);
    EXPECT_EQ(Grid->height(), 21 * 11 + 15 + 5);
    Genel->GridParentYukseklikAyarla(Grid, false, 0, 100);
    EXPECT_EQ(Grid->height(), 100);
    // The parent gets the grid's top as well.
    Genel->GridParentYukseklikAyarla(Grid, true, 0, 0);
    EXPECT_EQ(Form.height(), 21 * 11 + 15 + 20);
    EXPECT_EQ(Grid->height(), 100);
    Genel->GridParentYukseklikAyarla(Grid, true, 0, 150);
    EXPECT_EQ(Form.height(), 150);
    Table.Close();
    Genel->GridParentYukseklikAyarla(Grid, false, 0, 0);
    EXPECT_EQ(Grid->height(), 57);
    Genel->GridParentYukseklikAyarla(nullptr, false, 0, 0);
}

TEST_F(GridTest, OpensThePickListOfTheCurrentCell)
{
    Fill(3);
    vcl::TColumn* group = Grid->Columns()->Items(2);
    group->SetPickList({u"A"_s, u"B"_s, u"G"_s});
    Form.show();
    Form.activateWindow();
    Pump();
    Grid->setFocus();
    Grid->SetSelectedIndex(2);
    Pump();
    Genel->GridPickListAutoPopup(&Form);
    for (int i = 0; i < 3; ++i)
        Pump();
    auto* editor = Grid->viewport()->findChild<QComboBox*>();  // the cell's own editor
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_TRUE(editor->view()->isVisible());
    EXPECT_EQ(editor->currentText(), u"G"_s);
    editor->hidePopup();
    Genel->GridPickListAutoPopup(nullptr);
}

TEST_F(GridTest, TheFullScreenGridShowsTheGridInTheFrameworksViewOrTheProgramsOwn)
{
    // The component puts the framework's view in place: bound to the grid and this component,
    // translated, shown modally and freed.
    Fill(3);
    LoadTable({u"Otomatik Yenileme Süresi (dakika)=Refresh every (minutes)"_s});
    const auto framework = GenelWiring().GridTamEkranForm;
    ASSERT_TRUE(framework);
    test::TModalDriver driver;
    QPointer<TK_VtRXDBGridTamEkranF> view;
    QString shown;
    driver.Handle([&](QWidget* AWindow) {
        view = qobject_cast<TK_VtRXDBGridTamEkranF*>(AWindow);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Grid(), Grid);
        EXPECT_EQ(view->VTRXDBGrid1->DataSource(), &Source);
        EXPECT_EQ(view->VTRXDBGrid1->VtGenel1(), Genel.get());
        EXPECT_EQ(view->SettingsFileName(), Genel->GridDizini() + u"GridFullScreen.Ini"_s);
        shown = view->Label1->Caption();
        view->reject();
    });
    Genel->GridTamEkran(Grid);
    EXPECT_EQ(shown, u"Refresh every (minutes)"_s);
    EXPECT_TRUE(view.isNull());
    // The view wrote its settings as it went.
    EXPECT_TRUE(QFileInfo::exists(Genel->GridDizini() + u"GridFullScreen.Ini"_s));

    // Without a form to make it says so.
    GenelWiring().GridTamEkranForm = nullptr;
    try {
        Genel->GridTamEkran(Grid);
        ADD_FAILURE() << "no error";
    } catch (const EVtException& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"TK_VtRXDBGridTamEkranF"_s)) << error.what();
    }

    // The program's own form takes the view's place.
    LoadTable({u"Tüm Kayıtlar=All Records"_s});
    QPointer<vcl::TForm> made;
    vcl::TDBGrid* boundTo = nullptr;
    GenelWiring().GridTamEkranForm = [&](TVtGenelCmp&, vcl::TDBGrid* AGrid) {
        boundTo = AGrid;
        auto* form = new vcl::TForm();
        auto* label = new QLabel(u"Tüm Kayıtlar"_s, form);
        label->setObjectName(u"Label1"_s);
        vcl::SetOwner(label, form);
        made = form;
        return form;
    };
    driver.Handle([&](QWidget* AWindow) {
        shown = test::TModalDriver::TextsOf(AWindow);
        qobject_cast<vcl::TForm*>(AWindow)->reject();
    });
    Genel->GridTamEkran(Grid);
    GenelWiring().GridTamEkranForm = framework;
    EXPECT_EQ(boundTo, Grid);
    EXPECT_EQ(shown, u"All Records"_s);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    Genel->GridTamEkran(nullptr);
}

TEST_F(GridTest, ATitleClickChoosesTheSortFieldAndFiltersOncePerChange)
{
    Fill(2);
    TVtLangComboBox combo(&Form);
    combo.SetItems({QString(), u"Adı"_s, u"Kodu"_s, u"Grubu"_s});
    combo.SetFieldList({QString(), u"STOK.ADI"_s, u"STOK.KOD"_s, u"STOK.GRUP"_s});
    vcl::TAction filter;
    int runs = 0;
    filter.OnExecute = [&](vcl::TAction& Sender) {
        EXPECT_EQ(&Sender, &filter);
        ++runs;
    };
    filter.setEnabled(false);  // the handler runs as a click would call it, not as the action

    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"ADI"_s), &filter);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(runs, 1);
    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"ADI"_s), &filter);
    EXPECT_EQ(runs, 1);
    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"KOD"_s), &filter);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(runs, 2);
    // A computed field sorts by the field it is computed from.
    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"GRUP_C"_s), &filter);
    EXPECT_EQ(combo.ItemIndex(), 3);
    EXPECT_EQ(runs, 3);

    // A field the list does not have: no choice, no filtering.
    Table.FieldByName(u"KOD"_s)->SetOrigin(u"BASKA.KOD"_s);
    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"KOD"_s), &filter);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(runs, 3);
    vcl::TAction silent;
    Genel->GridTitleClick(&Table, &combo, Table.FieldByName(u"ADI"_s), &silent);
    EXPECT_EQ(combo.ItemIndex(), 1);
    Genel->GridTitleClick(&Table, nullptr, Table.FieldByName(u"ADI"_s), &filter);
    Genel->GridTitleClick(&Table, &combo, nullptr, &filter);
    EXPECT_EQ(runs, 3);
}

TEST_F(GridTest, ThePointUnderTheCurrentCell)
{
    Fill(3);
    Form.show();
    Pump();
    Grid->SetSelectedIndex(1);
    Table.Next();
    Pump();
    const QRect cell = Grid->CellRect(Grid->Col(), Grid->Row());
    ASSERT_FALSE(cell.isEmpty());
    const QPoint inParent = Genel->GridXY(Grid, false);
    EXPECT_EQ(inParent, QPoint(cell.left() + 2 + 10, cell.top() + Grid->DefaultRowHeight() + 2 + 20));
    EXPECT_EQ(Genel->GridXY(Grid, true), Grid->mapToGlobal(inParent - Grid->pos()));
    EXPECT_EQ(Genel->GridXY(nullptr, true), QPoint());
}

}  // namespace
}  // namespace vt
