// The runtime core's data components in the class registry: their class answers, their Loaded
// through the component life cycle, and their members by name.

#include "platform/db/dbrtti.h"
#include "platform/rtti/typinfo.h"
#include "platform/vcl/component.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/core/data/vtmemorydata.h"
#include "vtlib/core/settings/vtstorage.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using rtti::TObjectRef;

TEST(CoreRegistry, DataComponentsAnswerTheirClassesFromTheRegistry)
{
    // The registry's self-check must report no problems before any lookup.
    EXPECT_EQ(rtti::RegistryProblems(), QStringList());
    TVtAdQuery query;
    TVtIBQuery ibQuery;
    TVtMemoryData memory;
    TVtAdConnection connection;
    TVtStorage storage;
    // Each case pairs an object with its class chain, starting from its own class. The first entry
    // must be the ClassName, and every entry must pass InheritsFrom. Data sets are cast to their
    // db::TDataSet base before TObjectRef::Of wraps them.
    struct {
        TObjectRef Object;
        QStringList Chain;
    } cases[] = {
        {TObjectRef::Of(static_cast<db::TDataSet*>(&query)), {"TVtAdQuery", "TADQuery", "TADDataSet", "TCustomQuery", "TDataSet"}},
        {TObjectRef::Of(static_cast<db::TDataSet*>(&ibQuery)), {"TVtIBQuery", "TIBQuery", "TIBCustomDataSet", "TDataSet"}},
        {TObjectRef::Of(static_cast<db::TDataSet*>(&memory)), {"TVtMemoryData", "TJvMemoryData", "TMemTable"}},
        {TObjectRef::Of(&connection), {"TVtAdConnection", "TADConnection", "TADCustomConnection", "TComponent"}},
        {TObjectRef::Of(&storage), {"TVtStorage", "TComponent"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtti::ClassName(c.Object), c.Chain.first());
        for (const QString& ancestor : c.Chain)
            EXPECT_TRUE(rtti::InheritsFrom(c.Object, ancestor)) << ancestor.toStdString();
    }
    EXPECT_EQ(query.ClassName(), u"TVtAdQuery");
    // The member InheritsFrom matches a lowercase name, so the lookup ignores case.
    EXPECT_TRUE(query.InheritsFrom(QStringLiteral("tadquery")));
    EXPECT_EQ(memory.ClassName(), u"TVtMemoryData");
    EXPECT_EQ(rtti::FindClass(QStringLiteral("TVtAdQuery"))->UnitName(), u"VtAdQuery");
}

TEST(CoreRegistry, LoadingAFormGivesItsDataSetsTheirLoaded)
{
    // The global hook flag is turned on so that Loaded installs the hook. Its old value is
    // restored right after loading, so other tests see it unchanged; the hook has already been put
    // in place by then.
    const bool was = MemoryDataLiraSignHook;
    MemoryDataLiraSignHook = true;
    QObject form;
    auto* memory = new TVtMemoryData(&form);
    // Making the form the owner lets the form's BeginLoading/EndLoading reach the memory data and
    // call its Loaded.
    vcl::SetOwner(memory, &form);
    int opened = 0;
    memory->AfterOpen = [&](db::TDataSet&) { ++opened; };
    const TObjectRef ref = TObjectRef::Of(static_cast<db::TDataSet*>(memory));
    // The AfterOpen method is saved before loading, so that the replacement can be detected
    // afterwards.
    const rtti::TMethod ours = rtti::GetMethodProp(ref, QStringLiteral("AfterOpen"));
    vcl::BeginLoading(&form);
    vcl::EndLoading(&form);
    MemoryDataLiraSignHook = was;
    // Loaded put the lira-sign hook in front of the program's handler, which it still calls.
    EXPECT_FALSE(rtti::GetMethodProp(ref, QStringLiteral("AfterOpen")) == ours);
    memory->FieldDefs().Add(QStringLiteral("PB"), db::ftString, 3);
    // CreateDataSet opens the data set. A count of 1 shows that the wrapped handler runs exactly
    // once.
    memory->CreateDataSet();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace vt
