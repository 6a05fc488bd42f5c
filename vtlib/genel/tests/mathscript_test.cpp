// ExecuteMathScript: expressions typed by users, evaluated on the script engine.
#include "genelfixture.h"

#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::test;

namespace {

class MathScript : public GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        FSaved = FormatSettings();
        FormatSettings() = TFormatSettings::Turkish();
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            AAccept = true;
            Shown << AText;
        };
    }
    void TearDown() override
    {
        FormatSettings() = FSaved;
        GenelTest::TearDown();
    }
    QStringList Shown;

private:
    TFormatSettings FSaved;
};

}  // namespace

TEST_F(MathScript, ExpressionsAndNumbers)
{
    struct Row {
        const char* Text;
        double Value;
    };
    const Row rows[] = {
        {"12,5", 12.5},  // a number by the locale's rules: no script at all
        {"7/2", 3.5},
        {"1 + 2 * 3", 7},
        {"(1+2)*3", 9},
        {"Sqrt(16) + Frac(2,5)", 4.5},
        {"Ceil(1,2) + Floor(1,8)", 3},
        {"Int(7,9) - Exp(0)", 6},
        {"-4 / 8", -0.5},
    };
    for (const Row& row : rows) {
        Shown.clear();
        EXPECT_DOUBLE_EQ(Genel->ExecuteMathScript(QString::fromUtf8(row.Text), -1), row.Value) << row.Text;
        EXPECT_TRUE(Shown.isEmpty()) << row.Text;
    }
}

TEST_F(MathScript, NumbersGetAFractionalPart)
{
    EXPECT_EQ(MathScriptExpression(QStringLiteral("7 / 2")), QStringLiteral("7.0/2.0"));
    EXPECT_EQ(MathScriptExpression(QStringLiteral("1,5*2")), QStringLiteral("1.5*2.0"));
    EXPECT_EQ(MathScriptExpression(QStringLiteral("Sqrt(9)")), QStringLiteral("Sqrt(9.0)"));
}

// A text that does not compile shows the message once and gives the default; so does one too long
// to be an expression. A run that fails (division by zero) gives the default quietly.
TEST_F(MathScript, FailuresGiveTheDefault)
{
    EXPECT_EQ(Genel->ExecuteMathScript(QStringLiteral("2 +* 3"), 42), 42);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Hatalı işlem girişi.")});
    Shown.clear();
    EXPECT_EQ(Genel->ExecuteMathScript(QStringLiteral("1+").repeated(3000) + QStringLiteral("1"), 7), 7);
    EXPECT_EQ(Shown.size(), 1);
    Shown.clear();
    // "," is the thousand separator by then, so Power never gets its second argument.
    EXPECT_EQ(Genel->ExecuteMathScript(QStringLiteral("Power(2,10)"), 3), 3);
    EXPECT_EQ(Shown.size(), 1);
    Shown.clear();
    EXPECT_EQ(Genel->ExecuteMathScript(QStringLiteral("1/0"), 5), 5);
    EXPECT_EQ(Genel->ExecuteMathScript(QStringLiteral("Sqrt(-1)"), 6), 6);
    EXPECT_TRUE(Shown.isEmpty());
}
