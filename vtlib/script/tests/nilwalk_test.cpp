// Every method and object-typed property setter that scripts reach through the class model,
// called from a script with nil in one object parameter at a time, inside try/except: each call
// ends in the script, normally or with an exception the script catches, and none ends the
// program. Where the registration gives a parameter no nil meaning the call raises the error that
// names the member and the parameter; where it does, the member runs with nil.
//
// Nothing is skipped: every member the class model offers is walked, so a member registered later
// is walked too, and a member that can be called with nil in no way the walk knows fails it. The
// calls run in child processes, a batch to a child, so that a call that ends the process is named
// rather than taking the test binary down; the batch goes on in a fresh child after such a call,
// and the call is run once more on its own to tell it from the state the calls before it left.
#include "forkquiet.h"
#include "libraryfixture.h"

#include "tests/support/modaldriver.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/panelfiltrea.h"
#include "vtlib/script/classinfo.h"
#include "vtlib/script/classreference.h"
#include "vtlib/script/helpervalue.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/vtrapor/vtxmlclass.h"
#include "vtlib/vtrapor/vtxmlnode.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/rttiproperty.h"
#include "platform/rtti/typeinfo.h"
#include "platform/script/scriptref.h"
#include "platform/vcl/chrometabs.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/form.h"
#include "platform/vcl/image.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/stbarcode.h"
#include "platform/vcl/toolbar.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSet>

#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// A call that hangs (a modal loop nobody closes) ends its child after this many seconds; a guard
// against a walk that never ends, not a measure of anything.
constexpr unsigned kHangSeconds = 60;

// The type text of each parameter of a declaration as scripts know it.
QStringList DeclaredTypes(const QString& ADeclaration)
{
    QStringList types;
    const qsizetype open = ADeclaration.indexOf(u'(');
    const qsizetype close = ADeclaration.lastIndexOf(u')');
    if (open < 0 || close < open)
        return types;
    for (QString group : ADeclaration.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts)) {
        group = group.trimmed();
        for (const QString& mode : {u"const "_s, u"var "_s, u"out "_s})
            if (group.startsWith(mode, Qt::CaseInsensitive))
                group = group.mid(mode.size()).trimmed();
        const qsizetype colon = group.indexOf(u':');
        const QString type = group.mid(colon + 1).section(u'=', 0, 0).trimmed();
        for (qsizetype n = group.left(colon).split(u',').size(); n > 0; --n)
            types << type;
    }
    return types;
}

// A plain value for a parameter that is no object, one that the member's own checks let through
// so that the call reaches past them: the generator, table and field names and the statement of
// the fixture's database and data sets, a step of 1. Empty: the type's default (0, '', False).
QString PlainValue(const QString& AName, const QString& AType)
{
    const QString name = AName.toLower();
    const QString type = AType.toLower();
    if (type == u"string" || type == u"ansistring" || type == u"widestring" || type == u"unicodestring" || type == u"variant") {
        if (name.contains(u"gen"))
            return u"'G_STOK'"_s;
        if (name.contains(u"sql"))
            return u"'SELECT KOD, ADI, ADI AS A FROM STOK'"_s;
        if (name.contains(u"table") || name.contains(u"tablo"))
            return u"'STOK'"_s;
        if (name.contains(u"field") || name.contains(u"alan"))
            return u"'A'"_s;
    }
    if (name == u"step" && (type == u"integer" || type == u"int64"))
        return u"1"_s;
    return QString();
}

// The class of an object parameter (of the items for an open array of objects).
const rtti::TRttiClass* ObjectClass(const rtti::TRttiParameter& AParam, bool& AArray)
{
    const rtti::TTypeInfo* type = AParam.ParamType;
    AArray = type && type->Kind() == rtti::tkDynArray;
    if (AArray)
        type = type->ElementType();
    return type && type->Kind() == rtti::tkClass ? type->ClassType() : nullptr;
}

// One call of the walk.
struct TWalkCall {
    QString Member;     // as scripts name it: "TVtGenelCmp.DsPost", "TControl.Parent"
    QString Param;      // the parameter given nil; empty for a property
    bool TakesNil = false;
    // The start of the error the rule raises ("TVtGenelCmp.DsPost: argument Ds").
    QString NilError;
    QString Procedure;
};

// What came of a call in a child.
struct TOutcome {
    enum TKind { NotRun, Ok, Raised, Escaped, Ended } Kind = NotRun;
    QString Text;
};

class NilWalkTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Strings.SetText(u"bir\niki"_s);
        // An open data set with the field the walk names ("A"), as the memory table has it too.
        Query.SQL().SetText(u"SELECT KOD, ADI, ADI AS A FROM STOK"_s);
        Query.Open();
        Column = Grid1->Columns()->Add();
        Column->SetFieldName(u"A"_s);
        Tab = ChromeTabs.AddTab(u"Sekme"_s);
        Detail = RxGrid.VT_DetailGrid()->Add();
        FilterPanel = new TPanelFiltreA(&Frm, Genel.get());
        Value = THelperValue::New(rtti::TObjectRef::Of(&Probe), u"Label"_s, vtProperty);
        Box = TToIntClass::NewObject(rtti::TObjectRef::Of(&Probe));
        auto* xml = new TVtXMLClass(&Frm);
        xml->LoadFromText(u"<a><b k=\"v\">c</b></a>"_s);
        // Objects of the fixture first: a data set with records, an open connection, a form with
        // its controls; whatever else a member needs is made by its class.
        for (const rtti::TObjectRef& o :
             {rtti::TObjectRef::Of(&Mem), rtti::TObjectRef::Of(Mem.FieldByName(u"A"_s)), rtti::TObjectRef::Of(&Mem.Fields()),
              rtti::TObjectRef::Of(&Query), rtti::TObjectRef::Of(&Conn), rtti::TObjectRef::Of(&Strings),
              rtti::TObjectRef::Of(&Frm), rtti::TObjectRef::Of(Panel1), rtti::TObjectRef::Of(Edit1),
              rtti::TObjectRef::Of(Grid1), rtti::TObjectRef::Of(Grid1->Columns()), rtti::TObjectRef::Of(Column),
              rtti::TObjectRef::Of(Column->Title()), rtti::TObjectRef::Of(Image1), rtti::TObjectRef::Of(Bar1),
              rtti::TObjectRef::Of(ToolBar1), rtti::TObjectRef::Of(&Probe), rtti::TObjectRef::Of(&ChromeTabs),
              rtti::TObjectRef::Of(Tab), rtti::TObjectRef::Of(&RxGrid), rtti::TObjectRef::Of(Detail),
              rtti::TObjectRef::Of(&Sorter), rtti::TObjectRef::Of(FilterPanel), rtti::TObjectRef::Of(Value),
              rtti::TObjectRef::Of(Box), rtti::TObjectRef::Of(Genel.get()), rtti::TObjectRef::Of(T->Host),
              rtti::TObjectRef::Of(Conn.Transaction()), rtti::TObjectRef::Of(xml->RootNode()->ChildNodes().value(0))})
            FFixture.append(o);
        T->Host->AddVariableObject(u"AFormClass"_s, u"TClass"_s,
                                   rtti::TObjectRef::Of(TClassReference::Of(rtti::FindRttiClass(u"TForm"))));
    }

    void TearDown() override
    {
        for (auto it = FMade.rbegin(); it != FMade.rend(); ++it)
            rtti::Free(*it);
        delete Value;
        delete Box;
        LibraryTest::TearDown();
    }

    // The object a script variable of the class holds for the walk: the fixture's first object of
    // that class, else one made by the class or its first descendant that can be made; nil when
    // there is none.
    rtti::TObjectRef InstanceOf(const rtti::TRttiClass* AClass)
    {
        if (auto it = FInstances.find(AClass); it != FInstances.end())
            return it->second;
        rtti::TObjectRef found;
        for (const rtti::TObjectRef& o : FFixture)
            if (o.Class() && o.Class()->InheritsFrom(AClass)) {
                found = o;
                break;
            }
        QList<const rtti::TRttiClass*> candidates{AClass};
        for (const rtti::TRttiClass* c : rtti::AllClasses())
            if (c != AClass && c->InheritsFrom(AClass))
                candidates << c;
        for (qsizetype i = 0; found.IsNil() && i < candidates.size(); ++i) {
            if (candidates[i]->IsAbstract() || candidates[i]->InheritsFrom(u"Exception"))
                continue;
            try {
                found = candidates[i]->Create();
                FMade.push_back(found);
            } catch (const std::exception&) {
            }
        }
        FInstances[AClass] = found;
        return found;
    }

    // The script variable holding the walk's object of the class; empty when there is none.
    QString VariableOf(const rtti::TRttiClass* AClass)
    {
        const rtti::TObjectRef o = InstanceOf(AClass);
        if (o.IsNil())
            return QString();
        const QString name = u"V_"_s + AClass->Name();
        if (!FVariables.contains(name)) {
            FVariables.insert(name);
            T->Host->AddVariableObject(name, AClass->Name(), o);
        }
        return name;
    }

    // A procedure that makes one call inside try/except and prints "ok" or what it caught.
    void AddCall(TWalkCall ACall, const QStringList& ALocals, const QStringList& ASetup, const QString& AStatement)
    {
        ACall.Procedure = u"N_%1"_s.arg(Calls.size());
        Script += u"procedure %1;\n%2begin\n%3  try\n    %4;\n    Print('ok');\n  except\n"
                  "    on E: Exception do Print(E.ClassName + ': ' + E.Message);\n  end;\nend;\n"_s
                      .arg(ACall.Procedure, ALocals.isEmpty() ? QString() : u"var\n"_s + ALocals.join(u'\n') + u'\n',
                           ASetup.isEmpty() ? QString() : ASetup.join(u'\n') + u'\n', AStatement);
        Calls.append(ACall);
    }

    // The calls of one method with nil in each of its object parameters, one at a time; every
    // other object parameter holds the walk's object of its class.
    void AddMethodCalls(const TClassInfo& AInfo, const TMethods& AMethod)
    {
        const rtti::TRttiMethod* code = AMethod.CodeAddress;
        if (!code || AMethod.IsClassMethod || AMethod.IsDestructor)
            return;
        const QList<rtti::TRttiParameter>& params = code->Parameters();
        const QString member = AInfo.FClass->Name() + u'.' + AMethod.MethodName;
        const QStringList types = DeclaredTypes(AMethod.MethodFullName);
        QList<int> objects;
        for (int i = 0; i < params.size(); ++i) {
            bool array = false;
            if (ObjectClass(params[i], array))
                objects << i;
        }
        if (objects.isEmpty())
            return;
        if (types.size() != params.size()) {
            Problems << member + u": the declaration does not fit the method"_s;
            return;
        }
        const QString receiver = AMethod.IsConstructor ? AInfo.FClass->Name() : VariableOf(AInfo.FClass);
        if (receiver.isEmpty()) {
            Problems << member + u": no object of the class to call it on"_s;
            return;
        }
        for (int nilAt : objects) {
            QStringList locals{u"  Made: TObject;"_s};
            QStringList setup;
            QStringList args;
            for (int i = 0; i < params.size(); ++i) {
                const QString local = u"a%1"_s.arg(i + 1);
                locals << u"  %1: %2;"_s.arg(local, types[i]);
                args << local;
                if (params[i].ParamType && params[i].ParamType->Kind() == rtti::tkClassRef)
                    setup << u"  %1 := AFormClass;"_s.arg(local);
                bool array = false;
                const rtti::TRttiClass* cls = ObjectClass(params[i], array);
                if (!cls) {
                    if (const QString plain = PlainValue(params[i].Name, types[i]); !plain.isEmpty())
                        setup << u"  %1 := %2;"_s.arg(local, plain);
                    continue;
                }
                const QString value = i == nilAt ? u"nil"_s : VariableOf(cls);
                if (value.isEmpty()) {
                    Problems << member + u": no object for "_s + params[i].Name;
                    return;
                }
                setup << (array ? u"  SetLength(%1, 1); %1[0] := %2;"_s : u"  %1 := %2;"_s).arg(local, value);
            }
            const QString call = u"%1.%2(%3)"_s.arg(receiver, AMethod.MethodName, args.join(u", "_s));
            AddCall({member, params[nilAt].Name, params[nilAt].AcceptsNil,
                     code->Parent()->Name() + u'.' + code->Name() + u": argument "_s + params[nilAt].Name, QString()},
                    locals, setup, AMethod.IsConstructor ? u"Made := "_s + call : call);
        }
    }

    void AddSetterCall(const TClassInfo& AInfo, const QString& AName, const rtti::TRttiProperty* AMember)
    {
        const QString member = AInfo.FClass->Name() + u'.' + AName;
        if (!AMember) {
            Problems << member + u": not in the class registry"_s;
            return;
        }
        const QString receiver = VariableOf(AInfo.FClass);
        if (receiver.isEmpty()) {
            Problems << member + u": no object of the class to set it on"_s;
            return;
        }
        // Scripts write a member through the one of that name on the object's own class.
        const rtti::TRttiClass* own = InstanceOf(AInfo.FClass).Class();
        const rtti::TRttiProperty* written = AMember->IsField() ? own->FindField(AName) : own->FindProperty(AName);
        if (!written)
            written = AMember;
        AddCall({member, QString(), written->AcceptsNil(), written->Parent()->Name() + u'.' + written->Name(), QString()}, {},
                {}, u"%1.%2 := nil"_s.arg(receiver, AName));
    }

    // Freeing what a property gives, then reading the property again and asking the object read
    // for its class: either the object refused to be freed (an owner keeps it), or it went and
    // whatever held it lets go of it or sees it gone.
    void AddFreeCall(const TClassInfo& AInfo, const QString& AName)
    {
        // The application object is no object scripts hold in a variable of theirs.
        if (AInfo.FClass->Name() == u"TApplication")
            return;
        const QString member = AInfo.FClass->Name() + u'.' + AName;
        const QString receiver = VariableOf(AInfo.FClass);
        if (receiver.isEmpty()) {
            Problems << member + u": no object of the class to read it from"_s;
            return;
        }
        AddCall({member, QString(), true, QString(), QString()}, {u"  O: TObject;"_s}, {},
                u"O := %1.%2; O.Free; O := %1.%2; if O <> nil then O.ClassName"_s.arg(receiver, AName));
    }

    // Writing the list's first item (an indexed default property, Columns[0] := nil).
    void AddIndexedSetterCall(const QString& AClassName, const QString& AProperty)
    {
        const QString member = AClassName + u'.' + AProperty;
        const rtti::TRttiClass* cls = rtti::FindRttiClass(AClassName);
        const QString receiver = cls ? VariableOf(cls) : QString();
        if (receiver.isEmpty()) {
            Problems << member + u": no object of the class to set it on"_s;
            return;
        }
        AddCall({member, QString(), false, member, QString()}, {}, {}, u"%1[0] := nil"_s.arg(receiver));
    }

    // Runs the calls of AIndexes in order in one child process and writes what each gave into
    // AOutcomes. Returns the position in AIndexes of the call that ended the child (its outcome
    // Ended, with the signal or the exit code), or AIndexes.size() when the child ran them all.
    qsizetype RunInChild(const QList<int>& AIndexes, qsizetype AFrom, QList<TOutcome>& AOutcomes)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return AFrom;
        std::fflush(nullptr);
        EmptyWorkerPoolForFork();
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (qsizetype i = AFrom; i < AIndexes.size(); ++i) {
                alarm(kHangSeconds);
                const QStringList out = Run(Calls[AIndexes[i]].Procedure);
                if (PaintAfterEach) {
                    QCoreApplication::processEvents();
                    (void)Frm.grab();
                }
                QString line = out.join(u" | "_s);
                line.replace(u'\r', u' ').replace(u'\n', u' ');
                const QByteArray bytes = (QString::number(i) + u' ' + line + u'\n').toUtf8();
                if (write(fds[1], bytes.constData(), size_t(bytes.size())) != bytes.size())
                    _exit(3);
            }
            _exit(0);
        }
        ::close(fds[1]);
        QByteArray all;
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            all.append(buffer, n);
        ::close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        qsizetype next = AFrom;
        for (const QByteArray& raw : all.split('\n')) {
            if (raw.isEmpty())
                continue;
            const QString text = QString::fromUtf8(raw);
            const qsizetype at = text.section(u' ', 0, 0).toLongLong();
            TOutcome& o = AOutcomes[AIndexes[at]];
            o.Text = text.section(u' ', 1);
            o.Kind = o.Text == u"ok" ? TOutcome::Ok : o.Text.startsWith(u"error: ") ? TOutcome::Escaped : TOutcome::Raised;
            next = at + 1;
        }
        if (next < AIndexes.size()) {
            TOutcome& o = AOutcomes[AIndexes[next]];
            o.Kind = TOutcome::Ended;
            o.Text = WIFSIGNALED(status) ? u"ended by signal %1"_s.arg(WTERMSIG(status)) : u"exit %1"_s.arg(WEXITSTATUS(status));
        }
        return next;
    }

    // Runs every call of AIndexes, a child after each one that ended the one before.
    void RunAll(const QList<int>& AIndexes, QList<TOutcome>& AOutcomes)
    {
        for (qsizetype from = 0; from < AIndexes.size();)
            from = RunInChild(AIndexes, from, AOutcomes) + 1;
    }

    TStringList Strings;
    vcl::TColumn* Column = nullptr;
    vcl::TChromeTabs ChromeTabs;
    vcl::TChromeTab* Tab = nullptr;
    TVTRXDBGrid RxGrid;
    TDetailGrid* Detail = nullptr;
    TVtDBGridSorter Sorter{nullptr};
    TPanelFiltreA* FilterPanel = nullptr;
    THelperValue* Value = nullptr;
    TToIntClass* Box = nullptr;

    QList<TWalkCall> Calls;
    QString Script;
    QStringList Problems;
    // The form is laid out and painted after each call, so that a call that leaves a dangling
    // object behind ends its child there.
    bool PaintAfterEach = false;

private:
    QList<rtti::TObjectRef> FFixture;
    std::map<const rtti::TRttiClass*, rtti::TObjectRef> FInstances;
    std::vector<rtti::TObjectRef> FMade;
    QSet<QString> FVariables;
};

TEST_F(NilWalkTest, NilInAnyObjectParameterEndsInTheScript)
{
    ASSERT_TRUE(rtti::RegistryProblems().isEmpty()) << rtti::RegistryProblems().join(u'\n').toStdString();
    for (const rtti::TRttiClass* cls : SelectedGlobalClasses(nullptr, false))
        BuildClassInfo(cls, true);
    const auto& infos = ClassInfoRegistry();
    for (size_t c = 0; c < infos.size(); ++c) {
        const TClassInfo& info = *infos[c];
        for (const auto& m : info.Methods)
            AddMethodCalls(info, *m);
        for (const auto& p : info.Propertys)
            if (p->PropertyClass && p->IsWritable)
                AddSetterCall(info, p->PropertyName, info.FClass->FindProperty(p->PropertyName));
        for (const auto& f : info.Fields) {
            const rtti::TRttiProperty* field = info.FClass->FindField(f->FieldName);
            if (f->FieldClass && field && field->IsWritable())
                AddSetterCall(info, f->FieldName, field);
        }
    }
    const QList<std::pair<QString, QString>> indexed = WritableIndexedProperties();
    EXPECT_FALSE(indexed.isEmpty());
    for (const auto& [cls, property] : indexed)
        AddIndexedSetterCall(cls, property);
    EXPECT_TRUE(Problems.isEmpty()) << Problems.join(u'\n').toStdString();
    ASSERT_GT(Calls.size(), 700);
    Compile(Script);

    TModalDriver modals;
    QList<TOutcome> outcomes(Calls.size());
    QList<int> all;
    for (int i = 0; i < Calls.size(); ++i)
        all << i;
    RunAll(all, outcomes);
    // A call that ended its child may have found the state the calls before it left: it runs
    // again on its own, and what it does there is its outcome.
    for (int i = 0; i < Calls.size(); ++i)
        if (outcomes[i].Kind == TOutcome::Ended) {
            const QString after = outcomes[i].Text;
            RunAll({i}, outcomes);
            if (outcomes[i].Kind == TOutcome::Ended)
                outcomes[i].Text += u" (also on its own)"_s;
            else
                outcomes[i] = {TOutcome::Ended, after + u" after the calls before it; on its own: "_s + outcomes[i].Text};
        }

    QStringList failures;
    int nilErrors = 0;
    for (int i = 0; i < Calls.size(); ++i) {
        const TWalkCall& c = Calls[i];
        const TOutcome& o = outcomes[i];
        const QString what = c.Member + (c.Param.isEmpty() ? u" := nil"_s : u"("_s + c.Param + u" nil)"_s);
        if (o.Kind != TOutcome::Ok && o.Kind != TOutcome::Raised) {
            failures << what + u": "_s + (o.Kind == TOutcome::NotRun ? u"not run"_s : o.Text);
            continue;
        }
        const bool nilError = o.Kind == TOutcome::Raised && o.Text.contains(c.NilError) && o.Text.contains(u"must not be nil");
        if (c.TakesNil && nilError)
            failures << what + u": refused although the member takes nil: "_s + o.Text;
        // The rule's error: the exception class for a method (a property write passes every error
        // on as a plain exception), the member and the parameter.
        if (!c.TakesNil && (!nilError || (!c.Param.isEmpty() && !o.Text.startsWith(u"EArgumentNilException: "))))
            failures << what + u": not refused by the rule: "_s + o.Text;
        nilErrors += nilError;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << Calls.size() << " calls:\n"
                                    << failures.join(u'\n').toStdString();
    EXPECT_GT(nilErrors, 300);
}

// Every readable object property of every class scripts reach, on the walk's objects: what it
// gives is freed from a script, and the property is read again, with the form laid out and
// painted after each call. An object its owner keeps refuses to be freed; any other goes, and
// whatever held it lets go of it or sees it gone. No call may end the program.
TEST_F(NilWalkTest, FreeingWhatAPropertyGivesEndsInTheScript)
{
    // The fixture's own objects live inside it, not on the heap: its host keeps them, as a
    // program keeps what it hands to its scripts.
    const script::TKeepFromScripts keepForm(&Frm), keepQuery(&Query), keepMem(&Mem), keepTabs(&ChromeTabs),
        keepGrid(&RxGrid), keepSorter(&Sorter);
    for (const rtti::TRttiClass* cls : SelectedGlobalClasses(nullptr, false))
        BuildClassInfo(cls, true);
    const auto& infos = ClassInfoRegistry();
    for (size_t c = 0; c < infos.size(); ++c)
        for (const auto& p : infos[c]->Propertys)
            if (p->PropertyClass && p->IsReadable)
                AddFreeCall(*infos[c], p->PropertyName);
    EXPECT_TRUE(Problems.isEmpty()) << Problems.join(u'\n').toStdString();
    ASSERT_GT(Calls.size(), 100);
    Compile(Script);

    TModalDriver modals;
    Frm.show();
    PaintAfterEach = true;
    QList<TOutcome> outcomes(Calls.size());
    QList<int> all;
    for (int i = 0; i < Calls.size(); ++i)
        all << i;
    RunAll(all, outcomes);
    QStringList failures;
    for (int i = 0; i < Calls.size(); ++i) {
        if (outcomes[i].Kind != TOutcome::Ended && outcomes[i].Kind != TOutcome::NotRun)
            continue;
        const QString after = outcomes[i].Text;
        RunAll({i}, outcomes);
        failures << Calls[i].Member + u": "_s + after +
                        (outcomes[i].Kind == TOutcome::Ended ? u" (also on its own)"_s : u"; on its own: "_s + outcomes[i].Text);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << Calls.size() << " calls:\n"
                                    << failures.join(u'\n').toStdString();
}

}  // namespace
}  // namespace vt::test
