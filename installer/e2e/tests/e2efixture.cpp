/*
 * Sets up a sandbox for end-to-end runs of the installer and reads back what those runs did. SetUp
 * builds fake drive, registry, home and temp folders in the test's temporary directory and places
 * the installer binary in a program folder on drive C. Helpers then seed products as
 * version-stamped executables, settings and registry values. Start writes a step script, launches
 * the installer offscreen with every path it may touch pointed into the sandbox, polls until it
 * ends, and parses its JSON-lines event log into a TE2eRun. Scripts from SetupScript log their
 * arguments to setups.log, which SetupRuns and WaitForSetupRuns read back.
 */
#include "e2efixture.h"

#include "platform/rtl/ansi.h"
#include "platform/win/registry.h"
#include "platform/win/versioninfo.h"
#include "platform/zip/zipcreate.h"
#include "tests/support/pewriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>

#include <unistd.h>

namespace vt::test {

namespace {

// Each entry ties a product code to its folder name and executable base name, which PlaceOf hands
// to Install, InstalledVersion and SetupScript.
const TProductPlace Places[] = {
    {"QVA", "Kurulum", "kurulum"},   {"QVB", "Yonetici", "yonetici"},
    {"QVC", "Muhasebe", "muhasebe"}, {"QVD", "Restoran", "restoran"},
    {"QVJ", "InsanKaynaklari", "insankaynaklari"},
};

// Linear search by code. An unknown code records a non-fatal test failure and falls back to the
// first entry, so callers still get a valid reference.
const TProductPlace& PlaceOf(const QString& ACode)
{
    for (const TProductPlace& place : Places)
        if (ACode == QLatin1String(place.Code))
            return place;
    ADD_FAILURE() << "no place known for " << ACode.toStdString();
    return Places[0];
}

// Bounds of the waits on the installer and on what its setups do: generous, as CI machines may
// be slow, and never reached when things work.
constexpr int ProcessBoundMs = 120000;
// This bound is also passed to the installer as its script timeout and used by WaitForSetupRuns.
// It is below ProcessBoundMs, so the driver's own timeout comes before Start gives up on the
// process.
constexpr int DriverBoundMs = 90000;

}  // namespace

// Keeps log order. An event without an "event" field matches only an empty kind.
QList<QJsonObject> TE2eRun::Of(const QString& AKind) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& event : Events)
        if (event.value("event").toString() == AKind)
            found << event;
    return found;
}

QStringList TE2eRun::WindowTexts() const
{
    QStringList texts;
    for (const QJsonObject& window : Of("window"))
        texts << window.value("text").toString();
    return texts;
}

QStringList TE2eRun::WindowClasses() const
{
    QStringList classes;
    for (const QJsonObject& window : Of("window")) {
        QString name = window.value("class").toString();
        // Strips every occurrence of the namespace prefix, so "vt::TMainForm" becomes "TMainForm"
        // and tests can compare bare class names.
        classes << name.remove(QStringLiteral("vt::"));
    }
    return classes;
}

// Returns the rows of the first ready event whose "n" equals AN, or an empty array if there is
// none. A missing "n" reads as 0.
QJsonArray TE2eRun::RowsAtReady(int AN) const
{
    for (const QJsonObject& ready : Of("ready"))
        if (ready.value("n").toInt() == AN)
            return ready.value("rows").toArray();
    return {};
}

int TE2eRun::ReadyCount() const
{
    return int(Of("ready").size());
}

// Returns the first row with that code, or an empty object. Entries that are not objects read as
// empty and never match a non-empty code.
QJsonObject TE2eRun::Row(const QJsonArray& ARows, const QString& ACode)
{
    for (const QJsonValue& row : ARows)
        if (row.toObject().value("code").toString() == ACode)
            return row.toObject();
    return {};
}

QStringList TE2eRun::Codes(const QJsonArray& ARows)
{
    QStringList codes;
    for (const QJsonValue& row : ARows)
        codes << row.toObject().value("code").toString();
    return codes;
}

void E2eTest::SetUp()
{
    // The base class runs first because every folder below is built with its Path.
    TempDirTest::SetUp();
    Drives = Path("drives");
    for (const char* folder : {"drives/C", "drives/D", "reg", "home", "tmp"})
        ASSERT_TRUE(QDir().mkpath(Path(folder)));
    Root = Drives + QStringLiteral("/C/VELTROSA/Tamrix9");
    ProgramDir = Root + QStringLiteral("/Kurulum/");
    ASSERT_TRUE(QDir().mkpath(ProgramDir));
    // The installer finds its folder from its own path: a hard link keeps that path, a symbolic
    // one would not; across file systems a copy does.
    const QString installer = ProgramDir + QStringLiteral("kurulum");
    if (::link(VT_E2E_HOST, installer.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VT_E2E_HOST), installer));
    }
    // The registry store of this test, for what the test writes into it itself.
    qputenv("TAMRIX_REGISTRY_ROOT", Path("reg").toUtf8());
}

void E2eTest::TearDown()
{
    // Cleared before the base TearDown so a later test in this process does not inherit this
    // test's store.
    qunsetenv("TAMRIX_REGISTRY_ROOT");
    TempDirTest::TearDown();
}

void E2eTest::WriteSettings(const QList<QPair<QString, QString>>& AValues)
{
    // Writes one [VtStored] section with CRLF line ends and replaces any earlier file. Values are
    // written as given, with no escaping.
    QByteArray text = "[VtStored]\r\n";
    for (const auto& [name, value] : AValues)
        text += name.toUtf8() + '=' + value.toUtf8() + "\r\n";
    QFile file(ProgramDir + QStringLiteral("settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString E2eTest::StoredSetting(const QString& AName) const
{
    const QString text = QString::fromUtf8(ReadFile(ProgramDir + QStringLiteral("settings.ini")));
    // Splitting on LF and trimming also drops the CR of each CRLF line. Names match
    // case-insensitively, the first match wins, and sections are ignored. For example, AName
    // "Drive" and the line "drive=D" give "D".
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(AName + u'=', Qt::CaseInsensitive))
            return line.mid(AName.size() + 1);
    }
    return QString();
}

void E2eTest::Install(const QString& ACode, const QString& AVersion, const QString& ADrive)
{
    // Fakes an installed product as a minimal PE file whose only version string is ProductVersion.
    // For example, code QVB on drive D yields drives/D/.../Yonetici/yonetici.exe, which
    // InstalledVersion reads back.
    const TProductPlace& place = PlaceOf(ACode);
    const QString folder =
        Drives + u'/' + ADrive + QStringLiteral("/VELTROSA/Tamrix9/") + QLatin1String(place.Folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WritePeWithVersion(folder + u'/' + QLatin1String(place.Exe) + QStringLiteral(".exe"),
                                   {{QStringLiteral("ProductVersion"), AVersion}}));
}

QString E2eTest::InstalledVersion(const QString& ACode, const QString& ADrive) const
{
    const TProductPlace& place = PlaceOf(ACode);
    return win::ReadVersionString(Drives + u'/' + ADrive + QStringLiteral("/VELTROSA/Tamrix9/")
                                      + QLatin1String(place.Folder) + u'/' + QLatin1String(place.Exe)
                                      + QStringLiteral(".exe"),
                                  QStringLiteral("ProductVersion"));
}

void E2eTest::InstallFirebirdServer()
{
    // Goes to the store that SetUp selected through TAMRIX_REGISTRY_ROOT, which is the same root
    // Start passes to the installer.
    win::TRegistry reg;
    reg.SetRootKey(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FBDBServer_2_5_is1"), true));
    reg.WriteString(QStringLiteral("DisplayVersion"), QStringLiteral("2.5.9"));
}

QByteArray E2eTest::SetupScript(const QString& ACode, const QString& AVersion) const
{
    const TProductPlace& place = PlaceOf(ACode);
    // The script first appends one line to setups.log: the code, then each argument after a tab.
    // Given a /DIR=X:\path argument, it maps the drive letter and backslashed path under
    // TAMRIX_DRIVES_ROOT and writes the product's executable there with AVersion. Without /DIR it
    // only logs and exits 0. For example, /DIR=D:\Apps gives <drives>/D/Apps/<folder>/<exe>.exe.
    QString s = QStringLiteral(
        "#!/bin/sh\n"
        "{ printf '%s' '@CODE@'; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; echo; } >> '@LOG@'\n"
        "dir=\n"
        "for a in \"$@\"; do case \"$a\" in /DIR=*) dir=${a#/DIR=};; esac; done\n"
        "[ -n \"$dir\" ] || exit 0\n"
        "drive=${dir%%:*}\n"
        "rest=$(printf '%s' \"${dir#*:}\" | tr '\\\\' '/')\n"
        "target=\"$TAMRIX_DRIVES_ROOT/$drive$rest/@FOLDER@\"\n"
        "mkdir -p \"$target\" && '@PEWRITER@' --out \"$target/@EXE@.exe\" --set ProductVersion=@VERSION@ >/dev/null\n");
    s.replace(QStringLiteral("@CODE@"), ACode);
    s.replace(QStringLiteral("@LOG@"), Path("setups.log"));
    s.replace(QStringLiteral("@FOLDER@"), QLatin1String(place.Folder));
    s.replace(QStringLiteral("@EXE@"), QLatin1String(place.Exe));
    s.replace(QStringLiteral("@PEWRITER@"), QStringLiteral(VT_PEWRITER));
    s.replace(QStringLiteral("@VERSION@"), AVersion);
    return s.toUtf8();
}

QByteArray E2eTest::Zip(const QString& AName, const QList<QPair<QString, QByteArray>>& AFiles)
{
    QStringList items;
    for (const auto& [name, data] : AFiles)
        items << WriteFile(QStringLiteral("stage/") + AName + u'/' + name, data);
    const QString archive = Path(QStringLiteral("stage/") + AName + QStringLiteral(".zip"));
    const zip::TZipResult result = zip::Create(archive, items);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    return ReadFile(archive);
}

QList<QStringList> E2eTest::SetupRuns() const
{
    QList<QStringList> runs;
    const QString text = QString::fromUtf8(ReadFile(Path("setups.log")));
    // Gives one list per setup run: the code, then its arguments, split on the tabs the script
    // wrote.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        runs << line.split(u'\t');
    return runs;
}

bool E2eTest::WaitForSetupRuns(int ACount) const
{
    const QDeadlineTimer deadline(DriverBoundMs);
    // Polls the file and yields between reads, because the setups append to it from other
    // processes. Returns false once DriverBoundMs passes with fewer than ACount lines.
    while (SetupRuns().size() < ACount) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

QString E2eTest::ProgramLog() const
{
    // The installer writes this log in the ANSI code page, hence FromAnsi.
    return FromAnsi(ReadFile(ProgramDir + QStringLiteral("Logs/kurulum.log")));
}

TE2eRun E2eTest::Start(const QJsonArray& ASteps, const QList<QPair<QString, QString>>& AEnv,
                       const std::function<bool()>& AKillWhen,
                       const std::function<void(qint64 APid)>& AWhileRunning)
{
    // Numbering per fixture keeps several starts in one test apart: the second start uses
    // script2.json and observed2.jsonl.
    ++FStarts;
    const QString script = Path(QStringLiteral("script%1.json").arg(FStarts));
    const QString log = Path(QStringLiteral("observed%1.jsonl").arg(FStarts));
    WriteFile(QStringLiteral("script%1.json").arg(FStarts),
              QJsonDocument(QJsonObject{{"steps", ASteps}}).toJson());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen rendering lets the installer run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Qt's own dialogs, which the driver can answer, not a desktop's.
    env.remove("QT_QPA_PLATFORMTHEME");
    // Every location the installer may read or write is redirected into the sandbox.
    env.insert("TAMRIX_DRIVES_ROOT", Drives);
    env.insert("TAMRIX_REGISTRY_ROOT", Path("reg"));
    env.insert("HOME", Path("home"));
    env.insert("TMPDIR", Path("tmp"));
    env.insert("XDG_RUNTIME_DIR", Path("tmp"));
    env.insert("XDG_CONFIG_HOME", Path("home/.config"));
    env.insert("XDG_DATA_HOME", Path("home/.local/share"));
    env.insert("XDG_CACHE_HOME", Path("home/.cache"));
    // Nothing leaves the machine: no web page opens, and the maker's service is a dead address
    // unless the test gives its own.
    env.insert("TAMRIX_OPENER", "true");
    env.insert("TAMRIX_SERVICE_URL", "https://127.0.0.1:9");
    env.insert("TAMRIX_E2E_SCRIPT", script);
    env.insert("TAMRIX_E2E_LOG", log);
    env.insert("TAMRIX_E2E_TIMEOUT_MS", QString::number(DriverBoundMs));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The format fills %1 and %2 first, then %3, so screenshots land in screenshots/Suite.Name-1
    // next to the test binary.
    env.insert("TAMRIX_E2E_SHOTS", QCoreApplication::applicationDirPath()
                                       + QStringLiteral("/screenshots/%1.%2-%3")
                                             .arg(QString::fromUtf8(test->test_suite_name()),
                                                  QString::fromUtf8(test->name()))
                                             .arg(FStarts));
    // These are applied last, so a test's entries override any default above, such as
    // TAMRIX_SERVICE_URL.
    for (const auto& [name, value] : AEnv)
        env.insert(name, value);

    QProcess installer;
    installer.setProcessEnvironment(env);
    installer.setWorkingDirectory(ProgramDir);
    installer.start(ProgramDir + QStringLiteral("kurulum"), {});
    TE2eRun run;
    const QDeadlineTimer deadline(ProcessBoundMs);
    // ended is false when the start fails or the bound expires. Either way the loop stops and the
    // kill below follows.
    bool ended = installer.waitForStarted(ProcessBoundMs);
    // Polls every 20 ms so the callbacks get a turn between waits. The deadline is checked before
    // AKillWhen, and AWhileRunning is not called in a round that issues a kill.
    while (ended && !installer.waitForFinished(20)) {
        if (deadline.hasExpired()) {
            ended = false;
        } else if (AKillWhen && AKillWhen()) {
            installer.kill();
            run.Killed = true;
        } else if (AWhileRunning) {
            AWhileRunning(installer.processId());
        }
    }
    if (!ended) {
        installer.kill();
        // Waits for the kill to land so the exit status and stderr read below are final.
        installer.waitForFinished(ProcessBoundMs);
        ADD_FAILURE() << "the installer did not end";
    }
    // A kill requested by AKillWhen also shows here as a crash, since QProcess reports killed
    // processes as CrashExit.
    run.Crashed = installer.exitStatus() != QProcess::NormalExit;
    run.ExitCode = installer.exitCode();
    run.Errors = QString::fromLocal8Bit(installer.readAllStandardError());
    // Each non-blank line is one JSON object. A line that fails to parse becomes an empty object
    // instead of stopping the run.
    for (const QByteArray& line : ReadFile(log).split('\n'))
        if (!line.trimmed().isEmpty())
            run.Events << QJsonDocument::fromJson(line).object();
    // A window nobody expected, a control a user could not have used or a script that ran out of
    // time spoils any scenario.
    for (const char* kind : {"unexpected", "refused", "timeout", "script-error"})
        for (const QJsonObject& event : run.Of(QLatin1String(kind)))
            ADD_FAILURE() << kind << ": " << QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString();
    return run;
}

QJsonObject AnswerWindow(const QString& AWindow, const QString& APress, const QJsonObject& AFill)
{
    // The "fill" key is added only when there is something to fill.
    QJsonObject step{{"window", AWindow}, {"press", APress}};
    if (!AFill.isEmpty())
        step.insert("fill", AFill);
    return step;
}

QJsonObject WhenReady(const QJsonObject& AActions)
{
    // Copies AActions and sets "when" to "ready", replacing any "when" they already had.
    QJsonObject step = AActions;
    step.insert("when", "ready");
    return step;
}

}  // namespace vt::test
