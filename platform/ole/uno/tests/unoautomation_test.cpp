// Calc as an automation server: its own office, calls by name, values both ways, and errors.
#include "platform/ole/uno/unoautomation.h"

#include "platform/ole/oleobject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace vt::ole {
namespace {

using uno::OfficeProcessId;
using uno::OfficeProgramFolder;
using uno::ServiceManagerClass;

// The state letter follows the ')' that closes the command name, plus a space. lastIndexOf copes
// with names that contain ')', for example "1234 (soffice.bin) S ..." gives 'S'. An unreadable
// file means no such process.
bool ProcessAlive(qint64 APid)
{
    // A process that ended but was not yet reaped shows as a zombie: not alive.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

QByteArray CommandLine(qint64 APid)
{
    // cmdline separates arguments with NUL bytes. Turning them into spaces gives one searchable
    // line, which is empty once the process is gone.
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(APid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().replace('\0', ' ') : QByteArray();
}

// Runs before the suite that keeps one office for all its tests.
class UnoOfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test is skipped when no office folder is found. Registering again is harmless
        // because RegisterUnoAutomation keeps an existing factory.
        if (OfficeProgramFolder().isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: Calc automation is not tested";
        uno::RegisterUnoAutomation();
    }
    // Resets any program folder a test chose, so later tests search for the real office again.
    void TearDown() override { uno::SetOfficeProgramFolder(QString()); }
};

// The office lives while any object from it lives and ends with the last one, taking its private
// profile folder with it.
TEST_F(UnoOfficeTest, EndsWithTheLastObject)
{
    TDispatchPtr manager = CreateOleObject(QString::fromLatin1(ServiceManagerClass));
    TDispatchPtr desktop = manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
    const qint64 pid = OfficeProcessId();
    ASSERT_NE(pid, 0);
    const QByteArray cmd = CommandLine(pid);
    const qsizetype at = cmd.indexOf("-env:UserInstallation=file://");
    ASSERT_GE(at, 0) << cmd.constData();
    const QString profile = QString::fromUtf8(cmd.mid(at + 29, cmd.indexOf(' ', at) - at - 29));
    EXPECT_TRUE(QFileInfo(profile).isDir()) << profile.toStdString();

    // Dropping the manager alone keeps the office, because the desktop object also holds it.
    manager.reset();
    EXPECT_EQ(OfficeProcessId(), pid);  // the desktop still holds it
    desktop.reset();
    EXPECT_EQ(OfficeProcessId(), 0);
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_FALSE(QFileInfo::exists(profile));
    // The profile's parent is the vtcalc-XXXXXX temporary folder, which is removed as well.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(profile).absolutePath()));
}

// Builds a program folder that OfficeProgramFolder accepts, with linked registries and an
// executable soffice.bin, but whose program is a script that writes to standard error and exits
// with code 3.
TEST_F(UnoOfficeTest, UnreachableOffice)
{
    // An office folder whose program ends at once.
    QTemporaryDir dir;
    const QDir real(OfficeProgramFolder());
    // The types subfolder is needed because types/offapi.rdb is one of the linked files.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("types")));
    for (const char* name : {"types.rdb", "services.rdb", "types/offapi.rdb"})
        ASSERT_TRUE(QFile::link(real.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name))));
    QFile program(dir.filePath(QStringLiteral("soffice.bin")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho profile is broken >&2\nexit 3\n");
    program.close();
    // Owner execute permission makes soffice.bin count as executable.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    uno::SetOfficeProgramFolder(dir.path());
    try {
        CreateOleObject(QString::fromLatin1(ServiceManagerClass));
        FAIL() << "an office that ends at once was reached";
    } catch (const EOleSysError& e) {
        // Exit code 3 is not the restart code, so Connect fails at once, appending the log tail;
        // standard error was merged into office.log.
        EXPECT_EQ(e.Message(), QStringLiteral("LibreOffice ended before it could be reached (exit code 3). profile is broken"));
    }
    // A failed start leaves no current office.
    EXPECT_EQ(OfficeProcessId(), 0);

    // A folder without an office.
    uno::SetOfficeProgramFolder(dir.filePath(QStringLiteral("types")));
    // The chosen folder is the only candidate, and types holds no soffice.bin, so no office is
    // found even though one is installed.
    EXPECT_TRUE(OfficeProgramFolder().isEmpty());
    try {
        CreateOleObject(QString::fromLatin1(ServiceManagerClass));
        FAIL() << "an office was found where there is none";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("LibreOffice Calc is not installed (soffice was not found)"));
    }
}

// All tests of this suite share one office through Manager, created once. Without an office,
// Manager stays null and SetUp skips each test.
class UnoAutomationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (OfficeProgramFolder().isEmpty())
            return;
        uno::RegisterUnoAutomation();
        Manager = CreateOleObject(QString::fromLatin1(ServiceManagerClass));
    }
    // Releasing Manager at the end of the suite ends the office if nothing else holds it.
    static void TearDownTestSuite() { Manager.reset(); }

    void SetUp() override
    {
        if (OfficeProgramFolder().isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: Calc automation is not tested";
    }

    static TDispatchPtr Manager;
};

TDispatchPtr UnoAutomationTest::Manager;

TEST_F(UnoAutomationTest, OfficeOfItsOwn)
{
    const qint64 pid = OfficeProcessId();
    ASSERT_NE(pid, 0);
    EXPECT_TRUE(ProcessAlive(pid));
    const QByteArray cmd = CommandLine(pid);
    // These check the options Start passes: no window, a profile under the temporary folder, and a
    // pipe named vtcalc_.
    EXPECT_TRUE(cmd.contains("--headless")) << cmd.constData();
    EXPECT_TRUE(cmd.contains("-env:UserInstallation=file://" + QDir::tempPath().toUtf8() + "/vtcalc-")) << cmd.constData();
    EXPECT_TRUE(cmd.contains("--accept=pipe,name=vtcalc_")) << cmd.constData();
    // A second object shares the running office.
    TDispatchPtr second = CreateOleObject(QStringLiteral("COM.SUN.STAR.SERVICEMANAGER"));
    // The class name in capitals still finds the factory, and Acquire returns the running office
    // instead of starting another.
    EXPECT_EQ(OfficeProcessId(), pid);
}

}  // namespace
}  // namespace vt::ole

namespace vt::ole {
namespace {

TEST_F(UnoAutomationTest, CallsByNameWithValuesBothWays)
{
    TDispatchPtr desktop = Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
    // A struct made by the bridge, filled in and passed inside an array.
    TDispatchPtr hidden = Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
    // "name" is written in lower case and read back as "Name", because both are mapped to the
    // exact member name.
    hidden->Set(QStringLiteral("name"), "Hidden");
    hidden->Set(QStringLiteral("Value"), true);
    EXPECT_EQ(hidden->Get(QStringLiteral("Name")).ToString(), QStringLiteral("Hidden"));
    // The struct travels inside an array, and ToAny takes its current contents, so the document
    // opens hidden.
    TDispatchPtr doc = desktop
                           ->Call(QStringLiteral("LoadComponentFromURL"),
                                  {"private:factory/scalc", "_blank", 0, QList<OleVariant>{hidden}})
                           .ToDispatch();
    TDispatchPtr sheets = doc->Get(QStringLiteral("Sheets")).ToDispatch();
    const OleVariant names = sheets->Call(QStringLiteral("getElementNames"));
    ASSERT_EQ(names.Kind(), OleVariant::okArray);
    ASSERT_EQ(names.Items().size(), 1);
    // "GETBYINDEX" in capitals resolves to getByIndex.
    TDispatchPtr sheet = sheets->Call(QStringLiteral("GETBYINDEX"), {0}).ToDispatch();
    TDispatchPtr cell = sheet->Call(QStringLiteral("getCellByPosition"), {1, 2}).ToDispatch();
    // The text has letters outside Latin-1 and one code point above U+FFFF, so it checks that
    // surrogate pairs survive the round trip.
    const QString text = QString::fromUtf16(u"\u015Eeker \u0130\u011Fne \U0001F600");
    cell->Call(QStringLiteral("setstring"), {text});
    EXPECT_EQ(sheet->Call(QStringLiteral("GetCellByPosition"), {1, 2}).ToDispatch()->Get(QStringLiteral("String")).ToString(),
              text);
    TDispatchPtr number = sheet->Call(QStringLiteral("getCellByPosition"), {0, 0}).ToDispatch();
    number->Call(QStringLiteral("SetValue"), {-1234.5});
    EXPECT_EQ(number->Call(QStringLiteral("getValue")).ToDouble(), -1234.5);
    // Small integers reach properties of any integer or float type.
    number->Call(QStringLiteral("setPropertyValue"), {"CharHeight", 14});
    number->Call(QStringLiteral("setPropertyValue"), {"ParaAdjust", 3});
    number->Set(QStringLiteral("CellBackColor"), 0xFF8000);
    EXPECT_EQ(number->Get(QStringLiteral("charheight")).ToDouble(), 14);
    EXPECT_EQ(number->Get(QStringLiteral("CellBackColor")).ToInt(), 0xFF8000);
    // An out parameter and an enumeration through reflection.
    TDispatchPtr reflection =
        Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.reflection.CoreReflection"}).ToDispatch();
    // The list holds one empty value, which createObject replaces through its out parameter with
    // an object named createObject#0.
    QList<OleVariant> out{OleVariant()};
    reflection->Call(QStringLiteral("forName"), {"com.sun.star.beans.PropertyValue"}).ToDispatch()->Invoke(QStringLiteral("createObject"), out);
    ASSERT_EQ(out.first().Kind(), OleVariant::okDispatch);
    EXPECT_EQ(out.first().ToDispatch()->Get(QStringLiteral("Name")).ToString(), QString());
    // get on an enumeration field, with an empty argument, gives the enumeration value, which
    // reaches automation as its integer.
    const OleVariant italic = reflection->Call(QStringLiteral("ForName"), {"com.sun.star.awt.FontSlant"})
                                  .ToDispatch()
                                  ->Call(QStringLiteral("getField"), {"ITALIC"})
                                  .ToDispatch()
                                  ->Call(QStringLiteral("get"), {OleVariant()});
    EXPECT_EQ(italic.ToInt(), 2);
    // The integer 2 goes back as sal_Int8 and is taken by the enumeration property CharPosture.
    number->Call(QStringLiteral("setPropertyValue"), {"CharPosture", italic});
    EXPECT_EQ(number->Get(QStringLiteral("CharPosture")).ToInt(), 2);
    // A struct read back: the used area.
    TDispatchPtr cursor = sheet->Call(QStringLiteral("createCursorByRange"), {cell}).ToDispatch();
    // The used area spans the written cells A1 and B3, so with zero-based indices it ends at
    // column 1, row 2.
    cursor->Call(QStringLiteral("gotoEndOfUsedArea"), {true});
    TDispatchPtr address = cursor->Get(QStringLiteral("RangeAddress")).ToDispatch();
    EXPECT_EQ(address->Get(QStringLiteral("EndRow")).ToInt(), 2);
    EXPECT_EQ(address->Get(QStringLiteral("EndColumn")).ToInt(), 1);
    // Closing the document keeps the shared office from collecting documents between tests.
    doc->Call(QStringLiteral("dispose"));
}

TEST_F(UnoAutomationTest, Errors)
{
    TDispatchPtr desktop = Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
    try {
        desktop->Call(QStringLiteral("noSuchMethod"));
        FAIL() << "an unknown member was called";
    } catch (const EOleError& e) {
        // The unknown name is rejected by the exact-name lookup before any call reaches the
        // office.
        EXPECT_EQ(e.Message(), QStringLiteral("Method 'noSuchMethod' not supported by automation object"));
    }
    // Calc 7.4 without a window crashes on a document that is not hidden.
    TDispatchPtr hidden = Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
    hidden->Set(QStringLiteral("Name"), "Hidden");
    hidden->Set(QStringLiteral("Value"), true);
    const QList<OleVariant> args{hidden};
    TDispatchPtr doc =
        desktop->Call(QStringLiteral("loadComponentFromURL"), {"private:factory/scalc", "_blank", 0, args}).ToDispatch();
    try {
        // Index 99 is out of range. The office's exception becomes an EOleException whose message
        // starts with its type name.
        doc->Get(QStringLiteral("Sheets")).ToDispatch()->Call(QStringLiteral("getByIndex"), {99});
        FAIL() << "a missing sheet was found";
    } catch (const EOleException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("com.sun.star.lang.IndexOutOfBoundsException"))) << e.Message().toStdString();
    }
    try {
        desktop->Call(QStringLiteral("loadComponentFromURL"), {"file:///no/such/file.ods", "_blank", 0, args});
        FAIL() << "a missing file was loaded";
    } catch (const EOleException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("com.sun.star."))) << e.Message().toStdString();
    }
    // XDesktop is an interface, not a struct, so Bridge_GetStruct refuses it with EOleError.
    EXPECT_THROW(Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.frame.XDesktop"}), EOleError);
    doc->Call(QStringLiteral("dispose"));
}

}  // namespace
}  // namespace vt::ole
