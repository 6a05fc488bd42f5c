// The filter edits, progress bar, splitter, base form, choosers, skin settings and the WebP
// picture in the class registry: made by name, their ancestors, the properties other Parts read
// by name, and the methods a script calls.
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/typinfo.h"
#include "platform/vcl/component.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each row's class is looked up by name and created through the registry rather than by its
// constructor, and the object must report its own name and descend from the listed ancestor before
// it is freed again. The last check turns every problem the registry noted while these classes
// were registered into the failure message.
TEST(SmallControlsRegistry, TheClassesAreMadeByNameAndKnowTheirAncestors)
{
    struct Row {
        const char* Name;
        const char* Ancestor;
    };
    const Row rows[] = {
        {"TVtFiltreEdit", "TVtBtnEdit"},          {"TVtFiltreComboBox", "TsComboBox"},
        {"TVtFiltreDateEdit", "TsDateEdit"},      {"TVtFiltreTimeEdit", "TVtTimeEdit"},
        {"TVtFiltreCalcEdit", "TJvCustomCalcEdit"}, {"TVtFiltreCustom", "TComponent"},
        {"TVTProgress", "TGraphicControl"},       {"TVtSplitter", "TSplitter"},
        {"TVtFormBaseF", "TForm"},                {"TVtDualListDialog", "TComponent"},
        {"TVtDualListBoxF", "TForm"},             {"TsSkinManagerVT", "TsSkinManager"},
        {"TVtSkinSettingF", "TForm"},             {"TWebPImage", "TGraphic"},
        {"TJvCalcEdit", "TCustomEdit"},           {"TBevel", "TControl"},
        {"TsTrackBar", "TWinControl"},            {"TsDirectoryEdit", "TsComboEdit"},
    };
    QTemporaryDir dir;
    // The fake and its scope are made before the loop and outlive it, so every control created
    // below exists while they do; the temporary directory gives the fake a path of its own.
    test::TFakeVtGenel fake(dir.path());
    test::TFakeVtGenelScope scope(fake);
    for (const Row& row : rows) {
        // Failures inside the loop are tagged with the class name, since one test covers every
        // row.
        SCOPED_TRACE(row.Name);
        const rtti::TRttiClass* cls = rtti::GetClass(QString::fromLatin1(row.Name));
        // An assertion rather than an expectation, because Create on a null class would crash the
        // rest of the run.
        ASSERT_NE(cls, nullptr);
        const rtti::TObjectRef made = cls->Create();
        ASSERT_FALSE(made.IsNil());
        EXPECT_EQ(rtti::ClassName(made), QString::fromLatin1(row.Name));
        EXPECT_TRUE(rtti::InheritsFrom(made, QString::fromLatin1(row.Ancestor)));
        // Objects made through the registry are released through it too.
        rtti::Free(made);
    }
    EXPECT_TRUE(rtti::RegistryProblems().isEmpty()) << rtti::RegistryProblems().join(u'\n').toStdString();
}

// F_FilterType is written as the enumerator's name and read back as the enum value ftLike2, so
// setting by name converts the text. F_UpperType and F_FieldType are never written: their reads
// check the defaults, "sutVTSART" on the edit and "dtTimeStamp" on the date edit.
TEST(SmallControlsRegistry, FilterPropertiesAreReadAndWrittenByName)
{
    TVtFiltreEdit edit;
    const rtti::TObjectRef ref = rtti::TObjectRef::Of(&edit);
    rtti::SetPropValue(ref, QStringLiteral("F_FiltreGrubu"), Variant(QStringLiteral("G1")));
    rtti::SetPropValue(ref, QStringLiteral("F_FieldName"), Variant(QStringLiteral("KOD")));
    rtti::SetPropValue(ref, QStringLiteral("F_FilterType"), Variant(QStringLiteral("ftLike2")));
    EXPECT_EQ(edit.F_FiltreGrubu(), "G1");
    EXPECT_EQ(edit.F_FilterType(), ftLike2);
    EXPECT_EQ(rtti::GetPropValue(ref, QStringLiteral("F_UpperType")).ToString(), "sutVTSART");
    TVtFiltreDateEdit date;
    EXPECT_EQ(rtti::GetPropValue(rtti::TObjectRef::Of(&date), QStringLiteral("F_FieldType")).ToString(),
              "dtTimeStamp");
    // Links not set read as nil; set ones as the control.
    EXPECT_TRUE(rtti::GetProp(ref, QStringLiteral("SyncEdit")).AsObject().IsNil());
    EXPECT_TRUE(rtti::GetProp(rtti::TObjectRef::Of(&date), QStringLiteral("F_VtFltTimeEdit")).AsObject().IsNil());
    TVtFiltreEdit mirror;
    // An object link is set through a TValue holding the object, and the getter must then return
    // the very same instance.
    rtti::SetProp(ref, QStringLiteral("SyncEdit"), rtti::TValue::FromObject(rtti::TObjectRef::Of(&mirror)));
    EXPECT_EQ(edit.SyncEdit(), &mirror);

    // GetFilterCode appears under two classes with different parameters, so each method is looked
    // up in the class of its own row and its declaration text is compared whole.
    const struct {
        const char* Class;
        const char* Method;
        const char* Declaration;
    } methods[] = {
        {"TVtFiltreEdit", "GetFilterCode", "function GetFilterCode(const FieldName: string; const FiltreGrubu: string): string"},
        {"TVtFiltreCustom", "GetFilterCode", "function GetFilterCode(const AFiltreGrubu: string): string"},
        {"TVtFiltreCalcEdit", "FiltreKoduBul", "function FiltreKoduBul(const Value: string): string"},
        {"TVtDualListDialog", "Execute", "function Execute: Boolean"},
        {"TsSkinManagerVT", "Customize", "procedure Customize"},
        {"TVTProgress", "GetPosition", "function GetPosition: Integer"},
    };
    for (const auto& row : methods) {
        SCOPED_TRACE(row.Method);
        // Only the class's metadata is looked up here; no instance is created.
        const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(row.Class));
        ASSERT_NE(cls, nullptr);
        const rtti::TRttiMethod* method = cls->FindMethod(QString::fromLatin1(row.Method));
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->ToString(), QString::fromLatin1(row.Declaration));
    }
}

}  // namespace
}  // namespace vt
