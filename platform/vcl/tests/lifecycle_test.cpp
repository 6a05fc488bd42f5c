// The component life cycle: loading with Loaded, designing, notifications of components coming and
// going, and the numbered window messages components post and receive.

#include "platform/vcl/component.h"
#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

// A component that writes down what it hears, by the names of the components involved.
class TProbe : public QObject, public IComponentLifeCycle {
public:
    TProbe(const QString& AName, QObject* AOwner, QStringList& ALog, QHash<const QObject*, QString>& ANames)
        : FLog(ALog), FNames(ANames)
    {
        setObjectName(AName);
        FNames.insert(this, AName);
        if (AOwner)
            SetOwner(this, AOwner);
    }

    void Loaded() override
    {
        FLog.append(objectName() + QStringLiteral(" loaded") +
                    (ComponentState(this).testFlag(csLoading) ? QStringLiteral(" still loading") : QString()));
    }

    void Notification(QObject* AComponent, TOperation AOperation) override
    {
        FLog.append(objectName() + (AOperation == opInsert ? QStringLiteral(" +") : QStringLiteral(" -")) +
                    FNames.value(AComponent, QStringLiteral("?")));
    }

    // Whether the others still load when this one hears Loaded.
    QStringList& FLog;
    QHash<const QObject*, QString>& FNames;
};

struct LifeCycle : ::testing::Test {
    QStringList Log;
    QHash<const QObject*, QString> Names;
    TProbe* Make(const QString& AName, QObject* AOwner) { return new TProbe(AName, AOwner, Log, Names); }
};

TEST_F(LifeCycle, LoadingMarksWhatIsOwnedAndLoadedRunsRootFirst)
{
    TProbe* form = Make(QStringLiteral("Form"), nullptr);
    TProbe* frame = Make(QStringLiteral("Frame"), form);
    Make(QStringLiteral("InFrame"), frame);
    Make(QStringLiteral("Button"), form);
    Log.clear();

    BeginLoading(form);
    for (QObject* c : {static_cast<QObject*>(form), static_cast<QObject*>(frame)})
        EXPECT_TRUE(ComponentState(c).testFlag(csLoading));
    EndLoading(form);
    EXPECT_EQ(Log, QStringList({"Form loaded", "Frame loaded", "InFrame loaded", "Button loaded"}));
    EXPECT_FALSE(ComponentState(frame).testFlag(csLoading));

    // Each hears Loaded while those after it still load.
    Log.clear();
    auto* button = static_cast<TProbe*>(FindComponent(form, QStringLiteral("Button")));
    BeginLoading(form);
    EndLoading(frame);
    EXPECT_EQ(Log, QStringList({"Frame loaded", "InFrame loaded"}));
    EXPECT_TRUE(ComponentState(button).testFlag(csLoading));
    EndLoading(form);

    SetDesigning(form, true);
    EXPECT_TRUE(ComponentState(FindComponent(frame, QStringLiteral("InFrame"))).testFlag(csDesigning));
    SetDesigning(frame, false, false);
    EXPECT_FALSE(ComponentState(frame).testFlag(csDesigning));
    EXPECT_TRUE(ComponentState(FindComponent(frame, QStringLiteral("InFrame"))).testFlag(csDesigning));
    delete form;
}

TEST_F(LifeCycle, OwnersAndTheirComponentsHearComponentsComingAndGoing)
{
    TProbe* form = Make(QStringLiteral("Form"), nullptr);
    TProbe* a = Make(QStringLiteral("A"), form);
    EXPECT_EQ(Log, QStringList({"Form +A", "A +A"}));
    Log.clear();
    Make(QStringLiteral("B"), form);
    EXPECT_EQ(Log, QStringList({"Form +B", "B +B", "A +B"}));

    Log.clear();
    delete a;  // the one going hears nothing of itself
    EXPECT_EQ(Log, QStringList({"Form -A", "B -A"}));

    // Given to another owner: the old one hears it go, the new one hears it come.
    TProbe* other = Make(QStringLiteral("Other"), nullptr);
    Log.clear();
    SetOwner(FindComponent(form, QStringLiteral("B")), other);
    EXPECT_EQ(Log, QStringList({"Form -B", "Other +B", "B +B"}));

    // An owner going tells nothing to what it frees.
    Log.clear();
    delete other;
    EXPECT_EQ(Log, QStringList());
    delete form;
}

TEST_F(LifeCycle, FreeNotificationTellsAComponentOfAnotherOwnerGoing)
{
    TProbe* form = Make(QStringLiteral("Form"), nullptr);
    TProbe* grid = Make(QStringLiteral("Grid"), form);
    TProbe* module = Make(QStringLiteral("Module"), nullptr);
    TProbe* query = Make(QStringLiteral("Query"), module);
    TProbe* source = Make(QStringLiteral("Source"), module);

    FreeNotification(query, grid);
    EXPECT_TRUE(ComponentState(query).testFlag(csFreeNotification));
    FreeNotification(query, source);  // the same owner already tells them
    Log.clear();
    delete query;
    EXPECT_EQ(Log, QStringList({"Module -Query", "Source -Query", "Grid -Query"}));

    // Both ways, and undone by RemoveFreeNotification.
    TProbe* table = Make(QStringLiteral("Table"), module);
    FreeNotification(table, grid);
    RemoveFreeNotification(grid, table);
    Log.clear();
    delete table;
    EXPECT_EQ(Log, QStringList({"Module -Table", "Source -Table"}));
    FreeNotification(source, grid);
    Log.clear();
    delete grid;
    EXPECT_EQ(Log, QStringList({"Form -Grid", "Source -Grid"}));
    delete module;
    delete form;
}

TEST(WindowMessages, PostedAndSentWithTheirNumbersAndResults)
{
    struct TReceiver : QObject {
        QList<quint32> Seen;
        bool event(QEvent* AEvent) override
        {
            if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent)) {
                Seen.append(message->Msg());
                message->SetResult(qintptr(message->WParam()) + message->LParam());
                return true;
            }
            return QObject::event(AEvent);
        }
    } receiver;
    PostWindowMessage(&receiver, 5144, 1, 2);
    EXPECT_TRUE(receiver.Seen.isEmpty());
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.Seen, QList<quint32>({5144}));
    EXPECT_EQ(SendWindowMessage(&receiver, 7573, 40, 2), 42);
    EXPECT_EQ(receiver.Seen, QList<quint32>({5144, 7573}));
}

}  // namespace
}  // namespace vt::vcl
