/*
 * Implements the loopback HTTP(S) test server over a Private part that holds, under the mutex m,
 * an entry per path (content plus behaviour) and a request log with per-path counts. Start hands
 * the listener a callback that passes a descriptor to Serve. The set methods replace an entry's
 * content or one behaviour under the lock, and the readers copy under it. waitForRequestCount
 * waits on the listener's changed condition for a path's count to reach a number.
 */
#include "tests/support/httpserver.h"

#include "tests/support/httpserver_p.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace vt::test {

void TLoopbackHttpServer::Private::Start()
{
    // A TLS server whose context could not be made records an error and never starts listening, so
    // isListening is false.
    if (tls && !tlsContext) {
        error = QStringLiteral("the TLS context could not be made from the certificate");
        return;
    }
    // A listener that cannot start leaves its own error in error.
    if (!listener.Start([this](int fd) { Serve(fd); }))
        error = listener.Error();
}

TLoopbackHttpServer::TLoopbackHttpServer() : d(std::make_unique<Private>(nullptr, false))
{
    d->Start();
}

TLoopbackHttpServer::TLoopbackHttpServer(ssl_ctx_st* tlsContext)
    : d(std::make_unique<Private>(tlsContext, true))
{
    d->Start();
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    // The listener is stopped before d and its entries are destroyed.
    stop();
}

bool TLoopbackHttpServer::isListening() const
{
    return d->listener.Listening();
}

QString TLoopbackHttpServer::errorString() const
{
    return d->error;
}

quint16 TLoopbackHttpServer::port() const
{
    return d->listener.Port();
}

QString TLoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(d->tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(d->listener.Port());
}

QString TLoopbackHttpServer::url(const QString& path) const
{
    return baseUrl() + path;
}

void TLoopbackHttpServer::stop()
{
    d->listener.Stop();
}

void TLoopbackHttpServer::setFile(const QString& path, const QByteArray& data,
                                  const QDateTime& lastModified)
{
    TContent c;
    c.kind = TContent::Memory;
    c.data = data;
    // The entity tag is the first 32 hex digits of the content's SHA-256 in quotes, so equal data
    // gives an equal tag.
    c.etag = '"' + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32)
             + '"';
    QDateTime when = (lastModified.isValid() ? lastModified : QDateTime::currentDateTimeUtc())
                         .toUTC();
    // Milliseconds are dropped, as the HTTP date sent carries whole seconds.
    when = when.addMSecs(-when.time().msec());
    std::lock_guard<std::mutex> lock(d->m);
    // operator[] makes the entry when the path is new, keeping any behaviour already set on it.
    TContent& old = d->entries[path].content;
    // A client that resumes on the date alone must see that the content changed.
    if (!lastModified.isValid() && old.kind == TContent::Memory && old.modifiedAt >= when)
        when = old.modifiedAt.addSecs(1);
    // Example: two setFile calls without a date in one second both compute 12:00:00; the second is
    // moved to 12:00:01 so its Last-Modified differs.
    c.modifiedAt = when;
    c.lastModified = HttpDate(when);
    old = std::move(c);
}

void TLoopbackHttpServer::setDiskFile(const QString& path, const QString& fileName)
{
    TContent c;
    c.kind = TContent::Disk;
    c.fileName = fileName;
    std::lock_guard<std::mutex> lock(d->m);
    // Disk content stores only the file name; etag and lastModified read the file's size and time
    // when asked.
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setHtml(const QString& path, const QByteArray& html)
{
    TContent c;
    c.kind = TContent::Html;
    c.data = html;
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setResponse(const QString& path, int status, const QByteArray& body,
                                      const THttpHeaders& headers)
{
    TContent c;
    c.kind = TContent::Fixed;
    c.status = status;
    c.data = body;
    c.headers = headers;
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setRedirect(const QString& path, const QString& location, int status)
{
    TContent c;
    c.kind = TContent::Redirect;
    c.status = status;
    c.headers = {{"Location", location.toUtf8()}};
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setHandler(const QString& path, THttpHandler handler)
{
    TContent c;
    c.kind = TContent::Handler;
    c.handler = std::move(handler);
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::removePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(d->m);
    auto it = d->entries.find(path);
    // Only the content is reset; behaviours set for the path stay until clearBehaviours.
    if (it != d->entries.end())
        it->content = TContent();
}

void TLoopbackHttpServer::setIgnoreRange(const QString& path, bool ignore)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.ignoreRange = ignore;
}

void TLoopbackHttpServer::setFailFirst(const QString& path, int count, int status,
                                       const QByteArray& body)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    // A negative count or time is clamped to 0 here and in the setters below; the times arguments
    // of setDropAfter, setStall and setStallAfter are stored as given.
    b.failCount = std::max(0, count);
    b.failStatus = status;
    b.failBody = body;
}

void TLoopbackHttpServer::setThrottle(const QString& path, qint64 bytesPerSecond)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.bytesPerSecond = std::max<qint64>(0, bytesPerSecond);
}

void TLoopbackHttpServer::setChunkDelay(const QString& path, qint64 chunkBytes, int delayMs)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.chunkBytes = std::max<qint64>(0, chunkBytes);
    b.chunkDelayMs = std::max(0, delayMs);
}

void TLoopbackHttpServer::setDropAfter(const QString& path, qint64 bodyBytes, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.dropAfter = std::max<qint64>(0, bodyBytes);
    b.dropTimes = times;
}

void TLoopbackHttpServer::setStall(const QString& path, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.stallTimes = times;
}

void TLoopbackHttpServer::setStallAfter(const QString& path, qint64 bodyBytes, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.stallAfter = std::max<qint64>(0, bodyBytes);
    b.stallAfterTimes = times;
}

void TLoopbackHttpServer::clearBehaviours(const QString& path)
{
    std::lock_guard<std::mutex> lock(d->m);
    auto it = d->entries.find(path);
    if (it != d->entries.end())
        it->behaviour = TBehaviour();
}

QByteArray TLoopbackHttpServer::etag(const QString& path) const
{
    std::unique_lock<std::mutex> lock(d->m);
    // The content is copied and the lock released before the file system is asked.
    const TContent c = d->entries.value(path).content;
    lock.unlock();
    if (c.kind == TContent::Memory)
        return c.etag;
    if (c.kind != TContent::Disk)
        return QByteArray();
    const QFileInfo fi(c.fileName);
    if (!fi.isFile())
        return QByteArray();
    // Example: a file of 255 bytes modified 4096 ms after the epoch gets "1000-ff".
    return '"' + QByteArray::number(fi.lastModified().toMSecsSinceEpoch(), 16) + '-'
           + QByteArray::number(fi.size(), 16) + '"';
}

QByteArray TLoopbackHttpServer::lastModified(const QString& path) const
{
    std::unique_lock<std::mutex> lock(d->m);
    const TContent c = d->entries.value(path).content;
    lock.unlock();
    if (c.kind == TContent::Memory)
        return c.lastModified;
    if (c.kind != TContent::Disk)
        return QByteArray();
    const QFileInfo fi(c.fileName);
    return fi.isFile() ? HttpDate(fi.lastModified()) : QByteArray();
}

QList<THttpRequest> TLoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->log;
}

QList<THttpRequest> TLoopbackHttpServer::requests(const QString& path) const
{
    std::lock_guard<std::mutex> lock(d->m);
    QList<THttpRequest> result;
    // The matching requests are copied in log order while the lock is held.
    for (const auto& r : d->log) {
        if (r.path == path)
            result.append(r);
    }
    return result;
}

int TLoopbackHttpServer::requestCount(const QString& path) const
{
    std::lock_guard<std::mutex> lock(d->m);
    // A path never requested counts 0.
    return d->counts.value(path);
}

void TLoopbackHttpServer::clearLog()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->log.clear();
    // Counts are cleared with the log, so a later waitForRequestCount counts from zero.
    d->counts.clear();
}

bool TLoopbackHttpServer::waitForRequestCount(const QString& path, int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // A client driven by this thread's event loop must go on while the test waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::unique_lock<std::mutex> lock(d->m);
        if (d->counts.value(path) >= count)
            return true;
        // left is what remains of timeoutMs; once it reaches 0 after a failed check, the wait
        // reports false.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        // The wait lasts at most 5 ms, so events are processed and the count rechecked even when
        // no change is signalled.
        d->listener.changed.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(left, 5)));
    }
}

TLoopbackHttpsServer::TLoopbackHttpsServer(const TTestCertificate& cert)
    : TLoopbackHttpServer(detail::MakeServerContext(cert)), FCaFile(cert.certFile)
{
}

QString TLoopbackHttpsServer::caFile() const
{
    return FCaFile;
}

}  // namespace vt::test
