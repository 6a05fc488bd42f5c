// The engine's standard units as scripts see them: every class each unit names is in the class
// registry and declared, the classes the class library lets a script create have a constructor
// that makes an object of the class named, a created control shows on the form it is given as
// its Parent, collections hold items of their item class, and the common dialogs and the canvas
// take the option and style types their declarations carry.
#include "hosttest.h"
#include "scripttest.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/standardunits.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/script/compiler.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/component.h"
#include "platform/vcl/finddialog.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/opendialog.h"
#include "platform/vcl/tests/windowtest.h"

#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::HostTest;
using test::TTestScript;

constexpr TScriptUnit kUnits[] = {suGraphics, suClasses, suControls, suStdCtrls, suDB, suDialogs, suSysUtils, suJSON};

// A unit is offered whole: each class it names is in the class registry and the compiler knows
// it once the units are declared.
TEST(StandardUnits, EveryClassOfEveryUnitIsRegisteredAndDeclared)
{
    TTestScript s;
    QStringList missing;
    s.Declare = [&missing](script::TPSPascalCompiler& comp) {
        for (TScriptUnit unit : kUnits)
            for (const QString& name : ScriptUnitClasses(unit))
                if (!rtti::FindRttiClass(name) || !comp.FindClass(name))
                    missing << name;
    };
    EXPECT_TRUE(s.Run(QStringLiteral("begin end."))) << s.Errors.toStdString();
    EXPECT_EQ(missing, QStringList());
}

// A class the class registry can make objects of has a constructor of its own, so that a script
// creating it gets an object of that class and not of an ancestor.
TEST(StandardUnits, EveryClassWithObjectsHasItsOwnCreate)
{
    QStringList without;
    for (const rtti::TRttiClass* cls : rtti::AllClasses()) {
        if (cls->IsAbstract())
            continue;
        bool own = false;
        for (const rtti::TRttiMethod* m : cls->DeclaredMethods())
            own = own || (m->IsConstructor() && rtti::SameIdent(m->Name(), u"Create"));
        if (!own)
            without << cls->Name();
    }
    EXPECT_EQ(without, QStringList());
}

// Each control of the standard units is made by its class's Create, owned by the form, put on
// it through Parent and shown with it.
TEST(StandardUnits, ScriptCreatesEachControlAndShowsItOnAForm)
{
    vcl::TForm form;
    form.setObjectName(QStringLiteral("Form1"));
    form.resize(520, 330);
    form.setWindowTitle(QStringLiteral("Standart birimler"));
    TTestScript s;
    s.AddObject(QStringLiteral("Form"), QStringLiteral("TForm"), rtti::TObjectRef::Of(&form));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "procedure Put(C: TControl; AName: string; L, T, W, H: Integer);\n"
        "begin\n"
        "  C.Name := AName; C.Parent := Form; C.Left := L; C.Top := T; C.Width := W; C.Height := H;\n"
        "  Print(C.ClassName + ' ' + C.Name + ' ' + BoolToStr(C.Visible, True));\n"
        "end;\n"
        "var E: TEdit; L: TLabel; M: TMemo; C: TCheckBox; R: TRadioButton; CB: TComboBox; LB: TListBox;\n"
        "  G: TGroupBox; SB: TScrollBox; SP: TSpeedButton; S: TSplitter; ST: TStatusBar; K: TComponent;\n"
        "begin\n"
        "  S := TSplitter.Create(Form); S.Name := 'Splitter1'; S.Parent := Form;\n"
        "  Print(S.ClassName + ' ' + BoolToStr(S is TSplitter, True));\n"
        "  L := TLabel.Create(Form); L.Caption := 'Adı:'; Put(L, 'Label1', 12, 12, 60, 20);\n"
        "  E := TEdit.Create(Form); E.Text := 'Ayşe'; Put(E, 'Edit1', 80, 10, 150, 24);\n"
        "  M := TMemo.Create(Form); M.Lines.Add('birinci satır'); M.Lines.Add('ikinci satır');\n"
        "  Put(M, 'Memo1', 12, 44, 218, 70);\n"
        "  C := TCheckBox.Create(Form); C.Caption := 'Onaylı'; C.Checked := True; Put(C, 'CheckBox1', 12, 122, 110, 22);\n"
        "  R := TRadioButton.Create(Form); R.Caption := 'Seçenek'; Put(R, 'RadioButton1', 130, 122, 110, 22);\n"
        "  CB := TComboBox.Create(Form); CB.Items.Add('Ankara'); CB.Items.Add('İzmir'); CB.ItemIndex := 1;\n"
        "  Put(CB, 'ComboBox1', 12, 152, 218, 26);\n"
        "  LB := TListBox.Create(Form); LB.Items.Add('bir'); LB.Items.Add('iki'); Put(LB, 'ListBox1', 250, 10, 120, 104);\n"
        "  G := TGroupBox.Create(Form); G.Caption := 'Grup'; Put(G, 'GroupBox1', 250, 122, 120, 70);\n"
        "  SB := TScrollBox.Create(Form); Put(SB, 'ScrollBox1', 380, 10, 120, 104);\n"
        "  E := TEdit.Create(Form); E.Name := 'Edit2'; E.Parent := SB; E.Left := 4; E.Top := 4; E.Width := 100; E.Text := 'kutuda';\n"
        "  SP := TSpeedButton.Create(Form); SP.Caption := 'Hızlı'; Put(SP, 'SpeedButton1', 380, 122, 120, 28);\n"
        "  ST := TStatusBar.Create(Form); ST.Name := 'StatusBar1'; ST.Parent := Form; ST.SimpleText := 'Hazır';\n"
        "  Print(ST.ClassName + ' ' + BoolToStr(ST.Visible, True));\n"
        "  K := TComponent.Create(Form); K.Name := 'Component1'; Print(K.ClassName + ' ' + K.Owner.Name);\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, (QStringList{"TSplitter True", "TLabel Label1 True", "TEdit Edit1 True", "TMemo Memo1 True",
                                  "TCheckBox CheckBox1 True", "TRadioButton RadioButton1 True", "TComboBox ComboBox1 True",
                                  "TListBox ListBox1 True", "TGroupBox GroupBox1 True", "TScrollBox ScrollBox1 True",
                                  "TSpeedButton SpeedButton1 True", "TStatusBar True", "TComponent Form1"}));
    form.show();
    vcl::test::Pump();
    for (const char* name : {"Label1", "Edit1", "Memo1", "CheckBox1", "RadioButton1", "ComboBox1", "ListBox1", "GroupBox1",
                             "ScrollBox1", "SpeedButton1", "StatusBar1", "Splitter1"}) {
        auto* control = qobject_cast<QWidget*>(vcl::FindComponent(&form, QString::fromLatin1(name)));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->parentWidget(), &form) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    // A scroll box's controls sit on what it scrolls.
    auto* box = qobject_cast<QScrollArea*>(vcl::FindComponent(&form, QStringLiteral("ScrollBox1")));
    auto* inBox = qobject_cast<QWidget*>(vcl::FindComponent(&form, QStringLiteral("Edit2")));
    ASSERT_TRUE(box && inBox);
    EXPECT_EQ(inBox->parentWidget(), box->widget());
    EXPECT_TRUE(inBox->isVisible());
    // The status bar and the splitter keep the class library's alignments: bottom and left.
    auto* status = qobject_cast<QWidget*>(vcl::FindComponent(&form, QStringLiteral("StatusBar1")));
    EXPECT_EQ(status->geometry().bottom(), form.height() - 1);
    EXPECT_EQ(status->width(), form.width());
    EXPECT_GE(status->height(), 19);
    EXPECT_LT(status->height(), 40);
    auto* splitter = qobject_cast<QWidget*>(vcl::FindComponent(&form, QStringLiteral("Splitter1")));
    EXPECT_EQ(splitter->x(), 0);
    vcl::test::SavePicture(&form, QStringLiteral("script_created_controls.png"));
}

// A control made while its form is on screen shows at once, at the class library's default size
// (a label at its caption's); one hidden before it gets its Parent stays hidden; a class of which
// no objects are made refuses Create.
TEST(StandardUnits, ParentShowsAControlUnlessItWasHidden)
{
    vcl::TForm form;
    form.resize(200, 100);
    form.show();
    vcl::test::Pump();
    TTestScript s;
    s.AddObject(QStringLiteral("Form"), QStringLiteral("TForm"), rtti::TObjectRef::Of(&form));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var A, B: TEdit; L: TLabel;\n"
        "begin\n"
        "  A := TEdit.Create(Form); A.Parent := Form; Print(A.Visible); Print(A.Width);\n"
        "  L := TLabel.Create(Form); L.Name := 'Label9'; L.Parent := Form; L.Caption := 'Uzun bir etiketin metni';\n"
        "  Print(L.AutoSize);\n"
        "  B := TEdit.Create(Form); B.Visible := False; B.Parent := Form; Print(B.Visible);\n"
        "  try TWinControl.Create(Form); except on E: Exception do Print(E.Message); end;\n"
        "  Print(TBitBtn.Create(Form).ClassName);\n"
        "  Print(TADQuery.Create(Form).ClassName);\n"
        "end.")))
        << s.Errors.toStdString();
    ASSERT_EQ(s.Out.size(), 7);
    EXPECT_EQ(s.Out[0], u"True");
    EXPECT_EQ(s.Out[1], u"121");
    EXPECT_EQ(s.Out[2], u"True");
    EXPECT_EQ(s.Out[3], u"False");
    EXPECT_TRUE(s.Out[4].endsWith(u"Cannot create an object of the abstract class TWinControl")) << s.Out[4].toStdString();
    // Classes whose ancestor has a constructor make objects of their own class.
    EXPECT_EQ(s.Out[5], u"TBitBtn");
    EXPECT_EQ(s.Out[6], u"TADQuery");
    auto* label = qobject_cast<QLabel*>(vcl::FindComponent(&form, QStringLiteral("Label9")));
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->width(), 65);
    EXPECT_EQ(label->size(), label->sizeHint());
}

// TCollection.Create takes the item class; IDs follow the order items arrive, Insert moves the
// new item, FindItemID finds by ID, and an item freed or deleted leaves the collection.
TEST(StandardUnits, CollectionsHoldItemsOfTheirItemClass)
{
    TTestScript s;
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var C: TCollection; I, J: TCollectionItem;\n"
        "begin\n"
        "  C := TCollection.Create(TCollectionItem);\n"
        "  Print(C.ItemClass.ClassName);\n"
        "  I := C.Add; J := C.Add;\n"
        "  Print(IntToStr(C.Count) + ' ' + IntToStr(I.ID) + ' ' + IntToStr(J.ID) + ' ' + IntToStr(J.Index));\n"
        "  I := C.Insert(0); Print(IntToStr(I.ID) + ' ' + IntToStr(I.Index) + ' ' + IntToStr(C.Items(1).ID));\n"
        "  I := TCollectionItem.Create(C); Print(IntToStr(I.ID) + ' ' + IntToStr(I.Index) + ' ' + I.DisplayName);\n"
        "  I.Index := 0; Print(IntToStr(C.Items(0).ID) + ' ' + IntToStr(C.FindItemID(1).Index));\n"
        "  C.Delete(0); C.Items(0).Free; Print(IntToStr(C.Count) + ' ' + IntToStr(C.Items(0).ID));\n"
        "  Print(C.FindItemID(3) = nil);\n"
        "  try C.Items(5); except on E: Exception do Print(E.Message); end;\n"
        "  try TCollection.Create(TStringList); except on E: Exception do Print(E.Message); end;\n"
        "  I := TCollectionItem.Create(nil); Print(I.Collection = nil); I.Collection := C; Print(IntToStr(I.ID) + ' ' + IntToStr(C.Count));\n"
        "  C.Clear; Print(C.Count); C.Free;\n"
        "end.")))
        << s.Errors.toStdString();
    // Errors of host routines reach the script with the engine's prefix.
    for (QString& line : s.Out)
        line.remove(QStringLiteral("Script Hatası :\r\n"));
    EXPECT_EQ(s.Out, (QStringList{"TCollectionItem", "2 0 1 1", "2 0 0", "3 3 TCollectionItem", "3 3", "2 0", "True",
                                  "List index out of bounds (5)", "Invalid class typecast", "True", "4 3", "0"}));
}

// The dialogs' options and the canvas's styles are the declared sets and enumerations; a bitmap's
// canvas draws what a script asks for.
TEST(StandardUnits, DialogOptionsAndCanvasStylesAreTheirDeclaredTypes)
{
    vcl::TBitmap bitmap;
    TTestScript s;
    s.AddObject(QStringLiteral("Bmp"), QStringLiteral("TBitmap"), rtti::TObjectRef::Of(&bitmap));
    ASSERT_TRUE(s.Run(QStringLiteral(
        "var O: TOpenDialog; SD: TSaveDialog; F: TFindDialog; R: TReplaceDialog; P: TPrintDialog; PS: TPrinterSetupDialog;\n"
        "  Opts: TOpenOptions; Pen: TPen; Br: TBrush; Cv: TCanvas;\n"
        "begin\n"
        "  O := TOpenDialog.Create(nil); Print(ofEnableSizing in O.Options);\n"
        "  O.Options := [ofAllowMultiSelect, ofFileMustExist]; Opts := O.Options; Print((ofAllowMultiSelect in Opts) and not (ofHideReadOnly in Opts));\n"
        "  O.Filter := 'Metin (*.txt)|*.txt'; O.FilterIndex := 1; O.Free;\n"
        "  SD := TSaveDialog.Create(nil); SD.DefaultExt := 'txt'; Print(SD is TOpenDialog); SD.Free;\n"
        "  F := TFindDialog.Create(nil); Print(frDown in F.Options); F.Options := [frMatchCase, frHideUpDown]; F.FindText := 'ara';\n"
        "  Print(F.Options = [frMatchCase, frHideUpDown]); F.Free;\n"
        "  R := TReplaceDialog.Create(nil); R.ReplaceText := 'yeni'; Print(R.ReplaceText); R.Free;\n"
        "  P := TPrintDialog.Create(nil); P.Options := [poPageNums]; P.PrintRange := prPageNums; P.MinPage := 1; P.MaxPage := 9;\n"
        "  Print(P.PrintRange = prPageNums); Print(P.Copies); P.Free;\n"
        "  PS := TPrinterSetupDialog.Create(nil); PS.Free;\n"
        "  Bmp.Width := 40; Bmp.Height := 30; Cv := Bmp.Canvas;\n"
        "  Cv.Brush.Color := clYellow; Cv.FillRect(Rect(0, 0, 40, 30));\n"
        "  Pen := Cv.Pen; Pen.Color := clRed; Pen.Style := psSolid; Pen.Mode := pmCopy; Br := Cv.Brush; Br.Style := bsClear;\n"
        "  Cv.Rectangle(5, 5, 15, 15); Cv.Pixels[30, 20] := clBlue;\n"
        "  Print(IntToStr(Cv.Pixels[5, 5]) + ' ' + IntToStr(Cv.Pixels[14, 14]) + ' ' + IntToStr(Cv.Pixels[15, 15]) + ' ' + IntToStr(Cv.Pixels[10, 10]));\n"
        "  Print(Cv.Pixels[30, 20] = clBlue); Print(Cv.Pixels[40, 0]);\n"
        "end.")))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Out, (QStringList{"True", "True", "True", "True", "True", "yeni", "True", "1",
                                  // clRed on the outline's corners, clYellow beyond and inside.
                                  QStringLiteral("%1 %1 %2 %2").arg(0x0000FF).arg(0x00FFFF), "True", "-1"}));
    EXPECT_EQ(bitmap.Width(), 40);
    EXPECT_EQ(bitmap.Height(), 30);
}

// The script host offers the same: a form's script creates the standard classes.
TEST_F(HostTest, TheHostsScriptsCreateTheStandardClasses)
{
    auto t = NewHost();
    t->Compile(QStringLiteral(
        "procedure Run;\n"
        "var E: TEdit; C: TCollection; D: TOpenDialog; B: TBitmap;\n"
        "begin\n"
        "  E := TEdit.Create(nil); Print(E.ClassName); E.Free;\n"
        "  C := TCollection.Create(TCollectionItem); C.Add; Print(C.Count); C.Free;\n"
        "  D := TOpenDialog.Create(nil); D.Options := [ofFileMustExist]; Print(ofFileMustExist in D.Options); D.Free;\n"
        "  B := TBitmap.Create; B.Width := 2; B.Height := 2; B.Canvas.Pixels[0, 0] := clRed; Print(B.Canvas.Pixels[0, 0] = clRed); B.Free;\n"
        "end;\n"));
    t->Run(QStringLiteral("Run"));
    EXPECT_EQ(t->Out, (QStringList{"TEdit", "1", "True", "True"}));
}

}  // namespace
}  // namespace vt
