// THelper in scripts and in C++: any object seen through it, members by name as values used once,
// events and methods held as objects and given back, list items, and the handles that stand for
// objects where scripts pass numbers.
#include "probe.h"
#include "scripttest.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/helper.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/helpervalue.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "platform/rtti/classregistry.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/script/exec.h"
#include "platform/vcl/menuitem.h"
#include "tests/support/raised.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using rtti::TObjectRef;

// A form owns the button "Button1" and the line edit "Edit1", and the test script reaches them and
// the probe as Form, B and P.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureProbeClasses();
        Button = new vcl::TButton(QStringLiteral("Tamam"), &Form);
        Button->setObjectName(QStringLiteral("Button1"));
        // Making the edit and the button components of the form is how FindComponent('Edit1') in
        // the first test finds the edit.
        vcl::SetOwner(Button, &Form);
        auto* edit = new QLineEdit(QStringLiteral("yazı"), &Form);
        edit->setObjectName(QStringLiteral("Edit1"));
        vcl::SetOwner(edit, &Form);
        // The probe's starting size is what the first host-fired change prints as "changed 3".
        Probe.Size = 3;
        S.AddObject(QStringLiteral("Form"), QStringLiteral("TForm"), TObjectRef::Of(&Form));
        S.AddObject(QStringLiteral("B"), QStringLiteral("TButton"), TObjectRef::Of(Button));
        S.AddObject(QStringLiteral("P"), QStringLiteral("TScriptProbe"), TObjectRef::Of(&Probe));
    }

    vcl::TForm Form;
    vcl::TButton* Button = nullptr;
    test::TScriptProbe Probe;
    // Declared last, so it is destroyed first, before the probe and the form it refers to; the
    // button is a child of Form and goes with it.
    test::TTestScript S;
};

TEST_F(HelperTest, AnyObjectSeenThroughTheHelper)
{
    ASSERT_TRUE(S.Run(QStringLiteral(
        "begin\n"
        "  Print(THelper(Form).CallcPascal('FindComponent(''Edit1'').Text'));\n"
        "  Print(Form.AsHelper.ClassName);\n"
        "  Print(THelper(B).ClassNameIs('tbutton'));\n"
        "  Print(THelper(B).UnitName);\n"
        "  Print(P.AsHelper.CallcPascal('Add(4)'));\n"
        "  Print(THelper(Form).Propertys('Caption').Exists);\n"
        "  Print(THelper(B).Events('OnClick').Exists);\n"
        "  Print(THelper(P).Fields('Label').Exists);\n"
        "  THelper(P).Propertys('Size').AsInteger := 7;\n"
        "  THelper(P).Fields('Label').AsString := 'etiket';\n"
        "  Print(THelper(P).Propertys('Size').AsInteger);\n"
        "end.")))
        << S.Errors.toStdString();
    // Nine prints give nine lines. "True" for 'tbutton' shows the class name is matched without
    // regard to case, and the final 7 reads back the size written through the property value.
    EXPECT_EQ(S.Out, QStringList({"yazı", "TForm", "True", "StdCtrls", "5", "True", "False", "True", "7"}));
    EXPECT_EQ(Probe.Size, 7);
    EXPECT_EQ(Probe.Label, QStringLiteral("etiket"));
}

TEST_F(HelperTest, AValueIsUsedOnce)
{
    // A helper value frees itself after one use: the first AsString prints the caption, the second
    // fails with "Object has been freed".
    EXPECT_FALSE(S.Run(QStringLiteral(
        "var V: THelperValue;\n"
        "begin\n"
        "  V := THelper(B).Propertys('Caption');\n"
        "  Print(V.AsString);\n"
        "  Print(V.AsString);\n"
        "end.")));
    EXPECT_EQ(S.Out, QStringList({"Tamam"}));
    EXPECT_TRUE(S.Errors.contains(QStringLiteral("Object has been freed"))) << S.Errors.toStdString();

    // A failed read frees the value too, and its error reaches the script.
    S.Out.clear();
    // The caption "Tamam" is not an integer, so AsInteger fails with a typecast error.
    EXPECT_FALSE(S.Run(QStringLiteral("begin Print(THelper(B).Propertys('Caption').AsInteger); end.")));
    EXPECT_TRUE(S.Errors.contains(QStringLiteral("Invalid class typecast"))) << S.Errors.toStdString();
}

TEST_F(HelperTest, ScriptHandlesAnEventAndGivesTheOldHandlerBack)
{
    QStringList clicks;
    Button->OnClick = [&clicks](vcl::TButton& b) { clicks << QStringLiteral("native ") + b.Caption(); };
    // The native handler is taken out as an object and replaced by Mine. The script handler is
    // saved in Kept, cleared, and restored. Then Old is put back and freed.
    ASSERT_TRUE(S.Run(QStringLiteral(
        "var Old: TObject; Kept: TNotifyEvent;\n"
        "procedure Mine(Sender: TObject); begin Print('script ' + TButton(Sender).Caption); end;\n"
        "begin\n"
        "  Old := THelper(B).Events('OnClick').AsObject;\n"
        "  B.OnClick := @Mine;\n"
        "  B.Click;\n"
        "  Kept := B.OnClick;\n"
        "  B.OnClick := nil;\n"
        "  B.Click;\n"
        "  B.OnClick := Kept;\n"
        "  B.Click;\n"
        "  THelper(B).Events('OnClick').AsObject := Old;\n"
        "  Old.Free;\n"
        "  B.Click;\n"
        "end.")))
        << S.Errors.toStdString();
    // The first and third clicks run Mine, the nil click runs nothing, and only the last click
    // reaches the native handler.
    EXPECT_EQ(S.Out, QStringList({"script Tamam", "script Tamam"}));
    EXPECT_EQ(clicks, QStringList({"native Tamam"}));
    // The handler given back is the very one that was there.
    Button->Click();
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(HelperTest, ScriptHandlerRunsWhenTheHostFiresTheEvent)
{
    const rtti::TRttiClass* probe = rtti::FindRttiClass(u"TScriptProbe");
    // Declare runs against the compiler and Bind against the executor, so the probe's events can
    // be assigned in the script and called from the host.
    S.Declare = [probe](script::TPSPascalCompiler& x) { DeclareEvents(x, probe, true); };
    S.Bind = [probe](script::TPSExec& se) { ImportEvents(se.ClassImporter(), probe); };
    ASSERT_TRUE(S.Run(QStringLiteral(
        "procedure Changed(Sender: TObject);\n"
        "begin\n"
        "  Print('changed ' + IntToStr(TScriptProbe(Sender).Size));\n"
        "  if TScriptProbe(Sender).Size = 8 then raise EAbort.Create('sessiz');\n"
        "  if TScriptProbe(Sender).Size = 9 then raise Exception.Create('dokuz');\n"
        "end;\n"
        "procedure Asked(Sender: TObject; var Text: String; var Allow: Boolean);\n"
        "begin Text := Text + '!'; Allow := Length(Text) < 4; end;\n"
        "begin\n"
        "  P.OnChange := @Changed;\n"
        "  P.OnAsk := @Asked;\n"
        "  P.AsHelper.Methods('Bump').Exec([]);\n"
        "  Print(THelper(P).Methods('Add').Exec([4]));\n"
        "  Print(THelper(P).Methods('Add').Exec(['x', 'y', 'z']));\n"
        "end.")))
        << S.Errors.toStdString();
    // Add(4) gives 5, and Add with three strings gives an empty result that prints as an empty
    // line; Bump ran once.
    EXPECT_EQ(S.Out, QStringList({"5", ""}));
    EXPECT_EQ(Probe.Bumps, 1);
    // After the run, the host fires the event: an abort ends quietly, another error reaches the
    // host with the script error prefix.
    Probe.Change();
    Probe.Size = 8;
    // Size 8 makes the handler raise EAbort, so Change returns without an error; size 9 raises a
    // plain exception, which reaches the host with the prefix. Each handler prints before raising,
    // so all three appear in Out.
    Probe.Change();
    Probe.Size = 9;
    EXPECT_EQ(test::Raised([&] { Probe.Change(); }), QStringLiteral("Exception: Script Hatası :\r\ndokuz"));
    EXPECT_EQ(S.Out, QStringList({"5", "", "changed 3", "changed 8", "changed 9"}));
    // What the handler gives its var parameters reaches the host.
    QString text = QStringLiteral("ab");
    bool allow = false;
    // Asked appends '!' and allows while the length stays under 4: "ab" becomes "ab!" (3,
    // allowed), then "ab!!" (4, refused).
    Probe.OnAsk(Probe, text, allow);
    EXPECT_EQ(text, QStringLiteral("ab!"));
    EXPECT_TRUE(allow);
    Probe.OnAsk(Probe, text, allow);
    EXPECT_EQ(text, QStringLiteral("ab!!"));
    EXPECT_FALSE(allow);
}

TEST_F(HelperTest, ListsAndCollectionsGiveTheirItems)
{
    vcl::TMenuItem menu;
    auto* first = new vcl::TMenuItem(&menu);
    auto* second = new vcl::TMenuItem(&menu);
    second->SetCaption(QStringLiteral("İkinci"));
    menu.Add(first);
    menu.Add(second);
    const THelper helper(TObjectRef::Of(&menu));
    EXPECT_EQ(helper.Count(), 2);
    // Items is zero-based: index 1 is the second child.
    EXPECT_EQ(helper.Items(1).AsQObject(), second);
    EXPECT_EQ(test::Raised([&] { THelper(TObjectRef::Of(Button)).Count(); }),
              "EInvalidOperation: TButton is neither a list nor a collection");
}

TEST_F(HelperTest, ExecCallsMethodsAndEventsAndUnboxesObjects)
{
    test::TScriptProbe other;
    // The box stands for other as an integer handle; passing it to Adopt unboxes it, and the box
    // is consumed by the call.
    TToIntClass* box = TToIntClass::NewObject(TObjectRef::Of(&other));
    const qint32 handle = box->Handle();
    const THelper helper(TObjectRef::Of(&Probe));
    EXPECT_TRUE(helper.Methods(QStringLiteral("Adopt"))->Exec({box->AsArgument()}).IsEmpty());
    EXPECT_EQ(Probe.Next, &other);
    EXPECT_EQ(TToIntClass::FromHandle(handle), nullptr);  // the box went with the call

    int changes = 0;
    Probe.OnChange = [&changes](test::TScriptProbe&) { ++changes; };
    // The sender as a script passes it: an object the script holds.
    const script::TScriptRef sender = ScriptRefOf(TObjectRef::Of(&Probe));
    helper.Events(QStringLiteral("OnChange"))->Exec({script::VariantOf(sender)});
    EXPECT_EQ(changes, 1);
    // Without a sender the handler is not called, and no error is raised.
    helper.Events(QStringLiteral("OnChange"))->Exec({});  // a handler called without its sender fails quietly
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(helper.Methods(QStringLiteral("Add"))->Exec({Variant(2)}), Variant(3));
    // Failures give an empty result.
    EXPECT_TRUE(helper.Methods(QStringLiteral("Add"))->Exec({}).IsEmpty());
    EXPECT_TRUE(helper.Methods(QStringLiteral("Nothing"))->Exec({}).IsEmpty());

    // An event's handler and a bound method as objects.
    const TObjectRef held = helper.Events(QStringLiteral("OnChange"))->AsObject();
    const auto* record = held.As<TVtCalcHelperEvent>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->HType, vtEvent);
    EXPECT_EQ(record->MName, QStringLiteral("OnChange"));
    rtti::Free(held);
    const TObjectRef method = helper.Methods(QStringLiteral("Add"))->AsObject();
    ASSERT_NE(method.As<TVtCalcHelperEvent>(), nullptr);
    EXPECT_NE(method.As<TVtCalcHelperEvent>()->Handle, nullptr);
    rtti::Free(method);
    // An unknown method gives a nil object rather than a record.
    EXPECT_TRUE(helper.Methods(QStringLiteral("Nothing"))->AsObject().IsNil());
}

TEST_F(HelperTest, HandlesStandForLiveObjectsOnly)
{
    auto* gone = new test::TScriptProbe;
    // The handle is positive and is not the low 32 bits of the address. The same object gets the
    // same handle again, and it maps back to the object while the object lives.
    const qint32 handle = THelper(TObjectRef::Of(gone)).ToInteger();
    EXPECT_GT(handle, 0);
    EXPECT_NE(quintptr(handle), quintptr(gone) & 0xFFFFFFFF);
    EXPECT_EQ(THelper(TObjectRef::Of(gone)).ToInteger(), handle);
    EXPECT_EQ(ObjectOfHandle(handle).AsQObject(), gone);
    delete gone;
    // After deletion the handle maps to nil, on repeated lookups too; -1 names no object.
    EXPECT_TRUE(ObjectOfHandle(handle).IsNil());
    EXPECT_TRUE(ObjectOfHandle(handle).IsNil());
    EXPECT_TRUE(ObjectOfHandle(-1).IsNil());
    // The deleted object's handle names no box either.
    EXPECT_EQ(TToIntClass::FromHandle(handle), nullptr);

    rtti::TValue content;
    // A box over a pointer gets its own handle, distinct from the object's. Unbox fills content
    // with the boxed pointer, here content's own address, and consumes the box, so a second Unbox
    // fails.
    TToIntClass* box = TToIntClass::NewPointer(&content);
    const qint32 boxed = box->Handle();
    EXPECT_NE(boxed, handle);
    ASSERT_TRUE(TToIntClass::Unbox(boxed, content));
    EXPECT_EQ(content.AsVariant().ToPointer(), &content);
    EXPECT_FALSE(TToIntClass::Unbox(boxed, content));
}

}  // namespace
}  // namespace vt
