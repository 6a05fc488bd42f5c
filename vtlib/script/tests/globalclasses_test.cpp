// Scripts compiled with every global class reach forms, controls, data sets, fields and string
// lists by their Delphi names: properties read and written, methods called, events handled by
// script procedures and given back.
#include "scripttest.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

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

}  // namespace
}  // namespace vt
