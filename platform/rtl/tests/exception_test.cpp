#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace vt;

namespace {

// Throws what Raise() throws and hands it back as the base it was caught by.
template <typename Caught>
bool RaiseIsCaughtAs(const Exception& e)
{
    try {
        e.Raise();
    } catch (const Caught&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

// A copy with a new message is of the original's own class, whatever static type it was reached
// through, and raising it is caught by a handler for that class.
TEST(Exception, CloneWithMessageKeepsTheClass)
{
    struct Row {
        std::function<Exception*()> make;
        const char* name;
        std::function<bool(const Exception&)> caughtAsOwnClass;
    };
    const Row rows[] = {
        {[] { return new Exception("a"); }, "Exception", RaiseIsCaughtAs<Exception>},
        {[] { return new EAbort("a"); }, "EAbort", RaiseIsCaughtAs<EAbort>},
        {[] { return new EConvertError("a"); }, "EConvertError", RaiseIsCaughtAs<EConvertError>},
        {[] { return new EZeroDivide("a"); }, "EZeroDivide", RaiseIsCaughtAs<EZeroDivide>},
        {[] { return new EFOpenError("a"); }, "EFOpenError", RaiseIsCaughtAs<EFOpenError>},
        {[] { return new EInOutError("a", 5); }, "EInOutError", RaiseIsCaughtAs<EInOutError>},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Exception> original(row.make());
        const std::unique_ptr<Exception> copy = original->CloneWithMessage("Script Hatası :\r\na");
        const Exception& copied = *copy;
        const Exception& source = *original;
        EXPECT_EQ(typeid(copied), typeid(source)) << row.name;
        EXPECT_EQ(copy->ClassName(), QString::fromLatin1(row.name));
        EXPECT_EQ(copy->Message(), QStringLiteral("Script Hatası :\r\na"));
        EXPECT_STREQ(copy->what(), "Script Hatası :\r\na");
        EXPECT_EQ(original->Message(), QStringLiteral("a")) << "the original is left alone";
        EXPECT_TRUE(row.caughtAsOwnClass(*copy)) << row.name;
    }
}

TEST(Exception, CloneKeepsTheOtherFields)
{
    const EInOutError original("disk", 112);
    const std::unique_ptr<Exception> copy = static_cast<const Exception&>(original).CloneWithMessage("b");
    ASSERT_TRUE(dynamic_cast<EInOutError*>(copy.get()));
    EXPECT_EQ(static_cast<EInOutError&>(*copy).ErrorCode, 112);
}

// An abort stays an abort through a copy, so the silent path still recognises it.
TEST(Exception, CopiedAbortIsStillSilent)
{
    const EAbort abort("Operation aborted");
    EXPECT_TRUE(IsAbort(*abort.CloneWithMessage("x")));
}
