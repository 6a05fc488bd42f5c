#include "vtlib/core/net/downloadthread.h"

#include "platform/http/httpclient.h"
#include "platform/json/json.h"
#include "platform/rtl/exception.h"
#include "platform/threads/synchronize.h"
#include "vtlib/core/helpers/utils.h"
#include "vtlib/core/settings/caches.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace vt {

namespace {

// The user agent the maker's download servers have always seen from the installer.
constexpr char DownloadUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; WOW64; rv:42.0) Gecko/20100101 Firefox/42.0";

// The body is gathered to this size before it goes to the disk: the transfer library hands it
// over in pieces of 16 KiB, and a write per piece costs ext4 a third of a fast line's throughput.
// A bigger buffer falls out of the processor's cache and slows the copy into it.
constexpr qsizetype WriteBufferSize = 256 * 1024;

// The validator that If-Range may carry: a strong ETag, else the Last-Modified date. A weak ETag
// never matches in If-Range, so it would cost a whole download at every resume.
QByteArray ValidatorOf(const http::THttpResponse& AResponse)
{
    const QByteArray etag = AResponse.ETag();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return etag;
    return AResponse.LastModified();
}

// A validator read from the state file goes into a request header: only printable ASCII passes.
QByteArray SafeValidator(const QString& AText)
{
    for (QChar c : AText) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return QByteArray();
    }
    return AText.toLatin1();
}

// Appended to the state file's name for the new state while it is written.
const QString NewSuffix = QStringLiteral(".new");

int PercentOf(qint64 ABytesRead, qint64 ATotalBytes)
{
    return ATotalBytes > 0 ? int(ABytesRead * 100 / ATotalBytes) : -1;
}

// The address as the state file keeps it: without a user name and password.
QString StoredAddress(const QString& AURL)
{
    const QUrl url(AURL, QUrl::TolerantMode);
    if (!url.isValid() || url.userInfo().isEmpty())
        return AURL;
    return url.toString(QUrl::RemoveUserInfo);
}

// The kind of a failure of the partial file, from the system's error number.
TDownloadError FileErrorOf(int AErrno)
{
    switch (AErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return deDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return dePermission;
    default:
        return deFile;
    }
}

// The kind of a transfer that failed.
TDownloadError TransferErrorOf(http::THttpFailure AFailure)
{
    switch (AFailure) {
    case http::hfTimedOut:
        return deTimedOut;
    case http::hfTooSlow:
        return deTooSlow;
    case http::hfRefused:
        return deRefused;
    case http::hfHostNotFound:
        return deHostNotFound;
    case http::hfConnectionLost:
        return deConnectionLost;
    case http::hfTls:
        return deTls;
    default:
        return deOther;
    }
}

// A whole number of the persistent settings cache; 0 when it is absent or no number.
int CacheInt(const char* AName)
{
    return VarToStr(GlobalCache()->Get(QLatin1String(AName))).trimmed().toInt();
}

}  // namespace

TDownloadThread::TDownloadThread(const QString& AURL, const QString& AFileName)
    : FURL(AURL),
      FOriginalFileName(AFileName),
      FDownloadFileName(AFileName + QLatin1String(DownSuffix)),
      FDownInfoFileName(AFileName + QLatin1String(DownInfoSuffix)),
      FIdHTTP(std::make_unique<http::THttpClient>())
{
    FFileName = FDownloadFileName;
    FIdHTTP->SetUserAgent(DownloadUserAgent);
    FIdHTTP->SetFollowRedirects(true);
    FIdHTTP->SetMinSpeed(CacheInt(MinBytesPerSecondSetting), CacheInt(MinSpeedSecondsSetting));
    SetName(QStringLiteral("Download"));
    LoadDownInfo();
}

TDownloadThread::~TDownloadThread()
{
    EndThread();
    const TDownloadStatus status = Status();
    if (status == dsDownloading || status == dsPaused)
        SaveDownInfoSafe();
    CloseStream();
}

std::shared_ptr<TDownloadThread> TDownloadThread::Create(const QString& AURL,
                                                         const QString& AFileName)
{
    return std::shared_ptr<TDownloadThread>(new TDownloadThread(AURL, AFileName));
}

std::shared_ptr<TDownloadThread> TDownloadThread::SetProgress(TDownloadProgressAnonEvent AProg)
{
    SetOnProgressAnon(std::move(AProg));
    return std::static_pointer_cast<TDownloadThread>(shared_from_this());
}

void TDownloadThread::Stop()
{
    {
        TCriticalSectionGuard guard(FCriticalSection);
        FPaused.store(true);
        if (FStatus == dsDownloading)
            FStatus = dsPaused;
    }
    FStopEvent.SetEvent();
    FIdHTTP->Abort();
}

void TDownloadThread::Cancel()
{
    FCancelled.store(true);
    Stop();
    Terminate();
}

std::shared_ptr<TDownloadThread> TDownloadThread::StartWait(const std::atomic<bool>& AStop)
{
    // The caller's reference keeps the object until the wait is over.
    const std::shared_ptr<TSharedThread> keep = shared_from_this();
    FCompletionEvent.ResetEvent();
    Start();
    WaitUntilEnded(AStop);
    return nullptr;
}

void TDownloadThread::WaitUntilEnded(const std::atomic<bool>& AStop)
{
    WaitPumping(
        [&] {
            return FCompletionEvent.WaitFor(0) == wrSignaled || Terminated() || AStop.load();
        },
        -1, 10);
    if (AStop.load())
        Stop();
    EndThread();
    ReleaseEndedThread();
}

TDownloadResult TDownloadThread::Run(const QString& AURL, const QString& AFileName,
                                     const std::atomic<bool>& AStop,
                                     TDownloadProgressAnonEvent AProgress, int AMaxRetries,
                                     int ARetryDelayMs)
{
    const std::shared_ptr<TDownloadThread> thread = Create(AURL, AFileName);
    thread->SetMaxRetries(AMaxRetries);
    thread->SetRetryDelayMs(ARetryDelayMs);
    if (AProgress)
        thread->SetProgress(std::move(AProgress));
    thread->Start();
    thread->WaitUntilEnded(AStop);
    return thread->Result();
}

void TDownloadThread::DownloadFile(const QString& AUrl, const QString& ASaveFile,
                                   TDownloadProgressAnonEvent AProgress)
{
    const std::shared_ptr<TDownloadThread> thread = Create(AUrl, ASaveFile);
    thread->SetProgress(std::move(AProgress));
    thread->Start();
}

// --- properties ------------------------------------------------------------------------------

TDownloadProgressEvent TDownloadThread::OnProgress() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FOnProgress;
}

void TDownloadThread::SetOnProgress(TDownloadProgressEvent AValue)
{
    TCriticalSectionGuard guard(FCriticalSection);
    FOnProgress = std::move(AValue);
}

TDownloadProgressAnonEvent TDownloadThread::OnProgressAnon() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FOnProgressAnon;
}

void TDownloadThread::SetOnProgressAnon(TDownloadProgressAnonEvent AValue)
{
    TCriticalSectionGuard guard(FCriticalSection);
    FOnProgressAnon = std::move(AValue);
}

TDownloadStatus TDownloadThread::Status() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FStatus;
}

QString TDownloadThread::ErrorMsg() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FErrorMsg;
}

qint64 TDownloadThread::BytesRead() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FBytesRead;
}

qint64 TDownloadThread::TotalBytes() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FTotalBytes;
}

int TDownloadThread::ProgressPercent() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return FProgressPercent;
}

TDownloadResult TDownloadThread::Result() const
{
    TCriticalSectionGuard guard(FCriticalSection);
    return TDownloadResult{FStatus, FErrorMsg, FBytesRead, FTotalBytes, FError, FHttpStatus};
}

// --- the state file ----------------------------------------------------------------------------

void TDownloadThread::LoadDownInfo()
{
    QFile file(FDownInfoFileName);
    if (!file.exists())
        return;
    const json::TJson info =
        file.open(QIODevice::ReadOnly) ? json::TJson::Parse(file.readAll()) : json::TJson();
    file.close();
    // A state written before addresses were stored without their user name still counts.
    if (!info.IsObject()
        || StoredAddress(info.GetString(QStringLiteral("URL")))
                   .compare(StoredAddress(FURL), Qt::CaseInsensitive)
               != 0) {
        QFile::remove(FDownInfoFileName);
        QFile::remove(FDownloadFileName);
        return;
    }
    const QFileInfo partial(FDownloadFileName);
    const qint64 onDisk = partial.isFile() ? partial.size() : 0;
    TCriticalSectionGuard guard(FCriticalSection);
    FBytesRead = qBound<qint64>(0, info.GetInt64(QStringLiteral("BytesRead")), onDisk);
    FBytesReadOld = FBytesRead;
    FValidator = SafeValidator(info.GetString(QStringLiteral("Validator")));
}

void TDownloadThread::SaveDownInfo()
{
    json::TJson info = json::TJson::Object();
    {
        TCriticalSectionGuard guard(FCriticalSection);
        info.SetMember(QStringLiteral("URL"), StoredAddress(FURL));
        info.SetMember(QStringLiteral("FileName"), FOriginalFileName);
        info.SetMember(QStringLiteral("BytesRead"), FBytesRead);
        if (!FValidator.isEmpty())
            info.SetMember(QStringLiteral("Validator"), QString::fromLatin1(FValidator));
        FSavedBytes = FBytesRead;
    }
    FSavedAt = std::chrono::steady_clock::now();
    // Written beside and renamed over the old one: a process killed meanwhile leaves the old state
    // or the new one, never half of one.
    const QString part = FDownInfoFileName + NewSuffix;
    TUtils::StrToFile(part, info.ToString(), false);
    if (std::rename(QFile::encodeName(part).constData(),
                    QFile::encodeName(FDownInfoFileName).constData())
        != 0) {
        const QString reason = qt_error_string(errno);
        QFile::remove(part);
        throw EWriteError(QStringLiteral("Cannot rename \"%1\". %2").arg(part, reason));
    }
}

void TDownloadThread::SaveWhileRunning()
{
    qint64 bytes;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        bytes = FBytesRead;
    }
    const bool due = bytes - FSavedBytes >= SaveEveryBytes
                     || (bytes != FSavedBytes
                         && std::chrono::steady_clock::now() - FSavedAt
                                >= std::chrono::milliseconds(SaveEveryMs));
    // The bytes go to the file before the state tells of them.
    if (due && FlushBuffer())
        SaveDownInfoQuietly();
}

void TDownloadThread::SaveDownInfoQuietly()
{
    try {
        SaveDownInfo();
    } catch (const std::exception&) {
        // While the body comes a state that cannot be written costs only the resume point; the
        // write when the download ends reports what is wrong.
    }
}

void TDownloadThread::NoteFileFault(int AErrno)
{
    FFileFault = true;
    FFileErrno = AErrno;
}

void TDownloadThread::FileFault(const QString& AText)
{
    // A fault noted on the way keeps its own error number.
    if (!FFileFault)
        NoteFileFault(errno);
    throw EWriteError(AText);
}

void TDownloadThread::AttemptFault(TDownloadError AError, const QString& AText, int AHttpStatus)
{
    FAttemptError = AError;
    FAttemptStatus = AHttpStatus;
    throw Exception(AText);
}

void TDownloadThread::Quiet()
{
    // The bytes go to the file before the state tells of them.
    if (FlushBuffer())
        SaveDownInfoQuietly();
}

void TDownloadThread::SaveDownInfoSafe()
{
    try {
        SaveDownInfo();
    } catch (const std::exception& e) {
        TCriticalSectionGuard guard(FCriticalSection);
        if (FErrorMsg.isEmpty())
            FErrorMsg = QStringLiteral("SaveDownInfo failed: ") + ExceptionMessage(e);
    }
}

void TDownloadThread::DeleteFiles()
{
    QFile::remove(FDownloadFileName);
    QFile::remove(FDownInfoFileName);
    QFile::remove(FDownInfoFileName + NewSuffix);
}

// --- the partial file --------------------------------------------------------------------------

void TDownloadThread::OpenStream()
{
    CloseStream();
    auto stream = std::make_unique<QFile>(FDownloadFileName);
    // Unbuffered: the body is gathered in a buffer of our own.
    if (!stream->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        NoteFileFault(errno);
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(FDownloadFileName, stream->errorString()));
    }
    qint64 keep;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        FBytesRead = qBound<qint64>(0, FBytesRead, stream->size());
        FBytesReadOld = FBytesRead;
        keep = FBytesRead;
    }
    // Cut only what is too long: ext4 takes a cut file for one being replaced and writes all of
    // it out when it is closed, which halves the throughput of a fresh download.
    if ((stream->size() != keep && !stream->resize(keep)) || !stream->seek(keep))
        FileFault(QStringLiteral("Cannot cut file \"%1\". %2")
                      .arg(FDownloadFileName, stream->errorString()));
    FStream = std::move(stream);
}

void TDownloadThread::CloseStream()
{
    if (FStream)
        FlushBuffer();
    FStream.reset();
    FWriteBuffer = QByteArray();
}

bool TDownloadThread::WriteAll(const char* AData, qint64 ASize)
{
    // A disk that fills up takes part of a write first; only the next one tells why it stopped.
    for (qint64 done = 0; done < ASize;) {
        errno = 0;
        const qint64 n = FStream ? FStream->write(AData + done, ASize - done) : -1;
        if (n <= 0) {
            NoteFileFault(errno);
            return false;
        }
        done += n;
    }
    return true;
}

bool TDownloadThread::FlushBuffer()
{
    if (FWriteBuffer.isEmpty())
        return true;
    const bool written = WriteAll(FWriteBuffer.constData(), FWriteBuffer.size());
    FWriteBuffer.resize(0);
    return written;
}

bool TDownloadThread::WriteBody(const char* AData, qint64 ASize)
{
    if (!FStream) {
        NoteFileFault(0);
        return false;
    }
    if (FWriteBuffer.size() + ASize > WriteBufferSize && !FlushBuffer())
        return false;
    if (ASize >= WriteBufferSize)
        return WriteAll(AData, ASize);
    if (FWriteBuffer.capacity() < WriteBufferSize)
        FWriteBuffer.reserve(WriteBufferSize);
    FWriteBuffer.append(AData, ASize);
    return true;
}

qint64 TDownloadThread::ExpectedSize(const http::THttpResponse& AResponse) const
{
    const qint64 length = AResponse.ContentLength();
    if (AResponse.Status == 206) {
        const http::THttpContentRange range = AResponse.ContentRange();
        if (range.Valid && range.Total > 0)
            return range.Total;
        TCriticalSectionGuard guard(FCriticalSection);
        return length > 0 ? length + FBytesReadOld : 0;
    }
    return length > 0 ? length : 0;
}

// --- progress ----------------------------------------------------------------------------------

void TDownloadThread::WorkBegin(qint64 ATotal)
{
    {
        TCriticalSectionGuard guard(FCriticalSection);
        if (ATotal > 0)
            FTotalBytes = ATotal + FBytesRead;
        FProgressPercent = -1;
    }
    DoProgress();
}

void TDownloadThread::Work(qint64 AReceived)
{
    bool changed;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        FBytesRead = FBytesReadOld + AReceived;
        const int percent = PercentOf(FBytesRead, FTotalBytes);
        changed = percent != FProgressPercent;
        FProgressPercent = percent;
    }
    SaveWhileRunning();
    // Only a new percentage goes to the main thread: a handover per piece of the body would
    // cost more than the transfer itself.
    if (changed)
        DoProgress();
}

void TDownloadThread::DoProgress()
{
    TDownloadResult r;
    int percent;
    TDownloadProgressEvent onProgress;
    TDownloadProgressAnonEvent onProgressAnon;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        r = TDownloadResult{FStatus, FErrorMsg, FBytesRead, FTotalBytes};
        percent = FProgressPercent;
        onProgress = FOnProgress;
        onProgressAnon = FOnProgressAnon;
    }
    // A callback's exception stays on the main thread: it must neither fail the download nor
    // cross the transfer library, which calls this from its own callbacks.
    auto deliver = [](const std::function<void()>& call) {
        TThread::Synchronize([&call] {
            try {
                call();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                qWarning("Exception in a download progress callback: %s",
                         qUtf8Printable(ExceptionMessage(e)));
            } catch (...) {
                qWarning("Exception in a download progress callback");
            }
        });
    };
    if (onProgress)
        deliver([&] { onProgress(this, r.BytesRead, r.TotalBytes, percent, r.Status, r.ErrorMsg); });
    if (onProgressAnon)
        deliver([&] { onProgressAnon(r.BytesRead, r.TotalBytes, percent, r.Status, r.ErrorMsg); });
}

// --- the thread body ---------------------------------------------------------------------------

void TDownloadThread::Execute()
{
    struct TCompletion {
        TEvent& Event;
        ~TCompletion() { Event.SetEvent(); }
    } completion{FCompletionEvent};

    int attempts = 0;
    while (!IsPaused() && !Terminated() && attempts < MaxRetries()) {
        QString error;
        FAttemptError = deNone;
        FAttemptStatus = 0;
        try {
            RunAttempt();
            break;
        } catch (const std::exception& e) {
            error = ExceptionMessage(e);
        } catch (...) {
            error = QStringLiteral("Unknown error");
        }
        // The data received so far goes to the disk before the state file tells of it.
        CloseStream();
        if (IsPaused())
            break;
        // Trying again cannot mend the local disk: the same fault would only come later.
        ++attempts;
        TDownloadError kind = FAttemptError == deNone ? deOther : FAttemptError;
        if (std::exchange(FFileFault, false)) {
            attempts = qMax(attempts, MaxRetries());
            kind = FileErrorOf(FFileErrno);
        }
        const bool restart = std::exchange(FRestartFromZero, false);
        if (restart) {
            {
                TCriticalSectionGuard guard(FCriticalSection);
                FBytesRead = 0;
                FBytesReadOld = 0;
                FValidator.clear();
            }
            DeleteFiles();
        }
        {
            TCriticalSectionGuard guard(FCriticalSection);
            FStatus = dsError;
            FErrorMsg = error;
            FError = kind;
            FHttpStatus = kind == deServerError ? FAttemptStatus : 0;
        }
        if (!restart)
            SaveDownInfoSafe();
        DoProgress();
        if (attempts < MaxRetries() && !restart
            && FStopEvent.WaitFor(quint32(qMax(0, RetryDelayMs()))) == wrSignaled)
            break;
    }
    CloseStream();
    FinishThread();
}

void TDownloadThread::RunAttempt()
{
    {
        TCriticalSectionGuard guard(FCriticalSection);
        FStatus = dsDownloading;
        FErrorMsg.clear();
    }
    OpenStream();

    http::THttpRequest request = http::THttpRequest::Get(FURL);
    {
        TCriticalSectionGuard guard(FCriticalSection);
        if (FBytesRead > 0) {
            request.RangeFrom = FBytesRead;
            request.IfRange = FValidator;
        }
    }
    FWorkBegun = false;
    const qint64 rangeFrom = request.RangeFrom;
    request.OnBodyStart = [this, rangeFrom](const http::THttpResponse& head) {
        return BodyStart(head, rangeFrom);
    };
    request.Sink = [this](const char* data, qsizetype size) { return WriteBody(data, size); };
    request.OnProgress = [this](qint64 received, qint64 total) {
        if (!std::exchange(FWorkBegun, true))
            WorkBegin(total);
        else
            Work(received);
    };
    request.OnQuiet = [this] { Quiet(); };
    request.QuietMs = SaveEveryMs;
    const http::THttpResponse response = FIdHTTP->Execute(request);
    if (!FlushBuffer() || FFileFault)
        FileFault(QStringLiteral("Cannot write file \"%1\". %2")
                      .arg(FDownloadFileName, FStream->errorString()));

    if (IsPaused()) {
        CloseStream();
        return;
    }
    if (!response.Completed())
        AttemptFault(TransferErrorOf(response.Failure), response.ErrorText);
    if (!response.IsSuccess()) {
        if (response.Status == 416)
            FRestartFromZero = true;
        AttemptFault(deServerError,
                     QStringLiteral("HTTP/1.1 %1 %2")
                         .arg(response.Status)
                         .arg(QString::fromLatin1(response.ReasonPhrase))
                         .trimmed(),
                     response.Status);
    }
    const qint64 size = FStream->size();
    const qint64 expected = ExpectedSize(response);
    if (expected > 0 && size != expected) {
        FRestartFromZero = true;
        AttemptFault(deSizeMismatch,
                     QStringLiteral("Size mismatch (expected %1 bytes, received %2 bytes)")
                         .arg(expected)
                         .arg(size));
    }
    CloseStream();
    bool completed;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        if (!FPaused.load())
            FStatus = dsCompleted;
        completed = FStatus == dsCompleted;
    }
    if (completed) {
        FinishDownload();
        if (Status() == dsCompleted)
            DoProgress();
    }
}

bool TDownloadThread::BodyStart(const http::THttpResponse& AHead, qint64 ARangeFrom)
{
    const QByteArray validator = ValidatorOf(AHead);
    const bool restart = ARangeFrom > 0 && AHead.Status != 206;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        FValidator = validator;
    }
    if (restart) {
        // The whole file came in answer to a range request: the server's copy has changed since
        // the partial data was fetched (If-Range), or the server serves no ranges. It replaces
        // the partial data from the start.
        if (!FStream || !FStream->resize(0) || !FStream->seek(0)) {
            NoteFileFault(errno);
            return false;
        }
        const qint64 length = AHead.ContentLength();
        TCriticalSectionGuard guard(FCriticalSection);
        FBytesReadOld = 0;
        FBytesRead = 0;
        FTotalBytes = length > 0 ? length : 0;
        FProgressPercent = PercentOf(0, FTotalBytes);
    }
    // From here on the partial file holds the start of this answer's file: tell it at once, so
    // that even a process killed in its first second leaves a state to resume from.
    SaveDownInfoQuietly();
    return true;
}

void TDownloadThread::FinishDownload()
{
    if (!QFile::exists(FDownloadFileName))
        return;
    CloseStream();
    if (QFile::exists(FOriginalFileName))
        QFile::remove(FOriginalFileName);
    if (!QFile::rename(FDownloadFileName, FOriginalFileName)) {
        {
            TCriticalSectionGuard guard(FCriticalSection);
            FStatus = dsError;
            FErrorMsg = QStringLiteral("Failed to rename file");
            FError = deFile;
        }
        DoProgress();
    } else {
        // A state a killed run was writing goes with the one it would have replaced.
        QFile::remove(FDownInfoFileName);
        QFile::remove(FDownInfoFileName + NewSuffix);
    }
}

void TDownloadThread::FinishThread()
{
    bool flag;
    TDownloadStatus status;
    {
        TCriticalSectionGuard guard(FCriticalSection);
        // A stop that comes after the file is in place changes nothing: it is there.
        if (FStatus != dsCompleted) {
            if (FCancelled.load())
                FStatus = dsIdle;
            else if (FPaused.load())
                FStatus = dsPaused;
        }
        flag = FCancelled.load() || FPaused.load();
        status = FStatus;
    }
    if (status != dsCompleted) {
        if (FCancelled.load() && DeleteFilesOnCancel())
            DeleteFiles();
        else if (flag)
            SaveDownInfoSafe();
    }
    if (flag)
        DoProgress();
}

}  // namespace vt
