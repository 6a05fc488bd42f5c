// A data set, its fields and data sources are marked in use while their events run, so that a
// handler that frees one of them (a script's Free) has it destroyed only once the operation is
// over; and what a data source's handler raises while its data set is destroyed does not leave
// the destructor.
#include "platform/db/datasource.h"

#include "platform/db/dbconsts.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/inuse.h"

#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

namespace {

const void* InUseKeyOf(const QObject* AObject)
{
    return AObject;
}

// Hands the destruction of ADataSet over, as a script's Free does for an object in use.
void DeferDataSetDelete(TDataSet* ADataSet)
{
    const QPointer<TDataSet> dataSet(ADataSet);
    TInUse::Defer([dataSet] {
        if (dataSet && TInUse::IsMarked(InUseKeyOf(dataSet.data())))
            return false;
        delete dataSet.data();
        return true;
    });
}

struct TInUseEventCase {
    const char* Name;
    TDataSetNotifyEvent TDataSet::* Event;
    std::function<void(TDataSet&)> Trigger;
};

}  // namespace

TEST(DataSetInUseTest, ADataSetFreedInItsOwnEventGoesOnceTheOperationIsOver)
{
    const TInUseEventCase cases[] = {
        {"AfterScroll", &TDataSet::AfterScroll, [](TDataSet& d) { d.Next(); }},
        {"BeforeScroll", &TDataSet::BeforeScroll, [](TDataSet& d) { d.MoveBy(2); }},
        {"BeforeEdit", &TDataSet::BeforeEdit, [](TDataSet& d) { d.Edit(); }},
        {"AfterInsert", &TDataSet::AfterInsert, [](TDataSet& d) { d.Append(); }},
        {"BeforePost", &TDataSet::BeforePost, [](TDataSet& d) { d.Edit(); d.Post(); }},
        {"BeforeCancel", &TDataSet::BeforeCancel, [](TDataSet& d) { d.Edit(); d.Cancel(); }},
        {"AfterDelete", &TDataSet::AfterDelete, [](TDataSet& d) { d.Delete(); }},
        {"BeforeClose", &TDataSet::BeforeClose, [](TDataSet& d) { d.Close(); }},
        {"BeforeRefresh", &TDataSet::BeforeRefresh, [](TDataSet& d) { d.Refresh(); }},
        {"AfterScrollOfLocate", &TDataSet::AfterScroll,
         [](TDataSet& d) { d.Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Cem"))); }},
    };
    for (const TInUseEventCase& c : cases) {
        auto* ds = new TScriptedDataSet;
        ds->Result = PeopleResult();
        ds->Open();
        const QPointer<TDataSet> alive(ds);
        bool markedInEvent = false;
        ds->*c.Event = [&](TDataSet& d) {
            markedInEvent = TInUse::IsMarked(InUseKeyOf(&d));
            DeferDataSetDelete(&d);
        };
        c.Trigger(*ds);
        EXPECT_TRUE(markedInEvent) << c.Name;
        EXPECT_TRUE(alive.isNull()) << c.Name;
        EXPECT_FALSE(TInUse::Any()) << c.Name;
    }
}

TEST(DataSetInUseTest, AFieldAndItsDataSetAreMarkedWhileTheFieldValidates)
{
    TScriptedDataSet ds;
    ds.Result = PeopleResult();
    ds.Open();
    TField* city = ds.FieldByName(QStringLiteral("CITY"));
    QList<bool> marked;
    city->OnValidate = [&](TField& f) { marked << TInUse::IsMarked(&f) << TInUse::IsMarked(InUseKeyOf(f.DataSet())); };
    ds.Edit();
    city->SetAsString(QStringLiteral("Bursa"));
    EXPECT_EQ(marked, QList<bool>({true, true}));
    EXPECT_FALSE(TInUse::Any());
}

TEST(DataSetInUseTest, ADataSourceFreedInItsOwnEventLeavesTheDataSetGoingOn)
{
    TScriptedDataSet ds;
    ds.Result = PeopleResult();
    ds.Open();
    auto* source = new TDataSource;
    source->SetDataSet(&ds);
    auto* second = new TDataSource;
    second->SetDataSet(&ds);
    const QPointer<TDataSource> alive(source);
    const QPointer<TDataSource> secondAlive(second);
    bool markedInEvent = false;
    // The first source's handler frees both: the second must not hear of the scroll any more.
    int secondHeard = 0;
    second->OnDataChange = [&](TDataSource&, TField*) { ++secondHeard; };
    source->OnDataChange = [&](TDataSource& s, TField*) {
        markedInEvent = TInUse::IsMarked(InUseKeyOf(&s));
        const QPointer<TDataSource> me(&s);
        TInUse::Defer([me] {
            if (me && TInUse::IsMarked(InUseKeyOf(me.data())))
                return false;
            delete me.data();
            return true;
        });
        delete second;
    };
    secondHeard = 0;
    ds.Next();
    EXPECT_TRUE(markedInEvent);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(secondAlive.isNull());
    EXPECT_EQ(secondHeard, 0);
    EXPECT_EQ(ds.RecNo(), 2);
}

TEST(DataSetInUseTest, WhatASourceRaisesWhileItsDataSetIsDestroyedGoesToWhoeverFreedIt)
{
    TDataSource source;
    auto* ds = new TScriptedDataSet;
    ds->Result = PeopleResult();
    ds->Open();
    source.SetDataSet(ds);
    QList<int> states;
    source.OnStateChange = [&](TDataSource& s) {
        states << int(s.State());
        DatabaseError(QStringLiteral("durum"));
    };
    TDestroyErrorScope errors;
    delete ds;
    EXPECT_EQ(states, QList<int>({int(dsInactive)}));
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_THROW(errors.Rethrow(), EDatabaseError);
}
