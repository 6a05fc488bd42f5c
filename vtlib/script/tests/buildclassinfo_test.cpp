// Class models built from the class registry: what is kept of properties, fields and methods, how
// enumerations and sets are recorded, overload names, the methods added to TObject and
// THelperValue, the hand-declared open-array methods, and the script-class registry's flags.
#include "probe.h"

#include "vtlib/script/scriptclassregistry.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const rtti::TRttiClass* ClassNamed(const char* AName)
{
    const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(AName));
    EXPECT_NE(cls, nullptr) << AName;
    return cls;
}

class BuildClassInfoTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureProbeClasses(); }
};

TEST_F(BuildClassInfoTest, KeepsTheMembersScriptsCanUse)
{
    const rtti::TRttiClass* probe = ClassNamed("TScriptProbe");
    const TClassInfo* info = BuildClassInfo(probe, true);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsComponent);
    EXPECT_EQ(BuildClassInfo(probe, false), info);

    QStringList kept;
    for (const auto& p : info->Propertys)
        kept << QStringLiteral("%1:%2:%3").arg(p->PropertyName, p->PropertyTypeStr, p->PropertyTypeOrj);
    // The event is never kept; the subrange of an enumeration that does not start at 0 is
    // dropped; simple kinds take their script names, or none (the declaration step decides).
    EXPECT_EQ(kept, QStringList({"Next:TScriptProbe:TScriptProbe", "Count::Cardinal", "Size:integer:Integer",
                                 "Number::TProbeNumber", "Mode:TProbeMode:TProbeMode", "Modes:TProbeModes:TProbeModes",
                                 "Bumps:integer:Integer", "Ratio::Double"}));
    EXPECT_EQ(info->FindPropertys(QStringLiteral("next"))->PropertyClass, probe);
    EXPECT_FALSE(info->FindPropertys(QStringLiteral("Bumps"))->IsWritable);

    QStringList enums;
    for (const auto& e : info->Enums)
        enums << e->EnumName + u'=' + e->EnumList;
    EXPECT_EQ(enums, QStringList({"TProbeMode=pmFirst,pmSecond,pmThird", "TProbeMode=pmFirst,pmSecond,pmThird"}));
    ASSERT_EQ(info->SetOfs.size(), 1u);
    EXPECT_EQ(info->SetOfs[0]->SetOfClassName, QStringLiteral("TProbeModes"));
    EXPECT_EQ(info->SetOfs[0]->SetOfBaseClassName, QStringLiteral("TProbeMode"));

    ASSERT_EQ(info->Fields.size(), 1u);
    EXPECT_EQ(info->Fields[0]->FieldName, QStringLiteral("Label"));
    EXPECT_EQ(info->Fields[0]->TypeStr, QStringLiteral("string"));
}

TEST_F(BuildClassInfoTest, ModelsASelfReferringClassOnce)
{
    const rtti::TRttiClass* probe = ClassNamed("TScriptProbe");
    BuildClassInfo(probe, true);
    int models = 0;
    for (const auto& info : ClassInfoRegistry())
        models += info->FClass == probe;
    EXPECT_EQ(models, 1);
}

TEST_F(BuildClassInfoTest, StopsAtTheFirstPropertyNeitherPublicNorPublished)
{
    const TClassInfo* info = BuildClassInfo(ClassNamed("THiddenProbe"), true);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->Propertys.empty());
}

TEST_F(BuildClassInfoTest, NamesOverloadsByTheirPlaceInTheGroup)
{
    const TClassInfo* info = BuildClassInfo(ClassNamed("TScriptProbe"), true);
    const TMethods* first = info->FindMethod(QStringLiteral("Add"));
    const TMethods* second = info->FindMethod(QStringLiteral("Add1"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->MethodFullName, QStringLiteral("function Add(A: Integer): Integer;"));
    EXPECT_EQ(second->MethodFullName, QStringLiteral("function Add1(A: Integer; B: Integer): Integer;"));
    EXPECT_EQ(second->ParamsCount, 2);
    EXPECT_NE(first->CodeAddress, second->CodeAddress);
}

TEST_F(BuildClassInfoTest, RootAndHelperValueGetTheirOwnMethods)
{
    const TMethods* asHelper = BuildClassInfo(ClassNamed("TObject"), true)->FindMethod(QStringLiteral("AsHelper"));
    ASSERT_NE(asHelper, nullptr);
    EXPECT_EQ(asHelper->MethodFullName, QStringLiteral("function AsHelper: THelper;"));
    EXPECT_EQ(asHelper->ReturnClass, ClassNamed("TVtHelper"));
    EXPECT_FALSE(asHelper->Default);

    const TClassInfo* value = BuildClassInfo(ClassNamed("THelperValue"), true);
    const TMethods* exec = value->FindMethod(QStringLiteral("Exec"));
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(exec->MethodFullName, QStringLiteral("function Exec(AParams: Array of Variant): Variant;"));
    // The registry's own Exec takes an open array and is not offered twice.
    EXPECT_EQ(value->FindMethod(QStringLiteral("Exec1")), nullptr);
    QStringList properties;
    for (const auto& p : value->Propertys)
        properties << p->PropertyName;
    EXPECT_EQ(properties, QStringList({"AsObject", "AsInteger", "AsBoolean", "AsExtended", "AsInt64", "AsString",
                                       "AsVariant", "AsCurrency", "Exists"}));
}

// Every hand-declared open-array method binds to the class registry's method that fits it.
TEST_F(BuildClassInfoTest, OpenArrayRowsBindToFittingMethods)
{
    QStringList bound;
    for (const TOpenArrayMethod& row : OpenArrayMethods())
        if (OpenArrayMethodCode(row))
            bound << QStringLiteral("%1.%2").arg(QString::fromLatin1(row.ClassName), QString::fromLatin1(row.Name));
    EXPECT_EQ(bound, QStringList({"TVtXML.NodeExists", "TVtXML.GetValue", "TVtXML.SetValue", "TVtXML.AddNode",
                                  "TVtGenelCmp.AliasReplace", "TVtGenelCmp.AliasReplaceStr",
                                  "TVtGenelCmp.GriddeAlanSaklaA", "TVtGenelCmp.GriddeAlanSil", "TVtGenelCmp.DsLocate",
                                  "TVtGenelCmp.AssignDsRecord", "TVtGenelCmp.DuplicateDsRecord",
                                  "TVtGenelCmp.ActiveAssignDsRecord", "TVtGenelCmp.JvCalcHassAyarla",
                                  "TVtGenelCmp.FieldHassAyarla", "TVtGenelCmp.SQLInsertEkle", "TVtGenelCmp.TrsCommitA",
                                  "TVtGenelCmp.TrsCommitA1", "TVtGenelCmp.TrsCommitB", "TVtGenelCmp.TrsRollbackA",
                                  "TVtGenelCmp.SQLCalistirScr", "TVtGenelCmp.FormClose_DsKontrolArray", "TVtGenelCmp.VtIn",
                                  "TVtGenelCmp.OzelDiyalog", "TVtXMLNode.FindNodeParent"}));
    EXPECT_EQ(bound.size(), OpenArrayMethods().size());

    const TClassInfo* xml = BuildClassInfo(ClassNamed("TVtXML"), true);
    const TMethods* getValue = xml->FindMethod(QStringLiteral("GetValue"));
    ASSERT_NE(getValue, nullptr);
    EXPECT_TRUE(getValue->Default);
    EXPECT_EQ(getValue->MethodFullName,
              QStringLiteral("function GetValue(ANodes : Array Of String; ANodeName: String) : string;"));
    EXPECT_EQ(getValue->CodeAddress, ClassNamed("TVtXML")->FindMethod(u"GetValue"));
    EXPECT_EQ(xml->FindMethod(QStringLiteral("GetValue1")), nullptr);
}

TEST_F(BuildClassInfoTest, FirstRegistrationDecidesTheGlobalFlag)
{
    const rtti::TRttiClass* probe = ClassNamed("TScriptProbe");
    TVtClass* entry = FindVtClassByClass(probe);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->GlobalClass);
    EXPECT_EQ(entry->Hash(), ScriptNameHash(QStringLiteral("TSCRIPTPROBE")));
    EXPECT_EQ(FindVtClassByHash(entry->Hash()), entry);
    EXPECT_TRUE(BuildClassInfo(probe, false)->GlobalClass);
    EXPECT_EQ(FindVtClassByHash(12345), nullptr);
    const rtti::TRttiClass* hidden = ClassNamed("THiddenProbe");
    EXPECT_FALSE(BuildClassInfo(hidden, true)->GlobalClass);
    EXPECT_FALSE(FindVtClassByClass(hidden)->GlobalClass);
    EXPECT_EQ(BuildClassInfo(nullptr, true), nullptr);
}

TEST_F(BuildClassInfoTest, RecordsOnlyEnumerationsFromZeroAndTheirSets)
{
    TClassInfo info;
    EXPECT_EQ(RecordEnumOrSetType(info, rtti::FindType(u"TAlignment")), QStringLiteral("TAlignment"));
    ASSERT_EQ(info.Enums.size(), 1u);
    EXPECT_EQ(info.Enums[0]->EnumList, QStringLiteral("taLeftJustify,taRightJustify,taCenter"));
    EXPECT_EQ(RecordEnumOrSetType(info, rtti::FindType(u"TProbeRange")), QString());
    EXPECT_EQ(RecordEnumOrSetType(info, rtti::FindType(u"Integer")), QString());
    EXPECT_EQ(RecordEnumOrSetType(info, rtti::FindType(u"TAnchors")), QStringLiteral("TAnchors"));
    EXPECT_EQ(info.Enums.size(), 2u);
    EXPECT_EQ(info.SetOfs.size(), 1u);
}

}  // namespace
}  // namespace vt
