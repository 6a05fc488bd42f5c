#pragma once
// The error-text family of TVtGenelCmp: a raw database or data-set error message turned into a
// Turkish explanation in parts (problem, solution, note), with the table and column behind a
// unique-key violation looked up on the server.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Messages are compared
// upper- or lower-cased by Unicode's simple case mapping (length kept, whatever the locale), and
// every cut of the message stays inside it.

#include <QString>
#include <QStringList>

class QObject;

namespace vt {

class TVtGenelCmp;
namespace db {
class TADConnection;
}  // namespace db

class TVtGenelCmpHata {
public:
    // The user's text for Mesaj: the first matching rule among the network, lost-connection,
    // deadlock, login, database-file, system-resource, internet, rights, column-size and local
    // lock texts, else UNIQUEMesajBul, else the general text followed by the raw message. For a
    // network or lost connection MasterDB is closed and the main form too; for a database file
    // that cannot be opened MasterDB is closed. ASecond is not consulted. Raises only when the
    // unique-key lookup fails.
    QString HataMesajBul(db::TADConnection* MasterDB, QObject* ASecond, const QString& Mesaj);
    // The text for a unique or primary key violation with the table and column of the violated
    // constraint, read on MasterDB; empty for any other message. A failing lookup raises.
    QString UNIQUEMesajBul(db::TADConnection* MasterDB, const QString& Mesaj);

protected:
    TVtGenelCmpHata();
    ~TVtGenelCmpHata() = default;
    TVtGenelCmpHata(const TVtGenelCmpHata&) = delete;
    TVtGenelCmpHata& operator=(const TVtGenelCmpHata&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The translated parts joined by an empty line.
    QString Parcalar(const QStringList& AParts);
};

}  // namespace vt
