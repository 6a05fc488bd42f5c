// The debug trace channel: chunking, the trace line, the switch messages and tracing from threads.
#include "vtlib/core/base/debugtrace.h"
#include "platform/vcl/windowmessage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QRegularExpression>

#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vt {
namespace {

// Separates the four parts of a chunk: tag, 1-based index, trace id and text piece.
const QString ChunkSep = QStringLiteral("|*_*|");

class DebugTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink collects output under FLock because the thread test sends from several threads
        // at once. Tracing starts off.
        SetDebugOutputSink([this](const QString& s) {
            std::lock_guard guard(FLock);
            Sent << s;
        });
        SetDebugTraceEnabled(false);
    }
    // The sink captures this, so it is cleared before the fixture is destroyed.
    void TearDown() override
    {
        DebugTraceShutdown();
        SetDebugTraceEnabled(false);
        SetDebugOutputSink(nullptr);
    }

    std::mutex FLock;
    QStringList Sent;
};

// A text whose characters tell their position, so that a wrong cut shows.
QString Numbered(int length)
{
    // For example, length 28 gives "abcdefghijklmnopqrstuvwxyzab".
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

TEST_F(DebugTraceTest, ChunksLongTexts)
{
    struct Row {
        const char* name;
        int length;
        QStringList tags;
    };
    // With chunk size 500, empty text sends nothing and up to 500 characters go out whole and
    // untagged. Longer text is cut into 500-character pieces tagged STR, CON..., END; for example,
    // 1200 gives 500, 500 and 200.
    const Row rows[] = {
        {"empty", 0, {}},
        {"oneChunkUntagged", 500, {""}},
        {"twoChunks", 501, {"VTPARSESTR", "VTPARSEEND"}},
        {"threeChunks", 1200, {"VTPARSESTR", "VTPARSECON", "VTPARSEEND"}},
    };
    for (const Row& r : rows) {
        Sent.clear();
        const QString text = Numbered(r.length);
        SendDebugText(text, 500);
        ASSERT_EQ(Sent.size(), r.tags.size()) << r.name;
        if (r.tags.size() < 2) {
            if (!Sent.isEmpty()) {
                EXPECT_EQ(Sent.at(0), text) << r.name;
            }
            continue;
        }
        QString joined;
        QString id;
        for (int i = 0; i < Sent.size(); ++i) {
            const QStringList parts = Sent.at(i).split(ChunkSep);
            ASSERT_EQ(parts.size(), 4) << r.name;
            EXPECT_EQ(parts.at(0), r.tags.at(i)) << r.name;
            EXPECT_EQ(parts.at(1), QString::number(i + 1)) << r.name;
            if (i == 0)
                id = parts.at(2);
            EXPECT_EQ(parts.at(2), id) << r.name << ": one identifier for all chunks";
            joined += parts.at(3);
        }
        EXPECT_EQ(joined, text) << r.name;
        // The last piece holds the remainder: 1200 - 500*2 = 200, and 501 - 500 = 1.
        EXPECT_EQ(Sent.last().split(ChunkSep).at(3).size(), r.length - 500 * (Sent.size() - 1));
    }
    Sent.clear();
    SendDebugText("abc", 0);
    EXPECT_EQ(Sent, QStringList{"abc"}) << "no chunk size sends the text whole";
}

TEST_F(DebugTraceTest, TraceIdIsThirtyTwoUpperHexDigits)
{
    // The id is 32 uppercase hex digits, and two calls give different ids.
    const QString a = NewTraceId();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewTraceId());
}

TEST_F(DebugTraceTest, TraceLineAndSwitch)
{
    DebugTrace("kapalı", "Form1");
    EXPECT_TRUE(Sent.isEmpty()) << "off at start";
    SetDebugTraceEnabled(true);
    // When enabled, a trace is sent as "sender:text". An empty or all-space sender drops the
    // prefix. Any other sender is kept as given, spaces included.
    DebugTrace("açık", "Form1");
    DebugTrace("no sender", "");
    DebugTrace("blank sender", "   ");
    DebugTrace("kept untrimmed", " Q ");
    EXPECT_EQ(Sent, (QStringList{"Form1:açık", "no sender", "blank sender", " Q :kept untrimmed"}));
}

// Counts the window messages that reach it.
class TMessageCounter : public QObject {
public:
    int Received = 0;

protected:
    // Returning true marks the message handled, so each one counts once.
    bool event(QEvent* e) override
    {
        if (vcl::TWindowMessageEvent::From(e)) {
            ++Received;
            return true;
        }
        return QObject::event(e);
    }
};

// Notes the window messages the application object receives.
class TMessageLog : public QObject {
public:
    explicit TMessageLog(QList<quint32>& APosted) : FPosted(APosted)
    {
        // Installs itself as a filter on the application at construction. The list it writes to is
        // held by reference and must outlive it.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Records only messages aimed at the application object. Returning false lets every event
        // go on.
        if (const vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent))
            if (AWatched == QCoreApplication::instance())
                FPosted << message->Msg();
        return false;
    }

private:
    QList<quint32>& FPosted;
};

TEST_F(DebugTraceTest, WindowMessagesSwitchTracingAndGoOn)
{
    DebugTraceStartup();
    TMessageCounter receiver;

    vcl::PostWindowMessage(nullptr, WM_VTDEBUGTRACE_OFF);
    QCoreApplication::processEvents();
    EXPECT_FALSE(DebugTraceEnabled()) << "7574 before 7573 leaves tracing off";

    vcl::PostWindowMessage(nullptr, WM_VTDEBUGTRACE_ON);
    QCoreApplication::processEvents();
    EXPECT_TRUE(DebugTraceEnabled());

    // Messages posted to another receiver still switch tracing and are still delivered. The
    // receiver counts both of them, the unrelated one included.
    vcl::PostWindowMessage(&receiver, WM_VTDEBUGTRACE_OFF);
    vcl::PostWindowMessage(&receiver, 5144);  // another message changes nothing
    QCoreApplication::processEvents();
    EXPECT_FALSE(DebugTraceEnabled());
    EXPECT_EQ(receiver.Received, 2) << "the filter passes the messages on";

    // SendWindowMessage delivers at once, so no processEvents call is needed before checking.
    vcl::SendWindowMessage(&receiver, WM_VTDEBUGTRACE_ON);
    EXPECT_TRUE(DebugTraceEnabled());
    EXPECT_EQ(receiver.Received, 3);

    DebugTraceShutdown();
    // After shutdown the message no longer switches anything, and tracing stays on.
    vcl::SendWindowMessage(nullptr, WM_VTDEBUGTRACE_OFF);
    EXPECT_TRUE(DebugTraceEnabled()) << "no switching after shutdown";
}

// Another program switches tracing with a signal: SIGUSR1 on, SIGUSR2 off, through the same
// messages, which go on to the application.
TEST_F(DebugTraceTest, SignalsSwitchTracingThroughTheMessages)
{
    DebugTraceStartup();
    QList<quint32> posted;
    TMessageLog log(posted);
    // Pumps the event loop for up to 10 s in 20 ms waits, because the signals reach tracing
    // through posted messages that only act when events are processed. It returns the condition's
    // final value.
    const auto waitFor = [](const std::function<bool()>& ACondition) {
        const QDeadlineTimer deadline(10000);
        while (!ACondition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return ACondition();
    };

    ASSERT_EQ(::kill(::getpid(), SIGUSR1), 0);
    EXPECT_TRUE(waitFor([] { return DebugTraceEnabled(); }));
    ASSERT_EQ(::kill(::getpid(), SIGUSR2), 0);
    EXPECT_TRUE(waitFor([] { return !DebugTraceEnabled(); }));
    EXPECT_EQ(posted, (QList<quint32>{WM_VTDEBUGTRACE_ON, WM_VTDEBUGTRACE_OFF}));
}

TEST_F(DebugTraceTest, ChunksFromThreadsStayWhole)
{
    SetDebugTraceEnabled(true);
    constexpr int Threads = 4;
    constexpr int TracesEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            // Each thread traces 1200 copies of its own digit under sender "Tn". Every trace is
            // expected to split into three chunks, so 4*25*3 = 300 messages arrive.
            const QString text = QString(1200, QChar(u'0' + t));
            for (int i = 0; i < TracesEach; ++i)
                DebugTrace(text, QStringLiteral("T%1").arg(t));
        });
    }
    for (std::thread& th : threads)
        th.join();

    ASSERT_EQ(Sent.size(), Threads * TracesEach * 3);
    // Pieces are joined per id in the order they were sent. 100 distinct ids show one id per
    // trace, and matching text shows that each trace's chunks stay complete and in order even when
    // interleaved.
    QMap<QString, QString> byId;
    for (const QString& s : std::as_const(Sent)) {
        const QStringList parts = s.split(ChunkSep);
        ASSERT_EQ(parts.size(), 4);
        byId[parts.at(2)] += parts.at(3);
    }
    ASSERT_EQ(byId.size(), Threads * TracesEach);
    for (const QString& text : std::as_const(byId)) {
        // Index 3 is the first digit after the "Tn:" prefix.
        const QChar digit = text.at(3);
        EXPECT_EQ(text, QStringLiteral("T") + digit + u':' + QString(1200, digit));
    }
}

}  // namespace
}  // namespace vt
