// The edits, value lists and popups in the class registry: made by name, their class-library
// ancestors, and the methods and events a script reaches.
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtdbcombobox.h"
#include "vtlib/controls/vttimeedit.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/vcl/component.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each row pairs a registered class name with one of its ancestors. GetClass finds the class,
// Create makes an instance, ClassName and InheritsFrom are checked on it, and Free releases it
// before the next row.
TEST(ControlsRegistry, TheClassesAreMadeByNameAndKnowTheirAncestors)
{
    struct Row {
        const char* Name;
        const char* Ancestor;
    };
    const Row rows[] = {
        {"TVtBtnEdit", "TsComboEdit"},       {"TVtTimeEdit", "TCustomMaskEdit"},
        {"TVtDBTimeEdit", "TVtTimeEdit"},    {"TVtLangComboBox", "TsComboBox"},
        {"TVtDBComboBox", "TsDBComboBox"},   {"TVtCheckListBox", "TCheckListBox"},
        {"TVtPopup", "TComponent"},          {"TPopupForm", "TForm"},
        {"TK_PanelPopupFormF", "TForm"},     {"TsDateEdit", "TsComboEdit"},
        {"TsDBDateEdit", "TsDateEdit"},      {"TCheckListBox", "TCustomListBox"},
        {"TVtSmartTabs", "TCustomControl"},  {"TMyComboEdit", "TsComboEdit"},
        {"TF_SmartTabsF", "TForm"},          {"TVtChromeTabs", "TChromeTabs"},
        {"TVtJvTabMenu", "TJvTabBar"},       {"TJvImageListBox", "TCustomListBox"},
    };
    // The panel popup form makes its header through the helper component's maker.
    test::TFakeVtGenel fake;
    // The scope is made before the loop, so the fake stays in place for every Create.
    test::TFakeVtGenelScope scope(fake);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const rtti::TRttiClass* cls = rtti::GetClass(QString::fromLatin1(row.Name));
        ASSERT_NE(cls, nullptr);
        const rtti::TObjectRef made = cls->Create();
        ASSERT_FALSE(made.IsNil());
        EXPECT_EQ(rtti::ClassName(made), QString::fromLatin1(row.Name));
        EXPECT_TRUE(rtti::InheritsFrom(made, QString::fromLatin1(row.Ancestor)));
        rtti::Free(made);
    }
}

// FindRttiClass and FindMethod must find each method, and its ToString must match the Pascal-style
// declaration text exactly, parameter names and const included. A native instance also answers
// ClassName and InheritsFrom through vcl.
TEST(ControlsRegistry, ScriptsSeeTheMethodsAndProperties)
{
    struct Row {
        const char* Class;
        const char* Method;
        const char* Declaration;
    };
    const Row rows[] = {
        {"TVtCheckListBox", "GetChecked", "function GetChecked(const AAyrac: string): string"},
        {"TVtCheckListBox", "SetChecked", "procedure SetChecked(const AValues: string; const AAyrac: string)"},
        {"TVtLangComboBox", "GetValue", "function GetValue: string"},
        {"TVtTimeEdit", "IsEmpty", "function IsEmpty: Boolean"},
        {"TVtPopup", "FormPopupClose", "procedure FormPopupClose"},
        {"TsDateEdit", "CloseUp", "procedure CloseUp(Accept: Boolean)"},
        {"TVtSmartTabs", "PinTab", "procedure PinTab(AIndex: Integer)"},
        {"TVtSmartTabs", "GetTabName", "function GetTabName(AIndex: Integer): string"},
        {"TVtSmartTabs", "AramaDurumAyarla", "procedure AramaDurumAyarla(AEnable: Boolean)"},
        {"TVtChromeTabs", "AddForm", "procedure AddForm(AForm: TForm)"},
        {"TVtJvTabMenu", "MenuOlustur", "procedure MenuOlustur(Form: TForm)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Method);
        const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(row.Class));
        ASSERT_NE(cls, nullptr);
        const rtti::TRttiMethod* method = cls->FindMethod(QString::fromLatin1(row.Method));
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->ToString(), QString::fromLatin1(row.Declaration));
    }
    TVtTimeEdit edit;
    EXPECT_EQ(vcl::ClassName(&edit), "TVtTimeEdit");
    TVtDBComboBox combo;
    EXPECT_TRUE(vcl::InheritsFrom(&combo, QStringLiteral("TsComboBox")));
    // Any problems the registry recorded are joined one per line and printed on failure.
    EXPECT_TRUE(rtti::RegistryProblems().isEmpty()) << rtti::RegistryProblems().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vt
