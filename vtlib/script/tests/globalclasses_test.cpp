// Scripts compiled with every global class reach forms, controls, data sets, fields and string
// lists by their Delphi names: properties read and written, methods called, events handled by
// script procedures and given back.
#include "probe.h"
#include "scripttest.h"

#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/vtrapor/vtxml.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/script/engineglobals.h"
#include "tests/support/registrycheck.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TTestScript;

TEST(GlobalClasses, ScriptReachesFormControlsFieldsAndStrings)
{
    vcl::TForm form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* button = new vcl::TButton(QStringLiteral("Tamam"), &form);
    button->setObjectName(QStringLiteral("Button1"));
    vcl::SetOwner(button, &form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("Edit1"));
    vcl::SetOwner(edit, &form);

    db::TMemTable table;
    table.FieldDefs().Add(QStringLiteral("KOD"), db::ftString, 10);
    table.FieldDefs().Add(QStringLiteral("ADET"), db::ftInteger);
    table.CreateDataSet();
    table.AppendRecord({"A1", 7});

    TStringList lines;
    lines.Add(QStringLiteral("bir"));

    TTestScript s;
    s.AddObject(QStringLiteral("Form"), QStringLiteral("TForm"), rtti::TObjectRef::Of(&form));
    s.AddObject(QStringLiteral("Ds"), QStringLiteral("TDataSet"), rtti::TObjectRef::Of(&table));
    s.AddObject(QStringLiteral("List"), QStringLiteral("TStringList"), rtti::TObjectRef::Of(&lines));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var B: TButton; E: TEdit; i: Integer;\n"
        "begin\n"
        "  Form.Caption := 'Deneme';\n"
        "  B := TButton(Form.FindComponent('Button1'));\n"
        "  Print(B.Caption);\n"
        "  B.Caption := 'Kaydet';\n"
        "  E := TEdit(Form.Components[1]);\n"
        "  E.Text := 'yazı';\n"
        "  Print(E.ClassName);\n"
        "  Print(Form.ComponentCount);\n"
        "  Print(Ds.FieldByName('KOD').AsString);\n"
        "  Print(Ds.Fields[1].AsInteger);\n"
        "  Ds.Edit; Ds.Fields[1].AsInteger := 9; Ds.Post;\n"
        "  List.Add('iki');\n"
        "  List[0] := 'BİR';\n"
        "  for i := 0 to List.Count - 1 do Print(List.Strings[i]);\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, QStringList({"Tamam", "TEdit", "2", "A1", "7", "BİR", "iki"}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Deneme"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Kaydet"));
    EXPECT_EQ(edit->text(), QStringLiteral("yazı"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ADET"))->AsInteger(), 9);
}

// Every class made and asked for its class, the report classes and the script host's own among
// them; some classes need the helper component and a program folder to be made.
class RegistryCheckTest : public test::TempDirTest {};

TEST_F(RegistryCheckTest, EveryClassAnswersItsClassOneWay)
{
    QDir().mkpath(Path(QStringLiteral("VELTROSA/Tamrix9")));
    SetProgramExeFile(Path(QStringLiteral("VELTROSA/Tamrix9/program")));
    {
        TVtGenelCmp genel;
        test::EnsureProbeClasses();
        EXPECT_GT(test::ExpectOneClassAnswerForEveryClass(), 90);
    }
    SetProgramExeFile(QString());
}

TEST(GlobalClasses, OverloadsCastsAndTheJsonAndXmlTrees)
{
    test::EnsureProbeClasses();
    test::TScriptProbe probe;
    vcl::TForm form;
    auto* button = new vcl::TButton(QStringLiteral("Tamam"), &form);
    button->setObjectName(QStringLiteral("Button1"));
    vcl::SetOwner(button, &form);
    TTestScript s;
    s.AddObject(QStringLiteral("P"), QStringLiteral("TScriptProbe"), rtti::TObjectRef::Of(&probe));
    s.AddObject(QStringLiteral("Form"), QStringLiteral("TForm"), rtti::TObjectRef::Of(&form));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var J: TJSON; X: TVtXML; C: TComponent; N: TVtXMLClass;\n"
        "begin\n"
        "  Print(P.Add(1)); Print(P.Add1(2, 3));\n"
        "  C := Form.FindComponent('Button1');\n"
        "  Print(C is TButton); Print(C is TEdit); Print(TButton(C).Caption);\n"
        "  try Print(TEdit(C).Text); except on E: Exception do Print('cast: ' + E.Message); end;\n"
        "  J := TJSON.Create;\n"
        "  J.Code := '{\"A\":[1,2],\"b\":\"x\"}';\n"
        "  Print(J.Item['a'].Value[1].getInt(0)); Print(J.Has['B']); Print(J.Key[1]);\n"
        "  J.Item['c'].setBool(True); J.Item['a'].setType(dtValue);\n"
        "  Print(J.Code); Print(J.Item['a'].getType(dtUnset) = dtValue);\n"
        "  J.Free;\n"
        "  X := TVtXML.Create(nil);\n"
        "  X.NewXML('kok'); X.AddNode([], 'ad', 'Ali'); X.AddNode([], 'grup', ''); X.AddNode(['grup'], 'alt', 'b');\n"
        "  Print(X.GetValue([], 'AD')); Print(X.NodeExists(['grup', 'ALT'])); Print(X.NodeExists(['yok']));\n"
        "  X.Free;\n"
        "  N := TVtXMLClass.Create(nil);\n"
        "  N.LoadFromText('<a><b><c>deger</c></b></a>');\n"
        "  Print(N.RootNode.FindNodeParent(['b', 'C']).NodeValue);\n"
        "  N.Free;\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, QStringList({"2", "5", "True", "False", "Tamam", "cast: Cannot cast an object", "2", "True",
                                  "b", "{\"a\":\"\",\"b\":\"x\",\"c\":true}", "True", "Ali", "True", "False",
                                  "deger"}));
}

// The JSON tree's readers, value setters and Item answer for a nil node; other members do not.
TEST(GlobalClasses, JsonReadersAnswerForANilNode)
{
    TTestScript s;
    EXPECT_FALSE(s.Run(QStringLiteral(
        "var J, N: TJSON;\n"
        "begin\n"
        "  J := TJSON.Create;\n"
        "  J.Code := '{\"a\":1}';\n"
        "  N := J.Value[3];\n"
        "  Print(N = nil); Print(N.getStr('yok')); Print(N.getInt(7)); Print(N.isNull); Print(N.Code);\n"
        "  N.setStr('x'); Print(N.Item['k'] = nil); Print(N.getJSON);\n"
        "  Print(J.Value[0].getInt(0));\n"
        "  J.Free;\n"
        "  Print(N.Count);\n"
        "end.")));
    EXPECT_EQ(s.Out, QStringList({"True", "yok", "7", "False", "\"\"", "True", "\"\"", "1"}));
    EXPECT_TRUE(s.Errors.contains(QStringLiteral("nil"), Qt::CaseInsensitive)) << s.Errors.toStdString();
}

// A tree a script nests two thousand levels deep with Item is written, and its text read back
// gives the same tree.
TEST(GlobalClasses, ADeepJsonTreeBuiltByAScriptReadsBack)
{
    TTestScript s;
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var J, K, N: TJSON; I: Integer; S: String;\n"
        "begin\n"
        "  J := TJSON.Create; N := J;\n"
        "  for I := 1 to 2000 do N := N.Item['A'];\n"
        "  N.setInt(1);\n"
        "  S := J.Code;\n"
        "  K := TJSON.Create;\n"
        "  K.Code := S;\n"
        "  Print(Length(S)); Print(K.Code = S);\n"
        "  N := K;\n"
        "  for I := 1 to 2000 do N := N.Value[0];\n"
        "  Print(N.getInt(0)); Print(N.Count);\n"
        "  J.Free; K.Free;\n"
        "end.")))
        << s.Errors.toStdString();
    // 2000 times {"a": (five characters), the value 1, 2000 times }.
    EXPECT_EQ(s.Out, QStringList({"12001", "True", "1", "0"}));
}

// A setter's failure reaches the script as a plain exception with the prefix, whatever the value's
// type: writing a floating-point number no longer drops it.
TEST(GlobalClasses, SetterFailuresReachTheScript)
{
    test::EnsureProbeClasses();
    test::TScriptProbe probe;
    db::TMemTable table;
    table.FieldDefs().Add(QStringLiteral("ADET"), db::ftInteger);
    table.CreateDataSet();
    table.AppendRecord({1});
    TTestScript s;
    s.AddObject(QStringLiteral("P"), QStringLiteral("TScriptProbe"), rtti::TObjectRef::Of(&probe));
    s.AddObject(QStringLiteral("Ds"), QStringLiteral("TDataSet"), rtti::TObjectRef::Of(&table));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "begin\n"
        "  try P.Ratio := -1.5; Print('kept'); except on E: Exception do Print(E.ClassName + '|' + E.Message); end;\n"
        "  P.Ratio := 2.5;\n"
        "  Ds.Edit;\n"
        "  try Ds.Fields[0].AsString := 'abc';\n"
        "  except\n"
        "    on E: EConvertError do Print('own class');\n"
        "    on E: Exception do Print(E.ClassName);\n"
        "  end;\n"
        "  Ds.Cancel;\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, QStringList({"Exception|Script Hatası :\r\nnegatif oran", "Exception"}));
    EXPECT_EQ(probe.Ratio, 2.5);
    EXPECT_TRUE(script::ScriptErrorForwarding);
}

// In debug mode the compiler collects the names of the classes a script uses; turned into name
// hashes, the list makes later compiles declare only those global classes.
TEST(GlobalClasses, UsedClassListFromADebugCompile)
{
    TTestScript s;
    s.DebugMode = true;
    ASSERT_TRUE(s.Run(QStringLiteral("var X: TVtXML; begin X := nil; end."))) << s.Errors.toStdString();
    EXPECT_TRUE(s.UsedClasses.IndexOf(QStringLiteral("TVtXML")) >= 0) << s.UsedClasses.Text().toStdString();
    for (int i = s.UsedClasses.Count() - 1; i >= 0; --i) {
        const qint32 hash = ScriptNameHash(s.UsedClasses.Strings(i).trimmed().toUpper());
        if (FindVtClassByHash(hash))
            s.UsedClasses.SetStrings(i, QString::number(hash));
        else
            s.UsedClasses.Delete(i);
    }
    s.DebugMode = false;
    EXPECT_TRUE(s.Run(QStringLiteral("var X: TVtXML; begin X := TVtXML.Create(nil); X.Free; end."))) << s.Errors.toStdString();
    EXPECT_FALSE(s.Run(QStringLiteral("var E: TVtExcel; begin end.")));
    EXPECT_TRUE(s.Errors.contains(QStringLiteral("TVtExcel"))) << s.Errors.toStdString();
}

}  // namespace
}  // namespace vt
