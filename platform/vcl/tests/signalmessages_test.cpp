// Signals turned into window messages: posted to the application outside the signal handler, in
// the order the signals came, and the signals' former actions given back.
#include "platform/vcl/signalmessages.h"
#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace vt::vcl {
namespace {

// The window messages that reach the application object.
class TApplicationMessages : public QObject {
public:
    TApplicationMessages() { QCoreApplication::instance()->installEventFilter(this); }
    QList<quint32> Received;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (const TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent))
            if (AWatched == QCoreApplication::instance())
                Received << message->Msg();
        return false;
    }
};

volatile std::sig_atomic_t OwnHandlerCalls = 0;

extern "C" void OwnHandler(int)
{
    OwnHandlerCalls = OwnHandlerCalls + 1;
}

TEST(SignalMessages, SignalsArePostedAsTheirMessagesInOrderAndGiveTheirActionsBack)
{
    struct sigaction own {};
    own.sa_handler = &OwnHandler;
    sigemptyset(&own.sa_mask);
    struct sigaction before[2] {};
    ASSERT_EQ(::sigaction(SIGUSR1, &own, &before[0]), 0);
    ASSERT_EQ(::sigaction(SIGUSR2, &own, &before[1]), 0);
    OwnHandlerCalls = 0;

    TApplicationMessages messages;
    {
        TSignalMessages signalMessages({{SIGUSR1, 7573}, {SIGUSR2, 7574}});
        ASSERT_EQ(::raise(SIGUSR1), 0);
        ASSERT_EQ(::raise(SIGUSR2), 0);
        ASSERT_EQ(::raise(SIGUSR1), 0);
        // The handler has run three times and posted nothing itself: the messages come with the
        // event loop.
        EXPECT_TRUE(messages.Received.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.Received.size() >= 3; }, 10000));
        EXPECT_EQ(messages.Received, (QList<quint32>{7573, 7574, 7573}));
        EXPECT_EQ(OwnHandlerCalls, 0);
    }

    ASSERT_EQ(::raise(SIGUSR2), 0);
    EXPECT_EQ(OwnHandlerCalls, 1) << "the former action is back";
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Received.size(), 3);

    ::sigaction(SIGUSR1, &before[0], nullptr);
    ::sigaction(SIGUSR2, &before[1], nullptr);
}

}  // namespace
}  // namespace vt::vcl
