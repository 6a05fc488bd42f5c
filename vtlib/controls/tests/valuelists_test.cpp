// The value combos and the check list: values behind captions, the data-aware combo storing and
// showing values, the value that is not in the list, the locked drawing, the checked values.
#include "vtlib/controls/vtchecklistbox.h"
#include "vtlib/controls/vtdbcombobox.h"
#include "vtlib/controls/vtlangcombobox.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/windowmessage.h"
#include "vtlib/core/helpers/utils_ui.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;

// --- the language combo --------------------------------------------------------------------

TEST(TVtLangComboBox, GivesTheValueOfTheChosenItem)
{
    TVtLangComboBox combo;
    combo.SetItems({QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Şehir")});
    vcl::SetPropValue(&combo, QStringLiteral("FieldList"), QStringList({"C.KOD", "C.ADI"}));
    EXPECT_EQ(combo.GetValue(), "");  // nothing chosen
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.GetValue(), "C.ADI");
    // The field list has no line for the third item: the list's own error, nothing read beyond.
    combo.SetItemIndex(2);
    try {
        combo.GetValue();
        FAIL() << "no error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    QObject link;
    vcl::SetPropValue(&combo, QStringLiteral("LinkComponent1"), QVariant::fromValue(&link));
    EXPECT_EQ(combo.LinkComponent1(), &link);
    EXPECT_EQ(combo.GetTanim().split(QStringLiteral("\r\n")).value(0), "VELTROSA TVtLangCombo");

    QWidget host;
    host.resize(170, 40);
    host.setAutoFillBackground(true);
    combo.setParent(&host);
    combo.setGeometry(5, 8, 160, 24);
    combo.SetItemIndex(1);
    host.show();
    Pump();
    vcl::test::SavePicture(&host, QStringLiteral("vtlangcombobox.png"));
    combo.setParent(nullptr);
}

// --- the data-aware combo ------------------------------------------------------------------

struct TCityTable {
    TCityTable()
    {
        Table.FieldDefs().Add(QStringLiteral("ID"), db::ftInteger);
        Table.FieldDefs().Add(QStringLiteral("KOD"), db::ftString, 10);
        Table.CreateDataSet();
        Table.AppendRecord({1, QStringLiteral("06")});
        Table.AppendRecord({2, QStringLiteral("99")});  // in no list
        Table.AppendRecord({3, Null()});
        Table.AppendRecord({4, QStringLiteral("ankara")});
        Table.First();
        Source.SetDataSet(&Table);
        Owner.resize(200, 60);
        Combo = new TVtDBComboBox(&Owner);
        vcl::SetOwner(Combo, &Owner);
        Combo->setGeometry(10, 10, 150, 24);
        Combo->SetItems({QStringLiteral("Ankara"), QStringLiteral("İzmir"), QString()});
        Combo->SetValues({QStringLiteral("06"), QStringLiteral("35"), QString()});
        Combo->SetEnableValues(true);
        Combo->SetDataSource(&Source);
        Combo->SetDataField(QStringLiteral("KOD"));
        Combo->Loaded();
    }
    db::TField* Kod() { return Table.FieldByName(QStringLiteral("KOD")); }

    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Owner;
    TVtDBComboBox* Combo;
};

TEST(TVtDBComboBox, ShowsAndStoresTheValuesBehindTheCaptions)
{
    TCityTable t;
    EXPECT_EQ(t.Combo->Style(), vcl::csDropDownList);  // EnableValues makes it a list
    EXPECT_EQ(t.Combo->currentText(), "Ankara");  // "06" is the value of Ankara
    EXPECT_EQ(t.Combo->Value(), "06");

    QTest::keyClick(t.Combo, Qt::Key_Down);
    EXPECT_EQ(t.Combo->currentText(), "İzmir");
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    EXPECT_EQ(t.Kod()->AsString(), "35");  // the value, not the caption
    t.Table.Post();
    EXPECT_EQ(t.Kod()->AsString(), "35");

    // A null field takes the empty entry; the lists are searched without regard to case.
    t.Table.Next();
    t.Table.Next();
    EXPECT_EQ(t.Combo->ItemIndex(), 2);
    t.Combo->SetEnableValues(false);
    t.Table.Next();
    EXPECT_EQ(t.Combo->currentText(), "Ankara");

    // A change of Values shows the field again.
    t.Combo->SetEnableValues(true);
    t.Table.First();
    t.Combo->SetValues({QStringLiteral("35"), QStringLiteral("06"), QString()});
    EXPECT_EQ(t.Combo->currentText(), "Ankara");
    EXPECT_EQ(t.Kod()->AsString(), "35");
}

TEST(TVtDBComboBox, AValueOutOfTheListIsDrawnInItsColour)
{
    TCityTable t;
    t.Combo->SetOutItemControl(true);
    vcl::SetPropValue(t.Combo, QStringLiteral("OutItemColor"), int(vcl::clBlue));
    t.Table.Next();  // "99"
    EXPECT_EQ(t.Combo->ItemIndex(), -1);
    EXPECT_FALSE(t.Combo->ItemState());
    EXPECT_EQ(t.Combo->Value(), "99");
    t.Owner.show();
    Pump();
    const QImage image = vcl::test::SavePicture(&t.Owner, QStringLiteral("vtdbcombobox_outitem.png"));

    // The text's pixels are blue: probe the edit field for the drawn colour.
    const QRect field = t.Combo->geometry().adjusted(3, 3, -25, -3);
    int blue = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x) {
            const QColor c = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100 ? 1 : 0;
        }
    EXPECT_GT(blue, 10);

    // The form may change the shown value and its colour.
    t.Combo->OutValueControl = [](QString& AValue, vcl::TColor& AColor) {
        AValue = QStringLiteral("Bilinmeyen: ") + AValue;
        AColor = vcl::clRed;
    };
    t.Combo->RefreshData();
    EXPECT_EQ(t.Combo->Value(), "Bilinmeyen: 99");
    EXPECT_EQ(t.Combo->ValueColor(), vcl::clRed);
    Pump();
    vcl::test::SavePicture(&t.Owner, QStringLiteral("vtdbcombobox_outvalue.png"));
}

TEST(TVtDBComboBox, IgnoresItemChangesWhileItsDrawingIsLocked)
{
    TCityTable t;
    EXPECT_EQ(t.Combo->ItemIndex(), 0);
    LockRedraw(t.Combo, true);
    t.Combo->SetItemIndex(1);
    vcl::SetPropValue(t.Combo, QStringLiteral("ItemIndex"), 1);
    EXPECT_EQ(t.Combo->ItemIndex(), 0);
    t.Table.Next();  // shown only once the drawing comes back
    EXPECT_EQ(t.Combo->ItemIndex(), 0);
    LockRedraw(t.Combo, false);
    t.Combo->RefreshData();
    EXPECT_EQ(t.Combo->ItemIndex(), -1);
    t.Combo->SetItemIndex(1);
    EXPECT_EQ(t.Combo->ItemIndex(), 1);
}

TEST(TVtDBComboBox, ClosingTheDataSetLeavesTheLastValue)
{
    TCityTable t;
    EXPECT_EQ(t.Combo->currentText(), "Ankara");
    t.Table.Close();
    EXPECT_EQ(t.Combo->currentText(), "Ankara");
    EXPECT_EQ(t.Combo->Value(), "06");
    EXPECT_EQ(vcl::SendWindowMessage(t.Combo, vcl::CM_GETDATALINK), qintptr(t.Combo->DataLink()));
}

TEST(TVtDBComboBox, ATypedTextIsStoredAsItIs)
{
    TCityTable t;
    t.Combo->SetEnableValues(false);
    t.Combo->SetStyle(vcl::csDropDown);
    t.Combo->RefreshData();
    EXPECT_EQ(t.Combo->currentText(), "06");
    t.Owner.show();
    Pump();
    t.Combo->setFocus();
    t.Combo->lineEdit()->selectAll();
    QTest::keyClicks(t.Combo, QStringLiteral("34"));
    EXPECT_EQ(t.Kod()->AsString(), "34");
    EXPECT_EQ(t.Combo->Value(), "34");
    t.Table.Post();
    EXPECT_EQ(t.Kod()->AsString(), "34");
}

// --- the check list ------------------------------------------------------------------------

TEST(TVtCheckListBox, ReadsAndWritesTheCheckedValues)
{
    TVtCheckListBox list;
    list.SetItems({QStringLiteral("Ankara"), QStringLiteral("İzmir"), QStringLiteral("Bursa")});
    vcl::SetPropValue(&list, QStringLiteral("Values"), QStringList({"A", "B", "C"}));
    list.SetChecked(1, true);
    list.SetChecked(2, true);
    EXPECT_EQ(vcl::GetPropValue(&list, QStringLiteral("Vt_CheckedValues")).toString(), "B,C,");
    EXPECT_EQ(list.GetChecked(QStringLiteral(";")), "B;C");
    EXPECT_EQ(list.GetChecked(QStringLiteral("  ")), "B,C");  // a blank separator is ","
    EXPECT_EQ(list.GetCheckedCount(), 2);

    // Written back, the same two items are checked; grayed and disabled ones are cleared first.
    list.SetState(0, vcl::cbGrayed);
    list.SetItemEnabled(1, false);
    list.SetVt_CheckedValues(QStringLiteral("B,C,"));
    EXPECT_EQ(list.State(0), vcl::cbUnchecked);
    EXPECT_TRUE(list.Checked(1));
    EXPECT_TRUE(list.Checked(2));

    // SetChecked ignores the letters' case and ticks exactly the named ones.
    list.SetChecked(QStringLiteral("a|c"), QStringLiteral("|"));
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_TRUE(list.Checked(2));
    list.SetVt_CheckedValues(QStringLiteral("x,b"));  // an unknown part is ignored
    EXPECT_EQ(list.GetChecked(QString()), "B");
}

TEST(TVtCheckListBox, CaptionsStandInForMissingValuesButAShortListIsAnError)
{
    TVtCheckListBox list;
    list.SetItems({QStringLiteral("Ankara"), QStringLiteral("İzmir")});
    list.SetVt_CheckedValues(QStringLiteral("izmir"));
    EXPECT_EQ(list.Vt_CheckedValues(), "İzmir,");

    list.SetValues({QStringLiteral("06")});  // no value for İzmir
    EXPECT_THROW(list.Vt_CheckedValues(), EStringListError);
    EXPECT_THROW(list.GetChecked(QStringLiteral(",")), EStringListError);
    // The items are gone through in order: the first is ticked before the second fails.
    EXPECT_THROW(list.SetChecked(QStringLiteral("06"), QStringLiteral(",")), EStringListError);
    list.SetChecked(1, false);
    EXPECT_EQ(list.GetChecked(QStringLiteral(",")), "06");

    TVtCheckListBox empty;
    empty.SetVt_CheckedValues(QStringLiteral("a,b"));
    EXPECT_EQ(empty.Vt_CheckedValues(), "");
}

TEST(TVtCheckListBox, Drawn)
{
    QWidget host;
    host.resize(180, 110);
    host.setAutoFillBackground(true);
    auto* list = new TVtCheckListBox(&host);
    list->setGeometry(5, 5, 170, 100);
    list->SetItems({QStringLiteral("Ankara"), QStringLiteral("İzmir"), QStringLiteral("Bursa"),
                    QStringLiteral("Eskişehir")});
    list->SetValues({QStringLiteral("06"), QStringLiteral("35"), QStringLiteral("16"), QStringLiteral("26")});
    list->SetVt_CheckedValues(QStringLiteral("35,26"));
    list->SetState(2, vcl::cbGrayed);
    host.show();
    Pump();
    vcl::test::SavePicture(&host, QStringLiteral("vtchecklistbox.png"));
    EXPECT_EQ(list->Vt_CheckedValues(), "35,26,");
}

}  // namespace
}  // namespace vt
