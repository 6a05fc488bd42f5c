// A Firebird connection with a "CharacterSet" of its own runs in that set, as the Windows
// program's connection did: on a database of character set NONE holding the rows that program
// wrote (its code page's bytes), on a WIN1254 and on a UTF8 database, whatever a statement does
// with text (expressions, parameters without a type of their own, literals, sources, exception
// messages, binary blobs, long texts). Every expected value is what a bare client attachment with
// lc_ctype WIN1254 (FbClientPeer, the Windows program's client) reads or stores.
#include "platform/db/adquery.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "tests/support/fbclientpeer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QProcess>

#include <algorithm>
#include <clocale>
#include <memory>

namespace vt::db::test::charset {
namespace {

using vt::test::FbClientPeer;

const QString kNote = QStringLiteral("Müşteri notu: çağrı");
const QString kAd = QStringLiteral("Ayşe Gİ");
const QString kSoyad = QStringLiteral("Öztürk");

// The text of n characters, Turkish letters among them.
QString LongText(int n)
{
    const QString unit = QStringLiteral("Çağrı Işık şoför ĞÜŞİÖÇ ığüşöç 0123456789 ");
    QString text;
    while (text.size() < n)
        text += unit;
    text.truncate(n);
    return text;
}

QString Quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

class FirebirdCharsetTest : public vt::test::FirebirdDbTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        static int counter = 0;
        FPath = NewDatabase(QStringLiteral("charset%1.fdb").arg(++counter), QLatin1String(GetParam()));
        ASSERT_FALSE(FPath.isEmpty());
        // The database as the Windows program made and filled it, through its own client.
        Peer = std::make_unique<FbClientPeer>(FPath, "WIN1254");
        ASSERT_TRUE(Peer->Error().isEmpty()) << Peer->Error().toStdString();
        const QStringList schema = {
            "CREATE TABLE KISI (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(30), SOYAD VARCHAR(40), "
            "NOTU BLOB SUB_TYPE 1, HAM BLOB SUB_TYPE 0, UZUN VARCHAR(10000) CHARACTER SET WIN1254, "
            "VW VARCHAR(32765) CHARACTER SET WIN1254)",
            "CREATE EXCEPTION E_STOK 'Stok yetersiz: çağrı'",
            "CREATE TRIGGER KISI_BI FOR KISI BEFORE INSERT AS BEGIN IF (NEW.ID = 99) THEN EXCEPTION E_STOK; END",
            QStringLiteral("INSERT INTO KISI (ID, AD, SOYAD, NOTU, HAM, UZUN) VALUES (1, %1, %2, %3, %3, %4)")
                .arg(Quoted(kAd), Quoted(kSoyad), Quoted(kNote), Quoted(LongText(10000))),
            "INSERT INTO KISI (ID, AD) VALUES (2, 'Kod #001 Müşteri')",
            "INSERT INTO KISI (ID, AD) VALUES (3, '#00FF00 yeşil')",
        };
        for (const QString& sql : schema)
            ASSERT_EQ(Peer->Exec(ToAnsi(sql)), QByteArray()) << sql.left(200).toStdString();
        UseFirebird(Conn, FPath);
        Conn.Params().SetValues(QStringLiteral("CharacterSet"), QStringLiteral("WIN1254"));
    }

    void TearDown() override
    {
        Ds.reset();
        Tr.reset();
        Db.reset();
        Q.Close();
        Conn.Close();
        Peer.reset();
    }

    // What the Windows program's client reads of select's first value.
    QString PeerText(const QString& select, const QStringList& params = {}) const
    {
        QList<QByteArray> bytes;
        for (const QString& p : params)
            bytes.append(ToAnsi(p));
        QByteArray error;
        const QByteArray value = Peer->Bytes(ToAnsi(select), bytes, &error);
        return error.isEmpty() ? FromAnsi(value) : QStringLiteral("failed: ") + QString::fromLatin1(error);
    }

    // The bytes the database keeps for column of KISI's row id.
    QByteArray Stored(const char* column, int id) const
    {
        QByteArray error;
        const QByteArray value = Peer->Bytes(
            QStringLiteral("SELECT CAST(%1 AS BLOB SUB_TYPE BINARY) FROM KISI WHERE ID = %2").arg(QLatin1String(column)).arg(id).toLatin1(),
            {}, &error);
        return error.isEmpty() ? value : "failed: " + error;
    }

    // An IBX data set over select on a database of the program's parameters.
    TIBDataSet& IbDataSet(const QString& select)
    {
        Ds.reset();
        Tr.reset();
        Db = std::make_unique<TIBDatabase>();
        Db->SetDatabaseName(FPath);
        Db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
        Db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
        Db->Params().Add(QStringLiteral("lc_ctype=WIN1254"));
        Tr = std::make_unique<TIBTransaction>(Db.get());
        Db->SetDefaultTransaction(Tr.get());
        Ds = std::make_unique<TIBDataSet>();
        Ds->SetDatabase(Db.get());
        Ds->SelectSQL().SetText(select);
        return *Ds;
    }

    // The values of select's first column, row by row, in each family and one value at a time.
    struct TReads {
        QStringList Query, IbDataSet;
        QString Scalar;
    };
    TReads Read(const QString& select, const QString& param = QString())
    {
        TReads reads;
        const auto rows = [](TDataSet& d) {
            QStringList values;
            for (d.First(); !d.Eof(); d.Next())
                values.append(d.Fields()[0]->AsString());
            return values;
        };
        Q.Close();
        Q.SetConnection(&Conn);
        Q.SQL().SetText(select);
        if (!param.isNull())
            Q.ParamByName(QStringLiteral("P"))->SetAsString(param);
        Q.Open();
        reads.Query = rows(Q);
        Q.Close();
        TIBDataSet& ds = IbDataSet(select);
        if (!param.isNull())
            ds.ParamByName(QStringLiteral("P"))->SetAsString(param);
        ds.Open();
        reads.IbDataSet = rows(ds);
        ds.Close();
        QList<TDbParamValue> params;
        if (!param.isNull())
            params.append(P(QStringLiteral("P"), param));
        reads.Scalar = Conn.ExecSQLScalar(select, params).toString();
        return reads;
    }

    bool NoneDb() const { return QByteArray(GetParam()) == "NONE"; }

    QString FPath;
    std::unique_ptr<FbClientPeer> Peer;
    TADConnection Conn;
    TADQuery Q;
    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<TIBTransaction> Tr;
    std::unique_ptr<TIBDataSet> Ds;
};

// The everyday expressions over a Turkish row read what the Windows program reads.
TEST_P(FirebirdCharsetTest, ExpressionsOverTheProgramsRowsRead)
{
    ASSERT_EQ(PeerText(QStringLiteral("SELECT SOYAD FROM KISI WHERE ID = 1")), kSoyad);
    const char* expressions[] = {
        "COALESCE(SOYAD, '')", "COALESCE(SOYAD, '-')", "IIF(SOYAD IS NULL, '', SOYAD)",
        "CASE WHEN ID = 1 THEN SOYAD ELSE 'yok' END", "REPLACE(SOYAD, 'rk', 'RK')", "CAST(SOYAD AS VARCHAR(40))",
        "'Sn. ' || SOYAD", "SOYAD || ' Bey'", "CAST(ID AS VARCHAR(5)) || ': ' || AD", "UPPER(AD) || ' - ' || NOTU",
    };
    for (const char* expression : expressions) {
        SCOPED_TRACE(expression);
        const QString select = QStringLiteral("SELECT %1 FROM KISI WHERE ID = 1").arg(QLatin1String(expression));
        const QString expected = PeerText(select);
        ASSERT_FALSE(expected.startsWith(u"failed")) << expected.toStdString();
        ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](QChar c) { return c.unicode() > 0x7F; }))
            << expected.toStdString();
        const TReads reads = Read(select);
        EXPECT_EQ(reads.Query, QStringList{expected});
        EXPECT_EQ(reads.IbDataSet, QStringList{expected});
        EXPECT_EQ(reads.Scalar, expected);
    }

    // A literal row beside a stored one.
    const QString union_ = QStringLiteral(
        "SELECT AD FROM KISI WHERE ID = 1 UNION ALL SELECT 'Şükrü Bey' FROM RDB$DATABASE");
    QStringList expected = PeerText(QStringLiteral("SELECT LIST(AD, '|') FROM (%1)").arg(union_)).split(u'|');
    expected.sort();
    ASSERT_EQ(expected, (QStringList{kAd, QStringLiteral("Şükrü Bey")}));
    TReads reads = Read(union_);
    reads.Query.sort();
    reads.IbDataSet.sort();
    EXPECT_EQ(reads.Query, expected);
    EXPECT_EQ(reads.IbDataSet, expected);
}

// A parameter at a place with no type of its own finds what the Windows program finds and
// stores what it stores.
TEST_P(FirebirdCharsetTest, ParametersWithoutATypeOfTheirOwn)
{
    const struct {
        const char* Sql;
        QString Value;
    } finds[] = {
        {"SELECT COUNT(*) FROM KISI WHERE AD LIKE :P || '%'", QStringLiteral("Ayş")},
        {"SELECT COUNT(*) FROM KISI WHERE AD = :P || ''", kAd},
        {"SELECT COUNT(*) FROM KISI WHERE AD = CAST(:P AS VARCHAR(30))", kAd},
        {"SELECT COUNT(*) FROM KISI WHERE AD STARTING WITH :P", QStringLiteral("Kod #001 Mü")},
        {"EXECUTE BLOCK (X VARCHAR(30) = :P) RETURNS (N INTEGER) AS BEGIN "
         "SELECT COUNT(*) FROM KISI WHERE AD = :X INTO :N; SUSPEND; END",
         kAd},
    };
    for (const auto& c : finds) {
        SCOPED_TRACE(c.Sql);
        const QString sql = QLatin1String(c.Sql);
        const QString expected = PeerText(QString(sql).replace(QStringLiteral(":P"), QStringLiteral("?")), {c.Value});
        ASSERT_EQ(expected, QStringLiteral("1"));
        const TReads reads = Read(sql, c.Value);
        EXPECT_EQ(reads.Query, QStringList{expected});
        EXPECT_EQ(reads.IbDataSet, QStringList{expected});
        EXPECT_EQ(reads.Scalar, expected);
    }

    // Stored through an expression and through a block's input, beside the same values the
    // Windows program stores.
    const struct {
        const char* Sql;
        const char* PeerSql;
    } stores[] = {
        {"INSERT INTO KISI (ID, AD) VALUES (:I, IIF(1 = 1, :P, 'x'))",
         "INSERT INTO KISI (ID, AD) VALUES (?, IIF(1 = 1, ?, 'x'))"},
        {"EXECUTE BLOCK (I INTEGER = :I, X VARCHAR(30) = :P) AS BEGIN INSERT INTO KISI (ID, AD) VALUES (:I, :X); END",
         "EXECUTE BLOCK (I INTEGER = ?, X VARCHAR(30) = ?) AS BEGIN INSERT INTO KISI (ID, AD) VALUES (:I, :X); END"},
    };
    int id = 10;
    for (const auto& c : stores) {
        SCOPED_TRACE(c.Sql);
        Conn.ExecSQL(QLatin1String(c.Sql), {P(QStringLiteral("I"), ++id), P(QStringLiteral("P"), kAd)});
        ASSERT_EQ(Peer->Exec(c.PeerSql, {QByteArray::number(id + 100), ToAnsi(kAd)}), QByteArray());
        EXPECT_EQ(Stored("AD", id).toHex(), Stored("AD", id + 100).toHex());
        EXPECT_EQ(PeerText(QStringLiteral("SELECT AD FROM KISI WHERE ID = %1").arg(id)), kAd);
    }
}

// A value the framework cuts into pieces ('#'||'001') finds the Windows program's rows and is
// stored as that program stores it, through ExecSQL and a script.
TEST_P(FirebirdCharsetTest, CutValuesAndLiteralsStayThePrograms)
{
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM KISI WHERE AD = 'Kod #'||'001 Müşteri'")), QVariant(2));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM KISI WHERE AD = '#00'||'FF00 yeşil'")), QVariant(3));

    Conn.ExecSQL(QStringLiteral("INSERT INTO KISI (ID, AD, SOYAD) VALUES (20, 'Kod #'||'001 Müşteri', 'PTMP'||'_İŞÜ')"));
    TADScript(&Conn).ExecuteScript(QStringLiteral(
        "INSERT INTO KISI (ID, AD) VALUES (21, '#00'||'FF00 yeşil');\n"
        "UPDATE KISI SET NOTU = 'Çağ' || ' notu' WHERE ID = 21;\n"));
    Conn.ExecSQL(QStringLiteral("UPDATE KISI SET SOYAD = q'{O'nun 'şoför' olduğu}' WHERE ID = 21"));
    ASSERT_EQ(Peer->Exec(ToAnsi(QStringLiteral(
                  "INSERT INTO KISI (ID, AD, SOYAD, NOTU) VALUES (120, 'Kod #001 Müşteri', 'PTMP_İŞÜ', 'Çağ notu')"))),
              QByteArray());
    EXPECT_EQ(Stored("AD", 20).toHex(), Stored("AD", 2).toHex());
    EXPECT_EQ(Stored("SOYAD", 20).toHex(), Stored("SOYAD", 120).toHex());
    EXPECT_EQ(Stored("AD", 21).toHex(), Stored("AD", 3).toHex());
    EXPECT_EQ(Stored("NOTU", 21).toHex(), Stored("NOTU", 120).toHex());
    EXPECT_EQ(PeerText(QStringLiteral("SELECT SOYAD FROM KISI WHERE ID = 21")), QStringLiteral("O'nun 'şoför' olduğu"));
}

// What is made through the program (a procedure, an exception) keeps its source as its author
// wrote it, and an exception, the program's or the Windows program's, is raised in its words.
TEST_P(FirebirdCharsetTest, SourcesAndExceptionMessagesKeepTheirWords)
{
    Conn.ExecSQL(QStringLiteral("CREATE PROCEDURE P_CAG RETURNS (S VARCHAR(10)) AS BEGIN S = 'Çağ'; SUSPEND; END"));
    Conn.ExecSQL(QStringLiteral("CREATE EXCEPTION E_YENI 'Yeni hata: çğ'"));
    EXPECT_EQ(PeerText(QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P_CAG'")),
              QStringLiteral("BEGIN S = 'Çağ'; SUSPEND; END"));
    EXPECT_EQ(Read(QStringLiteral("SELECT S FROM P_CAG")).Query, QStringList{QStringLiteral("Çağ")});

    const auto raised = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return QStringLiteral("nothing raised");
    };
    const QString peerNew = FromAnsi(Peer->Exec("EXECUTE BLOCK AS BEGIN EXCEPTION E_YENI; END"));
    ASSERT_TRUE(peerNew.contains(QStringLiteral("Yeni hata: çğ"))) << peerNew.toStdString();
    const QString peerStock = FromAnsi(Peer->Exec("INSERT INTO KISI (ID) VALUES (99)"));
    ASSERT_TRUE(peerStock.contains(QStringLiteral("Stok yetersiz: çağrı"))) << peerStock.toStdString();

    const QString fromBlock = raised([&] { Conn.ExecSQL(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_YENI; END")); });
    EXPECT_TRUE(fromBlock.contains(QStringLiteral("Yeni hata: çğ"))) << fromBlock.toStdString();
    const QString fromTrigger = raised([&] { Conn.ExecSQL(QStringLiteral("INSERT INTO KISI (ID) VALUES (99)")); });
    EXPECT_TRUE(fromTrigger.contains(QStringLiteral("Stok yetersiz: çağrı"))) << fromTrigger.toStdString();
    Q.SetConnection(&Conn);
    Q.SQL().SetText(QStringLiteral("SELECT ID, AD FROM KISI"));
    Q.Open();
    const QString fromPost = raised([&] {
        Q.Append();
        Q.FieldByName(QStringLiteral("ID"))->SetAsInteger(99);
        Q.Post();
    });
    EXPECT_TRUE(fromPost.contains(QStringLiteral("Stok yetersiz: çağrı"))) << fromPost.toStdString();
    Q.Cancel();
}

// A binary blob's text is the connection's set, as the Windows program's AnsiString was: a
// literal's and a field's alike.
TEST_P(FirebirdCharsetTest, ABinaryBlobsTextIsTheConnectionsSet)
{
    const QByteArray programs = Stored("HAM", 1);
    ASSERT_EQ(programs.toHex(), ToAnsi(kNote).toHex());
    Conn.ExecSQL(QStringLiteral("UPDATE KISI SET HAM = %1 WHERE ID = 2").arg(Quoted(kNote)));
    EXPECT_EQ(Stored("HAM", 2).toHex(), programs.toHex());
    EXPECT_EQ(Read(QStringLiteral("SELECT HAM FROM KISI WHERE ID = 2")).Query, QStringList{kNote});

    TIBDataSet& ds = IbDataSet(QStringLiteral("SELECT ID, HAM FROM KISI WHERE ID = 1"));
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("HAM"))->AsString(), kNote);
    ds.Close();

    Q.SetConnection(&Conn);
    Q.SQL().SetText(QStringLiteral("SELECT ID, HAM FROM KISI WHERE ID = 3"));
    Q.Open();
    Q.Edit();
    Q.FieldByName(QStringLiteral("HAM"))->SetAsString(kNote);
    Q.Post();
    Q.Close();
    EXPECT_EQ(Stored("HAM", 3).toHex(), programs.toHex());
}

// A long text of a single-byte column is stored and read whole, through a post of each family
// and a parameter; a character the set has no byte for is refused, nothing stored.
TEST_P(FirebirdCharsetTest, LongSingleByteTextsHoldWhole)
{
    const QString whole = LongText(32765);
    Q.SetConnection(&Conn);
    Q.SQL().SetText(QStringLiteral("SELECT ID, VW FROM KISI"));
    Q.Open();
    Q.Append();
    Q.FieldByName(QStringLiteral("ID"))->SetAsInteger(30);
    Q.FieldByName(QStringLiteral("VW"))->SetAsString(whole);
    Q.Post();
    Q.Close();
    TIBDataSet& ds = IbDataSet(QStringLiteral("SELECT ID, VW FROM KISI"));
    ds.InsertSQL().SetText(QStringLiteral("INSERT INTO KISI (ID, VW) VALUES (:ID, :VW)"));
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(31);
    ds.FieldByName(QStringLiteral("VW"))->SetAsString(whole);
    ds.Post();
    Tr->Commit();
    Conn.ExecSQL(QStringLiteral("INSERT INTO KISI (ID, VW) VALUES (32, :VW)"), {P(QStringLiteral("VW"), whole)});
    for (int id : {30, 31, 32}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(PeerText(QStringLiteral("SELECT CHAR_LENGTH(VW) FROM KISI WHERE ID = %1").arg(id)), QStringLiteral("32765"));
        EXPECT_EQ(Stored("VW", id) == ToAnsi(whole), true);
    }

    // The Windows program's 10,000 characters read whole.
    const TReads reads = Read(QStringLiteral("SELECT UZUN FROM KISI WHERE ID = 1"));
    EXPECT_EQ(reads.Query, QStringList{LongText(10000)});
    EXPECT_EQ(reads.IbDataSet, QStringList{LongText(10000)});
    EXPECT_EQ(reads.Scalar, LongText(10000));

    // Greek has no byte in WIN1254: refused with the parameter or the statement named.
    try {
        Conn.ExecSQL(QStringLiteral("UPDATE KISI SET AD = :AD WHERE ID = 2"), {P(QStringLiteral("AD"), QStringLiteral("Ayşe α"))});
        ADD_FAILURE() << "a character without a byte was sent";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("parameter AD"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("WIN1254"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"α\""))) << e.Message().toStdString();
    }
    try {
        Conn.ExecSQL(QStringLiteral("UPDATE KISI SET AD = 'Ayşe α' WHERE ID = 2"));
        ADD_FAILURE() << "a character without a byte was sent";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("statement"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"α\""))) << e.Message().toStdString();
    }
    EXPECT_EQ(PeerText(QStringLiteral("SELECT AD FROM KISI WHERE ID = 2")), QStringLiteral("Kod #001 Müşteri"));
}

// A character the set lacks inside a comment goes as "?", as the Windows client sent it: an
// update script whose procedure body says "✓" in its comments runs, and the procedure's source is
// what the Windows client's same script stored. A value or a literal with it is still refused.
TEST_P(FirebirdCharsetTest, ACommentsCharacterTheSetLacksGoesAsTheWindowsClientSentIt)
{
    const QString body = QStringLiteral("AS BEGIN /* kontrol ✓ tamam */ S = 'Çağ'; -- sınır ≥ 10 😀\n SUSPEND; END");
    const QString script = QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE P_YORUM RETURNS (S VARCHAR(10)) %1^\nSET TERM ; ^\n"
                                          "INSERT INTO KISI (ID, AD) /* ✓ */ VALUES (40, 'Ayşe');\n")
                               .arg(body);
    TADScript(&Conn).ExecuteScript(script);
    ASSERT_EQ(Peer->Exec(ToAnsi(QStringLiteral("CREATE PROCEDURE P_PEER RETURNS (S VARCHAR(10)) ") + body)), QByteArray());
    const QString source = QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'");
    EXPECT_EQ(PeerText(source.arg(QStringLiteral("P_YORUM"))), PeerText(source.arg(QStringLiteral("P_PEER"))));
    EXPECT_EQ(PeerText(source.arg(QStringLiteral("P_YORUM"))),
              QStringLiteral("BEGIN /* kontrol ? tamam */ S = 'Çağ'; -- sınır ? 10 ?\n SUSPEND; END"));
    EXPECT_EQ(Read(QStringLiteral("SELECT S FROM P_YORUM")).Scalar, QStringLiteral("Çağ"));
    EXPECT_EQ(PeerText(QStringLiteral("SELECT AD FROM KISI WHERE ID = 40")), QStringLiteral("Ayşe"));

    for (const QString& sql : {QStringLiteral("UPDATE KISI SET AD = 'tamam ✓' WHERE ID = 40"),
                               QStringLiteral("UPDATE KISI SET AD = :AD WHERE ID = 40")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            Conn.ExecSQL(sql, sql.contains(u':') ? QList<TDbParamValue>{P(QStringLiteral("AD"), QStringLiteral("tamam ✓"))}
                                                 : QList<TDbParamValue>{});
            ADD_FAILURE() << "a character without a byte was sent";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"✓\""))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(PeerText(QStringLiteral("SELECT AD FROM KISI WHERE ID = 40")), QStringLiteral("Ayşe"));
}

// IBX's lock_read and lock_write name their table in the connection's set: a transaction that
// reserves a table of a Turkish name starts, and holds it against another that reserves it.
TEST_P(FirebirdCharsetTest, ATransactionReservesATableOfATurkishName)
{
    ASSERT_EQ(Peer->Exec(ToAnsi(QStringLiteral("CREATE TABLE \"MÜŞTERİ\" (ID INTEGER)"))), QByteArray());
    IbDataSet(QStringLiteral("SELECT ID FROM \"MÜŞTERİ\""));
    Db->Open();
    const auto reserving = [&](TIBTransaction& tr, const char* kind) {
        for (const char* line : {"read_committed", "rec_version", "nowait"})
            tr.Params().Add(QLatin1String(line));
        tr.Params().Add(QLatin1String(kind) + QStringLiteral("=MÜŞTERİ"));
        tr.Params().Add(QStringLiteral("protected"));
    };
    TIBTransaction first(Db.get());
    reserving(first, "lock_write");
    first.StartTransaction();
    TIBSQL insert(Db.get());
    insert.SetTransaction(&first);
    insert.SQL().SetText(QStringLiteral("INSERT INTO \"MÜŞTERİ\" (ID) VALUES (1)"));
    insert.ExecQuery();
    TIBTransaction second(Db.get());
    reserving(second, "lock_read");
    EXPECT_THROW(second.StartTransaction(), EIBInterBaseError);
    first.Commit();
    second.StartTransaction();
    second.Commit();
    EXPECT_EQ(PeerText(QStringLiteral("SELECT COUNT(*) FROM \"MÜŞTERİ\"")), QStringLiteral("1"));

    TIBTransaction greek(Db.get());
    greek.Params().Add(QStringLiteral("lock_read=ΑΒΓ"));
    try {
        greek.StartTransaction();
        ADD_FAILURE() << "a name without bytes in the set was sent";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("lock_read=ΑΒΓ"))) << e.Message().toStdString();
    }
}

// A text array's elements go and come in the connection's set: what the program writes, the
// Windows client reads element by element, and the program reads it back.
TEST_P(FirebirdCharsetTest, TextArraysGoInTheConnectionsSet)
{
    ASSERT_EQ(Peer->Exec("CREATE TABLE ETIKET (ID INTEGER NOT NULL PRIMARY KEY, ADLAR VARCHAR(12)[1:3])"), QByteArray());
    const QStringList names = {QStringLiteral("Işık"), QStringLiteral("Çağrı Ö"), QStringLiteral("ığüşöç İĞÜŞ")};
    Conn.ExecSQL(QStringLiteral("INSERT INTO ETIKET (ID, ADLAR) VALUES (1, :A)"),
                 {P(QStringLiteral("A"), QVariantList(names.begin(), names.end()))});
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(PeerText(QStringLiteral("SELECT ADLAR[%1] FROM ETIKET WHERE ID = 1").arg(i + 1)), names[i]);
    Q.SetConnection(&Conn);
    Q.SQL().SetText(QStringLiteral("SELECT ADLAR FROM ETIKET WHERE ID = 1"));
    Q.Open();
    const Variant read = Q.Fields()[0]->AsVariant();
    ASSERT_EQ(read.ArrayCount(), 3);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(read.At(i).ToString(), names[i]);
    Q.Close();
}

INSTANTIATE_TEST_SUITE_P(DatabaseCharacterSets, FirebirdCharsetTest, ::testing::Values("NONE", "WIN1254", "UTF8"));

// The users run Turkish desktops: a program that took LANG=tr_TR.UTF-8 on at start opens its
// database. The client library reads its configuration once per process, so a process of its own
// (this test binary again, with the child's test only) does it.
TEST(FirebirdTurkishDesktop, ADatabaseOpensAndReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("masaustu.fdb"));
    ASSERT_EQ(vt::test::CreateFirebirdDatabase(path, QStringLiteral("WIN1254")), QString());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("tr_TR.UTF-8"));
    env.insert(QStringLiteral("VT_TURKISH_DESKTOP_DB"), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FirebirdTurkishDesktopChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

// Run by FirebirdTurkishDesktop.ADatabaseOpensAndReads in a process of its own.
TEST(FirebirdTurkishDesktopChild, OpensUnderTheDesktopsLocale)
{
    const QString path = qEnvironmentVariable("VT_TURKISH_DESKTOP_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "started by another test";
    // The locale the program took on at start (QCoreApplication does so from LANG and LC_ALL).
    ASSERT_EQ(QByteArray(setlocale(LC_CTYPE, nullptr)), QByteArray("tr_TR.UTF-8"));
    TADConnection c;
    UseFirebird(c, path);
    c.Params().SetValues(QStringLiteral("CharacterSet"), QStringLiteral("WIN1254"));
    c.Open();
    c.ExecSQL(QStringLiteral("CREATE TABLE IIII (ID INTEGER, AD VARCHAR(20))"));
    c.ExecSQL(QStringLiteral("INSERT INTO iiii (id, ad) VALUES (1, 'Işıl İnci')"));
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT ad FROM Iiii WHERE id = 1")).toString(), QStringLiteral("Işıl İnci"));
    c.Close();
}

}  // namespace
}  // namespace vt::db::test::charset
