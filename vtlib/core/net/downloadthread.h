#pragma once
// TDownloadThread: fetches one file over HTTP or HTTPS in the background. What has arrived is kept
// in "<target>.down" and the progress in "<target>.downinfo" (a JSON object), so that a download
// that was stopped or broke off resumes with a range request, also in a later run of the program.
// A failed attempt is retried after a delay; an answer that does not fit what is on disk starts
// the file again from zero. Progress goes to the callbacks on the main thread.
//
// The server's validator (ETag, else Last-Modified) is kept in the state file as well and sent as
// If-Range when resuming: a server whose copy has changed then sends the whole new file, which
// replaces the partial data instead of being spliced onto it.
//
// The state file names the address without the user name and password it may carry: those come
// from the caller's settings at every start, and the file is no place for them.
//
// The state file is written (atomically: a new file renamed over the old) as soon as the answer's
// head has come, and again while the body comes, every SaveEveryBytes or every SaveEveryMs,
// whichever is first: a download whose process is killed resumes from at most SaveEveryBytes
// before where it was. Only transfer failures are retried; a partial file that cannot be opened
// or written ends the download at once with the system's reason.
// When the body stops coming for SaveEveryMs, what has come is written out and the state saved at
// once, so that a process killed during a stall keeps every byte it had.
//
// Ownership: a thread lives in a std::shared_ptr and frees itself when it has ended (see
// TSharedThread); the blocking forms (Run, StartWait) hold it until it has ended.

#include "platform/threads/criticalsection.h"
#include "platform/threads/event.h"
#include "vtlib/core/task/sharedthread.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QFile;

namespace vt {

namespace http {
class THttpClient;
class THttpResponse;
}  // namespace http

enum TDownloadStatus { dsIdle, dsDownloading, dsPaused, dsCompleted, dsError };

class TDownloadThread;

// Progress of a download, delivered on the main thread; Sender is the thread. AProgressPercent
// is -1 while no size is known.
using TDownloadProgressEvent =
    std::function<void(TDownloadThread* Sender, qint64 ABytesRead, qint64 ATotalBytes,
                       int AProgressPercent, TDownloadStatus AStatus, const QString& AErrorMsg)>;
// The same without the sender.
using TDownloadProgressAnonEvent =
    std::function<void(qint64 ABytesRead, qint64 ATotalBytes, int AProgressPercent,
                       TDownloadStatus AStatus, const QString& AErrorMsg)>;

// What kind of failure the last failed attempt of a download met, so that a caller can tell the
// user in words of its own; ErrorMsg keeps the technical text for the log.
enum TDownloadError {
    deNone,            // no failure
    deTimedOut,        // the server did not answer in time, or the data stopped coming
    deTooSlow,         // the data came slower than the speed floor
    deRefused,         // the server could not be connected to
    deHostNotFound,    // the server's name could not be resolved
    deConnectionLost,  // the connection broke off during the transfer
    deTls,             // no secure connection could be made
    deServerError,     // the server answered with an error status (TDownloadResult::HttpStatus)
    deSizeMismatch,    // the file on disk has not the size the server announced
    deDiskFull,        // the disk took no more data (no space, quota, file size limit)
    dePermission,      // the partial file or its folder may not be written
    deFile,            // the partial file failed for another reason of the system
    deOther,           // anything else
};

// How a download ended.
struct TDownloadResult {
    TDownloadStatus Status = dsIdle;
    QString ErrorMsg;
    qint64 BytesRead = 0;
    qint64 TotalBytes = 0;
    TDownloadError Error = deNone;  // of the last failed attempt; deNone when none failed
    int HttpStatus = 0;             // the error status with deServerError, else 0

    // True when the target file is in place.
    bool IsCompleted() const { return Status == dsCompleted; }
};

class TDownloadThread : public TSharedThread {
public:
    static constexpr int DefaultMaxRetries = 3;
    static constexpr int DefaultRetryDelayMs = 5000;
    // Appended to the target name for the partial data and for the state file.
    static constexpr char DownSuffix[] = ".down";
    static constexpr char DownInfoSuffix[] = ".downinfo";
    // How often the state file is written while the body comes.
    static constexpr qint64 SaveEveryBytes = qint64(8) << 20;
    static constexpr int SaveEveryMs = 1000;
    // The settings of the persistent settings cache that set the speed floor of every download
    // (see THttpClient::SetMinSpeed); the HTTP layer's floor when absent or not above 0.
    static constexpr char MinBytesPerSecondSetting[] = "Download.MinBytesPerSecond";
    static constexpr char MinSpeedSecondsSetting[] = "Download.MinSpeedSeconds";

    // Waits for a thread that still runs; saves the state of a download that was under way.
    ~TDownloadThread() override;

    // A new thread, not started, that fetches AURL into AFileName: 3 attempts 5000 ms apart, and
    // the state of an earlier download of the same address into that file loaded for resuming.
    static std::shared_ptr<TDownloadThread> Create(const QString& AURL, const QString& AFileName);

    // Sets the procedure callback; returns the thread.
    std::shared_ptr<TDownloadThread> SetProgress(TDownloadProgressAnonEvent AProg);
    // Asks the download to stop: a running request ends at once, a retry delay ends at once, and
    // the download ends dsPaused with its state saved for a later resume. Any thread may call it.
    void Stop();
    // Stop, then the download ends dsIdle (its files deleted with DeleteFilesOnCancel).
    void Cancel();
    // Starts the thread and waits until it has ended, running handed-over calls and window events
    // in 10 ms slices; when AStop turns true meanwhile the download is stopped (Stop). Returns
    // null; the thread's Status() and the other properties tell how it ended.
    std::shared_ptr<TDownloadThread> StartWait(const std::atomic<bool>& AStop);

    // Downloads AURL into AFileName and waits for the end as StartWait does, with the procedure
    // callback AProgress (none when empty), AMaxRetries attempts ARetryDelayMs apart. Setting
    // AStop ends the wait within one 10 ms slice after the thread has ended, dsPaused.
    static TDownloadResult Run(const QString& AURL, const QString& AFileName,
                               const std::atomic<bool>& AStop, TDownloadProgressAnonEvent AProgress,
                               int AMaxRetries = DefaultMaxRetries,
                               int ARetryDelayMs = DefaultRetryDelayMs);
    // The tasks of the base class (Run of a task procedure).
    using TSharedThread::Run;
    // Starts a self-freeing download of AUrl into ASaveFile with the procedure callback AProgress
    // and returns at once; the callback reports the outcome (dsCompleted or dsError last).
    static void DownloadFile(const QString& AUrl, const QString& ASaveFile,
                             TDownloadProgressAnonEvent AProgress);

    // The callbacks; set them before Start.
    TDownloadProgressEvent OnProgress() const;
    void SetOnProgress(TDownloadProgressEvent AValue);
    TDownloadProgressAnonEvent OnProgressAnon() const;
    void SetOnProgressAnon(TDownloadProgressAnonEvent AValue);

    TDownloadStatus Status() const;
    // Whether a cancelled download deletes its partial and state files; false by default.
    bool DeleteFilesOnCancel() const { return FDeleteFilesOnCancel.load(); }
    void SetDeleteFilesOnCancel(bool AValue) { FDeleteFilesOnCancel.store(AValue); }
    // The last error text; empty when none.
    QString ErrorMsg() const;
    // Bytes of the file on disk so far.
    qint64 BytesRead() const;
    // Size the file will have; 0 while the server has not announced it.
    qint64 TotalBytes() const;
    // The last reported percentage; -1 while none can be computed.
    int ProgressPercent() const;
    // Status, error text and counters in one consistent copy.
    TDownloadResult Result() const;
    // Attempts allowed (3 by default) and the pause between them (5000 ms by default); set them
    // before Start.
    int MaxRetries() const { return FMaxRetries.load(); }
    void SetMaxRetries(int AValue) { FMaxRetries.store(AValue); }
    int RetryDelayMs() const { return FRetryDelayMs.load(); }
    void SetRetryDelayMs(int AValue) { FRetryDelayMs.store(AValue); }
    // The thread's HTTP client, to set time-outs or a CA file before Start.
    http::THttpClient* HttpClient() const { return FIdHTTP.get(); }

    // The target file, the partial file and the state file.
    const QString& OriginalFileName() const { return FOriginalFileName; }
    const QString& DownloadFileName() const { return FDownloadFileName; }
    const QString& DownInfoFileName() const { return FDownInfoFileName; }

protected:
    TDownloadThread(const QString& AURL, const QString& AFileName);

    // The attempts, then the end of the download; sets the completion event last.
    void Execute() override;

private:
    // One attempt; raises on failure, returns when the loop ends (completed or stopped).
    void RunAttempt();
    // The answer's head has come: keeps its validator, starts the partial file afresh when the
    // whole file came for a range request, and writes the state. False when the partial file
    // cannot be cut.
    bool BodyStart(const http::THttpResponse& AHead, qint64 ARangeFrom);
    void LoadDownInfo();
    void SaveDownInfo();
    void SaveDownInfoSafe();
    // Writes what has come to the partial file and the state after it, when it is time to.
    void SaveWhileRunning();
    // SaveDownInfo, its failure dropped.
    void SaveDownInfoQuietly();
    // Raises the failure of the partial file: it ends the download at once, without a retry.
    // The system's error number (errno) must still be that of the failure.
    [[noreturn]] void FileFault(const QString& AText);
    // Notes that the partial file failed, with the system's error number of the failure.
    void NoteFileFault(int AErrno);
    // Raises a failed attempt of the kind AError.
    [[noreturn]] void AttemptFault(TDownloadError AError, const QString& AText, int AHttpStatus = 0);
    // The body has stopped coming for a while: what has come goes to the disk and into the state.
    void Quiet();
    void OpenStream();
    void CloseStream();
    // The size the partial file must have after the answer; 0 when it cannot be told.
    qint64 ExpectedSize(const http::THttpResponse& AResponse) const;
    void FinishDownload();
    void FinishThread();
    void DoProgress();
    // The counters' feed from the transfer: the start of a body, then each piece.
    void WorkBegin(qint64 ATotal);
    void Work(qint64 AReceived);
    bool WriteBody(const char* AData, qint64 ASize);
    // Writes the gathered body out; false when the disk refused it.
    bool FlushBuffer();
    // Writes all of AData to the partial file; false, with the file's error text, when the disk
    // refused some of it.
    bool WriteAll(const char* AData, qint64 ASize);
    bool IsPaused() const { return FPaused.load(); }
    void DeleteFiles();
    // Waits for the started thread as StartWait describes, then lets it go.
    void WaitUntilEnded(const std::atomic<bool>& AStop);

    const QString FURL;
    QString FFileName;
    const QString FOriginalFileName;
    const QString FDownloadFileName;
    const QString FDownInfoFileName;
    std::unique_ptr<http::THttpClient> FIdHTTP;
    TDownloadStatus FStatus = dsIdle;
    qint64 FBytesReadOld = 0;
    qint64 FBytesRead = 0;
    qint64 FTotalBytes = 0;
    QString FErrorMsg;
    QByteArray FValidator;  // ETag or Last-Modified of the data on disk; empty when unknown
    mutable TCriticalSection FCriticalSection;
    TDownloadProgressEvent FOnProgress;
    TDownloadProgressAnonEvent FOnProgressAnon;
    std::unique_ptr<QFile> FStream;
    QByteArray FWriteBuffer;  // body not yet written to FStream
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FDeleteFilesOnCancel{false};
    int FProgressPercent = -1;
    TEvent FCompletionEvent{true, false};
    TEvent FStopEvent{true, false};
    std::atomic<bool> FCancelled{false};
    bool FRestartFromZero = false;
    std::atomic<int> FMaxRetries{DefaultMaxRetries};
    std::atomic<int> FRetryDelayMs{DefaultRetryDelayMs};
    bool FWorkBegun = false;  // the current request's body has begun
    bool FFileFault = false;  // the partial file failed: no retry
    int FFileErrno = 0;       // the system's error number of that failure
    TDownloadError FAttemptError = deNone;  // what the current attempt failed of
    int FAttemptStatus = 0;                 // its HTTP error status
    TDownloadError FError = deNone;         // of the last failed attempt, under the lock
    int FHttpStatus = 0;                    // likewise
    qint64 FSavedBytes = 0;   // BytesRead the state file last told
    std::chrono::steady_clock::time_point FSavedAt;  // when the state file was last written
};

}  // namespace vt
