// The script host's compile: the empty main block it adds, compiler errors, the switch file, its
// own directives, form variables, the variables it hands over and the debug lists.
#include "hosttest.h"
#include "probe.h"

#include "vtlib/script/classinfo.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/scriptobject.h"

#include "platform/rtl/stringlist.h"
#include "platform/script/exec.h"
#include "platform/script/script.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::HostTest;
using test::TTestHost;
using namespace Qt::StringLiterals;

// A script made only of routines has no main block of its own, so the compile appends one before
// handing the text to the compiler.
TEST_F(HostTest, AScriptOfProceduresOnlyCompilesAndRuns)
{
    auto t = NewHost();
    t->Compile(QStringLiteral("procedure Hello;\nbegin\n  Print('merhaba');\nend;"));
    // The stored script is the text after the host's changes, and its last two lines are the added
    // main block.
    const TStringList& lines = t->Host->PSScript().Script;
    ASSERT_GE(lines.Count(), 2);
    EXPECT_EQ(lines.Strings(lines.Count() - 2), u"BEGIN");
    EXPECT_EQ(lines.Strings(lines.Count() - 1), u"END.");
    t->Run(QStringLiteral("Hello"));
    EXPECT_EQ(t->Out, QStringList{u"merhaba"_s});
}

// Both bad lines are reported, one per line of HataMsg, while Row, Col and Pos describe only the
// last error.
TEST_F(HostTest, CompilerErrorsAreListedAndTheLastOnePlaced)
{
    auto t = NewHost();
    const TCompileResult r = t->Host->Compile(QStringLiteral("procedure A;\nbegin\n  Yok1 := 1;\nend;\n\nprocedure B;\nbegin\n    Yok2;\nend;"));
    EXPECT_FALSE(r.Compile);
    // Messages are joined with CRLF, so splitting on it gives exactly one entry per error.
    const QStringList lines = r.HataMsg.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << r.HataMsg.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"[Error]")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"(3:3)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("(%1:%2)").arg(r.Row).arg(r.Col))) << lines[1].toStdString();
    EXPECT_EQ(r.Row, 8u);
    const QString text = t->Host->PSScript().Script.Text();
    // Pos is a zero-based offset into the stored script text: the character it points at is the Y
    // of Yok2.
    EXPECT_EQ(text.mid(int(r.Pos), 1), u"Y") << text.mid(int(r.Pos) - 3, 8).toStdString();
    // Errors of a variable's value come back the same way.
    t->Host->AddVariable(QStringLiteral("Sayi"), VtInteger, Variant(QStringLiteral("on iki")));
    const TCompileResult v = t->Host->Compile(QStringLiteral("procedure A; begin end;"));
    EXPECT_FALSE(v.Compile);
    EXPECT_FALSE(v.HataMsg.isEmpty());
}

// A notcompile.txt file in the program folder makes Compile return false with an empty message and
// leave the script compiled before it in place, so only the old procedure still runs.
TEST_F(HostTest, NotCompileFileSwitchesCompilingOff)
{
    auto t = NewHost();
    t->Compile(QStringLiteral("procedure Eski; begin Print('eski'); end;"));
    WriteFile(QStringLiteral("VELTROSA/Tamrix9/notcompile.txt"), QByteArray());
    const TCompileResult r = t->Host->Compile(QStringLiteral("procedure Yeni; begin Print('yeni'); end;"));
    EXPECT_FALSE(r.Compile);
    EXPECT_TRUE(r.HataMsg.isEmpty());
    // Nothing happened: the old script is still the one that runs.
    t->Run(QStringLiteral("Eski"));
    t->Run(QStringLiteral("Yeni"));
    EXPECT_EQ(t->Out, QStringList{u"eski"_s});
    // Program() names the same folder the switch file was written to, so removing the file turns
    // compiling back on for the rest of the fixture.
    QFile::remove(Program() + QStringLiteral("notcompile.txt"));
    t->Compile(QStringLiteral("procedure Yeni; begin Print('yeni'); end;"));
}

// File directives are expanded into the text at compile time, before the compiler sees it.
TEST_F(HostTest, FilePathAndFileExistsDirectives)
{
    WriteFile(QStringLiteral("VELTROSA/Tamrix9/var.txt"), "x");
    WriteFile(QStringLiteral("drives/C/Veri/a.txt"), "x");
    // Drive letters in paths are looked up under this root, so C:\Veri\a.txt is found as
    // drives/C/Veri/a.txt.
    qputenv("TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives")).toUtf8());
    auto t = NewHost();
    t->Compile(QStringLiteral(
        "procedure P;\n"
        "begin\n"
        "  Print('{$FilePath}');\n"
        "  Print({$FILEEXISTS({$filepath}var.txt)});\n"
        "  Print({$fileexists({$FilePath}yok.txt)});\n"
        "  Print({$FileExists(C:\\Veri\\a.txt)} and {$fileexists(C:\\Veri\\a.txt)});\n"
        "  Print({$fileexists(Q:\\Veri\\a.txt)});\n"
        "  Print('{$fileexists(C:\\Veri\\a.txt)}');\n"
        "end;"));
    // The variable can be removed before the run because the directives were already replaced
    // during the compile.
    qunsetenv("TAMRIX_DRIVES_ROOT");
    t->Run(QStringLiteral("P"));
    // Expected outputs in order: FilePath gives Program(), the nested {$filepath} finds var.txt,
    // yok.txt is missing, and two C: checks joined by "and" give True. No file exists under the Q
    // drive root. Inside quotes the directive becomes the lower-case word true.
    EXPECT_EQ(t->Out, (QStringList{Program(), u"True"_s, u"False"_s, u"True"_s, u"False"_s, u"true"_s}));

    // A directive without its closing brace stays as written.
    const TCompileResult r = t->Host->Compile(QStringLiteral("procedure P; begin end;\n{$fileexists(a.txt"));
    EXPECT_FALSE(r.Compile);
    EXPECT_TRUE(t->Host->PSScript().Script.Text().contains(u"{$fileexists(a.txt")) << r.HataMsg.toStdString();
}

// Dotted capitals such as İ placed earlier in the source must not shift where the directive is
// found or replaced.
TEST_F(HostTest, TurkishCapitalsBeforeTheFileExistsDirectiveKeepItWhole)
{
    WriteFile(QStringLiteral("drives/C/Veri/a.txt"), "x");
    qputenv("TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives")).toUtf8());
    auto t = NewHost();
    const TCompileResult r = t->Host->Compile(QStringLiteral(
        "procedure P;\n"
        "var s: string;\n"
        "begin\n"
        "  s := 'İptal İİİ';\n"
        "  if {$fileexists(C:\\Veri\\a.txt)} then Print(s + ' var');\n"
        "  Print({$FileExists(C:\\Veri\\yok.txt)});\n"
        "end;"));
    qunsetenv("TAMRIX_DRIVES_ROOT");
    EXPECT_TRUE(r.Compile) << r.HataMsg.toStdString();
    t->Run(QStringLiteral("P"));
    // The existing file gives true, so the if prints s with " var" added; the missing file gives
    // False.
    EXPECT_EQ(t->Out, (QStringList{u"İptal İİİ var"_s, u"False"_s}));
}

// Sets up a form named Form1 that owns two line edits, so the CompFinder directives have real
// components to find.
class FormVariableTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        Form.setObjectName(QStringLiteral("Form1"));
        for (const char* name : {"Edit1", "Edit2"}) {
            // Each edit's text is its name in lower case, which is what the scripts later print.
            auto* edit = new QLineEdit(QString::fromLatin1(name).toLower(), &Form);
            edit->setObjectName(QString::fromLatin1(name));
            // Making the form the owner is what lets the host find the edits through the form.
            vcl::SetOwner(edit, &Form);
        }
    }

    vcl::TForm Form;
};

// Each CompFinder directive takes a form, a component, a class and optionally a variable name. It
// is replaced by a lower-case declaration, with the variable named after the component when no
// name is given.
TEST_F(FormVariableTest, DirectivesBecomeDeclarationsAndReachTheFormsComponents)
{
    auto t = NewHost();
    t->Compile(QStringLiteral(
        "var\n"
        "  {$CompFinder Form1, Edit1, TEdit}\n"
        "  {$compfinder Form1,Edit2,TEdit,Ikinci}\n"
        "  Sayac: Integer;\n"
        "\n"
        "procedure Goster;\n"
        "begin\n"
        "  Print(Edit1.Text + '/' + Ikinci.Text);\n"
        "end;\n"
        "procedure Bagla(AForm: TComponent);\n"
        "begin\n"
        "  ComponentToGlobalVariable(AForm, '');\n"
        "end;\n"));
    const TStringList& s = t->Host->PSScript().Script;
    EXPECT_EQ(s.Strings(1), u"  edit1:tedit;");
    EXPECT_EQ(s.Strings(2), u"  ikinci:tedit;");
    QStringList tail;
    for (int i = 13; i < s.Count(); ++i)
        tail << s.Strings(i);
    // The procedure uses one branch per directive, numbered from 1 in source order, and casts the
    // component to the declared class.
    EXPECT_EQ(tail, (QStringList{QString(), QString(), u"procedure SetVtFormVaraible(AComponent: TComponent; AIndex: Integer);"_s,
                                 u"begin"_s, u" if (AIndex=1) then edit1 := tedit(AComponent);"_s,
                                 u" if (AIndex=2) then ikinci := tedit(AComponent);"_s, u"end;"_s, QString(), u"BEGIN"_s,
                                 u"END."_s}))
        << s.Text().toStdString();
    // One entry is kept per directive. Its fields are stored in lower case, next to the
    // directive's text as written.
    ASSERT_EQ(t->Host->FVtFormVariableList.size(), 2u);
    const TVtFormVariable& second = *t->Host->FVtFormVariableList[1];
    EXPECT_EQ(second.FullText, u"{$compfinder Form1,Edit2,TEdit,Ikinci}");
    EXPECT_EQ(second.FormName, u"form1");
    EXPECT_EQ(second.CompName, u"edit2");
    EXPECT_EQ(second.VarName, u"ikinci");
    EXPECT_EQ(second.CompClassName, u"tedit");
    EXPECT_EQ(second.ID, 2);

    // Another form's name is no match; the name the caller gives is.
    vcl::TForm other;
    other.setObjectName(QStringLiteral("Baska"));
    // For a form whose name matches no directive, the call hands back the component it was given.
    EXPECT_EQ(t->Host->ComponentToGlobalVariable(&other, QString()), &other);
    t->Run(QStringLiteral("Goster"));
    EXPECT_TRUE(t->Out.isEmpty());  // the variables are still nil: the call failed and was logged
    // Bagla passes Form1 to ComponentToGlobalVariable from inside the script, which fills edit1
    // and ikinci, so Goster can now read both texts.
    t->Host->ExecEvent(rtti::TObjectRef(), QStringLiteral("Bagla"), {script::VariantOf(ScriptRefOf(rtti::TObjectRef::Of(&Form)))});
    t->Run(QStringLiteral("Goster"));
    EXPECT_EQ(t->Out, QStringList{u"edit1/edit2"_s});
}

TEST_F(FormVariableTest, TurkishCapitalsBeforeTheDirectiveKeepItWhole)
{
    auto t = NewHost();
    const TCompileResult r = t->Host->Compile(QStringLiteral(
        "const Baslik = 'İADE İŞLEMİ';\n"
        "var\n"
        "  {$CompFinder Form1, Edit1, TEdit}\n"
        "\n"
        "procedure Goster;\n"
        "begin\n"
        "  Print(Baslik + ':' + Edit1.Text);\n"
        "end;\n"
        "procedure Bagla(AForm: TComponent);\n"
        "begin\n"
        "  ComponentToGlobalVariable(AForm, '');\n"
        "end;\n"));
    EXPECT_TRUE(r.Compile) << r.HataMsg.toStdString();
    EXPECT_EQ(t->Host->PSScript().Script.Strings(2), u"  edit1:tedit;");
    ASSERT_EQ(t->Host->FVtFormVariableList.size(), 1u);
    EXPECT_EQ(t->Host->FVtFormVariableList[0]->FullText, u"{$CompFinder Form1, Edit1, TEdit}");
    t->Host->ExecEvent(rtti::TObjectRef(), QStringLiteral("Bagla"), {script::VariantOf(ScriptRefOf(rtti::TObjectRef::Of(&Form)))});
    t->Run(QStringLiteral("Goster"));
    EXPECT_EQ(t->Out, QStringList{u"İADE İŞLEMİ:edit1"_s});
}

// A directive with only a form and a component is rejected through the message hook. The hook
// records the text and sets accept.
TEST_F(FormVariableTest, ADirectiveOfTwoPartsShowsTheMessageAndTheCompileGoesOn)
{
    QStringList messages;
    Genel->FOnMessageHook = [&](bool& accept, TMesajHookType, const QString& text, int&) {
        messages << text;
        accept = true;
    };
    auto t = NewHost();
    const TCompileResult r = t->Host->Compile(QStringLiteral("var\n  {$CompFinder Form1, Edit1}\n\nprocedure P; begin end;"));
    EXPECT_EQ(messages, QStringList{u"VtForm variable kullanım hatası."_s});
    // The rejected directive gets no entry and no generated procedure, and its text is left in the
    // script as written.
    EXPECT_TRUE(t->Host->FVtFormVariableList.empty());
    EXPECT_FALSE(t->Host->PSScript().Script.Text().contains(u"SetVtFormVaraible"));
    EXPECT_TRUE(t->Host->PSScript().Script.Text().contains(u"{$CompFinder Form1, Edit1}")) << r.HataMsg.toStdString();
}

// Plain variables are handed over with a value. Pointer variables are bound to the caller's
// memory, so the script's assignments land in these locals.
TEST_F(HostTest, VariablesReachTheScriptAndPointerVariablesTheOwnersMemory)
{
    test::TScriptProbe probe;
    probe.Size = 9;
    bool flag = false;
    qint16 small = 7;
    qint32 counter = 41;
    float single = 0.5f;
    double real = 1.25;
    double extended = 2.5;
    QString text = QStringLiteral("metin");
    QString wide = QStringLiteral("geniş");
    Variant any(3);
    qint64 big = qint64(1) << 40;
    void* pointer = nullptr;

    auto t = NewHost();
    TVtPascalScript& h = *t->Host;
    h.AddVariable(QStringLiteral("Ad"), VtString, Variant(QStringLiteral("Ali")));
    h.AddVariable(QStringLiteral("Yas"), VtInteger, Variant(42));
    // 1 shifted left by 41 is 2199023255552, which is the number Oku prints for Iri.
    h.AddVariable(QStringLiteral("Iri"), VtInt64, Variant(static_cast<long long>(qint64(1) << 41)));
    h.AddVariable(QStringLiteral("Oran"), VtExtended, Variant(1.5));
    h.AddVariable(QStringLiteral("dsEdit"), VtInteger, Variant(1));
    h.AddVariable(QStringLiteral("DSBROWSE"), VtString, Variant(QStringLiteral("x")));
    h.AddVariableObject(QStringLiteral("Sonda"), QStringLiteral("TScriptProbe"), rtti::TObjectRef::Of(&probe));
    h.AddVariableObject(QStringLiteral("Bilinmez"), QStringLiteral("TBoyleBirSinifYok"), rtti::TObjectRef::Of(&probe));
    h.AddVariablePointer(QStringLiteral("Bayrak"), &flag);
    h.AddVariablePointer(QStringLiteral("Kucuk"), &small);
    h.AddVariablePointer(QStringLiteral("Sayac"), &counter);
    h.AddVariablePointer(QStringLiteral("Tek"), &single);
    h.AddVariablePointer(QStringLiteral("Cift"), &real);
    h.AddVariablePointer(QStringLiteral("Uzun"), &extended, true);
    h.AddVariablePointer(QStringLiteral("Metin"), &text);
    h.AddVariablePointer(QStringLiteral("Genis"), &wide, true);
    h.AddVariablePointer(QStringLiteral("Her"), &any);
    h.AddVariablePointer(QStringLiteral("Dev"), &big);
    h.AddVariablePointer(QStringLiteral("Isaret"), &pointer);
    t->Compile(QStringLiteral(
        "procedure Oku;\n"
        "begin\n"
        "  Print(Ad + ' ' + IntToStr(Yas) + ' ' + IntToStr(Iri) + ' ' + FloatToStr(Oran) + ' ' + IntToStr(Sonda.Size));\n"
        "end;\n"
        "procedure Yaz;\n"
        "begin\n"
        "  Bayrak := not Bayrak; Kucuk := Kucuk * 2; Sayac := Sayac + 1; Tek := Tek * 3; Cift := Cift * 2;\n"
        "  Uzun := Uzun + 1; Metin := Metin + '!'; Genis := Genis + '?'; Her := 'değişti'; Dev := Dev + 1;\n"
        "  Isaret := nil;\n"
        "end;\n"));
    t->Run(QStringLiteral("Oku"));
    ASSERT_EQ(t->Out.size(), 1);
    // Only the leading 1 of Oran's 1.5 is checked here, and the line's end is the probe's Size of
    // 9.
    EXPECT_TRUE(t->Out[0].startsWith(QStringLiteral("Ali 42 2199023255552 1"))) << t->Out[0].toStdString();
    EXPECT_TRUE(t->Out[0].endsWith(u" 9")) << t->Out[0].toStdString();
    t->Run(QStringLiteral("Yaz"));
    EXPECT_TRUE(flag);
    // Traced from the start values: 7 times 2 is 14, 41 plus 1 is 42, 0.5 times 3 is 1.5, 1.25
    // times 2 is 2.5, and 2.5 plus 1 is 3.5.
    EXPECT_EQ(small, 14);
    EXPECT_EQ(counter, 42);
    EXPECT_EQ(single, 1.5f);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(extended, 3.5);
    EXPECT_EQ(text, u"metin!");
    EXPECT_EQ(wide, u"geniş?");
    EXPECT_EQ(any.ToString(), u"değişti");
    EXPECT_EQ(big, (qint64(1) << 40) + 1);

    // The data-set state names are never handed over, whatever their case, nor an object of a
    // class scripts do not know.
    h.SetDebugMode(true);
    t->Compile(QStringLiteral("procedure P; begin end;"));
    QStringList handed;
    for (const auto& op : h.FOperationList)
        if (op->OpType == opVar)
            handed << op->VarName;
    // dsEdit, DSBROWSE and Bilinmez are missing from the expected list; Bilinmez was given the
    // class TBoyleBirSinifYok.
    EXPECT_EQ(handed, (QStringList{u"Ad"_s, u"Yas"_s, u"Iri"_s, u"Oran"_s, u"Sonda"_s, u"Bayrak"_s, u"Kucuk"_s, u"Sayac"_s,
                                   u"Tek"_s, u"Cift"_s, u"Uzun"_s, u"Metin"_s, u"Genis"_s, u"Her"_s, u"Dev"_s, u"Isaret"_s}));
}

// In debug mode the compile records each declared routine, constant, variable and type. It also
// keeps the classes the script used, as hashes of their upper-case names.
TEST_F(HostTest, DebugModeListsTheDeclarationsAndReducesTheUsedClassesToHashes)
{
    auto t = NewHost();
    TVtPascalScript& h = *t->Host;
    h.SetDebugMode(true);
    h.AddVariable(QStringLiteral("Ad"), VtString, Variant(QStringLiteral("Ali")));
    t->Compile(QStringLiteral(
        "var L: TStringList; X: TVtXML; Sayi: Integer;\n"
        "procedure P(AForm: TForm);\n"
        "begin\n"
        "end;\n"));
    // TStringList, TVtXML and TForm come from variable declarations and a parameter type. Integer
    // is not a class and leaves no hash.
    const TStringList& used = *h.AllClassListHash();
    QStringList hashes;
    for (int i = 0; i < used.Count(); ++i)
        hashes << used.Strings(i);
    for (const char* cls : {"TSTRINGLIST", "TVTXML", "TFORM"})
        EXPECT_TRUE(hashes.contains(QString::number(ScriptNameHash(QString::fromLatin1(cls))))) << cls << " in " << hashes.join(u',').toStdString();
    EXPECT_FALSE(hashes.contains(QString::number(ScriptNameHash(QStringLiteral("INTEGER")))));
    // Each stored hash must resolve back to a known class.
    for (const QString& line : hashes)
        EXPECT_NE(FindVtClassByHash(line.toInt()), nullptr) << line.toStdString();

    // The lambda returns the first operation of the given kind whose chosen field equals the name,
    // or null when none does.
    auto find = [&](TPSOpT kind, auto pick, const char* name) -> const TPSOperation* {
        for (const auto& op : h.FOperationList)
            if (op->OpType == kind && pick(*op) == QLatin1StringView(name))
                return op.get();
        return nullptr;
    };
    const TPSOperation* week = find(opFunction, [](const TPSOperation& o) { return o.MethodName; }, "DayOfTheWeek");
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->ResultType, u"Word");
    EXPECT_EQ(week->MethodParams, u"AValue: TDateTime");
    const TPSOperation* decode = find(opProcedure, [](const TPSOperation& o) { return o.MethodName; }, "DecodeDate");
    ASSERT_NE(decode, nullptr);
    // A procedure's parameters are stored as one string in declaration syntax, separated by
    // semicolons.
    EXPECT_EQ(decode->MethodParams, u"DateTime: TDateTime; Year: Word; Month: Word; Day: Word");
    const TPSOperation* ad = find(opVar, [](const TPSOperation& o) { return o.VarName; }, "Ad");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->VarType, u"String");
    EXPECT_NE(find(opType, [](const TPSOperation& o) { return o.FClassName; }, "TDateTime"), nullptr);
    EXPECT_NE(find(opConst, [](const TPSOperation& o) { return o.ConstName; }, "MB_OK"), nullptr);
    // Routines come first, then constants, variables and types.
    EXPECT_EQ(h.FOperationList.front()->OpType, opFunction);
    EXPECT_EQ(h.FOperationList.back()->OpType, opType);

    // Given to a later compile, the list limits the global classes to those the script used.
    h.SetDebugMode(false);
    EXPECT_TRUE(h.Compile(QStringLiteral("var X: TVtXML;\nprocedure P; begin X := TVtXML.Create(nil); X.Free; end;")).Compile);
    const TCompileResult r = h.Compile(QStringLiteral("var E: TVtExcel;\nprocedure P; begin end;"));
    EXPECT_FALSE(r.Compile);
    EXPECT_TRUE(r.HataMsg.contains(u"TVtExcel")) << r.HataMsg.toStdString();
}

// Only ASCII letters are raised to upper case, so ş and ı stay as they are.
TEST_F(HostTest, UniqueIdIsKeptUpperCaseInAsciiLetters)
{
    auto t = NewHost();
    t->Host->SetUniqueID(QStringLiteral("satış_ekranı1"));
    EXPECT_EQ(t->Host->UniqueID(), u"SATış_EKRANı1");
    t->Host->SetUniqueID(QStringLiteral("Ω kasa"));  // not in the ANSI code page
    // Ω cannot be held in the ANSI code page, so it becomes a question mark, while the space is
    // kept.
    EXPECT_EQ(t->Host->UniqueID(), u"? KASA");
}

}  // namespace
}  // namespace vt
