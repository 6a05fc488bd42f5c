// Databases whose folders, files and aliases hold Turkish letters, opened by a user and password
// with Turkish letters, on the Turkish desktop the users run and under C.UTF-8. The client library
// keeps the code set of its first call in the process, so each way in (TADConnection, TIBDatabase,
// the service manager) is the first call of a process of its own (this test binary again, with the
// child's test only). The databases are made and filled by the Windows program's client (the
// WIN1254 peer); the aliases are those of a databases.conf in a Firebird root the test makes.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/firebird/fbservices.h"
#include "platform/db/ibx.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "tests/support/fbclientpeer.h"
#include "tests/support/firebirdroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

namespace vt::db::test::turkishnames {
namespace {

// The user and password the program attaches with: the embedded engine takes the name as given
// and checks no password, so that the way they travel is what is tried.
const char16_t* const kUser = u"MUHASEBECİ";
const char16_t* const kPassword = u"Güçlü_Şifre1";
// What the peer writes and each way in must read back.
const char16_t* const kName = u"Işık İnci Çağ ığüşöç";

struct TLocaleCase {
    const char* Locale;
};

class FirebirdTurkishNames : public ::testing::TestWithParam<TLocaleCase> {};

TEST_P(FirebirdTurkishNames, DatabasesOpenThroughEveryWayIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = {dir.filePath(QStringLiteral("MÜŞTERİ/FİRMA.FDB")),
                               dir.filePath(QStringLiteral("ışık IŞIK/fırma ıi.fdb"))};
    for (const QString& file : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_EQ(vt::test::CreateFirebirdDatabase(file, QStringLiteral("WIN1254")), QString());
        vt::test::FbClientPeer peer(file, "WIN1254");
        ASSERT_EQ(peer.Error(), QString());
        ASSERT_EQ(peer.Exec("CREATE TABLE CARI (ID INTEGER, AD VARCHAR(40))"), QByteArray());
        ASSERT_EQ(peer.Exec("INSERT INTO CARI (ID, AD) VALUES (1, ?)", {ToAnsi(QString::fromUtf16(kName))}),
                  QByteArray());
        // The user the program attaches as reads what the owner lets it: the name as the Windows
        // client wrote it, and the server must take the program's for the same.
        ASSERT_EQ(peer.Exec(ToAnsi(QStringLiteral("GRANT SELECT ON CARI TO USER \"%1\"").arg(QString::fromUtf16(kUser)))),
                  QByteArray());
    }
    vt::test::FirebirdRoot root(dir.filePath(QStringLiteral("root")), {});
    ASSERT_EQ(root.Error(), QString());
    ASSERT_TRUE(root.AddAlias(QStringLiteral("FİRMA"), files[0]));
    ASSERT_TRUE(root.AddAlias(QStringLiteral("firma_ıi"), files[1]));
    const QStringList targets = files + QStringList({QStringLiteral("FİRMA"), QStringLiteral("firma_ıi")});

    for (const char* entry : {"TADConnection", "TIBDatabase", "services"}) {
        SCOPED_TRACE(entry);
        QProcessEnvironment env = root.Environment();
        env.insert(QStringLiteral("LANG"), QLatin1String(GetParam().Locale));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(GetParam().Locale));
        env.insert(QStringLiteral("VT_TR_NAMES_ENTRY"), QLatin1String(entry));
        env.insert(QStringLiteral("VT_TR_NAMES_TARGETS"), targets.join(u'\n'));
        env.insert(QStringLiteral("VT_TR_NAMES_ROOT"), root.Path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FirebirdTurkishNamesChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirebirdTurkishNames,
                         ::testing::Values(TLocaleCase{"C.UTF-8"}, TLocaleCase{"tr_TR.UTF-8"}),
                         [](const ::testing::TestParamInfo<TLocaleCase>& info) {
                             return std::string(info.param.Locale[0] == 'C' ? "CUtf8" : "Turkish");
                         });

// What a connection of the program reads of target as the WIN1254 user: the peer's row and the
// user the server took it for, "AD|USER".
QString ReadThroughConnection(const QString& target)
{
    TADConnection c;
    c.Params().Add(QStringLiteral("DriverID=IB"));
    c.Params().Add(QStringLiteral("Database=") + target);
    c.Params().Add(QStringLiteral("User_Name=") + QString::fromUtf16(kUser));
    c.Params().Add(QStringLiteral("Password=") + QString::fromUtf16(kPassword));
    c.Params().Add(QStringLiteral("CharacterSet=WIN1254"));
    c.Open();
    return c.ExecSQLScalar(QStringLiteral("SELECT AD || '|' || CURRENT_USER FROM CARI WHERE ID = 1")).toString();
}

// The same through IBX's database, transaction and statement.
QString ReadThroughIbx(const QString& target)
{
    TIBDatabase db;
    db.SetDatabaseName(target);
    db.Params().Add(QStringLiteral("user_name=") + QString::fromUtf16(kUser));
    db.Params().Add(QStringLiteral("password=") + QString::fromUtf16(kPassword));
    db.Params().Add(QStringLiteral("lc_ctype=WIN1254"));
    db.Open();
    TIBTransaction tr(&db);
    TIBSQL sql(&db);
    sql.SetTransaction(&tr);
    tr.StartTransaction();
    sql.SQL().SetText(QStringLiteral("SELECT AD || '|' || CURRENT_USER FROM CARI WHERE ID = 1"));
    sql.ExecQuery();
    const QString value = sql.Fields(0).AsString();
    tr.Commit();
    return value;
}

// Run by FirebirdTurkishNames.DatabasesOpenThroughEveryWayIn in a process of its own, whose first
// call into the client library is the way in it names.
TEST(FirebirdTurkishNamesChild, OpensThroughItsWayIn)
{
    const QString entry = qEnvironmentVariable("VT_TR_NAMES_ENTRY");
    if (entry.isEmpty())
        GTEST_SKIP() << "started by another test";
    // The locale the program took on at start (QCoreApplication does so from LANG and LC_ALL).
    ASSERT_EQ(QString::fromLatin1(setlocale(LC_CTYPE, nullptr)).toLower().remove(u'-'),
              qEnvironmentVariable("LC_ALL").toLower().remove(u'-'));
    const QStringList targets = qEnvironmentVariable("VT_TR_NAMES_TARGETS").split(u'\n');
    const QString expected = QString::fromUtf16(kName) + u'|' + QString::fromUtf16(kUser);
    try {
        if (entry == u"services") {
            // The user and password reach the service manager, which then answers by its own
            // rule that only SYSDBA asks for its root; SYSDBA with the Turkish password is told.
            std::unique_ptr<TFbServices> services = NewFbServices();
            services->Attach(QString(), QString::fromUtf16(kUser), QString::fromUtf16(kPassword));
            try {
                services->RootDirectory();
                ADD_FAILURE() << "the root was told to " << QString::fromUtf16(kUser).toStdString();
            } catch (const EIBInterBaseError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("requires SYSDBA permissions"))) << e.Message().toStdString();
            }
            services->Attach(QString(), QLatin1String(vt::test::kFirebirdUser), QString::fromUtf16(kPassword));
            EXPECT_EQ(QDir(services->RootDirectory()).canonicalPath(),
                      QDir(qEnvironmentVariable("VT_TR_NAMES_ROOT")).canonicalPath());
            services->Detach();
        }
        for (const QString& target : targets) {
            SCOPED_TRACE(target.toStdString());
            EXPECT_EQ(entry == u"TIBDatabase" ? ReadThroughIbx(target) : ReadThroughConnection(target), expected);
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << ExceptionMessage(e).toStdString();
    }
}

}  // namespace
}  // namespace vt::db::test::turkishnames
