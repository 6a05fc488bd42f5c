#pragma once
// The machine an end-to-end test runs the installer on: drives C and D, the registry store, a
// home and a temporary folder in the test's own folder, the family's install root
// C:\VELTROSA\Tamrix9 with the installer (the end-to-end host under the installer's name) in its
// folder "Kurulum". The test starts the installer as a process of its own with a script for its
// driver, and reads back what the driver saw, what the setups were given and what they installed.

#include "tests/support/tempdir.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {

// One start of the installer.
struct TE2eRun {
    int ExitCode = -1;
    bool Crashed = false;
    bool Killed = false;        // the test killed it (see E2eTest::Start)
    QList<QJsonObject> Events;  // the observation log, in order
    QString Errors;             // what the process wrote to its error output

    // The events of one kind, in order.
    QList<QJsonObject> Of(const QString& AKind) const;
    // The texts of the modal windows seen, in order.
    QStringList WindowTexts() const;
    // The class (or, for the installer's own forms, the class) of each modal window seen.
    QStringList WindowClasses() const;
    // The rows logged the ANth time the window was ready (1 = after the catalogue load).
    QJsonArray RowsAtReady(int AN) const;
    // Number of times the window was ready.
    int ReadyCount() const;
    // A row of a logged list by product code; empty when the list has none.
    static QJsonObject Row(const QJsonArray& ARows, const QString& ACode);
    // The product codes of a logged list, in order.
    static QStringList Codes(const QJsonArray& ARows);
};

// Where a product lives below the install root, and its executable.
struct TProductPlace {
    const char* Code;
    const char* Folder;
    const char* Exe;
};

class E2eTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The installer's "settings.ini" with these values of section "VtStored".
    void WriteSettings(const QList<QPair<QString, QString>>& AValues);
    // The stored value of the installer's settings; empty when there is none.
    QString StoredSetting(const QString& AName) const;

    // Makes the product installed on drive ADrive: its executable with the version.
    void Install(const QString& ACode, const QString& AVersion, const QString& ADrive = QStringLiteral("C"));
    // The "ProductVersion" of the product's executable on the drive; empty when it is not there.
    QString InstalledVersion(const QString& ACode, const QString& ADrive = QStringLiteral("C")) const;
    // The uninstall key of the Firebird server, as its setup leaves it in the registry.
    void InstallFirebirdServer();

    // A setup program as the family's setups behave here: a script that notes its product code
    // and arguments in the setup log and installs the product's executable with AVersion into the
    // folder its "/DIR=" names (nothing without one).
    QByteArray SetupScript(const QString& ACode, const QString& AVersion) const;
    // A zip archive holding the files.
    QByteArray Zip(const QString& AName, const QList<QPair<QString, QByteArray>>& AFiles);
    // Each run of a setup so far: its product code followed by its arguments.
    QList<QStringList> SetupRuns() const;
    // Waits, with a generous bound, until the setups have run ACount times.
    bool WaitForSetupRuns(int ACount) const;

    // Starts the installer with the driver's steps and waits for its end; when AKillWhen is given
    // and holds while the installer runs, the installer is killed (SIGKILL) there and then.
    // AWhileRunning, when given, is called with the installer's process id every 20 ms while it
    // runs. The driver draws the windows it sees into screenshots/<test>-<start> beside the test
    // binary.
    TE2eRun Start(const QJsonArray& ASteps, const QList<QPair<QString, QString>>& AEnv = {},
                  const std::function<bool()>& AKillWhen = {},
                  const std::function<void(qint64 APid)>& AWhileRunning = {});
    // What the installer wrote to its log file ("Logs/kurulum.log" in its folder).
    QString ProgramLog() const;

    // The folder packages go to, with a trailing "/".
    QString TempFolder() const { return ProgramDir + QStringLiteral("TEMP/"); }

    QString Drives;      // the drive map's root
    QString Root;        // C:\VELTROSA\Tamrix9, without a trailing "/"
    QString ProgramDir;  // its folder "Kurulum", with a trailing "/"

private:
    int FStarts = 0;
};

// Script steps, written as the driver reads them.
QJsonObject AnswerWindow(const QString& AWindow, const QString& APress, const QJsonObject& AFill = {});
QJsonObject WhenReady(const QJsonObject& AActions);

}  // namespace vt::test
