/*
 * Builds the world the library tests act on. SetUp registers the probe form class once per
 * process, points the drives-root variable at a temporary folder holding two files on C, creates a
 * SQLite STOK table with three rows and a two-row memory table, builds a form with owned child
 * controls, installs a recording shell, a file-writing opener and a message hook, and last makes
 * the host and hands it each object as a named script variable. TearDown releases the host and
 * shell before closing the data access and restoring the variable. Run and Opened read results
 * back.
 */
#include "libraryfixture.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/exception.h"
#include "platform/script/exec.h"
#include "platform/script/script.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/image.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/stbarcode.h"
#include "platform/vcl/toolbar.h"
#include "platform/win/shellopen.h"
#include "platform/win/tests/winfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt::test {

namespace {

void DescribeProbeForm(rtti::TRegistrar& r)
{
    // Registers TLibProbeForm with the rtti under its class and unit names.
    rtti::Class<TLibProbeForm>(r, "TLibProbeForm", "LibProbeU");
}

template <class T>
T* Owned(QObject* AOwner, T* AControl, const char* AName)
{
    // Names the control and sets AOwner as its owner, returning it so creation and naming fit in
    // one statement.
    AControl->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AControl, AOwner);
    return AControl;
}

}  // namespace

void LibraryTest::SetUp()
{
    // Base setup first: Path and WriteFile below rely on its folder.
    HostTest::SetUp();
    // The static initialiser runs RegisterBlock only once per process, however many tests call
    // SetUp.
    static const bool described = [] {
        rtti::RegisterBlock(&DescribeProbeForm);
        return true;
    }();
    Q_UNUSED(described);

    // Whether the variable was set, and its value, are kept so TearDown can put it back exactly.
    FHadDrives = qEnvironmentVariableIsSet("TAMRIX_DRIVES_ROOT");
    FOldDrives = qgetenv("TAMRIX_DRIVES_ROOT");
    qputenv("TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives")).toUtf8());
    WriteFile(QStringLiteral("drives/C/Veri/x.txt"), "veri");
    WriteFile(QStringLiteral("drives/C/Veri/Alt/y.txt"), "alt");

    db::test::UseSqlite(Conn, Path(QStringLiteral("lib.sqlite")));
    Conn.Open();
    // Creates STOK and inserts three rows, then commits them.
    for (const char* sql : {"CREATE TABLE STOK (KOD INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(40))",
                            "INSERT INTO STOK (KOD, ADI) VALUES (1, 'Elma')", "INSERT INTO STOK (KOD, ADI) VALUES (2, 'Armut')",
                            "INSERT INTO STOK (KOD, ADI) VALUES (3, 'Kiraz')"})
        Conn.ExecSQL(QString::fromLatin1(sql));
    Conn.Commit();
    Query.setObjectName(QStringLiteral("Query"));
    Query.SetConnection(&Conn);

    auto addField = [this](std::unique_ptr<db::TField> AField, const char* AName) {
        AField->SetFieldName(QString::fromLatin1(AName));
        Mem.AddField(std::move(AField));
    };
    addField(std::make_unique<db::TStringField>(), "A");
    addField(std::make_unique<db::TFloatField>(), "N");
    Mem.CreateDataSet();
    // Two rows, each appended, filled and posted in turn.
    for (const auto& [a, n] : {std::pair{"bir", 1.5}, std::pair{"iki", 2.5}}) {
        Mem.Append();
        Mem.FieldByName(QStringLiteral("A"))->SetAsString(QString::fromLatin1(a));
        Mem.FieldByName(QStringLiteral("N"))->SetAsFloat(n);
        Mem.Post();
    }
    // Leaves the cursor on the first row, "bir".
    Mem.First();

    Frm.setObjectName(QStringLiteral("Frm"));
    Frm.resize(400, 300);
    Panel1 = Owned(&Frm, new vcl::TsPanel(&Frm), "Panel1");
    Panel1->setGeometry(0, 0, 200, 100);
    Edit1 = Owned(&Frm, new QLineEdit(&Frm), "Edit1");
    Edit1->setGeometry(0, 110, 100, 20);
    // Inner is a form parented to Panel1 and given widget flags so it sits inside the panel; Edit2
    // lives in it but is owned by Frm.
    Inner = Owned(&Frm, new vcl::TForm(nullptr, Panel1), "Inner");
    Inner->setWindowFlags(Qt::Widget);
    Edit2 = Owned(&Frm, new QLineEdit(Inner), "Edit2");
    Grid1 = Owned(&Frm, new vcl::TDBGrid(&Frm), "Grid1");
    Image1 = Owned(&Frm, new vcl::TImage(&Frm), "Image1");
    Image1->setGeometry(210, 0, 180, 60);
    Bar1 = Owned(&Frm, new vcl::TStBarCode(&Frm), "Bar1");
    Bar1->SetCode(QStringLiteral("TAMRIX"));
    ToolBar1 = Owned(&Frm, new vcl::TToolBar(&Frm), "ToolBar1");
    ProbeForm3 = std::make_unique<TLibProbeForm>();
    ProbeForm3->setObjectName(QStringLiteral("ProbeForm3"));
    // 3 and 7 set the FormDurumKodu the two forms are told apart by.
    ProbeForm3->SetFormDurumKodu(3);
    ProbeForm7 = std::make_unique<TLibProbeForm>();
    ProbeForm7->setObjectName(QStringLiteral("ProbeForm7"));
    ProbeForm7->SetFormDurumKodu(7);
    Probe.setObjectName(QStringLiteral("Probe"));

    Shell = std::make_unique<TRecordingShell>();
    // Addresses go to the desktop's opener: here a script that writes down what it was given.
    win::SetShellOpener(WriteFile(QStringLiteral("opener/open.sh"), "#!/bin/sh\n"
                                                                     "out=\"$(dirname \"$0\")/opened.txt\"\n"
                                                                     "printf '%s\\n' \"$@\" > \"$out.part\"\n"
                                                                     "mv \"$out.part\" \"$out\"\n"));
    // Records every offer as "kind:text" before deciding whether to accept it.
    Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType AType, const QString& AText, int&) {
        Hooked << QStringLiteral("%1:%2").arg(int(AType)).arg(AText);
        // Information is taken over; the exit check and the question go on to their boxes.
        AAccept = AType == mhtMesajBilgi;
    };

    // The host is made only after every object it will be handed exists.
    T = NewHost();
    T->Host->WMessage = [this](int AValue) { WMessages << AValue; };
    // Registers the object under a script name with the script class it is typed as.
    const auto add = [this](const char* AName, const char* AClass, const rtti::TObjectRef& AObject) {
        T->Host->AddVariableObject(QString::fromLatin1(AName), QString::fromLatin1(AClass), AObject);
    };
    add("Conn", "TADConnection", rtti::TObjectRef::Of(&Conn));
    add("Query", "TVtAdQuery", rtti::TObjectRef::Of(&Query));
    add("Mem", "TADMemTable", rtti::TObjectRef::Of(&Mem));
    add("Frm", "TForm", rtti::TObjectRef::Of(&Frm));
    add("Panel1", "TsPanel", rtti::TObjectRef::Of(Panel1));
    add("Edit1", "TEdit", rtti::TObjectRef::Of(Edit1));
    add("Edit2", "TEdit", rtti::TObjectRef::Of(Edit2));
    add("Grid1", "TDBGrid", rtti::TObjectRef::Of(Grid1));
    add("Image1", "TImage", rtti::TObjectRef::Of(Image1));
    add("Bar1", "TStBarCode", rtti::TObjectRef::Of(Bar1));
    add("ToolBar1", "TToolBar", rtti::TObjectRef::Of(ToolBar1));
    add("Probe", "TScriptProbe", rtti::TObjectRef::Of(&Probe));
}

void LibraryTest::TearDown()
{
    // The host goes first, before the objects it was given are closed.
    T.reset();
    Shell.reset();
    // An empty path clears the opener that SetUp set.
    win::SetShellOpener(QString());
    Query.Close();
    Conn.Close();
    // Restores the variable's old value, or removes it if it was unset before.
    if (FHadDrives)
        qputenv("TAMRIX_DRIVES_ROOT", FOldDrives);
    else
        qunsetenv("TAMRIX_DRIVES_ROOT");
    HostTest::TearDown();
}

void LibraryTest::Compile(const QString& AScript)
{
    T->Compile(AScript);
}

QByteArray LibraryTest::Opened()
{
    // The opener writes a .part file and renames it, so this path only appears once the text is
    // complete.
    const QString out = Path(QStringLiteral("opener/opened.txt"));
    if (!WaitForFile(out))
        return QByteArray();
    const QByteArray text = ReadFile(out);
    // Removed after reading, so the next call waits for a fresh run.
    QFile::remove(out);
    return text;
}

QStringList LibraryTest::Run(const QString& AProcedure)
{
    // Cleared first so only this procedure's output is returned.
    T->Out.clear();
    try {
        T->Host->PSScript().Exec().RunProc(AProcedure, {});
    } catch (const std::exception& e) {
        // Output printed before the error stays, followed by the error line.
        T->Out << QStringLiteral("error: ") + ExceptionMessage(e);
    }
    return T->Out;
}

}  // namespace vt::test
