#pragma once
// The work of a run for one product, apart from any window: the package is downloaded into "Temp"
// unless it is there, then copied into the download folder (download-only) or unpacked, its setup
// program started with the product's switches and waited for, and the installed version read
// again; the installer's own setup is started and the program ends. What happens, and every
// failure, is told through IInstallJobReport; failures also go to the program's log at error
// level.

#include "installer/installerwindow.h"
#include "vtlib/core/net/downloadthread.h"

#include <QString>

#include <atomic>

namespace vt {

class TAppInfo;

// How far a job has come.
enum TInstallJobState {
    jsInstalling,    // the package is there; the setup folder is made and the package unpacked
    jsSetupRunning,  // the setup program has been found and is about to start
    jsRefreshed,     // the installed version was read again (before the setup, or after it failed)
    jsInstalled,     // the setup ran to its end without an error; the installed version is read
};

// Whoever shows a job: a product row, or a test.
class IInstallJobReport {
public:
    virtual ~IInstallJobReport() = default;

    // The package's download: bytes so far, its size (0 while unknown), percentage (-1 likewise).
    virtual void JobProgress(qint64 ABytesRead, qint64 ATotalBytes, int APercent) = 0;
    // The job has come to AState.
    virtual void JobState(TInstallJobState AState) = 0;
    // Something to tell the user that is no failure (the installer's own update is announced).
    virtual void JobMessage(const QString& AText) = 0;
    // A failure to tell the user; the log has it already.
    virtual void JobError(const QString& AText) = 0;
};

// What a job is given.
struct TInstallJobInput {
    TAppInfo* App = nullptr;    // the product; not owned
    QString URL;                // the chosen version's download address
    bool DownloadOnly = false;  // copy the package into DownloadFolder instead of installing it
    QString DownloadFolder;     // with a trailing "/"
    TRunSettings Settings;
    int RetryDelayMs = 5000;    // between the download's attempts
};

// How a job ended.
struct TInstallJobResult {
    bool Copied = false;     // download-only: the package is in the download folder
    bool Installed = false;  // a setup ran to its end without an error
    bool Failed = false;     // a failure was reported
};

class TInstallJob {
public:
    // A job for AInput, telling AReport; AStop is the run's cancel flag, which the job also sets
    // where the run must end (the installer's own package failed, or its setup started).
    TInstallJob(const TInstallJobInput& AInput, IInstallJobReport& AReport, std::atomic<bool>& AStop);

    // Does the work; IsTry allows one fresh download after a package that cannot be unpacked.
    // Failures are reported, not raised; only the silent abort passes.
    TInstallJobResult Run(bool IsTry);

    // The package file of a download address: the "Temp" folder of the program folder, made
    // when missing, and the address's last segment. Raises when that segment is no plain file
    // name, or when the folder cannot be made (with the system's reason).
    static QString PackageFile(const QString& AURL);
    // What the user is told of a failed download, in the interface's words (the kind of failure,
    // with the server's status for an error status); the technical text is the log's.
    static QString DownloadFailureText(const TDownloadResult& AResult);

private:
    // The steps between the start and the clean-up; ASetupFile is the setup program (or the
    // folder it was looked for in) once the setup folder is made. Raises on unexpected failures.
    void Steps(bool IsTry, QString& ASetupFile);
    // Makes AFolder (and what is missing above it); false when it could not be made, which is
    // reported: the user reads why in words, the log keeps the system's text.
    bool MakeFolder(const QString& AFolder);
    // Downloads the package unless it is there; false when it failed (and was reported).
    bool FetchPackage(const QString& AFile);
    // Download-only: the package into the download folder.
    void CopyToDownloadFolder(const QString& AFile);
    // The setup program's command line for this product.
    QString SetupParameters() const;
    // Reports a failure the user is shown with its own text; ADetail, when given, goes to the log
    // only.
    void Fail(const QString& AText, const QString& ADetail = QString());

    TInstallJobInput FInput;
    IInstallJobReport& FReport;
    std::atomic<bool>& FStop;
    TInstallJobResult FResult;
    bool FSelf = false;  // the installer's own product
};

}  // namespace vt
