// Member paths evaluated against objects of the class registry: reads, assignments and calls,
// intermediate objects and calls, and how argument texts become values.
#include "probe.h"

#include "vtlib/script/helper.h"
#include "vtlib/script/memberpath.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtti/classregistry.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "tests/support/raised.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using rtti::TObjectRef;

class MemberPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureProbeClasses();
        Form.setObjectName(QStringLiteral("Form1"));
        Button = new vcl::TButton(QStringLiteral("Tamam"), &Form);
        Button->setObjectName(QStringLiteral("Button1"));
        vcl::SetOwner(Button, &Form);
        QFont font = Button->font();
        font.setPointSize(10);
        Button->setFont(font);
        Edit = new QLineEdit(QStringLiteral("yazı"), &Form);
        Edit->setObjectName(QStringLiteral("Edit1"));
        vcl::SetOwner(Edit, &Form);
        Memo = new QPlainTextEdit(&Form);
        Memo->setObjectName(QStringLiteral("Memo1"));
        vcl::SetOwner(Memo, &Form);
        Probe.Next = &Second;
        Second.Size = 42;
    }

    Variant Path(QObject* AObject, const QString& APath) { return THelper(TObjectRef::Of(AObject)).CallcPascal(APath); }

    vcl::TForm Form;
    vcl::TButton* Button = nullptr;
    QLineEdit* Edit = nullptr;
    QPlainTextEdit* Memo = nullptr;
    test::TScriptProbe Probe;
    test::TScriptProbe Second;
};

TEST_F(MemberPathTest, ReadsAssignsAndCalls)
{
    EXPECT_EQ(Path(Button, QStringLiteral("Font.Size")), Variant(10LL));
    EXPECT_TRUE(Path(Button, QStringLiteral("Font.Size := 12")).IsEmpty());
    EXPECT_EQ(Button->font().pointSize(), 12);
    Path(Button, QStringLiteral(" Font . Size := 14; "));
    EXPECT_EQ(Button->font().pointSize(), 14);

    // An assignment takes the whole rest as one value, commas and parentheses included.
    Path(Button, QStringLiteral("Caption := 'a,b'"));
    EXPECT_EQ(Button->Caption(), QStringLiteral("a,b"));
    Path(Button, QStringLiteral("Caption := 'f(x)'"));
    EXPECT_EQ(Button->Caption(), QStringLiteral("f(x)"));
    EXPECT_EQ(Path(Button, QStringLiteral("Caption")), Variant(QStringLiteral("f(x)")));

    // A call's arguments are split at every comma.
    EXPECT_EQ(Path(Memo, QStringLiteral("Lines.Add('c')")), Variant(0LL));
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("c"));
    EXPECT_EQ(test::Raised([&] { Path(Memo, QStringLiteral("Lines.Add('a,b')")); }),
              "EInvocationError: Parameter count mismatch");
    // Of overloaded methods, the first of the name is called.
    EXPECT_EQ(Path(&Probe, QStringLiteral("Add(2)")), Variant(3LL));

    // A bare name calls a method; empty parentheses call nothing.
    Path(&Probe, QStringLiteral("Bump"));
    Path(&Probe, QStringLiteral("Bump()"));
    EXPECT_EQ(Probe.Bumps, 1);
}

TEST_F(MemberPathTest, WalksIntermediateObjectsAndCalls)
{
    EXPECT_EQ(Path(&Form, QStringLiteral("FindComponent('Edit1').Text")), Variant(QStringLiteral("yazı")));
    Path(&Form, QStringLiteral("FindComponent('Edit1').Text := 'yeni'"));
    EXPECT_EQ(Edit->text(), QStringLiteral("yeni"));
    EXPECT_EQ(Path(&Probe, QStringLiteral("Next.Size")), Variant(42LL));
    // An unknown intermediate name leaves the object where it was; an unknown last name reads
    // nothing and assigns nothing.
    EXPECT_EQ(Path(&Probe, QStringLiteral("Nothing.Size")), Variant(0LL));
    EXPECT_TRUE(Path(&Probe, QStringLiteral("Nothing")).IsEmpty());
    Path(&Probe, QStringLiteral("Nothing := 5"));
    // A call that gives no object leaves none to read from; one that gives no object at all fails.
    EXPECT_TRUE(Path(&Form, QStringLiteral("FindComponent('Yok').Text")).IsEmpty());
    EXPECT_EQ(test::Raised([&] { Path(&Probe, QStringLiteral("Add(1).Size")); }), "EInvalidCast: Invalid class typecast");
    // Results that are neither numbers nor text reach scripts empty.
    EXPECT_TRUE(Path(&Probe, QStringLiteral("Next")).IsEmpty());
    EXPECT_TRUE(Path(&Probe, QStringLiteral("Mode")).IsEmpty());
}

TEST(MemberPathArguments, ArgumentTextsBecomeValues)
{
    TFormatSettings& fs = FormatSettings();
    const TFormatSettings saved = fs;
    struct Row {
        const char* Text;
        QChar Separator;
        Variant Expected;
    } rows[] = {
        {"5", u',', Variant(5LL)},
        {"-5", u',', Variant(QStringLiteral("-5"))},
        {" true ", u',', Variant(true)},
        {"FALSE", u',', Variant(false)},
        {"1.5", u'.', Variant(1.5)},
        {"1.5", u',', Variant(QStringLiteral("1.5"))},
        {"1,5", u',', Variant(QStringLiteral("1,5"))},
        {"'abc'", u',', Variant(QStringLiteral("abc"))},
        {"\"q\"", u',', Variant(QStringLiteral("q"))},
        {"'x\"", u',', Variant(QStringLiteral("x"))},
        {"''", u',', Variant(QString())},
        {"", u',', Variant(QString())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        fs.DecimalSeparator = row.Separator;
        const Variant v = ParseScriptArgument(QString::fromUtf8(row.Text));
        EXPECT_EQ(v.VarType(), row.Expected.VarType());
        EXPECT_EQ(v, row.Expected);
    }
    fs = saved;

    EXPECT_EQ(ParseScriptArguments(QStringLiteral("('a', 2, true);"), mpCall),
              QList<Variant>({Variant(QStringLiteral("a")), Variant(2LL), Variant(true)}));
    EXPECT_EQ(ParseScriptArguments(QStringLiteral(":= 'a,b';"), mpAssign), QList<Variant>({Variant(QStringLiteral("a,b"))}));
    EXPECT_TRUE(ParseScriptArguments(QStringLiteral("()"), mpCall).isEmpty());
    EXPECT_TRUE(ParseScriptArguments(QStringLiteral("(1)"), mpRead).isEmpty());
}

}  // namespace
}  // namespace vt
