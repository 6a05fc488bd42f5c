// The data grid's keys, mouse and in-cell editors: which editor serves which field, where it
// sits, the keys that hand cells between the grid and its editors, arithmetic in float cells,
// copying, widths, the custom Enter order, the corner button, the memo and date panels, the sort
// link and the blinking timer.

#include "vtlib/controls/tests/gridfixture.h"

#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtdgcheckbox.h"
#include "vtlib/controls/vtdgcombobox.h"
#include "vtlib/controls/vtdgdateedit.h"
#include "vtlib/controls/vtdgtimeedit.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgridpopup.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "tests/support/recordingshell.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace vt {
namespace {

using vcl::test::Pump;

class GridInputTest : public test::GridFixture {
protected:
    // The editor shown over the current cell, or nullptr.
    QWidget* ShownEditor() const
    {
        for (QWidget* editor : {static_cast<QWidget*>(grid->DGDateEdit()), static_cast<QWidget*>(grid->DGTimeEdit()),
                                static_cast<QWidget*>(grid->DGCheckBox()), static_cast<QWidget*>(grid->DGComboBox())})
            if (!editor->isHidden())
                return editor;
        return nullptr;
    }
    // The current cell inside its grid lines, in the coordinates of AParent.
    QRect CellIn(QWidget* AParent) const
    {
        const QRect cell = grid->visualRect(grid->currentIndex());
        return QRect(grid->viewport()->mapTo(AParent, cell.topLeft()), cell.size());
    }
};

TEST_F(GridInputTest, EachFieldKindGetsItsEditor)
{
    Fill();
    grid->SetBoolControlsList({"AKTIF", "DURUM", "TIP"});
    grid->SetVt_ComboList({"TIP=Peşin|P|Taksit|T", "ADI=Bir|1"});
    grid->SetTStampControlsList({"ANI"});
    Show();
    struct Case {
        const char* Field;
        int DropDownRows;
        QWidget* Expected;
    };
    const Case cases[] = {
        {"TARIH", 7, grid->DGDateEdit()},
        {"SAAT", 7, grid->DGTimeEdit()},
        {"DAMGA", 7, grid->DGDateEdit()},
        {"DAMGA", 99, grid->DGTimeEdit()},  // 99 marks a time-stamp column for time input
        {"ANI", 7, nullptr},                // in TStampControlsList: the panel, no editor
        {"ANI", 99, nullptr},               // a date-time column of 99 gets neither
        {"AKTIF", 7, grid->DGCheckBox()},
        {"DURUM", 7, grid->DGCheckBox()},
        {"TIP", 7, grid->DGCheckBox()},  // in both lists: the check box
        {"ADI", 7, grid->DGComboBox()},
        {"TUTAR", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + std::to_string(c.DropDownRows));
        Column(c.Field)->SetDropDownRows(c.DropDownRows);
        Go("NOTLAR");
        Go(c.Field);
        EXPECT_EQ(ShownEditor(), c.Expected);
    }
    // The value texts of the check box follow the field's kind.
    Go("AKTIF");
    EXPECT_EQ(grid->DGCheckBox()->ValueChecked(), "True");
    EXPECT_EQ(grid->DGCheckBox()->checkState(), Qt::Checked);
    Go("DURUM");
    EXPECT_EQ(grid->DGCheckBox()->ValueChecked(), "1");
    EXPECT_EQ(grid->DGCheckBox()->ValueUnchecked(), "0");
    EXPECT_EQ(grid->DGCheckBox()->checkState(), Qt::Checked);

    // A read-only column takes no date editor; a read-only or non-editing grid none at all.
    Column("TARIH")->SetReadOnly(true);
    Go("SAAT");
    Go("TARIH");
    EXPECT_EQ(ShownEditor(), nullptr);
    Go("AKTIF");
    EXPECT_EQ(ShownEditor(), grid->DGCheckBox());
    grid->SetReadOnly(true);
    grid->PlaceEditors();
    EXPECT_EQ(ShownEditor(), nullptr);
    grid->SetReadOnly(false);
    grid->SetOptions(grid->Options() & ~vcl::dgEditing);
    grid->PlaceEditors();
    EXPECT_EQ(ShownEditor(), nullptr);
}

TEST_F(GridInputTest, EditorsSitOverTheCurrentCellAndFollowIt)
{
    Fill();
    grid->SetBoolControlsList({"AKTIF"});
    grid->SetVt_ComboList({"TIP=Peşin|P|Taksit|T"});
    Show();

    // The date editor sits inside the grid; the others on the grid's parent, the check box two
    // pixels in.
    Go("TARIH");
    EXPECT_EQ(grid->DGDateEdit()->parentWidget(), grid);
    EXPECT_EQ(grid->DGDateEdit()->geometry(), CellIn(grid));
    EXPECT_EQ(grid->DGDateEdit()->DataField(), "TARIH");
    EXPECT_EQ(grid->DGDateEdit()->Date(), EncodeDate(2024, 3, 15));
    Go("SAAT");
    EXPECT_TRUE(grid->DGDateEdit()->isHidden());
    EXPECT_EQ(grid->DGTimeEdit()->parentWidget(), &form);
    EXPECT_EQ(grid->DGTimeEdit()->geometry(), CellIn(&form));
    Go("AKTIF");
    EXPECT_EQ(grid->DGCheckBox()->geometry(), CellIn(&form).adjusted(2, 2, 0, 0));
    Go("TIP");
    EXPECT_EQ(grid->DGComboBox()->geometry(), CellIn(&form));

    // The next record, a narrower column and a sideways scroll move it along.
    table.Next();
    Pump();
    EXPECT_EQ(grid->DGComboBox()->geometry(), CellIn(&form));
    EXPECT_EQ(grid->DGComboBox()->currentText(), "Taksit");
    Column("ADI")->SetWidth(40);
    Pump();
    EXPECT_EQ(grid->DGComboBox()->geometry(), CellIn(&form));
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        grid->Columns()->Items(i)->SetWidth(110);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    Pump();
    ASSERT_GT(grid->LeftCol(), 2);
    ASSERT_FALSE(grid->CellRect(grid->Col(), grid->Row()).isEmpty());
    EXPECT_EQ(grid->DGComboBox()->geometry(), CellIn(&form));
    // A current cell scrolled out of view hides its editor.
    Go("TARIH");
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    Pump();
    ASSERT_TRUE(grid->CellRect(grid->Col(), grid->Row()).isEmpty());
    EXPECT_EQ(ShownEditor(), nullptr);
    grid->horizontalScrollBar()->setValue(0);
    Pump();
    EXPECT_EQ(ShownEditor(), grid->DGDateEdit());

    // The grid moved, hidden and shown again: the editor on its parent goes along.
    Go("SAAT");
    grid->move(grid->pos() + QPoint(5, 3));
    EXPECT_EQ(grid->DGTimeEdit()->geometry(), CellIn(&form));
    grid->hide();
    EXPECT_TRUE(grid->DGTimeEdit()->isHidden());
    grid->show();
    EXPECT_EQ(grid->SelectedField(), Field("SAAT"));
    EXPECT_FALSE(grid->DGTimeEdit()->isHidden());
    Go("TARIH");

    // The data set closing unbinds and hides them.
    grid->Loaded();
    table.Close();
    EXPECT_TRUE(grid->DGDateEdit()->isHidden());
    EXPECT_EQ(grid->DGDateEdit()->DataSource(), nullptr);
}

TEST_F(GridInputTest, F2AndTypingGoIntoTheEditorOrThePanel)
{
    Fill();
    grid->SetBoolControlsList({"AKTIF"});
    grid->SetTStampControlsList({"ANI"});
    Show();
    Go("TARIH");
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_TRUE(grid->DGDateEdit()->hasFocus());

    // A digit typed on the grid goes into the date editor, which starts the edit.
    grid->setFocus();
    Go("TARIH");
    QTest::keyClick(grid, Qt::Key_2);
    EXPECT_TRUE(grid->DGDateEdit()->hasFocus());
    EXPECT_EQ(table.State(), db::dsEdit);
    EXPECT_TRUE(grid->DGDateEdit()->EditText().startsWith(u'2')) << grid->DGDateEdit()->EditText().toStdString();
    table.Cancel();

    // Space on a check-box cell clicks the box; the record takes it when it is written.
    grid->setFocus();
    Go("AKTIF");
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(grid->DGCheckBox()->hasFocus());
    EXPECT_EQ(grid->DGCheckBox()->checkState(), Qt::Unchecked);
    table.Post();
    EXPECT_FALSE(Field("AKTIF")->AsBoolean());

    // F2 on a field of TStampControlsList opens the date-and-time panel of the tools form.
    grid->setFocus();
    Go("ANI");
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_EQ(fake.PanelForms.size(), 1);
    TK_VtRxDBGridGenelBaseF* tools = VtGridToolsForm();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(fake.PanelForms[0].first, tools->GroupDATE);
    EXPECT_EQ(fake.PanelForms[0].second, "Tarihi Girişi");
    EXPECT_EQ(tools->GroupDATE->Caption(), "ANI");
    EXPECT_EQ(tools->sDBDateEdit1->DataField(), "ANI");
    EXPECT_EQ(tools->VtDBTimeEdit1->DataField(), "ANI");
    EXPECT_EQ(tools->sDBDateEdit1->DataSource(), &source);

    // On a read-only grid F2 finds no editor and opens no panel.
    grid->SetReadOnly(true);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(fake.PanelForms.size(), 1);
}

TEST_F(GridInputTest, TheEditorsHandTheirKeysBackToTheGrid)
{
    Fill();
    grid->SetBoolControlsList({"AKTIF"});
    grid->SetVt_ComboList({"TIP=Peşin|P|Taksit|T"});
    Show();

    // Date: Down takes the typed date and moves the grid to the next record.
    Go("TARIH");
    grid->DGDateEdit()->setFocus();
    QTest::keyClick(grid->DGDateEdit(), Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(table.RecNo(), 2);
    // Enter moves the grid on to the next column.
    grid->DGDateEdit()->setFocus();
    QTest::keyClick(grid->DGDateEdit(), Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->SelectedField(), Field("SAAT"));
    // Time: Up goes back a record, Tab writes and goes on to the next column.
    ASSERT_FALSE(grid->DGTimeEdit()->isHidden());
    grid->DGTimeEdit()->setFocus();
    QTest::keyClick(grid->DGTimeEdit(), Qt::Key_Up);
    EXPECT_EQ(table.RecNo(), 1);
    grid->DGTimeEdit()->setFocus();
    QTest::keyClick(grid->DGTimeEdit(), Qt::Key_Tab);
    EXPECT_TRUE(grid->DGTimeEdit()->hasFocus());  // the steps are posted
    Pump();
    EXPECT_EQ(grid->SelectedField(), Field("DAMGA"));

    // Check box: Left and Right do nothing, Enter goes on.
    Go("AKTIF");
    grid->DGCheckBox()->setFocus();
    QTest::keyClick(grid->DGCheckBox(), Qt::Key_Left);
    EXPECT_TRUE(grid->DGCheckBox()->hasFocus());
    QTest::keyClick(grid->DGCheckBox(), Qt::Key_Return);
    EXPECT_EQ(grid->SelectedField(), Field("DURUM"));

    // Combo: Down with the list closed goes to the next record; Tab writes the choice first.
    Go("TIP");
    grid->DGComboBox()->setFocus();
    QTest::keyClick(grid->DGComboBox(), Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 2);
    grid->DGComboBox()->setFocus();
    QTest::keyClick(grid->DGComboBox(), Qt::Key_Tab);
    Pump();
    EXPECT_EQ(grid->SelectedField(), Field("TUTAR"));
}

TEST_F(GridInputTest, TheDateEditorKeepsTheTimeOfDayAndRefusesNoDate)
{
    Fill();
    Show();
    Go("DAMGA");
    grid->DGDateEdit()->setFocus();
    table.Edit();
    grid->DGDateEdit()->SetDate(EncodeDate(2025, 1, 2));
    grid->setFocus();
    EXPECT_EQ(Field("DAMGA")->AsDateTime(), EncodeDate(2025, 1, 2) + EncodeTime(14, 5, 0, 0));
    grid->DGDateEdit()->setFocus();
    grid->DGDateEdit()->SetDate(0);
    grid->setFocus();
    EXPECT_TRUE(Field("DAMGA")->IsNull());
    table.Cancel();
    // Browsing, leaving it writes nothing.
    grid->DGDateEdit()->setFocus();
    grid->DGDateEdit()->SetDate(EncodeDate(2030, 1, 1));
    grid->setFocus();
    EXPECT_EQ(table.State(), db::dsBrowse);
    EXPECT_EQ(Field("DAMGA")->AsDateTime(), EncodeDate(2024, 3, 15) + EncodeTime(14, 5, 0, 0));
}

TEST_F(GridInputTest, CheckBoxCaptionsAndComboValues)
{
    Fill();
    grid->SetBoolControlsList({"AKTIF"});
    grid->SetVt_ComboList({"TIP=Peşin|P|Taksit|T"});
    Show();
    Go("AKTIF");
    TVtDGCheckBox* box = grid->DGCheckBox();
    box->SetCaption2(QStringLiteral("Aktif;Pasif"));
    box->click();
    EXPECT_EQ(box->Caption(), "Pasif");
    box->click();
    EXPECT_EQ(box->Caption(), "Aktif");
    table.Cancel();

    // The combo shows the captions and stores the values.
    Go("TIP");
    TVtDGComboBox* combo = grid->DGComboBox();
    EXPECT_EQ(combo->Items(), QStringList({"Peşin", "Taksit"}));
    EXPECT_EQ(combo->ValuesStrings(), QStringList({"P", "T"}));
    EXPECT_TRUE(combo->EnableValues());
    EXPECT_EQ(combo->currentText(), "Peşin");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_T);  // the list's keyboard search
    EXPECT_EQ(combo->currentText(), "Taksit");
    grid->setFocus();
    table.Post();
    EXPECT_EQ(Field("TIP")->AsString(), "T");

    // Over a read-only column both show the value and change nothing.
    Column("TIP")->SetReadOnly(true);
    Column("AKTIF")->SetReadOnly(true);
    Go("AKTIF");
    Go("TIP");
    EXPECT_FALSE(combo->isHidden());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_P);
    EXPECT_EQ(table.State(), db::dsBrowse);
    EXPECT_EQ(Field("TIP")->AsString(), "T");
    Go("AKTIF");
    box->click();
    EXPECT_EQ(table.State(), db::dsBrowse);
    EXPECT_EQ(box->checkState(), Qt::Checked);
}

TEST_F(GridInputTest, ArithmeticTypedIntoAFloatCell)
{
    Fill();
    fake.MathResults.insert(QStringLiteral("12*3"), 36);
    QStringList userTexts;
    Field("TUTAR")->OnSetText = [&](db::TField& field, const QString& text) { userTexts.append(text); };
    grid->SetVtGenel1(&fake);
    Show();
    Go("TUTAR");
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("12*3"));
    QTest::keyClick(cell, Qt::Key_Return);
    Pump();  // the view commits once the key is handled
    table.CheckBrowseMode();
    EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 36);
    EXPECT_EQ(userTexts, QStringList({"36"}));  // the form's own handler hears the result

    // Leaving the column gives the field its handler back.
    Go("NOTLAR");
    table.Edit();
    Field("TUTAR")->SetText(QStringLiteral("7"));
    EXPECT_EQ(userTexts.last(), "7");
    table.Cancel();

    // Without the helper component link the cell takes what it is given.
    TVTRXDBGrid plain;
    plain.SetDataSource(&source);
    plain.SetSelectedField(Field("TUTAR"));
    plain.SetEditorMode(true);
    EXPECT_EQ(userTexts.size(), 2);
    table.Edit();
    Field("TUTAR")->SetText(QStringLiteral("8"));
    EXPECT_EQ(userTexts.last(), "8");
    table.Cancel();
}

TEST_F(GridInputTest, CopyWidthsAndCtrlEnd)
{
    Fill();
    Show();
    QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
    table.SetRecNo(2);
    table.Edit();
    Field("ADI")->SetAsString(QStringLiteral("  "));
    table.Post();
    Go("ADI");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);  // a blank cell
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "önceki");
    Go("TUTAR");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Field("TUTAR")->DisplayText());

    // Ctrl+minus and Ctrl+plus reach the base grid of an editable grid.
    Column("TUTAR")->SetWidth(20);
    QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Column("TUTAR")->Width(), 20);
    // A read-only grid sets the column to 50 and fits every column to its texts.
    grid->SetReadOnly(true);
    QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Column("TUTAR")->Width(), 50);
    table.SetRecNo(3);
    QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(table.RecNo(), 3);
    const QFontMetrics cells(Column("NOTLAR")->Font());
    const QFontMetrics titles(Column("NOTLAR")->Title()->Font());
    // The widest of the texts and the title (plus 5), plus 3 and the cell's own 2.
    const auto widest = [&](const char* AField) {
        int width = titles.horizontalAdvance(QString::fromLatin1(AField)) + 5;
        for (int row = 0; row < table.RowCount(); ++row) {
            const db::TDataSet::TRowReader reader(table, row);
            width = std::max(width, cells.horizontalAdvance(Field(AField)->DisplayText()));
        }
        return width + 5;
    };
    EXPECT_EQ(Column("NOTLAR")->Width(), widest("NOTLAR"));
    EXPECT_EQ(Column("ANI")->Width(), widest("ANI"));
    EXPECT_EQ(Column("ADI")->Width(), widest("ADI"));

    // Without records the titles still count.
    table.EmptyTable();
    grid->SetSelectedField(Field("ADI"));
    QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Column("ADI")->Width(), titles.horizontalAdvance(QStringLiteral("ADI")) + 5 + 5);
    Fill();

    // Ctrl+End goes to the last record unless KeyVK_END is false.
    grid->SetKeyVK_END(false);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table.RecNo(), 1);
    grid->SetKeyVK_END(true);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(GridInputTest, EnterFollowsTheCustomOrderThenActsAsTab)
{
    Fill();
    grid->SetVtGenel1(&fake);
    grid->TabOrderList()->Assign(QStringList({"1", "TUTAR", "ADI"}));
    grid->SaveTabOrder();
    grid->SetVt_CustomTabOrder(true);
    ASSERT_TRUE(grid->GetIsCustomTabOrder());
    Show();
    Go("TUTAR");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->SelectedField(), Field("ADI"));
    // Past the end of the order Enter posts a Tab: the next column.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->SelectedField(), Field("ADI"));
    Pump();
    EXPECT_EQ(grid->SelectedField(), Field("TARIH"));
    // A field outside the order: a Tab as well.
    QTest::keyClick(grid, Qt::Key_Return);
    Pump();
    EXPECT_EQ(grid->SelectedField(), Field("SAAT"));
}

TEST_F(GridInputTest, CtrlFOpensTheFindDialogWhileSearchIsOn)
{
    Fill();
    Show();
    int opened = 0;
    TVTRXDBGrid::FindDialogOpener = [&](TVTRXDBGrid& g) { opened += &g == grid; };
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    grid->SetVt_KeyDownSearchEnabled(false);
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    TVTRXDBGrid::FindDialogOpener = nullptr;
}

// A tools form that records the column chooser's calls.
class RecordingToolsForm : public TK_VtRxDBGridGenelBaseF {
public:
    using TK_VtRxDBGridGenelBaseF::TK_VtRxDBGridGenelBaseF;
    void ColVisibleFormAc(TVTRXDBGrid* AGrid, int AWidth, int AHeight) override
    {
        Calls.append({AGrid, AWidth, AHeight});
    }
    struct Call {
        TVTRXDBGrid* Grid;
        int Width;
        int Height;
    };
    QList<Call> Calls;
};

TEST_F(GridInputTest, TheCornerButtonOpensTheColumnChooser)
{
    Fill();
    Show();
    QWidget* corner = nullptr;
    for (QWidget* child : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->geometry() == grid->CellRect(0, 0) && !qobject_cast<QAbstractScrollArea*>(child))
            corner = child;
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->width(), 11);

    // Without the shared tools form the corner is a plain cell.
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(grid->CornerPressed());

    SetVtGridToolsFormClass([](QObject* AOwner) { return new RecordingToolsForm(AOwner); });
    TVtRxDBGridPopup owner;
    auto* tools = dynamic_cast<RecordingToolsForm*>(VtGridToolsForm());
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(grid->CornerButtonEnabled());
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(grid->CornerPressed());
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(tools->Calls.size(), 1);
    EXPECT_EQ(tools->Calls[0].Grid, grid);
    EXPECT_EQ(tools->Calls[0].Width, 11);
    EXPECT_EQ(tools->Calls[0].Height, grid->RowHeights(0));
    EXPECT_TRUE(grid->CornerPressed());  // until the chooser closes
    // Released away from the corner: no chooser, the button comes up.
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(tools->Calls.size(), 1);
    EXPECT_FALSE(grid->CornerPressed());
    // Without the indicator column there is no button.
    grid->SetOptions(grid->Options() & ~vcl::dgIndicator);
    EXPECT_FALSE(grid->CornerButtonEnabled());
    SetVtGridToolsFormClass(nullptr);
}

TEST_F(GridInputTest, DoubleClickOpensMemosAsTextOrHtml)
{
    Fill();
    grid->SetVtGenel1(&fake);
    Show();
    int baseClicks = 0;
    grid->OnDblClick = [&](vcl::TDBGrid&) { ++baseClicks; };
    auto doubleClick = [&] {
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        Pump();
    };
    // A memo: the tools form's memo panel, its size kept per data source owner, grid and field.
    Go("NOTLAR");
    const QString sizes = fake.IniDizini() + QStringLiteral("SiparisF_Grid1_NOTLAR.ini");
    {
        QFile file(sizes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PANELBLOB_W=333\r\nPANELBLOB_H=222\r\n");
    }
    doubleClick();
    ASSERT_EQ(fake.PanelForms.size(), 1);
    TK_VtRxDBGridGenelBaseF* tools = VtGridToolsForm();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(vcl::Owner(tools), grid);  // made for the panel: the grid's
    EXPECT_EQ(fake.PanelForms[0].first, tools->PanelBLOB);
    EXPECT_EQ(fake.PanelForms[0].second, "NOTLAR");
    EXPECT_EQ(tools->PanelBLOB->size(), QSize(333, 222));
    EXPECT_EQ(tools->MemoBLOB->Text(), "ilk not");
    EXPECT_FALSE(tools->MemoBLOB->ReadOnly());
    EXPECT_EQ(baseClicks, 0);
    // The sizes go back into the file after the panel closed, which is made when missing.
    QFile::remove(sizes);
    tools->PanelBLOB->resize(400, 150);
    grid->SetReadOnly(true);
    doubleClick();
    EXPECT_TRUE(tools->MemoBLOB->ReadOnly());
    TStringList written;
    written.LoadFromFile(sizes);
    EXPECT_EQ(written.Values(QStringLiteral("PANELBLOB_W")), "400");
    EXPECT_EQ(written.Values(QStringLiteral("PANELBLOB_H")), "150");

    // A memo holding HTML (in any case) opens in the desktop's viewer from the temporary folder,
    // as a document that never runs.
    table.Last();
    {
        test::TRecordingShell shell;
        doubleClick();
        const QString html = fake.TempDizini() + QStringLiteral("TempHtmlFile.html");
        ASSERT_EQ(shell.Calls.size(), 1);
        EXPECT_TRUE(shell.Calls[0].IsDocument);
        EXPECT_EQ(shell.Calls[0].Verb, QStringLiteral("open"));
        EXPECT_EQ(shell.Calls[0].File, html);
        EXPECT_TRUE(fake.Opened.isEmpty());
    }
    const QString html = fake.TempDizini() + QStringLiteral("TempHtmlFile.html");
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "\xEF\xBB\xBF" + Field("NOTLAR")->AsString().toUtf8());
    EXPECT_EQ(fake.PanelForms.size(), 2);

    // Tag 101 and other fields: the base double click.
    Field("NOTLAR")->SetTag(101);
    doubleClick();
    EXPECT_EQ(baseClicks, 1);
    Go("ADI");
    doubleClick();
    EXPECT_EQ(baseClicks, 2);
    EXPECT_EQ(fake.PanelForms.size(), 2);
    delete grid;  // the tools form it made goes with it
    grid = nullptr;
    EXPECT_EQ(VtGridToolsForm(), nullptr);
}

TEST_F(GridInputTest, TheSortLinkFollowsTitleClicksAndTheComboAtOpen)
{
    Field("ADI")->SetOrigin(QStringLiteral("STOK.ADI"));
    Field("TUTAR")->SetOrigin(QStringLiteral("STOK.TUTAR"));
    Fill();
    auto* combo = new TVtLangComboBox(&form);
    combo->SetItems({"Adı", "Tutar"});
    combo->SetFieldList({"STOK.ADI", "STOK.TUTAR"});
    auto* desc = new vcl::TsCheckBox(&form);
    vcl::TActionList actions(&form);
    auto* filter = new vcl::TAction(&form);
    int filters = 0;
    filter->OnExecute = [&](vcl::TAction& action) { filters += &action == filter; };
    grid->SetTitleButtons(true);
    Show();

    // Not linked: the base step alone.
    grid->Vt_Sorter()->SetSortCombo(combo);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(grid->SortedField(), "ADI");
    EXPECT_EQ(filters, 0);

    grid->Vt_Sorter()->SetDescCheck(desc);
    grid->Vt_Sorter()->SetFilterAction(filter);
    const auto clickTitle = [&](const char* AField) {
        const int section = Column(AField)->Index();
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(section) + 5, 5));
    };
    clickTitle("TUTAR");
    EXPECT_EQ(grid->SortedField(), "TUTAR");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_FALSE(desc->Checked());
    EXPECT_EQ(filters, 1);
    clickTitle("TUTAR");
    EXPECT_TRUE(desc->Checked());
    EXPECT_EQ(filters, 2);
    // A field whose origin the combo does not list: nothing, not even the marker.
    clickTitle("TARIH");
    EXPECT_EQ(grid->SortedField(), "TUTAR");
    EXPECT_EQ(filters, 2);

    // A data set coming to the grid takes the combo's field and order as the sorted field.
    combo->SetItemIndex(0);
    desc->SetChecked(false);
    source.SetDataSet(nullptr);
    source.SetDataSet(&table);
    EXPECT_EQ(grid->SortedField(), "ADI");
    EXPECT_EQ(grid->SortMarker(), vcl::smUp);
}

TEST_F(GridInputTest, TheBlinkingTimer)
{
    vcl::TTimer* timer = grid->GetTimerDrawCell();
    EXPECT_EQ(grid->GetTimerDrawCell(), timer);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 2000);
    EXPECT_FALSE(grid->DrawCellIsBlink());
    timer->OnTimer(*timer);
    EXPECT_TRUE(grid->DrawCellIsBlink());
    timer->OnTimer(*timer);
    EXPECT_FALSE(grid->DrawCellIsBlink());
}

TEST_F(GridInputTest, PopupOwnersAndTheSharedFormGoInAnyOrder)
{
    ASSERT_EQ(VtGridToolsForm(), nullptr);
    auto* first = new TVtRxDBGridPopup(&form);
    TK_VtRxDBGridGenelBaseF* tools = VtGridToolsForm();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(vcl::Owner(tools), first);
    EXPECT_EQ(VtRxDBGridPopup(), first);
    EXPECT_EQ(first->PopupMenu(), tools->PopupGrid);
    auto* taker = new TVTRXDBGrid(&form);
    EXPECT_EQ(taker->PopupMenu(), tools->PopupGrid);
    auto* second = new TVtRxDBGridPopup(&form);
    EXPECT_EQ(VtGridToolsForm(), tools);  // one form for the process
    EXPECT_EQ(VtRxDBGridPopup(), first);

    // The developer's entry shows only beside the developer's file, next to the program's folder.
    test::TFakeVtGenel program(dir.filePath(QStringLiteral("program")));
    first->SetComponent(&program);
    EXPECT_FALSE(tools->AlanAl1->isVisible());
    QFile marker(dir.filePath(QStringLiteral("programci_dil_dosyasi.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    first->SetComponent(&program);
    EXPECT_TRUE(tools->AlanAl1->isVisible());

    // Any owner that goes takes the form with it; the grids drop its menu.
    delete second;
    EXPECT_EQ(VtGridToolsForm(), nullptr);
    EXPECT_EQ(taker->PopupMenu(), nullptr);
    EXPECT_EQ(first->PopupMenu(), nullptr);
    EXPECT_EQ(VtRxDBGridPopup(), first);
    TVTRXDBGrid later;
    EXPECT_EQ(later.PopupMenu(), nullptr);
    delete first;
    EXPECT_EQ(VtRxDBGridPopup(), nullptr);

    // A grid that goes while the form it made lives: the form goes too; one that did not make it
    // leaves it to its owner.
    auto* owner = new TVtRxDBGridPopup();
    tools = VtGridToolsForm();
    delete taker;
    EXPECT_EQ(VtGridToolsForm(), tools);
    delete owner;
    EXPECT_EQ(VtGridToolsForm(), nullptr);
}

}  // namespace
}  // namespace vt
