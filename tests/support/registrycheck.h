#pragma once
// One check for every test binary that links the class registry: each described class is whole,
// and an object made of each class that can be made answers its class and every ancestor the same
// through every road (the registry, the component layer, the data sets' and fields' own).

#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtti/classregistry.h"
#include "platform/vcl/component.h"

#include <QObject>

#include <gtest/gtest.h>

namespace vt::test {

// Makes one object of every class that has a factory (a component with an owner) and checks its
// class answers; returns how many were made.
inline int ExpectOneClassAnswerForEveryClass()
{
    EXPECT_EQ(rtti::RegistryProblems(), QStringList());
    int made = 0;
    for (const rtti::TRttiClass* cls : rtti::AllClasses()) {
        SCOPED_TRACE(cls->Name().toStdString());
        EXPECT_EQ(cls->TypeInfo()->ClassType(), cls);
        EXPECT_EQ(rtti::FindType(cls->Name())->Kind(), rtti::tkClass);
        EXPECT_TRUE(cls->InheritsFrom(u"TObject"));
        if (cls->Name() != u"TObject") {
            EXPECT_NE(cls->Parent(), nullptr);
        }
        if (cls->IsAbstract())
            continue;
        QObject owner;
        const rtti::TObjectRef object = cls->IsComponent() ? cls->Create(rtti::TObjectRef::Of(&owner)) : cls->Create();
        if (object.IsNil()) {
            ADD_FAILURE() << "no object made";
            continue;
        }
        ++made;
        EXPECT_EQ(rtti::ClassName(object), cls->Name());
        for (const QString& ancestor : cls->ClassChain())
            EXPECT_TRUE(rtti::InheritsFrom(object, ancestor)) << ancestor.toStdString();
        if (QObject* q = object.AsQObject()) {
            EXPECT_EQ(vcl::ClassName(q), cls->Name());
            EXPECT_EQ(vcl::ClassChain(q), cls->ClassChain());
            if (cls->IsComponent()) {
                EXPECT_EQ(vcl::Owner(q), &owner);
            }
            if (auto* dataSet = qobject_cast<db::TDataSet*>(q)) {
                EXPECT_EQ(dataSet->ClassName(), cls->Name());
                EXPECT_TRUE(dataSet->InheritsFrom(cls->Parent()->Name()));
            }
        }
        if (const db::TField* field = object.As<db::TField>()) {
            EXPECT_EQ(field->ClassName(), cls->Name());
        }
        // Components go with their owner; the rest are freed here.
        if (!cls->IsComponent() || !object.AsQObject())
            rtti::Free(object);
    }
    return made;
}

}  // namespace vt::test
