// The lockable base, the coded exception and the result record.
#include "platform/threads/thread.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/base/lockable.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/base/result.h"
#include "vtlib/core/base/vtexception.h"

#include <gtest/gtest.h>

#include "platform/rtl/ansi.h"

namespace vt {
namespace {

// Gives the abstract lockable a concrete class. The constructor sets the inherited FThreadSafe
// flag, on by default. The tests create it with make_shared, and the first test checks that
// shared_from_this returns that same pointer.
class TSharedThing : public TAbstractLockable {
public:
    explicit TSharedThing(bool threadSafe = true) { FThreadSafe = threadSafe; }
};

TEST(AbstractLockable, ForwardsToItsLock)
{
    auto thing = std::make_shared<TSharedThing>();
    // The guards are taken through the ILockable interface, so what Safe() reports shows that the
    // base passes each call on to its lock object.
    std::shared_ptr<ILockable> asInterface = thing;
    const quint32 me = GetCurrentThreadId();
    {
        TWriteGuard write(*asInterface);
        EXPECT_EQ(thing->Safe()->WriterThreadID(), me);
        TReadGuard read(*asInterface);  // a writer may read: the lock nests per thread
    }
    // The read guard is released first, then the write guard. A writer id of 0 here shows that the
    // nested read did not leave the write held.
    EXPECT_EQ(thing->Safe()->WriterThreadID(), 0u);
    // Plain BeginRead/EndRead calls have no guard, so they must be paired by hand. The reader
    // count goes 1 and then back to 0.
    thing->BeginRead();
    EXPECT_EQ(thing->Safe()->ActiveReaders(), 1);
    thing->EndRead();
    EXPECT_EQ(thing->Safe()->ActiveReaders(), 0);
    EXPECT_EQ(thing->shared_from_this(), thing);
}

TEST(AbstractLockable, ThreadSafeOffMakesOperationsNoOps)
{
    // With thread safety off, BeginWrite records no writer, and an unmatched EndRead or EndWrite
    // does not throw, so nothing has to be paired.
    auto thing = std::make_shared<TSharedThing>(false);
    thing->BeginWrite();
    EXPECT_EQ(thing->Safe()->WriterThreadID(), 0u);
    EXPECT_NO_THROW(thing->EndRead());
    EXPECT_NO_THROW(thing->EndWrite());
}

TEST(VtException, ToStringShowsANonZeroCode)
{
    struct Row {
        const char* name;
        int code;
        QString expected;
    };
    // A code of 0 leaves ToString as the bare message. Any other code, negative ones too, adds "
    // (ErrorCode: n)".
    const Row rows[] = {
        {"noCode", 0, QStringLiteral("Dosya okunamadı")},
        {"negative", -3, QStringLiteral("Dosya okunamadı (ErrorCode: -3)")},
        {"httpStatus", 404, QStringLiteral("Dosya okunamadı (ErrorCode: 404)")},
    };
    for (const Row& row : rows) {
        const EVtException e(QStringLiteral("Dosya okunamadı"), row.code);
        EXPECT_EQ(e.ToString(), row.expected) << row.name;
        EXPECT_EQ(e.ErrorCode, row.code) << row.name;
    }
    // Without a code argument, ErrorCode is 0.
    EXPECT_EQ(EVtException(QStringLiteral("x")).ErrorCode, 0);
    EXPECT_EQ(EVtCryptoStreamError(QStringLiteral("x")).ClassName(), QStringLiteral("EVtCryptoStreamError"));
}

// Path() places files in the fixture's temporary directory. TearDown frees the logger singleton,
// so the next test's Instance() starts fresh and takes its own default log file.
class VtExceptionLog : public test::TempDirTest {
protected:
    void TearDown() override { TVtLogger::FreeInstance(); }
};

TEST_F(VtExceptionLog, EachRaiseLeavesOneLine)
{
    const QString file = Path(QStringLiteral("raise.log"));
    TVtLogger::Instance()->SetDefaultLogFile(file);
    try {
        throw EVtException(QStringLiteral("Sunucu yanıt vermedi"), -100);
    } catch (const EVtException&) {
    }
    try {
        throw EVtCryptoStreamError(QStringLiteral("Kap bozuk"));
    } catch (const EVtException& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EVtCryptoStreamError"));
    }
    // Flush must succeed before the file is read, because the lines may still be buffered.
    ASSERT_TRUE(TVtLogger::Instance()->Flush());
    // The lines end in CRLF. The split keeps the empty part after the last CRLF, so two logged
    // lines give three parts.
    const QStringList lines = FromAnsi(ReadFile(file)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << "two lines and the final line end";
    // Only the end of each line is compared; the text before "] [Exception]" is not checked. The
    // log shows "(ErrorCode: 0)" even though ToString leaves a zero code out.
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("] [Exception] EVtException (ErrorCode: -100): Sunucu yanıt vermedi")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] [Exception] EVtCryptoStreamError (ErrorCode: 0): Kap bozuk")))
        << lines[1].toStdString();
}

// A copy with a new message keeps the class and the code, and writes no second log line: it is
// the same raise passed on.
TEST_F(VtExceptionLog, CopyKeepsClassAndCodeWithoutLogging)
{
    const QString file = Path(QStringLiteral("copy.log"));
    TVtLogger::Instance()->SetDefaultLogFile(file);
    const EVtCryptoStreamError original(QStringLiteral("Kap bozuk"), -4);
    // The copy comes back as a unique_ptr to the base Exception, yet it keeps its dynamic subclass
    // and ErrorCode -4. Only the message is replaced.
    const std::unique_ptr<Exception> copy = original.CloneWithMessage(QStringLiteral("yeni"));
    ASSERT_TRUE(dynamic_cast<EVtCryptoStreamError*>(copy.get()));
    EXPECT_EQ(static_cast<EVtException&>(*copy).ErrorCode, -4);
    EXPECT_EQ(copy->ToString(), QStringLiteral("yeni (ErrorCode: -4)"));
    try {
        // Raise throws the copy as its own dynamic type, so a handler for the subclass catches it.
        copy->Raise();
    } catch (const EVtCryptoStreamError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("yeni"));
    }
    ASSERT_TRUE(TVtLogger::Instance()->Flush());
    // SkipEmptyParts drops the empty part after the final CRLF. The single line is expected
    // although the original is only constructed and never thrown.
    const QStringList lines = FromAnsi(ReadFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1) << "only the original's raise is logged";
}

TEST_F(VtExceptionLog, PropagatesWhenTheLoggerIsGone)
{
    // The logger is shut down before the throw. The test checks that the exception still reaches
    // its handler with its code.
    TVtLogger::Instance()->Shutdown();
    int code = 0;
    try {
        throw EVtException(QStringLiteral("yine de"), 7);
    } catch (const EVtException& e) {
        code = e.ErrorCode;
    }
    EXPECT_EQ(code, 7);
}

TEST(Result, OkAndFailReplaceEachOther)
{
    TResult<QString> r;
    // Fail and Ok each overwrite the other's state. Fail clears FSuccess and sets the message. Ok
    // sets the value and empties the message.
    r.Fail(QStringLiteral("bozuk"));
    EXPECT_FALSE(r.FSuccess);
    EXPECT_EQ(r.FErrorMsg, QStringLiteral("bozuk"));
    r.Ok(QStringLiteral("içerik"));
    EXPECT_TRUE(r.FSuccess);
    EXPECT_EQ(r.FValue, QStringLiteral("içerik"));
    EXPECT_TRUE(r.FErrorMsg.isEmpty()) << "Ok clears an earlier error";
    // The overload that takes an exception stores that exception's message in FErrorMsg, and it
    // empties FValue.
    r.Fail(EConvertError(QStringLiteral("'x' is not a valid integer value")));
    EXPECT_FALSE(r.FSuccess);
    EXPECT_TRUE(r.FValue.isEmpty()) << "Fail empties the value";
    EXPECT_EQ(r.FErrorMsg, QStringLiteral("'x' is not a valid integer value"));
}

}  // namespace
}  // namespace vt
