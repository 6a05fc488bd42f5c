#include "vtlib/script/standardunits.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/json.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/scriptgraphics.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/scriptsysutils.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/script/callcontext.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

namespace vt {

namespace {

// An indexed property a unit declares on one of its classes; read (and written) in C++.
struct TUnitProperty {
    TScriptUnit Unit;
    const char* ClassName;
    const char* Name;
    const char* TypeText;  // the type, then the index type
    bool Default;
    script::TPSNativeProc Read;
    script::TPSNativeProc Write;
};

TStringList* StringsOf(script::TPSCallContext& ACall)
{
    TStringList* list = ObjectRefOf(ACall.Self()).As<TStringList>();
    if (!list)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return list;
}

// The JSON tree's indexed properties read through its methods of the same names.
script::TPSNativeProc ByMethod(const char* AMethod)
{
    const QString name = QString::fromLatin1(AMethod);
    return [name](script::TPSCallContext& c) {
        const rtti::TObjectRef self = ObjectRefOf(c.Self());
        const rtti::TRttiMethod* m = self.Class() ? self.Class()->FindMethod(name) : nullptr;
        if (!m || m->Parameters().size() != 1)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        SetScriptValue(c.Result(), m->Call(self, {ScriptValue(c.Param(0), m->Parameters()[0].ParamType, c.Exec())}), c.Exec());
    };
}

const QList<TUnitProperty>& UnitProperties()
{
    static const QList<TUnitProperty> properties = {
        {suClasses, "TStrings", "Strings", "String Integer", true,
         [](script::TPSCallContext& c) { c.Result().SetString(StringsOf(c)->Strings(int(c.Int(0)))); },
         [](script::TPSCallContext& c) { StringsOf(c)->SetStrings(int(c.Int(1)), c.Str(0)); }},
        {suJSON, "TJSON", "Item", "TJSON String", false, ByMethod("Item"), nullptr},
        {suJSON, "TJSON", "Value", "TJSON Integer", false, ByMethod("Value"), nullptr},
        {suJSON, "TJSON", "Key", "String Integer", false, ByMethod("Key"), nullptr},
        {suJSON, "TJSON", "Has", "Boolean String", false, ByMethod("Has"), nullptr},
    };
    return properties;
}

// The JSON tree's readers, value setters and Item answer for a nil node too (defaults, nothing,
// nil), so a script may read a path through members that are not there.
void ImportJsonNilForms(script::TPSRuntimeClass& AClass)
{
    using script::TPSCallContext;
    auto node = [](TPSCallContext& c) { return ObjectRefOf(c.Self()).As<TJSON>(); };
    const std::pair<const char*, script::TPSNativeProc> forms[] = {
        {"getStr", [node](TPSCallContext& c) { c.Result().SetString(TJSON::getStr(node(c), c.Str(0))); }},
        {"getInt", [node](TPSCallContext& c) { c.Result().SetInt64(TJSON::getInt(node(c), int(c.Int(0)))); }},
        {"getInt64", [node](TPSCallContext& c) { c.Result().SetInt64(TJSON::getInt64(node(c), c.Int(0))); }},
        {"getNum", [node](TPSCallContext& c) { c.Result().SetDouble(TJSON::getNum(node(c), c.Float(0))); }},
        {"getBool", [node](TPSCallContext& c) { c.Result().SetBool(TJSON::getBool(node(c), c.Bool(0))); }},
        {"getType", [node](TPSCallContext& c) { c.Result().SetInt64(TJSON::getType(node(c), JDType(c.Int(0)))); }},
        {"isNull", [node](TPSCallContext& c) { c.Result().SetBool(TJSON::isNull(node(c))); }},
        {"getJSON", [node](TPSCallContext& c) { c.Result().SetString(TJSON::getJSON(node(c))); }},
        {"setStr", [node](TPSCallContext& c) { TJSON::setStr(node(c), c.Str(0)); }},
        {"setInt", [node](TPSCallContext& c) { TJSON::setInt(node(c), int(c.Int(0))); }},
        {"setInt64", [node](TPSCallContext& c) { TJSON::setInt64(node(c), c.Int(0)); }},
        {"setNum", [node](TPSCallContext& c) { TJSON::setNum(node(c), c.Float(0)); }},
        {"setBool", [node](TPSCallContext& c) { TJSON::setBool(node(c), c.Bool(0)); }},
        {"setNull", [node](TPSCallContext& c) { TJSON::setNull(node(c)); }},
        {"setType", [node](TPSCallContext& c) { TJSON::setType(node(c), JDType(c.Int(0))); }},
    };
    for (const auto& [name, proc] : forms) {
        AClass.RegisterMethod(QString::fromLatin1(name), proc);
        AClass.AllowNilSelf(QString::fromLatin1(name));
    }
    auto item = [node](TPSCallContext& c) {
        c.Result().SetObject(ScriptRefOf(rtti::TObjectRef::Of(TJSON::Item(node(c), c.Str(0)))));
    };
    AClass.RegisterMethod(QStringLiteral("Item"), item);
    AClass.RegisterPropertyHelper(item, nullptr, QStringLiteral("Item"));
    AClass.AllowNilSelf(QStringLiteral("Item"));
    AClass.RegisterPropertyHelper([node](TPSCallContext& c) { c.Result().SetString(TJSON::Code(node(c))); }, nullptr,
                                  QStringLiteral("Code"));
    AClass.AllowNilSelf(QStringLiteral("Code"));
}

// The registry's class of a unit's class name; a class missing there fails the whole unit, loudly.
const rtti::TRttiClass* UnitClass(const QString& AName)
{
    const rtti::TRttiClass* cls = rtti::FindRttiClass(AName);
    if (!cls)
        throw Exception(QStringLiteral("Class %1 of the engine's standard units is not in the class registry").arg(AName));
    return cls;
}

}  // namespace

const QStringList& ScriptUnitClasses(TScriptUnit AUnit)
{
    static const QStringList graphics = {"TGraphicsObject", "TFont", "TPen", "TBrush", "TCanvas", "TGraphic", "TBitmap",
                                         "TPicture"};
    static const QStringList classes = {"TPersistent", "TComponent", "TStrings", "TStringList", "TCollectionItem",
                                        "TCollection"};
    static const QStringList controls = {"TControl", "TWinControl", "TGraphicControl", "TCustomControl",
                                         "TSizeConstraints", "TFont", "TScrollingWinControl", "TCustomForm", "TForm",
                                         "TFrame", "TApplication", "TImageList"};
    static const QStringList stdCtrls = {"TCustomLabel", "TLabel", "TCustomEdit", "TEdit", "TCustomMemo", "TMemo",
                                         "TButtonControl", "TButton", "TCustomCheckBox", "TCheckBox", "TRadioButton",
                                         "TCustomListControl", "TCustomComboBox", "TComboBox", "TCustomListBox",
                                         "TListBox", "TCustomGroupBox", "TGroupBox", "TPanel", "TRadioGroup",
                                         "TTimer", "TMenu", "TMainMenu", "TPopupMenu", "TMenuItem"};
    // TADQuery: the query class every program query derives from, so that its error events
    // (OnExecuteError, OnReconcileError) take script handlers like the data set's own.
    static const QStringList db = {"TDataSet", "TADQuery", "TFields", "TField", "TStringField", "TWideStringField",
                                   "TIntegerField", "TSmallintField", "TLargeintField", "TFloatField",
                                   "TCurrencyField", "TBCDField", "TFMTBCDField", "TBooleanField",
                                   "TDateTimeField", "TDateField", "TTimeField", "TBlobField", "TMemoField",
                                   "TFieldDef", "TFieldDefs", "TParam", "TParams", "TDataSource"};
    static const QStringList dialogs = {"TCommonDialog", "TOpenDialog", "TSaveDialog", "TColorDialog", "TFontDialog",
                                        "TPrintDialog", "TPrinterSetupDialog", "TFindDialog", "TReplaceDialog"};
    static const QStringList json = {"TJSON"};
    static const QStringList none;
    switch (AUnit) {
    case suGraphics: return graphics;
    case suClasses: return classes;
    case suControls: return controls;
    case suStdCtrls: return stdCtrls;
    case suDB: return db;
    case suDialogs: return dialogs;
    case suSysUtils: return none;
    case suJSON: return json;
    }
    return classes;
}

void DeclareStandardUnit(script::TPSPascalCompiler& AComp, TScriptUnit AUnit)
{
    InitScriptClassModel();
    if (AUnit == suSysUtils)
        RegisterScriptSysUtilsCompiler(AComp);
    if (AUnit == suGraphics)
        DeclareGraphicsTypes(AComp);
    for (const QString& name : ScriptUnitClasses(AUnit)) {
        const rtti::TRttiClass* cls = UnitClass(name);
        DeclareClass(AComp, cls, true);
        DeclareEvents(AComp, cls, true);
    }
    if (AUnit == suGraphics)
        DeclareGraphicsMembers(AComp);
    if (AUnit == suJSON)
        for (const char* type : {"JDType", "JVType"})
            DeclareTypeOf(AComp, rtti::FindType(QString::fromLatin1(type)), true);
    for (const TUnitProperty& p : UnitProperties()) {
        script::TPSCompileTimeClass* cls = p.Unit == AUnit ? AComp.FindClass(QString::fromLatin1(p.ClassName)) : nullptr;
        if (!cls)
            continue;
        const QString name = QString::fromLatin1(p.Name);
        if (cls->RegisterProperty(name, QString::fromLatin1(p.TypeText), PropertyAccessOf(bool(p.Read), bool(p.Write))) &&
            p.Default)
            cls->SetDefaultPropery(name);
    }
}

void ImportStandardUnit(script::TPSExec& AExec, TScriptUnit AUnit)
{
    InitScriptClassModel();
    BindScriptClassNames(AExec);
    if (AUnit == suSysUtils)
        RegisterScriptSysUtilsRuntime(AExec);
    script::TPSRuntimeClassImporter& importer = AExec.ClassImporter();
    for (const QString& name : ScriptUnitClasses(AUnit)) {
        const rtti::TRttiClass* cls = UnitClass(name);
        ImportClass(importer, cls, true);
        ImportEvents(importer, cls);
    }
    if (AUnit == suGraphics)
        ImportGraphics(AExec);
    for (const TUnitProperty& p : UnitProperties())
        if (script::TPSRuntimeClass* cls = p.Unit == AUnit ? importer.FindClass(QString::fromLatin1(p.ClassName)) : nullptr)
            cls->RegisterPropertyHelper(p.Read, p.Write, QString::fromLatin1(p.Name));
    if (script::TPSRuntimeClass* json = AUnit == suJSON ? importer.FindClass(QStringLiteral("TJSON")) : nullptr)
        ImportJsonNilForms(*json);
}

void DeclareStandardUnits(script::TPSPascalCompiler& AComp)
{
    for (TScriptUnit unit : {suGraphics, suClasses, suControls, suStdCtrls, suDB, suDialogs, suSysUtils, suJSON})
        DeclareStandardUnit(AComp, unit);
}

void ImportStandardUnits(script::TPSExec& AExec)
{
    for (TScriptUnit unit : {suGraphics, suClasses, suControls, suStdCtrls, suDB, suDialogs, suSysUtils, suJSON})
        ImportStandardUnit(AExec, unit);
}

}  // namespace vt
