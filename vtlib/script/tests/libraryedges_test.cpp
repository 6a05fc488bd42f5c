// The function library at its edges: numbers that are no handles, programs really started and
// waited for, paths on drives that are not mapped, and the library's own types in a host that
// does not declare every class.
#include "libraryfixture.h"

#include "vtlib/script/scriptobject.h"
#include "vtlib/script/textcells.h"
#include "vtlib/script/tointclass.h"

#include "platform/script/exec.h"
#include "platform/vcl/dbgrid.h"
#include "platform/script/script.h"
#include "platform/win/tests/winfixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LibraryTest;

TEST_F(LibraryTest, NumbersThatNameNoHandleReadNothingAndFreeNothing)
{
    // A cell, a box and an object number the script holds, which every other number must leave alone.
    const qint32 cell = TTextCells::Store(0, u"korunan"_s);
    // A boxed object made from Probe, whose handle must survive every probe below.
    TToIntClass* box = TToIntClass::NewObject(rtti::TObjectRef::Of(&Probe));
    const qint32 boxHandle = box->Handle();
    const qint32 object = ObjectHandle(rtti::TObjectRef::Of(&Frm));
    Compile(QStringLiteral(
        "procedure Probe(N: Integer);\n"
        "var s: String; failures: Integer;\n"
        "begin\n"
        "  failures := 0;\n"
        "  try s := PCharToStr(N); except failures := failures + 1; end;\n"
        "  try s := PStringToStr(N); except failures := failures + 1; end;\n"
        "  try s := PStringToStrAndDispose(N); except failures := failures + 1; end;\n"
        "  try StrToPString(N, 'yaz'); except failures := failures + 1; end;\n"
        "  PDispose(N);\n"
        "  _PobjectFree(N);\n"
        "  if (failures <> 4) or (_PobjectToObj(N) <> nil) or (_IntegerToObject(N) <> nil) then\n"
        "    Print(IntToStr(N));\n"
        "end;"));
    // Besides the extremes and -1, the low 32 bits of three real addresses are tried, so a pointer
    // cut down to an Integer is also not taken for a handle.
    QList<qint64> numbers = {std::numeric_limits<qint32>::min(), -1, std::numeric_limits<qint32>::max(),
                             qint32(quintptr(&Probe)), qint32(quintptr(&Frm)), qint32(quintptr(this))};
    // 0 to 2999 cover small numbers, where a handle or cell number could be issued.
    for (qint64 n = 0; n < 3000; ++n)
        numbers << n;
    // Numbers below 1 go to the second procedure, and the three live handles are skipped; Probe
    // prints N only if some read worked or some check failed.
    for (qint64 n : numbers)
        if (n >= 1 && n != cell && n != boxHandle && n != object)
            T->Host->PSScript().Exec().RunProc(u"Probe"_s, {Variant(n)});
    // Output is empty only when no number was treated as a handle.
    EXPECT_TRUE(T->Out.isEmpty()) << "numbers taken for handles: " << T->Out.join(u", ").toStdString();
    // After all those PDispose and _PobjectFree calls, the three live handles still reach their
    // cell, box and object.
    EXPECT_EQ(TTextCells::Read(cell), u"korunan");
    EXPECT_EQ(TToIntClass::FromHandle(boxHandle), box);
    EXPECT_EQ(ObjectOfHandle(object).AsQObject(), &Frm);
    // The box and the cell are freed here by the test itself.
    delete box;
    TTextCells::Dispose(cell);

    // Numbers below 1 read and free nothing either; StrToPString makes a new cell of them.
    Compile(QStringLiteral(
        "procedure Low(N: Integer);\n"
        "var h: Integer;\n"
        "begin\n"
        "  PDispose(N); _PobjectFree(N);\n"
        "  try PStringToStr(N); Print('read'); except end;\n"
        "  h := StrToPString(N, 'yeni');\n"
        "  if (h < 1) or (PStringToStrAndDispose(h) <> 'yeni') then Print('cell');\n"
        "end;"));
    // 0, -1 and the lowest Integer are the numbers the first loop left out.
    for (qint64 n : {qint64(0), qint64(-1), qint64(std::numeric_limits<qint32>::min())})
        T->Host->PSScript().Exec().RunProc(u"Low"_s, {Variant(n)});
    EXPECT_TRUE(T->Out.isEmpty()) << T->Out.join(u", ").toStdString();
}

TEST_F(LibraryTest, AnObjectFreedByFreeAndNilIsReachedByNoOtherRoad)
{
    // Make keeps the list in a global, as a number and in a box, then frees it with FreeAndNil;
    // Reach tries each road afterward.
    Compile(QStringLiteral(
        "var Kept: TStringList; KeptNumber, KeptBox: Integer;\n"
        "procedure Make;\n"
        "var a: TStringList;\n"
        "begin\n"
        "  a := TStringList.Create; a.Add('x');\n"
        "  Kept := a; KeptNumber := _Integer(a); KeptBox := _Pobject(a);\n"
        "  FreeAndNil(a);\n"
        "end;\n"
        "procedure Reach;\n"
        "begin\n"
        "  try Print(Kept.Count); except Print('variable: gone'); end;\n"
        "  Print(_IntegerToObject(KeptNumber) = nil);\n"
        "  try Print(TStringList(_PobjectToObj(KeptBox)).Count); except Print('box: gone'); end;\n"
        "  _PobjectFree(KeptBox);\n"
        "end;"));
    Run(u"Make"_s);
    // The variable raises, _IntegerToObject gives nil (printed as True), and the box raises too.
    EXPECT_EQ(Run(u"Reach"_s), (QStringList{u"variable: gone"_s, u"True"_s, u"box: gone"_s}));
}

TEST_F(LibraryTest, ShellExecAndWaitStartsTheProgramAndWaitsForItsEnd)
{
    // The system's runner this time: a program on drive C that leaves a file and its arguments.
    Shell.reset();
    // The program writes each argument followed by a bar into bitti.txt beside itself.
    const QString program = WriteFile(u"drives/C/Araclar/yaz.sh"_s, "#!/bin/sh\n"
                                                                     "printf '%s|' \"$@\" > \"$(dirname \"$0\")/bitti.txt\"\n");
    // A program, not a document: files without the execute bit are opened, never run.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // The quoted pair of words arrives as one argument, so the file holds "iki kelime|tek|";
    // ShellExecAndWait2 on a program that is not there prints False.
    Compile(u"procedure Calistir;\n"
            "var l: TStringList;\n"
            "begin\n"
            "  Print(ShellExecAndWait('C:\\Araclar\\yaz.sh', '\"iki kelime\" tek'));\n"
            "  l := TStringList.Create; l.LoadFromFile('"_s +
            QFileInfo(program).absolutePath() +
            u"/bitti.txt'); Print(l.Text); l.Free;\n"
            "  Print(ShellExecAndWait2('C:\\Araclar\\yok.sh', '', 0));\n"
            "end;"_s);
    // The file is there once the call returns.
    EXPECT_EQ(Run(u"Calistir"_s), (QStringList{u"True"_s, u"iki kelime|tek|\r\n"_s, u"False"_s}));
    // The file landed on drive C of the test's own drive map.
    EXPECT_EQ(ReadFile(DriveC(u"Araclar/bitti.txt"_s)), "iki kelime|tek|");
}

TEST_F(LibraryTest, PathsOnDrivesThatAreNotMappedFail)
{
    Compile(QStringLiteral(
        "procedure Yaz;\n"
        "begin\n"
        "  try StringSaveToFileUTF8('x', 'Q:\\Yok\\a.txt'); Print('written'); except Print('refused'); end;\n"
        "  Print(FileCopy('Q:\\a.txt', 'C:\\Veri\\b.txt', True));\n"
        "  Print(DeleteDirectory('\\\\sunucu\\pay', False));\n"
        "  StringSaveToFile('kök', 'C:\\Veri\\..\\..\\kok.txt');\n"
        "end;"));
    // Q has no mapping, so writing raises, FileCopy gives False, and the UNC path also gives
    // False; the last call prints nothing.
    EXPECT_EQ(Run(u"Yaz"_s), (QStringList{u"refused"_s, u"False"_s, u"False"_s}));
    // ".." stops at the drive's folder, as Windows stops at a drive's root.
    EXPECT_TRUE(QFile::exists(DriveC(u"kok.txt"_s)));
    // The file is not written above the drive map's folder.
    EXPECT_FALSE(QFile::exists(Path(u"kok.txt"_s)));
}

TEST_F(LibraryTest, AHostThatDeclaresNoClassesStillKnowsTheLibrarysTypes)
{
    // The host is set not to declare every class, so only the library's own types are left to the
    // script.
    T->Host->SetRegisterAllClass(false);
    Compile(QStringLiteral(
        "function Yes: Boolean; begin Result := True; end;\n"
        "procedure Types(AGrid: TDBGrid);\n"
        "var p: TPoint; l: TList; c: TColumn; h: THelper;\n"
        "begin\n"
        "  Clipboard.AsText := 'pano'; Print(Clipboard.AsText);\n"
        "  p := Point(1, 2); Print(p.X + p.Y);\n"
        "  Print(ExecEvent1(nil, 'Yes', [], tkBoolean));\n"
        "  l := FindClassToCompList(nil, 'TPanel'); Print(l.Count); l.Free;\n"
        "  c := GridColumnAdd(AGrid, 'A', 'Ad', 10); Print(c.Width);\n"
        "  h := Helper(AGrid); Print(h.ClassName);\n"
        "end;"));
    // Output is cleared by hand because RunProc is called directly, not through Run.
    T->Out.clear();
    // The grid goes in as a script variant of its object reference.
    T->Host->PSScript().Exec().RunProc(u"Types"_s, {script::VariantOf(ScriptRefOf(rtti::TObjectRef::Of(Grid1)))});
    // FindClassToCompList finds no TPanel and prints 0; the new column keeps its width of 10.
    EXPECT_EQ(T->Out, (QStringList{u"pano"_s, u"3"_s, u"True"_s, u"0"_s, u"10"_s, u"TDBGrid"_s}));
}

}  // namespace
}  // namespace vt
