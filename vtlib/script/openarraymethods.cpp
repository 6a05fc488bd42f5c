// The hand-declared methods that take open arrays, as scripts see them, and how each binds to the
// class registry's method of its name.

#include "vtlib/script/scriptclassregistry.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typeinfo.h"

#include <QRegularExpression>

namespace vt {

// Built once on first call and shared by HandDeclared and AddOpenArrayMethods. Rows are walked in
// table order, so a class's hand-declared methods are appended in the order they appear here. A
// row's Declaration is the text scripts compile against, and its parameter shapes decide which
// registry overload the row binds to.
const QList<TOpenArrayMethod>& OpenArrayMethods()
{
    static const QList<TOpenArrayMethod> rows = {
        {"TVtXML", "NodeExists", "function NodeExists(ANodes : Array Of String) : Boolean;"},
        {"TVtXML", "GetValue", "function GetValue(ANodes : Array Of String; ANodeName: String) : string;"},
        {"TVtXML", "SetValue", "function SetValue(ANodes : Array Of String; ANodeName, ANodeValue: String): Boolean;"},
        {"TVtXML", "AddNode", "function AddNode(ANodes : Array Of String; ANodeName, ANodeValue: String): Boolean;"},
        {"TVtGenelCmp", "AliasReplace", "Procedure AliasReplace(Ds: TDataSet; TableName, AliasName: Array Of String);"},
        {"TVtGenelCmp", "AliasReplaceStr",
         "Function AliasReplaceStr(SQLStr : String; TableName, AliasName: Array Of String) : String;"},
        {"TVtGenelCmp", "GriddeAlanSaklaA",
         "Procedure GriddeAlanSaklaA(Grid: TVtRxDBGrid; Alan : Array Of String; Vsb: Boolean);"},
        {"TVtGenelCmp", "GriddeAlanSil", "Procedure GriddeAlanSil(Grid: TVtRxDBGrid; Alan : Array Of String);"},
        {"TVtGenelCmp", "DsLocate",
         "Function DsLocate(Ds: TDataSet; FieldName: String; Value: Array Of Variant;  DataSetYenile: Boolean): Boolean;"},
        {"TVtGenelCmp", "AssignDsRecord",
         "Procedure AssignDsRecord(SourceDs, DestDs: TDataSet; NotFieldName: array of String);"},
        {"TVtGenelCmp", "DuplicateDsRecord", "Procedure DuplicateDsRecord(Ds : TDataSet; NotFieldName: array of String);"},
        {"TVtGenelCmp", "ActiveAssignDsRecord",
         "Procedure ActiveAssignDsRecord(Connection: TObject;SourceDs:TVtAdQuery;DestSql:String;NotFieldName: Array Of String);"},
        {"TVtGenelCmp", "JvCalcHassAyarla",
         "Procedure JvCalcHassAyarla(JvCalc: Array Of TJvCustomCalcEdit;  DisplayFormat: String; DecimalPlaces: Integer)"},
        {"TVtGenelCmp", "FieldHassAyarla",
         "Procedure FieldHassAyarla(Field: Array Of TField;  DisplayFormat, EditFormat: String);"},
        {"TVtGenelCmp", "SQLInsertEkle",
         "Procedure SQLInsertEkle(SList: TStringList; Table: String; Field: Array Of String; Value: Array Of String);"},
        {"TVtGenelCmp", "TrsCommitA",
         "Procedure TrsCommitA(Connection: TAdCustomConnection;   Query: Array Of TVtAdQuery; SQLList: Array Of "
         "TStringList;  CursorChange : Boolean; Commit : Boolean);"},
        {"TVtGenelCmp", "TrsCommitA1",
         "Procedure TrsCommitA1(Connection: TAdCustomConnection; Query: Array Of TVtAdQuery; SQLList: Array Of "
         "TStringList;  CursorChange : Boolean; Commit : Boolean);"},
        {"TVtGenelCmp", "TrsCommitB",
         "Procedure TrsCommitB(Connection: TAdCustomConnection; Query: Array Of TVtAdQuery; SQLList: Array Of "
         "TStringList; MhConnection : TADCustomConnection; MhList : TStringList);"},
        {"TVtGenelCmp", "TrsRollbackA", "Procedure TrsRollbackA(Query: Array Of TVtAdQuery);"},
        {"TVtGenelCmp", "SQLCalistirScr",
         "Function SQLCalistirScr(Connection: TAdCustomConnection;  List: Array Of TStringList; Commit: Boolean; "
         "CommandEndChar : String; CursorChange : Boolean): Boolean;"},
        {"TVtGenelCmp", "FormClose_DsKontrolArray", "Function FormClose_DsKontrolArray(Ds : Array of TDataSet) : Boolean;"},
        {"TVtGenelCmp", "VtIn", "Function VtIn(Value: String; InValue: Array Of String): Boolean;"},
        {"TVtGenelCmp", "OzelDiyalog",
         "Function OzelDiyalog(ABaslik, AMesaj : String; ABtnCaption : Array Of String; ADlgType: TMsgDlgType; "
         "AButtons: TMsgDlgButtons; ADefaultButton: TMsgDlgBtn): Integer;"},
        {"TVtXMLNode", "FindNodeParent", "function FindNodeParent(ANodeName: Array of String): TVtXMLNode;"},
    };
    return rows;
}

namespace {

// For each parameter of a declaration text, whether it is an open array.
QList<bool> ArrayParameters(const QString& ADeclaration)
{
    // One flag per parameter name, in declaration order. For "SetValue(ANodes : Array Of String;
    // ANodeName, ANodeValue: String)" the groups are "ANodes : Array Of String" and " ANodeName,
    // ANodeValue: String", which give [true, false, false].
    QList<bool> params;
    const qsizetype open = ADeclaration.indexOf(QLatin1Char('('));
    const qsizetype close = ADeclaration.lastIndexOf(QLatin1Char(')'));
    // Without a parenthesised list the result is empty, so such a row can only fit a method with
    // no parameters.
    if (open < 0 || close < open)
        return params;
    for (const QString& group : ADeclaration.mid(open + 1, close - open - 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = group.indexOf(QLatin1Char(':'));
        // A group with no ":" names no typed parameter and adds no flag, which shortens the list
        // compared against the method.
        if (colon < 0)
            continue;
        // simplified() collapses runs of spaces, so "Array  Of String" still counts. The text is
        // compared in any case, so "array of" and "Array Of" both match.
        const bool array = group.mid(colon + 1).simplified().startsWith(QLatin1String("array of"), Qt::CaseInsensitive);
        // Every name before the colon shares the group's flag: "TableName, AliasName: Array Of
        // String" adds two true entries.
        for (qsizetype i = 0, n = group.left(colon).split(QLatin1Char(','), Qt::SkipEmptyParts).size(); i < n; ++i)
            params.append(array);
    }
    return params;
}

// The registry's classes a declaration's parameters name ("Query: Array Of TVtAdQuery"), in order.
QList<const rtti::TRttiClass*> DeclaredClasses(const QString& ADeclaration)
{
    // Captures the word after each ":", skipping a leading "array of". The return type after ")"
    // is matched too, so FindNodeParent's TVtXMLNode is included. Names the registry does not
    // find, such as String, Boolean or Variant, are left out. A class named twice, as
    // TAdCustomConnection is in TrsCommitB, appears twice.
    static const QRegularExpression typeName(QStringLiteral(R"(:\s*(?:array\s+of\s+)?([A-Za-z_]\w*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<const rtti::TRttiClass*> classes;
    for (auto it = typeName.globalMatch(ADeclaration); it.hasNext();)
        if (const rtti::TRttiClass* cls = rtti::FindRttiClass(it.next().captured(1)))
            classes.append(cls);
    return classes;
}

}  // namespace

// Looks the class up by the row's name, then tries each overload of the row's method name. The
// first overload whose parameter count and per-position array flags both equal the declaration's
// is taken. For AliasReplace the wanted flags are [false, true, true], so an overload taking
// (TDataSet, array, array) binds.
const rtti::TRttiMethod* OpenArrayMethodCode(const TOpenArrayMethod& ARow)
{
    const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(ARow.ClassName));
    if (!cls)
        return nullptr;
    const QList<bool> wanted = ArrayParameters(QString::fromLatin1(ARow.Declaration));
    for (const rtti::TRttiMethod* m : cls->FindMethods(QString::fromLatin1(ARow.Name))) {
        const QList<rtti::TRttiParameter>& params = m->Parameters();
        // A differing count can never fit, so the flag comparison is skipped.
        if (params.size() != wanted.size())
            continue;
        bool fits = true;
        for (qsizetype i = 0; i < params.size() && fits; ++i)
            fits = bool(params[i].Flags & rtti::pfArray) == wanted[i];
        if (fits)
            return m;
    }
    return nullptr;
}

// Rows are matched to the model's class by exact, case-sensitive class name. A row whose method
// cannot be bound adds nothing.
void AddOpenArrayMethods(TClassInfo& AInfo)
{
    for (const TOpenArrayMethod& row : OpenArrayMethods()) {
        if (AInfo.FClass->Name() != QLatin1String(row.ClassName))
            continue;
        const rtti::TRttiMethod* code = OpenArrayMethodCode(row);
        if (!code)
            continue;
        auto m = std::make_unique<TMethods>();
        // Every row is entered as a function, the Procedure rows included.
        m->Default = true;
        m->MethodKind = rtti::mkFunction;
        // The table's text is used verbatim rather than the registry's description.
        // RenameOverloads may still rewrite the method name inside it.
        m->MethodFullName = QString::fromLatin1(row.Declaration);
        m->MethodName = QString::fromLatin1(row.Name);
        // The bound registry method, through which a script's call is carried out.
        m->CodeAddress = code;
        // The classes the declaration names are declared before it.
        for (const rtti::TRttiClass* cls : DeclaredClasses(m->MethodFullName)) {
            // Each named class joins ParamsList so it is declared before the method.
            // BuildClassInfo gives it this model's global flag, unless the class already has a
            // script-class entry, and returns at once for a class already modelled.
            m->ParamsList.append(cls);
            BuildClassInfo(cls, AInfo.GlobalClass);
        }
        AInfo.Methods.push_back(std::move(m));
    }
}

}  // namespace vt
