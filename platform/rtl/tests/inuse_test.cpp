/*
 * Tests the in-use marks that hold back a deferred destruction, and the scope that collects errors
 * raised while something is destroyed. A TInUse marks objects for as long as it lives, and a
 * callback given to TInUse::Defer returns false while its object is still marked and true once it
 * has done its work. The tests log entries in order to show which mark had to end before "gone"
 * appeared. Marks of kind ikDestructor and marks lifted by TLift change when that work may run.
 * Errors from a destruction surface through Leave or TDestroyErrorScope::Rethrow.
 */
#include "platform/rtl/inuse.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

using namespace vt;

namespace {

// An object of the test's own whose destruction can be handed over: it goes once it is no longer
// marked, as a script's Free makes a marked object go.
struct TInUseVictim {
    // Not owned: the log must outlive the victim, since its destructor appends "gone" and that
    // entry is how each test sees when the delete ran.
    QStringList* Log;
    ~TInUseVictim() { Log->append(QStringLiteral("gone")); }
};

void DeferVictimDelete(TInUseVictim* AVictim)
{
    // Returning false leaves the callback to be tried again later; it deletes only once no mark on
    // AVictim remains.
    TInUse::Defer([AVictim] {
        if (TInUse::IsMarked(AVictim))
            return false;
        delete AVictim;
        return true;
    });
}

}  // namespace

TEST(InUseTest, ADeferredDestructionWaitsForTheLastMarkOfItsObject)
{
    QStringList log;
    auto* victim = new TInUseVictim{&log};
    int other = 0;
    {
        const TInUse outer(victim);
        {
            const TInUse inner(victim);
            EXPECT_TRUE(TInUse::IsMarked(victim));
            // Deferred while two marks on the victim are held, so neither the unrelated mark's end
            // nor the inner end may delete it; "gone" must follow "outer over".
            DeferVictimDelete(victim);
            {
                const TInUse unrelated(&other);
            }
            log.append(QStringLiteral("inner over"));
        }
        log.append(QStringLiteral("outer over"));
    }
    EXPECT_EQ(log, QStringList({"inner over", "outer over", "gone"}));
    // All marks are over here, so none are left behind.
    EXPECT_FALSE(TInUse::Any());
}

TEST(InUseTest, MarksOfSeveralObjectsEndTogether)
{
    QStringList log;
    auto* victim = new TInUseVictim{&log};
    int other = 0;
    {
        const void* objects[] = {&other, nullptr, victim};
        // Three slots are given, but the null one is not marked: Marked() holds only two objects.
        const TInUse both(objects, 3);
        EXPECT_TRUE(TInUse::IsMarked(&other));
        EXPECT_TRUE(TInUse::IsMarked(victim));
        EXPECT_FALSE(TInUse::IsMarked(nullptr));
        EXPECT_EQ(TInUse::Marked().size(), 2u);
        DeferVictimDelete(victim);
        log.append(QStringLiteral("marked"));
    }
    EXPECT_EQ(log, QStringList({"marked", "gone"}));
}

TEST(InUseTest, TheEndOfAMarkInsideADestructorDestroysNothing)
{
    // The destructor's object is not gone yet: what it would take along waits for the next mark
    // that ends outside a destructor.
    QStringList log;
    auto* victim = new TInUseVictim{&log};
    int dying = 0;
    {
        // An ikFreeing mark is what makes IsDying true for its object.
        const TInUse freeing(&dying, TInUse::ikFreeing);
        EXPECT_TRUE(TInUse::IsDying(&dying));
        {
            const TInUse destructor(&dying, TInUse::ikDestructor);
            // Deferred inside the destructor mark, whose end runs nothing; the outer freeing
            // mark's end is what deletes.
            DeferVictimDelete(victim);
        }
        log.append(QStringLiteral("destructor over"));
    }
    EXPECT_EQ(log, QStringList({"destructor over", "gone"}));
    int running = 0;
    // A fresh mark after the dying marks is a plain one: marked but not dying.
    const TInUse run(&running);
    EXPECT_FALSE(TInUse::IsDying(&running));
    EXPECT_TRUE(TInUse::IsMarked(&running));
}

TEST(InUseTest, ALiftedMarkHoldsNothingBackUntilTheLiftEnds)
{
    // A modal loop inside the object's own call: a destruction handed over meanwhile need not
    // wait for the call to end.
    QStringList log;
    auto* victim = new TInUseVictim{&log};
    const TInUse running(victim);
    {
        // The lift hides the victim's mark from IsMarked and Marked for its scope, so the delete
        // does not wait for `running`; "gone" follows "clicked" while `running` is still held.
        const TInUse::TLift open(victim);
        EXPECT_FALSE(TInUse::IsMarked(victim));
        EXPECT_TRUE(TInUse::Marked().empty());
        int click = 0;
        const TInUse clicking(&click);
        DeferVictimDelete(victim);
        log.append(QStringLiteral("clicked"));
    }
    EXPECT_EQ(log, QStringList({"clicked", "gone"}));
    // The call's mark is back once the loop is over.
    EXPECT_TRUE(TInUse::IsMarked(victim));
}

TEST(InUseTest, LeaveRaisesWhatADestructionItDidRaised)
{
    int object = 0;
    // Not const, so that Leave can end it early.
    TInUse mark(&object);
    TInUse::Defer([&object] {
        if (TInUse::IsMarked(&object))
            return false;
        // An event of the object being destroyed, as a form's OnDestroy.
        TDestroyErrorScope::Run([] { throw EConvertError(QStringLiteral("kapanamadı")); });
        return true;
    });
    try {
        // Ending the mark lets the deferred callback run; the error that Run caught inside it is
        // raised from Leave.
        mark.Leave();
        ADD_FAILURE() << "Leave raised nothing";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("kapanamadı"));
    }
    EXPECT_FALSE(TInUse::Any());
}

TEST(InUseTest, AStringListIsMarkedWhileItsEventsRun)
{
    TStringList list;
    QList<bool> seen;
    // Both events record whether the list was marked while they ran; the calls below change the
    // list in several ways.
    list.OnChanging = [&](TStringList* Sender) { seen.append(TInUse::IsMarked(Sender)); };
    list.OnChange = [&](TStringList* Sender) { seen.append(TInUse::IsMarked(Sender)); };
    list.Add(QStringLiteral("b"));
    list.SetValues(QStringLiteral("a"), QStringLiteral("1"));
    list.SetSorted(true);
    list.SetText(QStringLiteral("x\r\ny"));
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.contains(false));
    EXPECT_FALSE(TInUse::IsMarked(&list));
}

TEST(DestroyErrorScopeTest, KeepsTheFirstErrorForTheInnermostScope)
{
    TDestroyErrorScope outer;
    {
        TDestroyErrorScope inner;
        // Both throws are caught by Run and kept by the innermost scope, which keeps only the
        // first, "bir".
        TDestroyErrorScope::Run([] { throw EConvertError(QStringLiteral("bir")); });
        TDestroyErrorScope::Run([] { throw EConvertError(QStringLiteral("iki")); });
        EXPECT_TRUE(inner.HasError());
        EXPECT_FALSE(outer.HasError());
        try {
            inner.Rethrow();
            ADD_FAILURE() << "Rethrow raised nothing";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("bir"));
        }
        // Rethrow clears what it raised, so a second Rethrow raises nothing.
        EXPECT_FALSE(inner.HasError());
        EXPECT_NO_THROW(inner.Rethrow());
    }
    EXPECT_FALSE(outer.HasError());
}

TEST(DestroyErrorScopeTest, AnErrorNotRaisedPassesToTheEnclosingScope)
{
    TDestroyErrorScope outer;
    {
        TDestroyErrorScope inner;
        // Kept by inner; since inner ends without raising it, the error passes to outer.
        TDestroyErrorScope::Keep(std::make_exception_ptr(EListError(QStringLiteral("liste"))));
    }
    EXPECT_THROW(outer.Rethrow(), EListError);
}

TEST(DestroyErrorScopeTest, AnAbortIsSilent)
{
    TDestroyErrorScope scope;
    // An EAbort is dropped rather than kept, so a later error can still fill the scope.
    TDestroyErrorScope::Run([] { throw EAbort(QStringLiteral("abort")); });
    EXPECT_FALSE(scope.HasError());
    TDestroyErrorScope::Run([] { throw EConvertError(QStringLiteral("sonra")); });
    EXPECT_THROW(scope.Rethrow(), EConvertError);
}
