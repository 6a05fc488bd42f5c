// Automation values, the class registry and the recording stand-in server.
#include "platform/ole/dispatch.h"
#include "platform/ole/oleobject.h"
#include "platform/ole/olerecorder.h"

#include <gtest/gtest.h>

namespace vt::ole {
namespace {

TEST(OleVariant, Conversions)
{
    EXPECT_TRUE(OleVariant().IsEmpty());
    EXPECT_EQ(OleVariant().ToString(), QString());
    EXPECT_EQ(OleVariant().ToInt64(), 0);
    // Booleans convert to integers as -1 and 0, so true reads as -1, not 1.
    EXPECT_EQ(OleVariant(true).ToInt64(), -1);
    EXPECT_EQ(OleVariant(true).ToString(), QStringLiteral("True"));
    // The double is cut toward zero: -7.9 gives -7, not the rounded -8.
    EXPECT_EQ(OleVariant(-7.9).ToInt64(), -7);
    EXPECT_EQ(OleVariant(2.5).ToString(), QStringLiteral("2.5"));
    // 2^40 needs more than 32 bits, so this checks that all 13 digits print in plain decimal.
    EXPECT_EQ(OleVariant(qint64(1) << 40).ToString(), QStringLiteral("1099511627776"));
    // Spaces around text read as a number are accepted.
    EXPECT_EQ(OleVariant(" 12.5 ").ToDouble(), 12.5);
    EXPECT_TRUE(OleVariant("TRUE").ToBool());
    // The text "0" is expected to give false rather than raise.
    EXPECT_FALSE(OleVariant("0").ToBool());
    EXPECT_THROW(OleVariant("abc").ToInt64(), EOleError);
    EXPECT_THROW(OleVariant(QList<OleVariant>{1}).ToString(), EOleError);
    EXPECT_THROW(OleVariant(1).ToDispatch(), EOleError);
    // A null object pointer makes an empty value, not an object.
    EXPECT_TRUE(OleVariant(TDispatchPtr()).IsEmpty());

    OleVariant array(QList<OleVariant>{1, "a", true, OleVariant()});
    EXPECT_EQ(array.DebugText(), QStringLiteral("[1, 'a', True, Empty]"));
    // grown starts as the integer 5. The mutable Items() turns it into an empty array before the
    // append, so only 'x' remains.
    OleVariant grown = 5;
    grown.Items().append("x");
    EXPECT_EQ(grown.Kind(), OleVariant::okArray);
    EXPECT_EQ(grown.DebugText(), QStringLiteral("['x']"));
}

TEST(OleObject, ClassRegistry)
{
    const QString name = QStringLiteral("Test.Application");
    EXPECT_FALSE(HasOleClass(name));
    try {
        // An unregistered class raises EOleSysError with "Invalid class string".
        CreateOleObject(name);
        FAIL() << "an unknown class was created";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid class string"));
    }
    TOleRecorder recorder;
    // The first registration returns false, and clearing with nullptr at the end returns true. The
    // factory captures the recorder by reference, so it is removed before the recorder goes out of
    // scope.
    EXPECT_FALSE(SetOleClassFactory(name, [&] { return recorder.Root(QStringLiteral("App")); }));
    // Class names match in any case.
    EXPECT_TRUE(HasOleClass(QStringLiteral("test.APPLICATION")));
    EXPECT_EQ(CreateOleObject(QStringLiteral("TEST.application"))->DebugName(), QStringLiteral("App"));
    EXPECT_TRUE(SetOleClassFactory(name, nullptr));
    EXPECT_FALSE(HasOleClass(name));
}

// Each call is recorded as "receiver.member(arguments)", and a returned object is named after the
// call that made it. Repeating a call with the same arguments gives back a remembered object, so
// what is set through one copy is read through the next.
TEST(OleRecorder, RecordsAndRemembers)
{
    TOleRecorder recorder;
    TDispatchPtr root = recorder.Root(QStringLiteral("SM"));
    TDispatchPtr sheet = root->Call(QStringLiteral("getSheet"), {0}).ToDispatch();
    sheet->Call(QStringLiteral("getCell"), {1, 2}).ToDispatch()->Call(QStringLiteral("setString"), {"abc"});
    sheet->Call(QStringLiteral("getCell"), {1, 2}).ToDispatch()->Set(QStringLiteral("Width"), 2.5);
    TDispatchPtr again = sheet->Call(QStringLiteral("getCell"), {1, 2}).ToDispatch();
    // The setter call and the property meet: setString('abc') is read as String, and the Width
    // property is read as getWidth().
    EXPECT_EQ(again->Get(QStringLiteral("String")).ToString(), QStringLiteral("abc"));
    EXPECT_EQ(again->Call(QStringLiteral("getWidth")).ToDouble(), 2.5);
    // A cell that was given nothing answers a read with a further object rather than an empty
    // value.
    EXPECT_EQ(sheet->Call(QStringLiteral("getCell"), {2, 2}).ToDispatch()->Get(QStringLiteral("String")).Kind(),
              OleVariant::okDispatch);  // another cell was given nothing

    // Argument 0 of createObject comes back as a new object named createObject#0. The name is
    // given here as "CreateObject" but called as "createObject", so member names match in any
    // case.
    recorder.OutParam(QStringLiteral("CreateObject"), 0);
    QList<OleVariant> args{OleVariant()};
    root->Invoke(QStringLiteral("createObject"), args);
    args[0].ToDispatch()->Set(QStringLiteral("Name"), "Hidden");

    // The answer is given for "EndRow" and read as "endrow" through an object that RangeAddress
    // returns.
    recorder.Answer(QStringLiteral("EndRow"), 41);
    EXPECT_EQ(again->Get(QStringLiteral("RangeAddress")).ToDispatch()->Get(QStringLiteral("endrow")).ToInt(), 41);
    // Store now raises EOleException with this text. An empty text clears the failure, so the
    // second Store succeeds, and both calls are recorded.
    recorder.Fail(QStringLiteral("Store"), QStringLiteral("disk full"));
    EXPECT_THROW(root->Call(QStringLiteral("Store")), EOleException);
    recorder.Fail(QStringLiteral("Store"), QString());
    root->Call(QStringLiteral("Store"));

    // Calls without arguments record "()", property reads record no parentheses, and sets record
    // ":=".
    EXPECT_EQ(recorder.Calls(), (QStringList{
                                    "SM.getSheet(0)",
                                    "getSheet(0).getCell(1, 2)",
                                    "getCell(1, 2).setString('abc')",
                                    "getSheet(0).getCell(1, 2)",
                                    "getCell(1, 2).Width := 2.5",
                                    "getSheet(0).getCell(1, 2)",
                                    "getCell(1, 2).String",
                                    "getCell(1, 2).getWidth()",
                                    "getSheet(0).getCell(2, 2)",
                                    "getCell(2, 2).String",
                                    "SM.createObject(<createObject#0>)",
                                    "createObject#0.Name := 'Hidden'",
                                    "getCell(1, 2).RangeAddress",
                                    "RangeAddress.endrow",
                                    "SM.Store()",
                                    "SM.Store()",
                                }));
    EXPECT_EQ(recorder.CallsWith(QStringLiteral("Store")).size(), 2);
    recorder.ClearCalls();
    EXPECT_TRUE(recorder.Calls().isEmpty());
}

}  // namespace
}  // namespace vt::ole
