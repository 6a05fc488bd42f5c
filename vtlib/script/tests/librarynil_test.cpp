// The function library with objects missing: every object parameter of every routine is handed
// nil (an empty array and [nil] for arrays of objects), and a data set or connection parameter
// also a query that has no connection or a connection that was never set up. A script that does
// so catches an exception, or gets what the routine gives without that object; the program goes on
// either way. The parameters come from the library's own headers, so a routine added later without
// a row here fails the table.
#include "libraryfixture.h"

#include "vtlib/script/scriptdatelibrary.h"
#include "vtlib/script/scriptfunctionlibrary.h"

#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"

#include "platform/db/dbrtti.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::HostTest;

// The classes of the library's headers, as a script hands their objects.
const QSet<QString>& ObjectTypes()
{
    static const QSet<QString> types = {u"TOBJECT"_s,  u"TCONTROL"_s,   u"TWINCONTROL"_s, u"TCUSTOMFORM"_s,
                                        u"TFORM"_s,    u"TCOMPONENT"_s, u"TDATASET"_s,    u"TFIELD"_s,
                                        u"TSTRINGS"_s, u"TSTRINGLIST"_s, u"TDBGRID"_s,    u"TCOLUMN"_s,
                                        u"TCLIPBOARD"_s, u"TLIST"_s,    u"TADCUSTOMCONNECTION"_s, u"THELPER"_s};
    return types;
}

struct TParam {
    QString Name;
    QString Type;
    bool Array = false;
};

// One header of the library read back: its parameters in order and its result type.
struct THeader {
    QString Name;
    QList<TParam> Params;
    QString Result;
};

THeader ReadHeader(const QString& AHeader)
{
    THeader h;
    h.Name = ScriptRoutineName(AHeader);
    const qsizetype open = AHeader.indexOf(u'(');
    const qsizetype close = AHeader.lastIndexOf(u')');
    QString tail = AHeader.mid(AHeader.indexOf(h.Name) + h.Name.size());
    if (open >= 0 && close > open) {
        tail = AHeader.mid(close + 1);
        static const QRegularExpression modifier(u"^(const|var|out)\\s+"_s, QRegularExpression::CaseInsensitiveOption);
        for (const QString& group : AHeader.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts)) {
            QString names = group.section(u':', 0, 0).trimmed();
            names.remove(modifier);
            QString type = group.section(u':', 1).trimmed();
            const bool array = type.startsWith(u"array of"_s, Qt::CaseInsensitive);
            if (array)
                type = type.mid(8).trimmed();
            for (const QString& name : names.split(u','))
                h.Params.append({name.trimmed(), type, array});
        }
    }
    if (AHeader.trimmed().startsWith(u"function"_s, Qt::CaseInsensitive))
        h.Result = tail.section(u':', 1).section(u';', 0, 0).trimmed();
    return h;
}

bool IsObject(const TParam& AParam)
{
    return ObjectTypes().contains(AParam.Type.toUpper());
}

// What stands in for a missing object: nil, an empty array, or an object without its connection
// (a query that has none, a connection that was never set up).
enum TMissing { mNil, mEmpty, mLoose };

const char* const kMissingNames[] = {"nil", "empty", "without connection"};

bool IsDataSet(const TParam& AParam)
{
    return AParam.Type.compare(u"TDataSet"_s, Qt::CaseInsensitive) == 0;
}

bool IsConnection(const TParam& AParam)
{
    return IsObject(AParam) && AParam.Name.contains(u"Connection"_s, Qt::CaseInsensitive);
}

QList<TMissing> MissingKinds(const TParam& AParam)
{
    QList<TMissing> kinds = {mNil};
    if (AParam.Array)
        kinds.append(mEmpty);
    if (IsDataSet(AParam) || IsConnection(AParam))
        kinds.append(mLoose);
    return kinds;
}

QString MissingArgument(const TParam& AParam, TMissing AKind)
{
    const QString loose = IsDataSet(AParam) ? u"Bare"_s : u"Loose"_s;
    switch (AKind) {
    case mNil:
        return AParam.Array ? u"[nil]"_s : u"nil"_s;
    case mEmpty:
        return u"[]"_s;
    case mLoose:
        break;
    }
    return AParam.Array ? u'[' + loose + u']' : loose;
}

// What a script gets: the exception it catches (its class and message hold Text), or what the
// routine gives (the result as printed; nothing for a procedure).
struct TOutcome {
    bool Raises = false;
    const char* Text = "";
};

TOutcome Raises(const char* AText = "")
{
    return {true, AText};
}

TOutcome Gives(const char* AText = "")
{
    return {false, AText};
}

struct TExpect {
    const char* Param;
    TMissing Kind;
    TOutcome Outcome;
};

// A routine's call that works with every object given (Args, one text per parameter), the
// statements around it, and what each missing object gives.
struct TNilRoutine {
    const char* Name;
    QList<const char*> Args;
    QList<TExpect> Expect;
    const char* Before = "";
    // Shows what came of the call instead of the plain Print(R) of a function.
    const char* Show = nullptr;
    const char* After = "";
};

// Expected outcomes: an exception wherever the routine has no rule for the missing object (the
// helper component's methods it forwards to refuse nil where they have none); what its rule
// gives where it has one (GetServerDate and NewKodu give 0 and -1 for any failure, the
// message routines and SetFocus take no control, the filter notice never raises, the transaction
// routines pass over data sets that are not active, a clone without a target makes one, ...).
const QList<TNilRoutine>& Routines()
{
    static const QList<TNilRoutine> routines = {
        // --- dates ---
        {"GetServerDate", {"Conn"}, {{"Connection", mNil, Gives("0")}, {"Connection", mLoose, Gives("0")}}, "",
         "Print(FloatToStr(R));"},
        // --- messages, windows and programs ---
        {"MesajBilgi", {"'bilgi'", "Edit1"}, {{"Control", mNil, Gives()}}},
        {"MesajBilgiExit", {"True", "'dur'", "Edit1"}, {{"Control", mNil, Raises("EAbort")}}},
        {"SetFocus", {"Edit1"}, {{"Comp", mNil, Gives()}}},
        {"PanelFormGoster", {"Panel1", "'Başlık'", "True", "True"}, {{"Panel", mNil, Gives("0")}}},
        {"GetParentForm", {"Edit2", "True"}, {{"Control", mNil, Gives("nil")}}},
        {"ToolButtonAdd", {"ToolBar1", "''", "'Yeni'"}, {{"AToolBar", mNil, Gives("nil")}}},
        {"FindClassToCompList", {"Frm", "'TPanel'"}, {{"AComponent", mNil, Gives("0")}}, "", "Print(R.Count);", "R.Free;"},
        // Both walk the components of the form: without one there is nothing to walk.
        {"FFormTemizle", {"Frm", "''"}, {{"Form", mNil, Raises("TVtGenelCmp.FFormTemizle: argument Form must not be nil")}}},
        {"FFormSQLKodAktar",
         {"Query", "Frm", "'G'"},
         {{"Ds", mNil, Gives("")},
          {"Ds", mLoose, Gives("")},
          {"Form", mNil, Raises("TVtGenelCmp.FFormSQLKodAktar: argument Form must not be nil")}}},
        {"FFormFiltreBasla", {"Frm", "'Bekleyin'"}, {{"Form", mNil, Gives()}}},
        {"FFormFiltreBitir", {"Frm"}, {{"Form", mNil, Gives()}}},
        {"GriddeAlanBulCol", {"Grid1", "'A'"}, {{"Grid", mNil, Gives("nil")}}},
        {"GridColumnsCreate", {"Grid1", "['A']", "['Ad']", "[50]"}, {{"AGrid", mNil, Raises("EInvalidCast")}}},
        {"GridColumnAdd", {"Grid1", "'A'", "'Ad'", "50"}, {{"AGrid", mNil, Raises("EInvalidCast")}}},
        {"BarcodePaintQrImage",
         {"Bar1", "Image1"},
         {{"ABarcodeObj", mNil, Raises("EInvalidCast")}, {"AQrImageObj", mNil, Raises("EInvalidCast")}}},
        // --- data access ---
        {"QueryCreate",
         {"Conn", "'SELECT KOD FROM STOK'"},
         {{"Connection", mNil, Raises("Connection is not defined")}, {"Connection", mLoose, Raises()}},
         "", nullptr, "R.Free;"},
        {"SQLCalistir1",
         {"Conn", "'SELECT ADI FROM STOK WHERE KOD = 1'", "''"},
         {{"Connection", mNil, Raises("SQLCalistir1: bağlantı yok")}, {"Connection", mLoose, Raises()}}},
        {"StringsVeriAktar",
         {"Conn", "'SELECT ADI FROM STOK'", "L", "False"},
         {{"Connection", mNil, Raises("StringsVeriAktar: bağlantı yok")},
          {"Connection", mLoose, Raises()},
          {"Strings", mNil, Gives()}}},
        // SQLCalistirScr runs nothing and gives False on a connection that is not connected and
        // without lists.
        {"SQLCalistirScr",
         {"Conn", "L", "True", "';'", "False"},
         {{"Connection", mNil, Gives("False")}, {"Connection", mLoose, Gives("False")}, {"List", mNil, Gives("False")}}},
        {"ExecSQL",
         {"Conn", "'UPDATE STOK SET ADI = ADI WHERE KOD = 0'"},
         {{"Connection", mNil, Raises("Connection is not defined")}, {"Connection", mLoose, Raises()}}},
        {"ExecProc",
         {"Query"},
         {{"Query", mNil, Raises("ExecProc: sorgu yok")}, {"Query", mLoose, Raises("ExecProc: sorgunun bağlantısı yok")}},
         "Bare.SQL.Text := 'UPDATE STOK SET ADI = ADI WHERE KOD = 0';"},
        {"TrsCommitA",
         {"Conn", "Query", "L", "False", "True"},
         {{"Connection", mNil, Raises("TrsCommitA: bağlantı yok")},
          {"Connection", mLoose, Raises()},
          {"Query", mNil, Gives()},
          {"Query", mLoose, Gives()},
          {"SQLList", mNil, Gives()}}},
        {"TrsCommitB",
         {"Conn", "[Query]", "[L]", "Conn", "L"},
         {{"Connection", mNil, Raises("TrsCommitB: bağlantı yok")},
          {"Connection", mLoose, Raises()},
          {"Query", mNil, Gives()},
          {"Query", mEmpty, Gives()},
          {"Query", mLoose, Gives()},
          {"SQLList", mNil, Gives()},
          {"SQLList", mEmpty, Gives()},
          {"MhConnection", mNil, Gives()},
          {"MhConnection", mLoose, Gives()},
          {"MhList", mNil, Gives()}}},
        // The connection is the first data set's that has one; without it, TrsCommitB's error.
        {"TrsCommitScr",
         {"[Query]"},
         {{"Query", mNil, Raises("TrsCommitB: bağlantı yok")},
          {"Query", mEmpty, Raises("TrsCommitB: bağlantı yok")},
          {"Query", mLoose, Raises("TrsCommitB: bağlantı yok")}}},
        {"TrsRollbackA", {"[Query]"}, {{"Query", mNil, Gives()}, {"Query", mEmpty, Gives()}, {"Query", mLoose, Gives()}}},
        {"NewKodu", {"Conn", "'G_STOK'", "1"}, {{"Connection", mNil, Gives("-1")}, {"Connection", mLoose, Gives("-1")}}},
        // A null field gets NewKodu's value, -1 when there is no connection to ask.
        {"NewKoduField",
         {"Conn", "Mem.FieldByName('N')", "'G_STOK'"},
         {{"Connection", mNil, Gives("-1")}, {"Connection", mLoose, Gives("-1")}, {"Field", mNil, Raises("NewKoduField: alan yok")}},
         "Mem.First; Mem.Edit; Mem.FieldByName('N').Clear;", "Print(Mem.FieldByName('N').AsString);", "Mem.Cancel;"},
        {"DataSetAcInt",
         {"Query", "[2]"},
         {{"Ds", mNil, Raises("DataSetAcInt: veri seti yok")}, {"Ds", mLoose, Raises("Connection is not defined")}},
         "Query.SQL.Text := 'SELECT ADI FROM STOK WHERE KOD = :KOD'; Bare.SQL.Text := Query.SQL.Text;", nullptr,
         "Query.Close;"},
        {"DataSetClone",
         {"Mem", "nil", "True", "False", "[]"},
         {{"ASourceDS", mNil, Raises("DataSetClone: kaynak veri seti yok")},
          {"ASourceDS", mLoose, Raises()},
          {"ATargetDS", mNil, Gives("TADMemTable 2")},
          {"ATargetDS", mLoose, Raises("Connection is not defined")}},
         "", "Print(R.ClassName + ' ' + IntToStr(R.RecordCount));", "if (R <> nil) and (R <> Bare) then R.Free;"},
        {"CreateField",
         {"Mem", "'TStringField'", "'YENI'", "10", "True"},
         {{"ADataSet", mNil, Raises("CreateField needs a data set")}, {"ADataSet", mLoose, Gives("TStringField")}},
         "Bare.Close;"},
        {"FieldHassAyarla",
         {"[Mem.FieldByName('N')]", "'0.00'", "'0.0'"},
         {{"Field", mNil, Gives()}, {"Field", mEmpty, Gives()}}},
        {"FieldHassAyarla1",
         {"Mem", "['N']", "'0.00'", "'0.0'"},
         {{"ADataSet", mNil, Gives()}, {"ADataSet", mLoose, Gives()}}},
        // --- objects, events and the host ---
        {"SetPropValue", {"Frm", "'Tag'", "1"}, {{"Instance", mNil, Raises()}}},
        {"GetPropValue", {"Frm", "'Tag'", "False"}, {{"Instance", mNil, Raises()}}},
        {"SetEventMethod", {"Probe", "'OnChange'", "'Yok'"}, {{"AObject", mNil, Gives()}}},
        {"GetEvent", {"Probe", "'OnChange'"}, {{"AObject", mNil, Gives("nil")}}},
        {"RestoreEvent", {"Probe"}, {{"AVtCalcHelperEvent", mNil, Gives()}}},
        // Without an object the script procedure of that name runs: here one that gives 5.
        {"ExecEvent", {"Probe", "'Bes'", "[]"}, {{"AObject", mNil, Gives("5")}}},
        {"ExecEvent1", {"Probe", "'Bes'", "[]", "tkInteger"}, {{"AObject", mNil, Gives("5")}}},
        {"ExecNotifyEvent", {"Probe", "'OnChange'"}, {{"AObject", mNil, Gives("False")}}},
        {"PostMessageCalcEvent", {"'YokBoyle'", "Probe"}, {{"ASender", mNil, Gives()}}},
        {"ComponentToGlobalVariable", {"Frm", "'Frm'"}, {{"AComponent", mNil, Gives("nil")}}},
        {"SendScriptMessage", {"'KIMSEYOK'", "'m'", "1", "Probe"}, {{"AObject", mNil, Gives("0")}}},
        {"GlobalStoreAdd", {"'anahtar'", "1", "Probe"}, {{"AObject", mNil, Gives("0")}}, "GlobalStoreClear;", nullptr,
         "GlobalStoreClear;"},
        {"Helper", {"Probe"}, {{"AObject", mNil, Gives("nil")}}},
        {"CollItem", {"Grid1.Columns", "0"}, {{"ACollList", mNil, Raises()}}},
        {"FreeAndNil", {"Probe"}, {{"Obj", mNil, Gives()}}},
        {"_Pobject", {"Probe"}, {{"AObject", mNil, Gives("True")}}, "", "Print(R <> 0); _PobjectFree(R);"},
        {"_Integer", {"Probe"}, {{"AObject", mNil, Gives("0")}}},
    };
    return routines;
}

// One call of the table: the routine with one object missing.
struct TNilCall {
    QString Routine;
    QString Param;
    TMissing Kind;
    QString Procedure;
    TOutcome Outcome;
    // The call shows something (a function's result) before "ok".
    bool Shows = false;
};

class LibraryNilTest : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Bare.setObjectName(u"Bare"_s);
        T->Host->AddVariableObject(u"Bare"_s, u"TVtAdQuery"_s, rtti::TObjectRef::Of(&Bare));
        T->Host->AddVariableObject(u"Loose"_s, u"TADConnection"_s, rtti::TObjectRef::Of(&Loose));
    }

    void TearDown() override
    {
        Bare.Close();
        LibraryTest::TearDown();
    }

    // A query that has no connection and a connection that was never set up.
    TVtAdQuery Bare;
    TVtAdConnection Loose;
};

// What the call shows: the row's own statement, else a function's result (nothing for a procedure).
QString ShowResult(const THeader& AHeader, const TNilRoutine& ARow)
{
    if (ARow.Show)
        return QString::fromUtf8(ARow.Show);
    if (AHeader.Result.isEmpty())
        return QString();
    if (ObjectTypes().contains(AHeader.Result.toUpper()))
        return u"if R = nil then Print('nil') else Print(R.ClassName);"_s;
    return u"Print(R);"_s;
}

// The procedure that makes one call of the table and prints what came of it: the result, "ok",
// or "raised " with the exception's class and message; then "alive".
QString CallProcedure(const QString& AName, const THeader& AHeader, const TNilRoutine& ARow, int AParam,
                      TMissing AKind)
{
    QStringList args;
    for (const char* a : ARow.Args)
        args << QString::fromUtf8(a);
    args[AParam] = MissingArgument(AHeader.Params[AParam], AKind);
    const QString call = AHeader.Name + u'(' + args.join(u", "_s) + u')';
    const bool function = !AHeader.Result.isEmpty();
    return u"procedure %1;\n"
           "var L: TStringList;%2\n"
           "begin\n"
           "  L := TStringList.Create;\n"
           "  %3\n"
           "  try\n"
           "    %4;\n"
           "    %5\n"
           "    Print('ok');\n"
           "  except\n"
           "    on E: Exception do Print('raised ' + E.ClassName + ': ' + E.Message);\n"
           "  end;\n"
           "  try %6 except end;\n"
           "  L.Free;\n"
           "  Print('alive');\n"
           "end;\n"_s.arg(AName, function ? u" R: "_s + AHeader.Result + u';' : QString(), QString::fromUtf8(ARow.Before),
                          function ? u"R := "_s + call : call, ShowResult(AHeader, ARow),
                          QString::fromUtf8(ARow.After));
}

TEST_F(LibraryNilTest, EveryObjectParameterMissingRaisesInTheScriptOrGivesTheRoutinesResult)
{
    QHash<QString, const TNilRoutine*> rows;
    for (const TNilRoutine& r : Routines())
        rows.insert(QString::fromLatin1(r.Name).toUpper(), &r);

    QString script = u"function Bes: Integer;\nbegin\n  Result := 5;\nend;\n\n"_s;
    QList<TNilCall> calls;
    int routines = 0;
    int parameters = 0;
    QSet<QString> seen;
    for (const TScriptLibraryEntry& entry : ScriptFunctionLibrary()) {
        const THeader header = ReadHeader(entry.Header);
        QList<int> objects;
        for (int i = 0; i < header.Params.size(); ++i)
            if (IsObject(header.Params[i]))
                objects << i;
        const TNilRoutine* row = rows.value(header.Name.toUpper());
        if (objects.isEmpty()) {
            EXPECT_EQ(row, nullptr) << header.Name.toStdString() << " takes no object";
            continue;
        }
        ++routines;
        parameters += int(objects.size());
        seen.insert(header.Name.toUpper());
        if (!row) {
            ADD_FAILURE() << header.Name.toStdString() << " has no row";
            continue;
        }
        ASSERT_EQ(row->Args.size(), header.Params.size()) << row->Name;
        QList<QPair<QString, TMissing>> wanted;
        for (int i : objects)
            for (TMissing kind : MissingKinds(header.Params[i]))
                wanted.append({header.Params[i].Name, kind});
        QList<QPair<QString, TMissing>> given;
        for (const TExpect& e : row->Expect)
            given.append({QString::fromLatin1(e.Param), e.Kind});
        ASSERT_EQ(given, wanted) << row->Name << ": one outcome for each missing object, in the header's order";
        for (const TExpect& e : row->Expect) {
            const int param = int(std::find_if(header.Params.begin(), header.Params.end(),
                                               [&e](const TParam& p) { return p.Name == QLatin1StringView(e.Param); }) -
                                  header.Params.begin());
            const QString name = u"N_%1"_s.arg(calls.size());
            script += CallProcedure(name, header, *row, param, e.Kind) + u'\n';
            const bool shows = !header.Result.isEmpty() || row->Show;
            EXPECT_TRUE(shows || e.Outcome.Raises || !*e.Outcome.Text) << row->Name << ": a procedure shows nothing of itself";
            calls.append({header.Name, QString::fromLatin1(e.Param), e.Kind, name, e.Outcome, shows});
        }
    }
    EXPECT_EQ(seen.size(), rows.size()) << "a row for a routine the library does not have";
    EXPECT_EQ(routines, 50);
    EXPECT_EQ(parameters, 62);
    EXPECT_EQ(calls.size(), 89);

    Compile(script);
    for (const TNilCall& c : calls) {
        SCOPED_TRACE((c.Routine + u' ' + c.Param + u": "_s + QLatin1StringView(kMissingNames[c.Kind])).toStdString());
        const QStringList out = Run(c.Procedure);
        ASSERT_FALSE(out.isEmpty());
        EXPECT_EQ(out.last(), u"alive") << out.join(u" | ").toStdString();
        if (c.Outcome.Raises) {
            ASSERT_EQ(out.size(), 2) << out.join(u" | ").toStdString();
            EXPECT_TRUE(out[0].startsWith(u"raised ")) << out[0].toStdString();
            EXPECT_TRUE(out[0].contains(QString::fromUtf8(c.Outcome.Text))) << out[0].toStdString();
        } else {
            QStringList expected;
            if (c.Shows)
                expected << QString::fromUtf8(c.Outcome.Text);
            expected << u"ok"_s << u"alive"_s;
            EXPECT_EQ(out, expected);
        }
    }
}

// The calls that used to end the program, made by a form's button through the script the form
// compiled: each is caught by the script with the helper component's message (a procedure's with
// the engine's prefix, a function's as it is).
TEST_F(HostTest, AFormsScriptCatchesTheErrorsOfMissingObjects)
{
    vcl::TForm form;
    form.setObjectName(u"KayitF"_s);
    auto* button = new vcl::TButton(u"Kaydet"_s, &form);
    button->setObjectName(u"BtnKaydet"_s);
    vcl::SetOwner(button, &form);
    auto* sorgu = new TVtAdQuery(&form);
    sorgu->setObjectName(u"Sorgu"_s);
    sorgu->SQL().SetText(u"UPDATE STOK SET ADI = ADI"_s);

    test::TTestHost host(Genel.get(), &form);
    host.Host->AddVariableObject(u"Sorgu"_s, u"TVtAdQuery"_s, rtti::TObjectRef::Of(sorgu));
    host.Compile(
        u"procedure Dene(AStep: Integer);\n"
        "begin\n"
        "  try\n"
        "    case AStep of\n"
        "      0: ExecProc(nil);\n"
        "      1: ExecProc(Sorgu);\n"
        "      2: TrsCommitA(nil, Sorgu, nil, False, True);\n"
        "      3: TrsCommitB(nil, [], [], nil, nil);\n"
        "      4: TrsCommitScr([]);\n"
        "      5: TrsCommitScr([nil]);\n"
        "      6: TrsCommitScr([Sorgu]);\n"
        "      7: NewKoduField(nil, nil, 'G');\n"
        "      8: DataSetAcInt(nil, []);\n"
        "      9: DataSetClone(nil, nil, True, False, []);\n"
        "    end;\n"
        "    Print(IntToStr(AStep) + ' geçti');\n"
        "  except\n"
        "    on E: Exception do Print(E.Message);\n"
        "  end;\n"
        "end;\n"
        "procedure BtnKaydetClick(Sender: TObject);\n"
        "var i: Integer;\n"
        "begin\n"
        "  for i := 0 to 9 do Dene(i);\n"
        "  Print(TComponent(Sender).Name);\n"
        "end;\n"_s);
    host.Host->SetEventMethod(rtti::TObjectRef::Of(button), u"OnClick"_s, u"BtnKaydetClick"_s);
    button->Click();
    const QString prefix = u"Script Hatası :\r\n"_s;
    EXPECT_EQ(host.Out, QStringList({prefix + u"ExecProc: sorgu yok"_s, prefix + u"ExecProc: sorgunun bağlantısı yok"_s,
                                     prefix + u"TrsCommitA: bağlantı yok"_s, prefix + u"TrsCommitB: bağlantı yok"_s,
                                     prefix + u"TrsCommitB: bağlantı yok"_s, prefix + u"TrsCommitB: bağlantı yok"_s,
                                     prefix + u"TrsCommitB: bağlantı yok"_s, prefix + u"NewKoduField: alan yok"_s,
                                     u"DataSetAcInt: veri seti yok"_s, u"DataSetClone: kaynak veri seti yok"_s,
                                     u"BtnKaydet"_s}));
}

}  // namespace
}  // namespace vt
