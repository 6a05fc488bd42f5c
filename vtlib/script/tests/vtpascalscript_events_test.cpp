// The script host at run time: script procedures in events, calls into scripts, the hidden window
// with its posted calls, one-shot timers, messages between hosts and the shared store; and nothing
// reaching a host that is gone.
#include "hosttest.h"
#include "probe.h"

#include "vtlib/script/helper.h"
#include "vtlib/script/helpervalue.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "vtlib/core/log/logger.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include "platform/rtti/classregistry.h"
#include "platform/script/exec.h"
#include "platform/vcl/windowhandle.h"
#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using rtti::TObjectRef;
using test::HostTest;
using test::TTestHost;

const QString kEvents = QStringLiteral(
    "procedure Changed(Sender: TObject);\n"
    "begin\n"
    "  Print('changed ' + Sender.ClassName);\n"
    "end;\n"
    "procedure Other(Sender: TObject);\n"
    "begin\n"
    "  Print('other');\n"
    "end;\n"
    "function Twice(A: Integer): Integer;\n"
    "begin\n"
    "  Result := A * 2;\n"
    "end;\n"
    "function IsBig(A: Integer): Boolean;\n"
    "begin\n"
    "  Result := A > 10;\n"
    "end;\n"
    "procedure Named(O: TObject);\n"
    "begin\n"
    "  if O = nil then Print('nil') else Print(O.ClassName);\n"
    "end;\n"
    "procedure Fails;\n"
    "begin\n"
    "  raise Exception.Create('olmadı');\n"
    "end;\n"
    "procedure FailsLater(Sender: TObject);\n"
    "begin\n"
    "  raise Exception.Create('sonra olmadı');\n"
    "end;\n");

class HostEventTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        T = NewHost();
        T->Compile(kEvents);
    }

    std::unique_ptr<TTestHost> T;
    test::TScriptProbe Probe;
};

TEST_F(HostEventTest, ScriptProceduresGoIntoPublishedEventsAndBack)
{
    TVtPascalScript& h = *T->Host;
    const TObjectRef probe = TObjectRef::Of(&Probe);
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral("Changed"));
    Probe.Change();
    EXPECT_EQ(T->Out, QStringList{u"changed TScriptProbe"_s});

    // Kept, replaced, and given back.
    std::unique_ptr<TVtCalcHelperEvent> saved(h.GetEvent(probe, QStringLiteral("OnChange")));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->HType, vtMethod);
    EXPECT_EQ(saved->Obj, probe);
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral("Other"));
    Probe.Change();
    h.RestoreEvent(saved.get());
    Probe.Change();
    EXPECT_EQ(T->Out, (QStringList{u"changed TScriptProbe"_s, u"other"_s, u"changed TScriptProbe"_s}));

    // What does nothing: a blank name, no procedure, no such event, no object.
    T->Out.clear();
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral(" "));
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral("YokBoyle"));
    h.SetEventMethod(probe, QStringLiteral("OnYok"), QStringLiteral("Other"));
    h.SetEventMethod(probe, QStringLiteral("Size"), QStringLiteral("Other"));
    h.SetEventMethod(TObjectRef(), QStringLiteral("OnChange"), QStringLiteral("Other"));
    Probe.Change();
    EXPECT_EQ(T->Out, QStringList{u"changed TScriptProbe"_s});
    EXPECT_EQ(h.GetEvent(probe, QStringLiteral("Size")), nullptr);
    EXPECT_EQ(h.GetEvent(probe, QStringLiteral("OnAsk")), nullptr);  // none assigned
    EXPECT_EQ(h.GetEvent(TObjectRef(), QStringLiteral("YokBoyle")), nullptr);
}

TEST_F(HostEventTest, ExecNotifyEventCallsTheHandlerWithTheHostAsSender)
{
    TVtPascalScript& h = *T->Host;
    const TObjectRef probe = TObjectRef::Of(&Probe);
    EXPECT_TRUE(h.ExecNotifyEvent(probe, QStringLiteral("OnChange")));  // published, no handler
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral("Changed"));
    EXPECT_TRUE(h.ExecNotifyEvent(probe, QStringLiteral("onchange")));
    EXPECT_TRUE(h.ExecNotifyEvent(probe, QStringLiteral("Size")));  // published, no event
    EXPECT_FALSE(h.ExecNotifyEvent(probe, QStringLiteral("Label")));  // public only
    EXPECT_FALSE(h.ExecNotifyEvent(probe, QStringLiteral("OnYok")));
    EXPECT_FALSE(h.ExecNotifyEvent(TObjectRef(), QStringLiteral("OnChange")));
    EXPECT_EQ(T->Out, QStringList{u"changed TVtPascalScript"_s});
}

TEST_F(HostEventTest, ExecEventRunsProceduresHandlersAndMethods)
{
    TVtPascalScript& h = *T->Host;
    const TObjectRef probe = TObjectRef::Of(&Probe);
    EXPECT_EQ(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {Variant(21)}).ToInteger(), 42);
    const Variant big = h.ExecEvent1(TObjectRef(), QStringLiteral("IsBig"), {Variant(11)}, 22);
    EXPECT_EQ(big.VarType(), varBoolean);
    EXPECT_TRUE(big.ToBoolean());
    EXPECT_EQ(h.ExecEvent1(TObjectRef(), QStringLiteral("Twice"), {Variant(0)}, rtti::tkEnumeration).VarType(), varBoolean);
    EXPECT_EQ(h.ExecEvent1(TObjectRef(), QStringLiteral("Twice"), {Variant(4)}, rtti::tkInteger).ToInteger(), 8);

    // An object's method by name, its event's handler, and a record GetEvent made.
    h.ExecEvent(probe, QStringLiteral("Bump"), {});
    EXPECT_EQ(Probe.Bumps, 1);
    h.SetEventMethod(probe, QStringLiteral("OnChange"), QStringLiteral("Changed"));
    h.ExecEvent(probe, QStringLiteral("OnChange"), {script::VariantOf(ScriptRefOf(probe))});
    std::unique_ptr<TVtCalcHelperEvent> twice(h.GetEvent(TObjectRef(), QStringLiteral("Twice")));
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(h.ExecEvent(TObjectRef::Of(twice.get()), QString(), {Variant(5)}).IsEmpty());  // a record without a result type
    EXPECT_EQ(T->Out, QStringList{u"changed TScriptProbe"_s});

    // A box's argument stands for its object and the box goes; a number stays a number.
    TToIntClass* box = TToIntClass::NewObject(probe);
    const qint32 handle = box->Handle();
    h.ExecEvent(TObjectRef(), QStringLiteral("Named"), {box->AsArgument()});
    EXPECT_EQ(TToIntClass::FromHandle(handle), nullptr);
    EXPECT_EQ(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {Variant(handle)}).ToInteger(), handle * 2);
    EXPECT_EQ(T->Out.last(), u"TScriptProbe");

    // Failures give an empty result and reach no caller.
    EXPECT_TRUE(h.ExecEvent(TObjectRef(), QStringLiteral("Fails"), {}).IsEmpty());
    EXPECT_TRUE(h.ExecEvent(TObjectRef(), QStringLiteral("YokBoyle"), {}).IsEmpty());
    EXPECT_TRUE(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {Variant(QStringLiteral("iki"))}).IsEmpty());
}

// A script's numbers are numbers, whatever boxes the process holds: only the box's own handle
// stands for its object, and only that call frees the box.
TEST_F(HostEventTest, NumbersAreNeverTakenForBoxes)
{
    T->Compile(kEvents + QStringLiteral(
        "procedure Numbers(P: TObject);\n"
        "var L: TStringList; Keep, Other, i, bad: Integer;\n"
        "begin\n"
        "  L := TStringList.Create; L.Add('a'); L.Add('b');\n"
        "  Keep := _Pobject(L); Other := _Pobject(P);\n"
        "  bad := 0;\n"
        "  for i := 1 to 3000 do begin\n"
        "    if ExecEvent(nil, 'Twice', [i]) <> i * 2 then Inc(bad);\n"
        "    if ExecEvent1(nil, 'Twice', [i], tkInteger) <> i * 2 then Inc(bad);\n"
        "    if THelper(P).Methods('Add').Exec([i]) <> i + 1 then Inc(bad);\n"
        "  end;\n"
        "  Print(IntToStr(bad));\n"
        "  Print(IntToStr(TStringList(_PobjectToObj(Keep)).Count));\n"
        "  ExecEvent(nil, 'Named', [Keep]);\n"
        "  Print(_PobjectToObj(Keep) = nil);\n"
        "  THelper(P).Methods('Adopt').Exec([Other]);\n"
        "  Print(_PobjectToObj(Other) = nil);\n"
        "  L.Free;\n"
        "end;\n"));
    const TObjectRef probe = TObjectRef::Of(&Probe);
    T->Host->ExecEvent(TObjectRef(), QStringLiteral("Numbers"), {script::VariantOf(ScriptRefOf(probe))});
    EXPECT_EQ(T->Out, (QStringList{u"0"_s, u"2"_s, u"TStringList"_s, u"True"_s, u"True"_s}));
    EXPECT_EQ(Probe.Next, &Probe);
}

// An owner's Integer that equals a live box's handle is that box in ExecEvent, ExecEvent1 and the
// helper's Exec, as a script's is (the box goes with the call). A number whose box is gone is a
// number again.
TEST_F(HostEventTest, AnOwnersLiveHandleIsTheBoxInExecEventAndTheHelpersExec)
{
    TVtPascalScript& h = *T->Host;
    const TObjectRef probe = TObjectRef::Of(&Probe);
    test::TScriptProbe other;
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "the handle as a 64-bit number" : "the handle as an Integer");
        Probe.Next = &Probe;
        const qint32 adopted = TToIntClass::NewObject(TObjectRef::Of(&other))->Handle();
        const Variant argument = wide ? Variant(qint64(adopted)) : Variant(adopted);
        EXPECT_TRUE(THelper(probe).Methods(QStringLiteral("Adopt"))->Exec({argument}).IsEmpty());
        EXPECT_EQ(Probe.Next, &other);
        EXPECT_EQ(TToIntClass::FromHandle(adopted), nullptr);
        EXPECT_EQ(THelper(probe).Methods(QStringLiteral("Add"))->Exec({argument}), Variant(adopted + 1));
    }
    TToIntClass* box = TToIntClass::NewObject(probe);
    const qint32 handle = box->Handle();
    ASSERT_EQ(TToIntClass::FromHandle(handle), box);
    h.ExecEvent(TObjectRef(), QStringLiteral("Named"), {Variant(handle)});
    EXPECT_EQ(TToIntClass::FromHandle(handle), nullptr);
    TToIntClass* second = TToIntClass::NewObject(probe);
    const qint32 secondHandle = second->Handle();
    h.ExecEvent1(TObjectRef(), QStringLiteral("Named"), {Variant(qint64(secondHandle))}, rtti::tkVariant);
    EXPECT_EQ(TToIntClass::FromHandle(secondHandle), nullptr);
    EXPECT_EQ(T->Out, (QStringList{u"TScriptProbe"_s, u"TScriptProbe"_s}));
    EXPECT_EQ(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {Variant(handle)}), Variant(handle * 2));
    EXPECT_EQ(h.ExecEvent1(TObjectRef(), QStringLiteral("Twice"), {Variant(secondHandle)}, rtti::tkInteger),
              Variant(secondHandle * 2));
    T->Out.clear();

    // Each of the three takes the box's argument for the object and frees the box.
    box = TToIntClass::NewObject(probe);
    const qint32 first = box->Handle();
    h.ExecEvent(TObjectRef(), QStringLiteral("Named"), {box->AsArgument()});
    EXPECT_EQ(TToIntClass::FromHandle(first), nullptr);
    second = TToIntClass::NewObject(probe);
    const qint32 next = second->Handle();
    h.ExecEvent1(TObjectRef(), QStringLiteral("Named"), {second->AsArgument()}, rtti::tkVariant);
    EXPECT_EQ(TToIntClass::FromHandle(next), nullptr);
    box = TToIntClass::NewObject(TObjectRef::Of(&other));
    const qint32 third = box->Handle();
    EXPECT_TRUE(THelper(probe).Methods(QStringLiteral("Adopt"))->Exec({box->AsArgument()}).IsEmpty());
    EXPECT_EQ(Probe.Next, &other);
    EXPECT_EQ(TToIntClass::FromHandle(third), nullptr);
    EXPECT_EQ(T->Out, (QStringList{u"TScriptProbe"_s, u"TScriptProbe"_s}));
}

// A script holds a box as the Integer _Pobject gave it, so an Integer a script passes that names a
// live box is that box, also when the script calls through the host object's own methods.
TEST_F(HostEventTest, AScriptsHandleIsItsBoxThroughTheHostsMethods)
{
    T->Compile(kEvents + QStringLiteral(
        "procedure ViaHost(S: TVtPascalScript; P: TObject);\n"
        "var Keep: Integer;\n"
        "begin\n"
        "  Keep := _Pobject(P);\n"
        "  S.ExecEvent(nil, 'Named', [Keep]);\n"
        "  Print(_PobjectToObj(Keep) = nil);\n"
        "  Keep := _Pobject(P);\n"
        "  S.ExecEvent1(nil, 'Named', [Keep], Ord(tkVariant));\n"
        "  Print(_PobjectToObj(Keep) = nil);\n"
        "  Print(IntToStr(S.ExecEvent(nil, 'Twice', [21])));\n"
        "end;\n"));
    const TObjectRef probe = TObjectRef::Of(&Probe);
    T->Host->ExecEvent(TObjectRef(), QStringLiteral("ViaHost"),
                       {script::VariantOf(ScriptRefOf(TObjectRef::Of(T->Host))), script::VariantOf(ScriptRefOf(probe))});
    EXPECT_EQ(T->Out, (QStringList{u"TScriptProbe"_s, u"True"_s, u"TScriptProbe"_s, u"True"_s, u"42"_s}));
}

// The owner may hold a handle a script's _Pobject gave it and pass it back as the script would:
// ExecEvent and ExecEvent1 take the live box's handle for the object it holds and free the box,
// for a script procedure and for an object's method alike. A number that names no live box, one
// whose box went with an earlier call among them, stays a number.
TEST_F(HostEventTest, TheOwnersLiveHandleFromAScriptIsItsObject)
{
    T->Compile(kEvents + QStringLiteral(
        "var Lists: TList;\n"
        "function NewBoxedList: Integer;\n"
        "var L: TStringList;\n"
        "begin\n"
        "  if Lists = nil then Lists := TList.Create;\n"
        "  L := TStringList.Create;\n"
        "  Lists.Add(L);\n"
        "  Result := _Pobject(L);\n"
        "end;\n"
        "function Boxed(O: TObject): Integer;\n"
        "begin\n"
        "  Result := _Pobject(O);\n"
        "end;\n"
        "function NameOf(O: TObject): string;\n"
        "begin\n"
        "  if O = nil then Result := 'nil' else Result := O.ClassName;\n"
        "end;\n"
        "procedure FreeLists;\n"
        "var i: Integer;\n"
        "begin\n"
        "  for i := 0 to Lists.Count - 1 do TObject(Lists.Items[i]).Free;\n"
        "  Lists.Free;\n"
        "end;\n"));
    TVtPascalScript& h = *T->Host;
    struct Row {
        const char* Name;
        std::function<Variant(const Variant&)> Call;
    };
    const Row rows[] = {
        {"ExecEvent", [&](const Variant& a) { return h.ExecEvent(TObjectRef(), QStringLiteral("NameOf"), {a}); }},
        {"ExecEvent1", [&](const Variant& a) { return h.ExecEvent1(TObjectRef(), QStringLiteral("NameOf"), {a}, rtti::tkVariant); }},
        {"ExecEvent, the handle as a 64-bit number",
         [&](const Variant& a) { return h.ExecEvent(TObjectRef(), QStringLiteral("NameOf"), {Variant(a.ToInt64())}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const Variant handle = h.ExecEvent(TObjectRef(), QStringLiteral("NewBoxedList"), {});
        ASSERT_TRUE(VarTypeIsInteger(handle.VarType()));
        ASSERT_NE(TToIntClass::FromHandle(handle.ToInt64()), nullptr);
        EXPECT_EQ(row.Call(handle).ToString(), u"TStringList");
        EXPECT_EQ(TToIntClass::FromHandle(handle.ToInt64()), nullptr);  // the box went with the call
        // Its number names nothing now, and is a number again.
        EXPECT_EQ(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {handle}), Variant(handle.ToInteger() * 2));
    }

    // An object's method by name takes it as well.
    test::TScriptProbe other;
    const Variant handle = h.ExecEvent(TObjectRef(), QStringLiteral("Boxed"), {script::VariantOf(ScriptRefOf(TObjectRef::Of(&other)))});
    ASSERT_NE(TToIntClass::FromHandle(handle.ToInt64()), nullptr);
    h.ExecEvent(TObjectRef::Of(&Probe), QStringLiteral("Adopt"), {handle});
    EXPECT_EQ(Probe.Next, &other);
    EXPECT_EQ(TToIntClass::FromHandle(handle.ToInt64()), nullptr);

    EXPECT_EQ(h.ExecEvent(TObjectRef(), QStringLiteral("Twice"), {Variant(21)}), Variant(42));
    T->Run(QStringLiteral("FreeLists"));
}

// A record that holds no handler names a member of its object, which runs as ExecEvent would run
// it on the object.
TEST_F(HostEventTest, ARecordWithoutAHandlerCallsItsObjectsMember)
{
    TVtCalcHelperEvent record;
    record.HType = vtProperty;
    record.Obj = TObjectRef::Of(&Probe);
    record.MName = QStringLiteral("Bump");
    T->Host->ExecEvent(TObjectRef::Of(&record), QStringLiteral("YokBoyle"), {});
    EXPECT_EQ(Probe.Bumps, 1);

    T->Host->SetEventMethod(TObjectRef::Of(&Probe), QStringLiteral("OnChange"), QStringLiteral("Changed"));
    record.MName = QStringLiteral("OnChange");
    T->Host->ExecEvent(TObjectRef::Of(&record), QString(), {script::VariantOf(ScriptRefOf(TObjectRef::Of(&Probe)))});
    EXPECT_EQ(T->Out, QStringList{u"changed TScriptProbe"_s});
}

// What the host swallows it writes to the log at error level, with the routine and the error.
TEST_F(HostEventTest, SwallowedErrorsAreLoggedAsErrors)
{
    TVtLogger* log = TVtLogger::Instance();
    const QString oldFile = log->DefaultLogFile();
    const TLogEventTypes oldTypes = log->AllowedTypes();
    log->SetDefaultLogFile(Path(QStringLiteral("host.log")));
    log->SetAllowedTypes(TLogEventTypes({etError}));

    TVtPascalScript& h = *T->Host;
    h.ExecEvent(TObjectRef(), QStringLiteral("Fails"), {});
    h.ExecEvent1(TObjectRef(), QStringLiteral("Twice"), {Variant(QStringLiteral("iki"))}, rtti::tkInteger);
    h.PostMessageCalcEvent(QStringLiteral("FailsLater"), TObjectRef());
    QCoreApplication::sendPostedEvents(vcl::FindHWnd(h.FHWnd));

    ASSERT_TRUE(log->Flush());
    log->SetAllowedTypes(oldTypes);
    log->SetDefaultLogFile(oldFile);
    const QString text = FromAnsi(ReadFile(Path(QStringLiteral("host.log"))));
    EXPECT_TRUE(text.contains(u"TVtPascalScript.ExecEvent(Fails)")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"olmadı")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"TVtPascalScript.ExecEvent(Twice)")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"TVtPascalScript.PostMessageCalcEvent")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"sonra olmadı")) << text.toStdString();
}

// Errors without an exception object reach OnException, and nothing else; without a handler
// they are dropped. A posted call that fails is logged and the window goes on.
TEST_F(HostEventTest, EngineErrorsOfHandlersGoToOnException)
{
    auto t = NewHost();
    t->Compile(QStringLiteral("procedure NilUse;\nvar p: TScriptProbe;\nbegin\n  p.Bump;\nend;\n"
                              "procedure Raises(Sender: TObject); begin raise Exception.Create('ertelenmiş'); end;\n"
                              "procedure After(Sender: TObject); begin Print('sonra'); end;"));
    t->Run(QStringLiteral("NilUse"));
    QStringList got;
    t->Host->OnException = [&got](const QString& AText) { got << AText; };
    t->Run(QStringLiteral("NilUse"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].endsWith(u"Object reference is nil")) << got[0].toStdString();

    t->Host->PostMessageCalcEvent(QStringLiteral("Raises"), TObjectRef());
    t->Host->PostMessageCalcEvent(QStringLiteral("After"), TObjectRef());
    EXPECT_NO_THROW(QCoreApplication::sendPostedEvents());
    EXPECT_EQ(t->Out, QStringList{u"sonra"_s});
}

// Fires a timer's wait at once, as its interval running out would.
void FireTimer(TMyTimer* ATimer)
{
    auto* qt = ATimer->findChild<QTimer*>();
    ASSERT_NE(qt, nullptr);
    ASSERT_TRUE(qt->isActive());
    QTimerEvent tick(qt->timerId());
    QCoreApplication::sendEvent(qt, &tick);
}

TEST_F(HostEventTest, ATimerRunsItsProcedureOnceAndGoes)
{
    auto t = NewHost();
    t->Compile(QStringLiteral("procedure Start; begin ExecTimerEvent(60000, 'Tick'); end;\n"
                              "procedure Tick; begin Print('tick'); end;"));
    t->Run(QStringLiteral("Start"));
    const QList<TMyTimer*> timers = t->Host->findChildren<TMyTimer*>();
    ASSERT_EQ(timers.size(), 1);
    QPointer<TMyTimer> timer = timers[0];
    EXPECT_EQ(timer->EventName, u"Tick");
    EXPECT_EQ(timer->Interval(), 60000);
    FireTimer(timer);
    EXPECT_EQ(t->Out, QStringList{u"tick"_s});
    EXPECT_FALSE(timer->Enabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timer.isNull());
}

TEST_F(HostEventTest, PostedCallsAndTheWindowsMessages)
{
    TVtPascalScript& h = *T->Host;
    QObject* window = vcl::FindHWnd(vcl::HWND(h.Handle()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(h.Handle(), int(h.FHWnd));

    h.PostMessageCalcEvent(QStringLiteral("Changed"), TObjectRef::Of(&Probe));
    h.PostMessageCalcEvent(QStringLiteral("YokBoyle"), TObjectRef());
    h.PostMessageCalcEvent(QStringLiteral("  "), TObjectRef());
    EXPECT_TRUE(T->Out.isEmpty());
    QCoreApplication::sendPostedEvents(window);
    EXPECT_EQ(T->Out, QStringList{u"changed TScriptProbe"_s});

    // A posted call a script names by number runs only when the host posted it.
    QList<int> values;
    h.WMessage = [&values](int AValue) { values << AValue; };
    vcl::PostWindowMessage(window, TVtPascalScript::WM_VT_SCRIPTHOST, 77, 3);
    vcl::PostWindowMessage(window, TVtPascalScript::WM_VT_SCRIPTHOST, 999, 2);
    vcl::PostWindowMessage(window, 5143, 5, 3);
    QCoreApplication::sendPostedEvents(window);
    EXPECT_EQ(values, QList<int>{77});
    EXPECT_EQ(T->Out.size(), 1);

    // The base component goes later, from the window.
    QPointer<QObject> base = new QObject;
    h.SetComponent(Genel.get(), base);
    h.FreeMessageBaseComponent();
    EXPECT_FALSE(base.isNull());
    QCoreApplication::sendPostedEvents(window);
    EXPECT_TRUE(base.isNull());
    h.FreeMessageBaseComponent();  // nothing left to free
    QCoreApplication::sendPostedEvents(window);
}

TEST_F(HostTest, ABaseComponentThatOwnsTheHostTakesItAlong)
{
    QPointer<QObject> form = new QObject;
    auto t = NewHost(form);
    QPointer<TVtPascalScript> host = t->Host;
    host->SetComponent(Genel.get(), form);
    const vcl::HWND handle = host->FHWnd;
    host->FreeMessageBaseComponent();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.isNull());
    EXPECT_EQ(vcl::FindHWnd(handle), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(HostTest, NothingReachesAHostDestroyedBeforeItsTimerOrPostedCall)
{
    auto t = NewHost();
    t->Compile(QStringLiteral("procedure Start;\nbegin\n  ExecTimerEvent(60000, 'Tick');\n  PostMessageCalcEvent('Tick', nil);\nend;\n"
                              "procedure Tick; begin Print('tick'); end;"));
    QPointer<QObject> base = new QObject;
    t->Host->SetComponent(Genel.get(), base);
    t->Run(QStringLiteral("Start"));
    t->Host->FreeMessageBaseComponent();
    QPointer<TMyTimer> timer = t->Host->findChild<TMyTimer*>();
    ASSERT_FALSE(timer.isNull());
    QPointer<QObject> window = vcl::FindHWnd(t->Host->FHWnd);
    ASSERT_FALSE(window.isNull());
    const vcl::HWND handle = t->Host->FHWnd;

    t->Owned.reset();
    EXPECT_EQ(vcl::FindHWnd(handle), nullptr);
    EXPECT_TRUE(window.isNull());
    ASSERT_FALSE(timer.isNull());
    EXPECT_FALSE(timer->Enabled());  // stopped for good, then gone
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(t->Out.isEmpty());
    EXPECT_FALSE(base.isNull());  // the request died with the host
    delete base;
}

TEST_F(HostTest, MessagesGoToEveryOtherHostOrToTheNamedOne)
{
    const QString receiver = QStringLiteral(
        "procedure ScriptMessage(ASenderClassName: string; AMessage: string; AParam: Int64; AObject: TObject);\n"
        "begin\n"
        "  if AObject = nil then Print(ASenderClassName + ':' + AMessage + ':' + IntToStr(AParam))\n"
        "  else Print(ASenderClassName + ':' + AMessage + ':' + IntToStr(AParam) + ':' + AObject.ClassName);\n"
        "end;\n");
    auto a = NewHost();
    auto b = NewHost();
    auto c = NewHost();
    auto silent = NewHost();
    a->Host->SetUniqueID(QStringLiteral("kasa"));
    b->Host->SetUniqueID(QStringLiteral("Rapor"));
    a->Compile(receiver + QStringLiteral("procedure Herkese; begin Print(SendScriptMessage('', 'selam', 7, nil)); end;\n"
                                         "procedure Rapora; begin Print(SendScriptMessage('rapor', 'sadece', 8, nil)); end;"));
    b->Compile(receiver);
    c->Compile(receiver);
    silent->Compile(QStringLiteral("procedure P; begin end;"));

    a->Run(QStringLiteral("Herkese"));
    EXPECT_EQ(a->Out, QStringList{u"2"_s});  // never the sender itself
    EXPECT_EQ(b->Out, QStringList{u"KASA:selam:7"_s});
    EXPECT_EQ(c->Out, QStringList{u"KASA:selam:7"_s});
    a->Run(QStringLiteral("Rapora"));
    EXPECT_EQ(a->Out.last(), u"1");
    EXPECT_EQ(b->Out.last(), u"KASA:sadece:8");
    EXPECT_EQ(c->Out.size(), 1);

    test::TScriptProbe probe;
    EXPECT_EQ(c->Host->SendScriptMessage(QString(), QStringLiteral("nesne"), -1, TObjectRef::Of(&probe)), 2);
    EXPECT_EQ(a->Out.last(), u":nesne:-1:TScriptProbe");
    EXPECT_EQ(c->Host->SendScriptMessage(QStringLiteral("kimse"), QStringLiteral("x"), 0, TObjectRef()), 0);

    // A host freed by an earlier receiver is skipped.
    b->Host->ScriptMessage = [&c](const QString&, const QString&, qint64, const TObjectRef&) { c.reset(); };
    EXPECT_EQ(a->Host->SendScriptMessage(QString(), QStringLiteral("son"), 0, TObjectRef()), 1);
    EXPECT_EQ(c, nullptr);
}

TEST_F(HostTest, TheStoreIsSharedAndMatchesKeysByVariantEquality)
{
    auto a = NewHost();
    auto b = NewHost();
    TVtPascalScript& h = *a->Host;
    EXPECT_EQ(h.GlobalStoreAdd(Variant(1), Variant(QStringLiteral("bir")), TObjectRef()), 0);
    // A text that is no number cannot be compared with the number 1; the text 1 is the number 1.
    EXPECT_THROW(h.GlobalStoreAdd(Variant(QStringLiteral("abc")), Variant(3), TObjectRef()), EVariantError);
    EXPECT_EQ(TVtPascalScript::GlobalStore().size(), 1u);
    EXPECT_EQ(h.GlobalStoreAdd(Variant(QStringLiteral("1")), Variant(QStringLiteral("uno")), TObjectRef()), 0);
    EXPECT_EQ(TVtPascalScript::GlobalStore()[0]->StoreKey.VarType(), varUString);  // the new key is kept
    EXPECT_TRUE(b->Host->GlobalStoreExists(Variant(1.0)));
    EXPECT_EQ(b->Host->GlobalStoreGetValue(Variant(1)).ToString(), u"uno");
    EXPECT_FALSE(b->Host->GlobalStoreExists(Variant(2)));
    // Texts compare with texts: with the key now a text, one that is no number goes in beside it.
    EXPECT_EQ(h.GlobalStoreAdd(Variant(QStringLiteral("abc")), Variant(3), TObjectRef()), 1);
    EXPECT_EQ(TVtPascalScript::GlobalStore().size(), 2u);
    EXPECT_FALSE(b->Host->GlobalStoreExists(Variant(QStringLiteral("ABC"))));
    EXPECT_TRUE(b->Host->GlobalStoreGetValue(Variant(QStringLiteral("yok"))).IsEmpty());

    // Objects are kept, not owned; one freed since reads as nil.
    auto* probe = new test::TScriptProbe;
    h.GlobalStoreAdd(Variant(QStringLiteral("sonda")), Variant(), TObjectRef::Of(probe));
    EXPECT_EQ(b->Host->GlobalStoreGetObject(Variant(QStringLiteral("sonda"))), TObjectRef::Of(probe));
    delete probe;
    EXPECT_TRUE(b->Host->GlobalStoreGetObject(Variant(QStringLiteral("sonda"))).IsNil());
    EXPECT_TRUE(b->Host->GlobalStoreGetObject(Variant(QStringLiteral("yok"))).IsNil());

    EXPECT_TRUE(b->Host->GlobalStoreDelete(Variant(QStringLiteral("abc"))));
    EXPECT_FALSE(b->Host->GlobalStoreDelete(Variant(QStringLiteral("abc"))));
    EXPECT_EQ(TVtPascalScript::GlobalStore().size(), 2u);

    // Scripts of different hosts share it.
    a->Compile(QStringLiteral("procedure Koy; begin GlobalStoreAdd('ortak', 'değer', nil); end;"));
    b->Compile(QStringLiteral("procedure Al; begin Print(GlobalStoreGetValue('ortak')); end;"));
    a->Run(QStringLiteral("Koy"));
    b->Run(QStringLiteral("Al"));
    EXPECT_EQ(b->Out, QStringList{u"değer"_s});
    a->Host->GlobalStoreClear();
    EXPECT_TRUE(TVtPascalScript::GlobalStore().empty());
}

// A number and a text that is none cannot be compared as Variants: every operation that looks a
// key up raises the run-time library's conversion error, whichever of the two is the stored key,
// to the owner and to a script alike, and the store stays as it was.
TEST_F(HostTest, AKeyThatCannotBeComparedWithAStoredOneRaisesTheConversionError)
{
    auto t = NewHost();
    TVtPascalScript& h = *t->Host;
    struct Row {
        const char* Name;
        Variant Stored;
        Variant Asked;
    };
    const Row rows[] = {
        {"integer stored, text asked", Variant(1), Variant(QStringLiteral("abc"))},
        {"text stored, integer asked", Variant(QStringLiteral("abc")), Variant(1)},
        {"float stored, text asked", Variant(2.5), Variant(QStringLiteral("iki buçuk"))},
    };
    const std::function<void(const Variant&)> lookups[] = {
        [&](const Variant& k) { h.GlobalStoreAdd(k, Variant(QStringLiteral("yeni")), TObjectRef()); },
        [&](const Variant& k) { (void)h.GlobalStoreExists(k); },
        [&](const Variant& k) { (void)h.GlobalStoreGetValue(k); },
        [&](const Variant& k) { (void)h.GlobalStoreGetObject(k); },
        [&](const Variant& k) { (void)h.GlobalStoreDelete(k); },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        QString expected;
        try {
            (void)(row.Stored == row.Asked);
        } catch (const EVariantError& e) {
            expected = e.Message();
        }
        ASSERT_FALSE(expected.isEmpty());
        h.GlobalStoreClear();
        h.GlobalStoreAdd(row.Stored, Variant(QStringLiteral("eski")), TObjectRef());
        for (size_t i = 0; i < std::size(lookups); ++i) {
            SCOPED_TRACE(i);
            try {
                lookups[i](row.Asked);
                ADD_FAILURE() << "no error";
            } catch (const EVariantError& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
        ASSERT_EQ(TVtPascalScript::GlobalStore().size(), 1u);
        EXPECT_EQ(TVtPascalScript::GlobalStore()[0]->StoreValue, Variant(QStringLiteral("eski")));
    }

    // A script meets it as an exception it can handle.
    h.GlobalStoreClear();
    t->Compile(QStringLiteral(
        "procedure P;\n"
        "begin\n"
        "  GlobalStoreAdd(1, 'bir', nil);\n"
        "  try\n"
        "    Print(GlobalStoreExists('abc'));\n"
        "  except\n"
        "    on E: Exception do Print(E.Message);\n"
        "  end;\n"
        "  try\n"
        "    Print(GlobalStoreAdd('abc', 'iki', nil));\n"
        "  except\n"
        "    on E: Exception do Print(E.Message);\n"
        "  end;\n"
        "end;\n"));
    t->Run(QStringLiteral("P"));
    QString expected;
    try {
        (void)(Variant(1) == Variant(QStringLiteral("abc")));
    } catch (const EVariantError& e) {
        expected = e.Message();
    }
    EXPECT_EQ(t->Out, (QStringList{expected, expected}));
    EXPECT_EQ(TVtPascalScript::GlobalStore().size(), 1u);
}

// Scripts reach a host as an object of the class registry when it is among the classes the owner
// lists, with the classes and types every host declares (the JSON tree among them).
TEST_F(HostTest, TheHostIsAClassScriptsReach)
{
    auto t = NewHost();
    TVtPascalScript& h = *t->Host;
    h.SetRegisterAllClass(false);
    h.RegisterClassList << rtti::FindRttiClass(u"TVtPascalScript");
    h.SetUniqueID(QStringLiteral("ana"));
    h.AddVariableObject(QStringLiteral("Host"), QStringLiteral("TVtPascalScript"), TObjectRef::Of(&h));
    t->Compile(QStringLiteral(
        "procedure P;\n"
        "var j: TJSON; k: JDType;\n"
        "begin\n"
        "  Print(Host.UniqueID);\n"
        "  Print(Host.Handle > 0);\n"
        "  Print(Host.GlobalStoreAdd('anahtar', 5, Host));\n"
        "  Print(Host.YetkiKontrol('X', True));\n"
        "  Print(Host.ExecNotifyEvent(Host, 'OnException'));\n"
        "  j := TJSON.Create;\n"
        "  j.Code := '{\"a\":1}';\n"
        "  k := j.getType(dtUnset);\n"
        "  Print(k = dtObject);\n"
        "  j.Free;\n"
        "end;\n"));
    t->Run(QStringLiteral("P"));
    EXPECT_EQ(t->Out, (QStringList{u"ANA"_s, u"True"_s, u"0"_s, u"True"_s, u"True"_s, u"True"_s}));
    EXPECT_EQ(h.GlobalStoreGetObject(Variant(QStringLiteral("anahtar"))), TObjectRef::Of(&h));
}

TEST_F(HostTest, EveryRightIsHeld)
{
    auto t = NewHost();
    EXPECT_TRUE(t->Host->YetkiKontrol(QStringLiteral("RAPOR_SIL"), false));
    EXPECT_TRUE(t->Host->YetkiKontrol(QString(), true));
}

}  // namespace
}  // namespace vt
