#pragma once
// A small stand-in for the control-panel computer's update service: serves one folder over HTTP,
// "/setupfiles.json" built from the setup programs in it (setupcatalogue.h) and the files
// themselves, with ranges so that an interrupted download resumes. Only plain file names directly
// in the folder are served; every connection is closed after one answer.

#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vt::kpserver {

class TKpServer : public QObject {
    Q_OBJECT
public:
    // A server for AFolder, not listening yet.
    explicit TKpServer(const QString& AFolder, QObject* AParent = nullptr);
    ~TKpServer() override;

    // Starts listening on AAddress and APort (0: a free port); false with ErrorString set when it
    // cannot.
    bool Listen(const QHostAddress& AAddress = QHostAddress::LocalHost, quint16 APort = 0);
    quint16 Port() const;
    QString ErrorString() const;
    // "http://<address>:<port>", the base address an installer is given.
    QString BaseUrl() const;

    // Told of each answer: method, target, status and the range sent ("" for a whole body).
    std::function<void(const QString& AMethod, const QString& ATarget, int AStatus,
                       const QString& ARange)>
        OnRequest;

private:
    void Accept();
    void Serve(QTcpSocket* ASocket);

    QString FFolder;
    QTcpServer* FServer = nullptr;
};

}  // namespace vt::kpserver
