// The calculator edit: the shown number and its formats, what can be typed, and the calculator
// under the button.
#include "platform/vcl/jvcalcedit.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/tests/windowtest.h"

#include <QFrame>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using test::Pump;

TEST(TJvCalcEdit, ShowsTheValueInItsDisplayFormat)
{
    TJvCalcEdit edit;
    // A new edit holds 0; SetValue then shows the number through the default format ",0.##",
    // compared against FormatFloat so the test holds for any locale's separators.
    EXPECT_EQ(edit.Value(), 0);
    edit.SetValue(1234.5);
    EXPECT_EQ(edit.text(), FormatFloat(QStringLiteral(",0.##"), 1234.5));
    // With decimals always shown the optional ## becomes 00, so 1234.5 is shown with two places,
    // as 1234.50 grouped.
    edit.SetDecimalPlacesAlwaysShown(true);
    EXPECT_EQ(edit.EffectiveDisplayFormat(), ",0.00");
    EXPECT_EQ(edit.text(), FormatFloat(QStringLiteral(",0.00"), 1234.5));
    // An explicit display format takes over from the decimal places.
    edit.SetDecimalPlaces(0);
    edit.SetDisplayFormat(QStringLiteral(",0"));
    EXPECT_EQ(edit.EffectiveDisplayFormat(), ",0");
    EXPECT_EQ(edit.Value(), 1234.5);  // the format shows; the value stays
}

TEST(TJvCalcEdit, TakesOnlyANumberWhileEdited)
{
    // A second edit lets focus leave the first one, which ends editing and reformats the text.
    QWidget form;
    auto* edit = new TJvCalcEdit(&form);
    auto* other = new TJvCalcEdit(&form);
    other->move(0, 40);
    form.show();
    Pump();
    edit->setFocus();
    Pump();
    // Everything is selected so the typed keys replace the shown 0; letters are dropped and the
    // typed point appears as the locale's decimal separator.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12a.5x"));
    const QChar decimal = FormatSettings().DecimalSeparator;
    EXPECT_EQ(edit->text(), QStringLiteral("12") + decimal + u'5');
    QTest::keyClicks(edit, QStringLiteral(".,"));  // a second separator is refused
    EXPECT_EQ(edit->text(), QStringLiteral("12") + decimal + u'5');
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
    other->setFocus();
    Pump();
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
    EXPECT_EQ(edit->text(), FormatFloat(QStringLiteral(",0.##"), 12.5));
}

TEST(TJvCalcEdit, TheCalculatorComputesIntoTheValue)
{
    QWidget form;
    auto* edit = new TJvCalcEdit(&form);
    form.show();
    Pump();
    // The button opens the calculator, found below by object name, starting from the value 7.
    edit->SetValue(7);
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    ASSERT_TRUE(edit->CalculatorShown());
    auto* calculator = edit->findChild<QFrame*>(QStringLiteral("Calculator"));
    ASSERT_NE(calculator, nullptr);
    // Keys are taken in order: 7*6 is 42, minus 2 is 40, and Return closes it and writes 40 back.
    QTest::keyClicks(calculator, QStringLiteral("*6-2"));
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_FALSE(edit->CalculatorShown());
    EXPECT_DOUBLE_EQ(edit->Value(), 40);

    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    QTest::keyClicks(calculator, QStringLiteral("/0"));
    QTest::keyClick(calculator, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(edit->Value(), 40);  // Escape takes nothing
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    QTest::keyClicks(calculator, QStringLiteral("/0="));
    edit->CloseCalculator(true);
    EXPECT_DOUBLE_EQ(edit->Value(), 0);  // a division by zero starts again from 0
}

}  // namespace
}  // namespace vt::vcl
