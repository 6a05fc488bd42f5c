// The data-access classes through the class registry: one class answer for data sets and fields,
// their published properties by name, their events set and given back by name.

#include "platform/db/adquery.h"
#include "platform/db/dbrtti.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibquery.h"
#include "platform/db/memtable.h"
#include "platform/db/storedproc.h"
#include "platform/rtti/typinfo.h"

#include <gtest/gtest.h>

namespace vt::db {

namespace {

using rtti::TObjectRef;

TEST(DbRegistry, DescribesEveryClassWhole)
{
    EXPECT_EQ(rtti::RegistryProblems(), QStringList());
}

TEST(DbRegistry, DataSetsAndFieldsAnswerTheirClassesAsTheRegistryDoes)
{
    TADQuery query;
    TIBQuery ibQuery;
    TADStoredProc proc;
    TIBDataSet ibDataSet;
    TJvMemoryData memory;
    struct {
        TDataSet* DataSet;
        QStringList Ancestors;
    } dataSets[] = {
        {&query, {"TADQuery", "TADCustomQuery", "TADRdbmsDataSet", "TADAdaptedDataSet", "TADDataSet", "TCustomQuery", "TDataSet", "TComponent"}},
        {&ibQuery, {"TIBQuery", "TIBCustomDataSet", "TCustomQuery", "TDataSet"}},
        {&proc, {"TADStoredProc", "TADRdbmsDataSet", "TADAdaptedDataSet", "TADDataSet", "TCustomQuery", "TDataSet"}},
        {&ibDataSet, {"TIBDataSet", "TIBCustomDataSet", "TCustomQuery", "TDataSet"}},
        {&memory, {"TJvMemoryData", "TMemTable", "TDataSet", "TPersistent", "TObject"}},
    };
    for (const auto& d : dataSets) {
        const TObjectRef ref = TObjectRef::Of(d.DataSet);
        EXPECT_EQ(d.DataSet->ClassName(), d.Ancestors.first());
        EXPECT_EQ(rtti::ClassName(ref), d.Ancestors.first());
        for (const QString& ancestor : d.Ancestors) {
            EXPECT_TRUE(d.DataSet->InheritsFrom(ancestor.toUpper())) << ancestor.toStdString();
            EXPECT_TRUE(rtti::InheritsFrom(ref, ancestor)) << ancestor.toStdString();
        }
        EXPECT_FALSE(d.DataSet->InheritsFrom(QStringLiteral("TField")));
    }
    // Every field class made by name is that class, by every road.
    for (const rtti::TRttiClass* cls : rtti::AllClasses()) {
        if (!cls->InheritsFrom(u"TField") || cls->IsAbstract())
            continue;
        const TObjectRef made = cls->Create();
        TField* field = made.As<TField>();
        ASSERT_NE(field, nullptr) << cls->Name().toStdString();
        EXPECT_EQ(field->ClassName(), cls->Name());
        EXPECT_EQ(field->ClassName(), QString::fromLatin1(field->FieldClass()->Name));
        EXPECT_TRUE(field->InheritsFrom(QStringLiteral("TComponent")));
        for (TFieldClass c = field->FieldClass(); c; c = c->Parent)
            EXPECT_TRUE(field->InheritsFrom(QString::fromLatin1(c->Name))) << c->Name;
        rtti::Free(made);
    }
}

TEST(DbRegistry, FieldsReadAndWritePublishedPropertiesByName)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("AMOUNT"), ftFloat);
    table.FieldDefs().Add(QStringLiteral("NAME"), ftString, 10);
    table.CreateDataSet();
    const TObjectRef amount = TObjectRef::Of(table.FieldByName(QStringLiteral("AMOUNT")));
    const TObjectRef name = TObjectRef::Of(table.FieldByName(QStringLiteral("NAME")));

    rtti::SetPropValue(amount, QStringLiteral("DisplayFormat"), Variant(QStringLiteral("#,##0.00")));
    rtti::SetPropValue(amount, QStringLiteral("Alignment"), Variant(QStringLiteral("taCenter")));
    rtti::SetPropValue(amount, QStringLiteral("ProviderFlags"), Variant(QStringLiteral("[pfInKey]")));
    TField& f = *amount.As<TField>();
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.Alignment(), taCenter);
    EXPECT_EQ(f.ProviderFlags(), TProviderFlags(pfInKey));
    EXPECT_EQ(rtti::GetPropValue(amount, QStringLiteral("FieldKind")), Variant(QStringLiteral("fkData")));
    EXPECT_EQ(rtti::GetPropValue(amount, QStringLiteral("Precision")).ToInteger(), 15);
    EXPECT_TRUE(rtti::IsPublishedProp(name, QStringLiteral("Size")));
    EXPECT_FALSE(rtti::IsPublishedProp(amount, QStringLiteral("Size")));
    EXPECT_FALSE(rtti::IsPublishedProp(name, QStringLiteral("DisplayFormat")));

    // Public members are there for scripts, not for the published walk.
    table.Append();
    rtti::SetProp(name, QStringLiteral("AsString"), rtti::TValue::From("Ayşe"));
    EXPECT_EQ(rtti::GetProp(name, QStringLiteral("Value")).AsVariant(), Variant(QStringLiteral("Ayşe")));
    EXPECT_EQ(rtti::GetProp(name, QStringLiteral("DataSet")).AsObject(), TObjectRef::Of(static_cast<TDataSet*>(&table)));
    EXPECT_EQ(rtti::GetProp(name, QStringLiteral("DataType")).ToString(), u"ftString");
}

TEST(DbRegistry, DataSetEventsAreSetByNameAndGivenBack)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("N"), ftInteger);
    const TObjectRef ref = TObjectRef::Of(static_cast<TDataSet*>(&table));
    int own = 0;
    table.AfterOpen = [&](TDataSet&) { ++own; };

    QStringList seen;
    int code = 0;
    const rtti::TMethod handler(&code, &table, [&](QList<rtti::TValue>& args) {
        seen.append(rtti::ClassName(args[0].AsObject()));
        return rtti::TValue();
    });
    const rtti::TMethod old = rtti::SetMethodProp(ref, QStringLiteral("AfterOpen"), handler);
    table.CreateDataSet();
    EXPECT_EQ(seen, QStringList({"TMemTable"}));
    EXPECT_EQ(own, 0);

    rtti::SetMethodProp(ref, QStringLiteral("AfterOpen"), old);
    table.Close();
    table.Open();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(seen.size(), 1);

    // The error events hand their var action out and take it back.
    rtti::SetMethodProp(ref, QStringLiteral("OnDeleteError"), rtti::TMethod(&code, &table, [](QList<rtti::TValue>& args) {
                            if (args[1].AsObject().As<Exception>()->Message() == u"refused")
                                args[2] = rtti::TValue::FromOrdinal(rtti::FindType(u"TDataAction"), daAbort);
                            return rtti::TValue();
                        }));
    EDatabaseError error(QStringLiteral("refused"));
    TDataAction action = daFail;
    table.OnDeleteError(table, error, action);
    EXPECT_EQ(action, daAbort);

    table.Append();
    table.FieldByName(QStringLiteral("N"))->SetAsInteger(1);
    table.Post();
    const rtti::TRttiMethod* locate = ref.Class()->FindMethod(u"Locate");
    EXPECT_EQ(locate->ToString(),
              u"function Locate(const KeyFields: string; const KeyValues: Variant; Options: TLocateOptions): Boolean");
    EXPECT_TRUE(locate->Call(ref, {rtti::TValue::From("N"), rtti::TValue::From(1)}).AsBoolean());
}

}  // namespace

}  // namespace vt::db
