#pragma once
// A bare attachment through the Firebird client library with the lc_ctype of one's choice, as the
// Windows program's client attached: what it sends is the bytes given, what it reads is the bytes
// the server hands over. The peer the connection's character set is checked against.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace vt::test {

class FbClientPeer {
public:
    // Attaches to the database file at path (embedded engine) with lc_ctype (WIN1254, UTF8, NONE).
    FbClientPeer(const QString& path, const QByteArray& lcCtype);
    ~FbClientPeer();
    FbClientPeer(const FbClientPeer&) = delete;
    FbClientPeer& operator=(const FbClientPeer&) = delete;

    // Empty when attached, else the engine's message.
    QString Error() const { return FError; }

    // Runs sql, its bytes as given, in a transaction of its own that is committed; each of params
    // is bound to a "?" as text of the attachment's character set. Empty on success, else the
    // engine's message as the bytes it sent (exception texts are in the attachment's set).
    QByteArray Exec(const QByteArray& sql, const QList<QByteArray>& params = {});

    // The first column of the first row of select (params bound as Exec binds them), as the bytes
    // the server hands over: text without a CHAR's padding, a blob's content, an integer's
    // digits; a null QByteArray for NULL. error (when given) is set to the engine's message, or
    // "no row".
    QByteArray Bytes(const QByteArray& select, const QList<QByteArray>& params = {}, QByteArray* error = nullptr);

private:
    struct TState;
    std::unique_ptr<TState> FState;
    QString FError;
};

}  // namespace vt::test
