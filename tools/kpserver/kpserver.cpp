#include "tools/kpserver/kpserver.h"

#include "tools/kpserver/setupcatalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace vt::kpserver {

namespace {

constexpr qsizetype MaxHeadBytes = 16 * 1024;
constexpr qint64 ChunkBytes = 64 * 1024;
// A peer that neither finishes its request nor takes the answer is dropped after this long.
constexpr int IdleTimeoutMs = 30000;

const QString CataloguePath = QStringLiteral("/setupfiles.json");

QByteArray StatusText(int AStatus)
{
    switch (AStatus) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Error";
    }
}

QByteArray HttpDate(const QDateTime& ATime)
{
    return QLocale::c()
        .toString(ATime.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

// One request's head as far as the server needs it.
struct TRequest {
    QByteArray Method;
    QByteArray Target;
    QByteArray Range;
    QByteArray IfRange;
};

bool ParseHead(const QByteArray& AHead, TRequest& ARequest)
{
    const QList<QByteArray> lines = AHead.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1."))
        return false;
    ARequest.Method = first[0];
    ARequest.Target = first[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "range")
            ARequest.Range = value;
        else if (name == "if-range")
            ARequest.IfRange = value;
    }
    return true;
}

// The plain file name the target asks for (percent-decoded, query dropped); empty when it names
// anything but a file directly in the served folder.
QString FileNameOf(const QByteArray& ATarget)
{
    QByteArray path = ATarget;
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    if (!path.startsWith('/'))
        return QString();
    const QString name = QUrl::fromPercentEncoding(path.mid(1));
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QChar(0)))
        return QString();
    return name;
}

// The byte range of a file of ASize that a "Range" value asks for; false when the value is not
// one range of bytes (the whole file is sent then). AUnsatisfiable when it starts past the end.
bool ParseRange(const QByteArray& AValue, qint64 ASize, qint64& AFrom, qint64& ATo,
                bool& AUnsatisfiable)
{
    AUnsatisfiable = false;
    if (!AValue.startsWith("bytes=") || AValue.contains(','))
        return false;
    const QByteArray bytes = AValue.mid(6).trimmed();
    const qsizetype dash = bytes.indexOf('-');
    if (dash < 0)
        return false;
    bool ok1 = true, ok2 = true;
    const QByteArray a = bytes.left(dash).trimmed(), b = bytes.mid(dash + 1).trimmed();
    if (a.isEmpty()) {  // the last b bytes
        const qint64 n = b.toLongLong(&ok2);
        if (!ok2 || n <= 0)
            return false;
        AFrom = qMax<qint64>(0, ASize - n);
        ATo = ASize - 1;
    } else {
        AFrom = a.toLongLong(&ok1);
        ATo = b.isEmpty() ? ASize - 1 : qMin(b.toLongLong(&ok2), ASize - 1);
        if (!ok1 || !ok2 || AFrom < 0 || (!b.isEmpty() && b.toLongLong() < AFrom))
            return false;
    }
    AUnsatisfiable = AFrom >= ASize;
    return true;
}

}  // namespace

TKpServer::TKpServer(const QString& AFolder, QObject* AParent)
    : QObject(AParent), FFolder(QDir(AFolder).absolutePath()), FServer(new QTcpServer(this))
{
    connect(FServer, &QTcpServer::newConnection, this, &TKpServer::Accept);
}

TKpServer::~TKpServer() = default;

bool TKpServer::Listen(const QHostAddress& AAddress, quint16 APort)
{
    return FServer->listen(AAddress, APort);
}

quint16 TKpServer::Port() const
{
    return FServer->serverPort();
}

QString TKpServer::ErrorString() const
{
    return FServer->errorString();
}

QString TKpServer::BaseUrl() const
{
    QString host = FServer->serverAddress().toString();
    if (FServer->serverAddress().protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    return QStringLiteral("http://%1:%2").arg(host).arg(Port());
}

void TKpServer::Accept()
{
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        idle->start(IdleTimeoutMs);
        connect(socket, &QTcpSocket::bytesWritten, idle, [idle] { idle->start(IdleTimeoutMs); });
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            if (socket->property("answered").toBool()) {
                socket->readAll();
                return;
            }
            head->append(socket->readAll());
            if (head->indexOf("\r\n\r\n") < 0 && head->size() <= MaxHeadBytes)
                return;
            socket->setProperty("answered", true);
            socket->setProperty("head", *head);
            Serve(socket);
        });
    }
}

void TKpServer::Serve(QTcpSocket* ASocket)
{
    const QByteArray head = ASocket->property("head").toByteArray();
    TRequest request;
    const bool parsed = head.indexOf("\r\n\r\n") >= 0 && ParseHead(head, request);

    auto answer = [&](int AStatus, QList<QPair<QByteArray, QByteArray>> AHeaders,
                      qint64 ALength, const QString& ARange) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(AStatus) + ' ' + StatusText(AStatus) + "\r\n";
        AHeaders.append({QByteArray("Content-Length"), QByteArray::number(ALength)});
        AHeaders.append({QByteArray("Connection"), QByteArray("close")});
        for (const auto& [name, value] : AHeaders)
            out += name + ": " + value + "\r\n";
        out += "\r\n";
        ASocket->write(out);
        if (OnRequest)
            OnRequest(QString::fromLatin1(request.Method), QString::fromLatin1(request.Target),
                      AStatus, ARange);
    };
    auto finish = [ASocket] {
        if (ASocket->bytesToWrite() == 0)
            ASocket->disconnectFromHost();
        else
            connect(ASocket, &QTcpSocket::bytesWritten, ASocket, [ASocket] {
                if (ASocket->bytesToWrite() == 0)
                    ASocket->disconnectFromHost();
            });
    };
    auto plain = [&](int AStatus, const QByteArray& ABody, const QByteArray& AType) {
        answer(AStatus, {{"Content-Type", AType}}, ABody.size(), QString());
        if (request.Method != "HEAD")
            ASocket->write(ABody);
        finish();
    };

    if (!parsed)
        return plain(400, "bad request\n", "text/plain");
    if (request.Method != "GET" && request.Method != "HEAD")
        return plain(405, "only GET and HEAD\n", "text/plain");

    QByteArray path = request.Target;
    if (path.indexOf('?') >= 0)
        path.truncate(path.indexOf('?'));
    if (QString::fromLatin1(path) == CataloguePath)
        return plain(200, SetupCatalogueJson(FFolder), "application/json; charset=utf-8");

    const QString name = FileNameOf(request.Target);
    const QFileInfo info(FFolder + u'/' + name);
    // A link may point anywhere; only what really lies in the folder is served.
    if (name.isEmpty() || !info.isFile()
        || QFileInfo(info.canonicalFilePath()).absolutePath() != QDir(FFolder).canonicalPath())
        return plain(404, "not found\n", "text/plain");

    auto file = std::make_shared<QFile>(info.filePath());
    if (!file->open(QIODevice::ReadOnly))
        return plain(404, "not found\n", "text/plain");
    const qint64 size = file->size();
    const QDateTime modified = info.lastModified();
    const QByteArray etag = '"' + QByteArray::number(size, 16) + '-'
                            + QByteArray::number(modified.toMSecsSinceEpoch(), 16) + '"';
    const QByteArray lastModified = HttpDate(modified);
    QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/octet-stream"},
                                                 {"Accept-Ranges", "bytes"},
                                                 {"ETag", etag},
                                                 {"Last-Modified", lastModified}};

    qint64 from = 0, to = size - 1;
    int status = 200;
    bool unsatisfiable = false;
    // A range of a file that changed since the partial copy was made would mix two files.
    const bool sameFile = request.IfRange.isEmpty() || request.IfRange == etag
                          || request.IfRange == lastModified;
    if (!request.Range.isEmpty() && sameFile
        && ParseRange(request.Range, size, from, to, unsatisfiable)) {
        if (unsatisfiable) {
            headers.append({QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)});
            answer(416, headers, 0, QString::fromLatin1(request.Range));
            return finish();
        }
        status = 206;
        headers.append({QByteArray("Content-Range"), "bytes " + QByteArray::number(from) + '-'
                                             + QByteArray::number(to) + '/' + QByteArray::number(size)});
    }
    const qint64 length = size == 0 ? 0 : to - from + 1;
    answer(status, headers, length,
           status == 206 ? QString::fromLatin1(request.Range) : QString());
    if (request.Method == "HEAD" || length == 0)
        return finish();

    // The body goes in chunks as the peer takes it, so a big package is never held whole.
    file->seek(from);
    auto left = std::make_shared<qint64>(length);
    auto pump = [ASocket, file, left] {
        while (*left > 0 && ASocket->bytesToWrite() < 4 * ChunkBytes) {
            const QByteArray chunk = file->read(qMin(ChunkBytes, *left));
            if (chunk.isEmpty()) {
                ASocket->abort();
                return;
            }
            *left -= chunk.size();
            ASocket->write(chunk);
        }
        if (*left == 0 && ASocket->bytesToWrite() == 0)
            ASocket->disconnectFromHost();
    };
    connect(ASocket, &QTcpSocket::bytesWritten, ASocket, pump);
    pump();
}

}  // namespace vt::kpserver
