// Declaring classes to the script compiler: the standard types and constants, which global classes
// a used-class list selects, property type texts, the methods every class gets, the indexed
// default properties, and that the compiler accepts every member of the classes scripts are
// offered here.
#include "probe.h"
#include "scripttest.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/standardunits.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/script/compiler.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

// Runs AInspect inside the compiler's declaration phase, after the global classes are declared.
void WithDeclaredClasses(const QStringList& AUsedClasses, bool ADebugMode,
                         const std::function<void(script::TPSPascalCompiler&)>& AInspect)
{
    TStringList used;
    for (const QString& line : AUsedClasses)
        used.Add(line);
    script::TPSPascalCompiler c;
    c.OnUses = [&](script::TPSPascalCompiler& comp, const QString&) {
        DeclareGlobalClasses(comp, &used, ADebugMode);
        AInspect(comp);
        return true;
    };
    ASSERT_TRUE(c.Compile(QStringLiteral("begin end.")));
}

class DeclareClassTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureProbeClasses(); }
};

TEST_F(DeclareClassTest, StandardTypesAndConstants)
{
    test::TTestScript s;
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var u: ustring; c: TCaption; b: TMsgDlgButtons;\n"
        "begin\n"
        "  Print(Length(sLineBreak)); Print(MaxInt); Print(crSize); Print(crSizeAll); Print(crHandPoint);\n"
        "  Print(MaxCustomColors); Print(Ord(tkBoolean)); Print(Ord(tkUString));\n"
        "  Print(mbCancel in mbYesNoCancel); Print(mbOK in mbYesNoCancel); Print(mbYesToAll in mbYesAllNoAllCancel);\n"
        "  b := mbOKCancel + [mbHelp]; Print(mbHelp in b);\n"
        "  Print(IDTRYAGAIN); Print(ID_CLOSE); Print(MB_ICONSTOP); Print(MB_DEFBUTTON4); Print(MB_RETRYCANCEL);\n"
        "  Print(Ord(mtCustom)); Print(Ord(frShowHelp)); Print(Ord(ofForceShowHidden)); Print(Ord(pmInches));\n"
        "  u := 'ab'; c := u; Print(c);\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, QStringList({"2", "2147483647", "-22", "-22", "-21", "16", "22", "18", "True", "False", "True",
                                  "True", "10", "8", "16", "768", "5", "4", "12", "21", "2", "ab"}));
}

TEST_F(DeclareClassTest, UsedClassListSelectsTheGlobalClasses)
{
    const QString stringList = QString::number(ScriptNameHash(QStringLiteral("TSTRINGLIST")));
    const QString probe = QString::number(ScriptNameHash(QStringLiteral("TSCRIPTPROBE")));
    const QString hidden = QString::number(ScriptNameHash(QStringLiteral("THIDDENPROBE")));
    struct Row {
        const char* Name;
        QStringList Used;
        bool Debug;
        bool StringList;
        bool Probe;
    } rows[] = {
        {"no list: every global class", {}, false, true, true},
        {"only 0, blank and unreadable lines: none", {"0", "", "  ", "abc"}, false, false, false},
        {"a listed class", {"", stringList, "0"}, false, true, false},
        {"debug mode ignores the list", {stringList}, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WithDeclaredClasses(row.Used, row.Debug, [&](script::TPSPascalCompiler& comp) {
            EXPECT_NE(comp.FindClass(QStringLiteral("TGenelClass")), nullptr);
            EXPECT_EQ(comp.FindClass(QStringLiteral("TStringList")) != nullptr, row.StringList);
            EXPECT_EQ(comp.FindClass(QStringLiteral("TScriptProbe")) != nullptr, row.Probe);
        });
    }
    // A listed class that is not global is skipped.
    WithDeclaredClasses({hidden, probe}, false, [](script::TPSPascalCompiler& comp) {
        EXPECT_EQ(comp.FindClass(QStringLiteral("THiddenProbe")), nullptr);
        EXPECT_NE(comp.FindClass(QStringLiteral("TScriptProbe")), nullptr);
    });
}

TEST_F(DeclareClassTest, PropertyTypeTexts)
{
    WithDeclaredClasses({}, false, [](script::TPSPascalCompiler& comp) {
        const script::TPSCompileTimeClass* probe = comp.FindClass(QStringLiteral("TScriptProbe"));
        ASSERT_NE(probe, nullptr);
        auto typeOf = [&](const char* name) {
            const script::TPSPropertyDecl* p = probe->FindProperty(QString::fromLatin1(name));
            return p ? p->T->Name : QStringLiteral("<none>");
        };
        // Cardinal is a type the compiler knows; a number type it does not know is an integer.
        EXPECT_EQ(typeOf("Count"), QStringLiteral("Cardinal"));
        EXPECT_EQ(typeOf("Number").toLower(), QStringLiteral("integer"));
        EXPECT_EQ(typeOf("Size").toLower(), QStringLiteral("integer"));
        EXPECT_EQ(typeOf("Mode"), QStringLiteral("TProbeMode"));
        EXPECT_EQ(typeOf("Modes"), QStringLiteral("TProbeModes"));
        EXPECT_EQ(typeOf("Next"), QStringLiteral("TScriptProbe"));
        EXPECT_EQ(typeOf("Range"), QStringLiteral("<none>"));
        EXPECT_EQ(typeOf("Label").toLower(), QStringLiteral("string"));
        EXPECT_EQ(probe->FindProperty(QStringLiteral("Bumps"))->Access, script::iptR);
        ASSERT_EQ(probe->FindMethods(QStringLiteral("Add1")).size(), 1u);
        EXPECT_EQ(probe->FindMethods(QStringLiteral("Add1"))[0]->Sig->Params.size(), 2u);

        const script::TPSCompileTimeClass* value = comp.FindClass(QStringLiteral("THelperValue"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->FindProperty(QStringLiteral("AsExtended"))->T->Name.toLower(), QStringLiteral("extended"));
        EXPECT_EQ(value->FindProperty(QStringLiteral("AsCurrency"))->T->Name, QStringLiteral("Currency"));
        EXPECT_EQ(value->FindProperty(QStringLiteral("Exists"))->Access, script::iptR);
        EXPECT_EQ(value->FindProperty(QStringLiteral("AsObject"))->T->Name, QStringLiteral("TObject"));
        EXPECT_FALSE(value->FindMethods(QStringLiteral("Exec")).empty());
    });
}

TEST_F(DeclareClassTest, EveryClassHasAsHelperAndTheListsTheirDefaultProperties)
{
    WithDeclaredClasses({}, false, [](script::TPSPascalCompiler& comp) {
        int classes = 0;
        for (const auto& info : ClassInfoRegistry())
            if (const script::TPSCompileTimeClass* cls = comp.FindClass(info->FClass->Name())) {
                ++classes;
                EXPECT_FALSE(cls->FindMethods(QStringLiteral("AsHelper")).empty()) << info->FClass->Name().toStdString();
            }
        EXPECT_GT(classes, 150);
        struct {
            const char* Class;
            const char* Property;
            const char* Item;
            script::TPSPropType Access;
        } lists[] = {
            {"TDBGridColumns", "Items", "TColumn", script::iptRW},
            {"TFields", "Fields", "TField", script::iptR},
            {"TMenuItem", "Items", "TMenuItem", script::iptR},
            {"TComponent", "Components", "TComponent", script::iptR},
            {"TList", "Items", "TObject", script::iptR},
        };
        for (const auto& l : lists) {
            const script::TPSCompileTimeClass* cls = comp.FindClass(QString::fromLatin1(l.Class));
            ASSERT_NE(cls, nullptr) << l.Class;
            const script::TPSPropertyDecl* p = cls->FindDefaultProperty();
            ASSERT_NE(p, nullptr) << l.Class;
            EXPECT_EQ(p->Name, QString::fromLatin1(l.Property));
            EXPECT_EQ(p->T->Name, QString::fromLatin1(l.Item));
            ASSERT_EQ(p->Index.size(), 1u);
            EXPECT_EQ(p->Access, l.Access);
        }
    });
}

// An event whose every parameter the class registry could type (the data sets' error events
// take exception classes it knows by name only).
bool Typed(const rtti::TRttiProperty* AEvent)
{
    for (const rtti::TRttiParameter& p : AEvent->PropertyType()->Params())
        if (!p.ParamType)
            return false;
    return true;
}

// The compiler takes every member of the classes the standard units and the report and script
// libraries offer (and the units' events), so no method or property of theirs is silently left
// out.
TEST_F(DeclareClassTest, CompilerAcceptsEveryMemberOfTheOfferedClasses)
{
    QStringList units;
    for (TScriptUnit unit : {suGraphics, suClasses, suControls, suStdCtrls, suDB, suDialogs, suSysUtils, suJSON})
        units << ScriptUnitClasses(unit);
    QStringList names = units;
    names << QStringList{"TVtXML", "TVtXMLClass", "TVtXMLNode", "TVtExcel", "THucreOzellikClass", "THucreOzellikRec",
                         "TXlsxStyle", "THelper", "THelperValue", "TVtHelper", "TVtCalcHelperEvent", "TToIntClass",
                         "TGenelClass", "TScriptProbe"};
    WithDeclaredClasses({}, false, [&](script::TPSPascalCompiler& comp) {
        DeclareStandardUnits(comp);
        QStringList refused;
        for (const QString& name : names) {
            const rtti::TRttiClass* cls = rtti::FindRttiClass(name);
            const script::TPSCompileTimeClass* declared = comp.FindClass(name);
            if (!cls || !declared) {
                refused << name;
                continue;
            }
            const TClassInfo* info = FindClassInfo(cls);
            for (const auto& m : info->Methods)
                if (declared->FindMethods(m->MethodName).empty())
                    refused << m->MethodFullName;
            for (const auto& p : info->Propertys)
                if (!declared->FindProperty(p->PropertyName))
                    refused << name + u'.' + p->PropertyName;
            for (const rtti::TRttiProperty* e : cls->DeclaredProperties())
                if (units.contains(name) && e->IsEvent() && !declared->FindProperty(e->Name()) && Typed(e))
                    refused << name + u'.' + e->Name();
        }
        EXPECT_EQ(refused, QStringList());
    });
}

}  // namespace
}  // namespace vt
