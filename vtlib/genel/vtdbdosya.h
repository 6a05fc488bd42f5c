#pragma once
// The file-archive component: the connection of the database that holds the archive table DOSYA,
// and the count of the files one record owns there, which the grid and menu helpers show.

#include "platform/rtl/trackedobject.h"

#include <QObject>
#include <QString>

namespace vt {

namespace db {
class TADConnection;
}

class TVtDBDosya : public QObject {
    Q_OBJECT
public:
    // Registers with AOwner, which frees it.
    explicit TVtDBDosya(QObject* AOwner = nullptr);

    // The archive database's connection; not owned.
    db::TADConnection* Connection() const;
    void SetConnection(db::TADConnection* AValue);

private:
    TTrackedPtr<db::TADConnection> FConnection;
};

// The number of files stored for the record BagKodu: "SELECT COUNT(*) FROM DOSYA WHERE
// BAGKODU=" with BagKodu as a text value, on ADosya's connection. Failures reach the caller;
// EArgumentException without a component or a connection.
int DosyaSayisi(TVtDBDosya* ADosya, const QString& BagKodu);

}  // namespace vt
