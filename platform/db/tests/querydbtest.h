#pragma once
// The fixture the query tests on real databases share: SQLite files and embedded Firebird.

#include "platform/db/adquery.h"
#include "platform/db/tests/dbtestutil.h"

#include <gtest/gtest.h>

namespace vt::db::test {

enum TBackend { bkSQLite, bkFirebird };

// A fresh database per test with DEPT, ITEM (keyed), TAG (no key) and the view V_ITEM; Conn is
// the query's connection, Other a second one that plays "someone else".
class QueryDbTest : public vt::test::FirebirdDbTest {
protected:
    void MakeDatabase(TBackend backend)
    {
        static int counter = 0;
        FBackend = backend;
        const QString name = QStringLiteral("q%1").arg(++counter);
        if (backend == bkFirebird) {
            FPath = NewDatabase(name + QStringLiteral(".fdb"));
            ASSERT_FALSE(FPath.isEmpty());
        } else {
            FPath = Folder() + QLatin1Char('/') + name + QStringLiteral(".db");
        }
        Use(Conn);
        const QStringList schema = {
            "CREATE TABLE DEPT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL UNIQUE)",
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, DEPT_ID INTEGER REFERENCES DEPT(ID), "
            "NAME VARCHAR(40) NOT NULL, QTY INTEGER, PRICE NUMERIC(15,2))",
            "CREATE TABLE TAG (CODE VARCHAR(10), LABEL VARCHAR(40))",
            "CREATE VIEW V_ITEM AS SELECT ID, NAME, QTY FROM ITEM",
            "INSERT INTO DEPT (ID, NAME) VALUES (1, 'Satış')",
            "INSERT INTO DEPT (ID, NAME) VALUES (2, 'Depo')",
            "INSERT INTO DEPT (ID, NAME) VALUES (3, 'Muhasebe')",
            "INSERT INTO DEPT (ID, NAME) VALUES (4, 'İK')",
            "INSERT INTO ITEM VALUES (1, 1, 'Kalem', 10, 2.5)",
            "INSERT INTO ITEM VALUES (2, 1, 'Defter', 5, 12.75)",
            "INSERT INTO ITEM VALUES (3, 2, 'Silgi', NULL, 1)",
            "INSERT INTO ITEM VALUES (4, 3, 'Cetvel', 7, NULL)",
            "INSERT INTO TAG VALUES ('A', 'bir')",
            "INSERT INTO TAG VALUES ('B', 'iki')",
        };
        for (const QString& sql : schema)
            Conn.ExecSQL(sql);
        if (backend == bkSQLite)
            Conn.ExecSQL(QStringLiteral("CREATE TABLE LOG (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, TXT VARCHAR(40))"));
        Q.SetName(QStringLiteral("Query1"));
        Q.SetConnection(&Conn);
    }

    bool Firebird() const { return FBackend == bkFirebird; }
    // The server's words for a failure, by back end.
    QString Text(const char* sqlite, const char* firebird) const
    {
        return QString::fromUtf8(Firebird() ? firebird : sqlite);
    }

    void Use(TADConnection& c) const
    {
        if (Firebird())
            UseFirebird(c, FPath);
        else
            UseSqlite(c, FPath);
    }

    // The other connection, connected.
    TADConnection& Others()
    {
        if (!Other.Connected()) {
            Use(Other);
            Other.Open();
        }
        return Other;
    }
    // A value as the other connection reads it: committed work only.
    QVariant Committed(const QString& sql) { return Others().ExecSQLScalar(sql); }
    // A change made and committed by someone else.
    void Elsewhere(const QString& sql) { Others().ExecSQL(sql); }

    void SetSql(const QString& sql) { Q.SQL().SetText(sql); }
    TField* F(const char* name) const { return Q.FieldByName(QString::fromLatin1(name)); }

    TBackend FBackend = bkSQLite;
    QString FPath;
    TADConnection Conn;
    TADConnection Other;
    TADQuery Q;
};

}  // namespace vt::db::test
