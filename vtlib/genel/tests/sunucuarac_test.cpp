// The server tools family: the service manager through a fake services connection (root folder,
// retries on "cannot attach", the wait notice), the client version check, installing UDF libraries
// with the service stop and start recorded, and the SQL Server browser against a loopback
// responder of the test's own.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/db/dberror.h"
#include "platform/db/firebird/fbservices.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"
#include "tests/support/pewriter.h"
#include "tests/support/recordingshell.h"

#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <thread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TRecordingShell;

// A service manager that answers as the test says and counts its attempts.
struct TFakeServer {
    QString Root;
    QStringList Failures;  // one message per attempt that fails, in order
    int Attempts = 0;
    QString Server, User, Password;
    std::function<void()> OnAttach;  // runs at every attempt

    genel::TFbServicesFactory Factory()
    {
        return [this] {
            struct TServices : db::TFbServices {
                TFakeServer& S;
                explicit TServices(TFakeServer& AServer) : S(AServer) {}
                void Attach(const QString& AServer, const QString& AUser, const QString& APassword) override
                {
                    S.Server = AServer;
                    S.User = AUser;
                    S.Password = APassword;
                    if (S.OnAttach)
                        S.OnAttach();
                    if (S.Attempts++ < S.Failures.size())
                        throw db::EIBInterBaseError(S.Failures.at(S.Attempts - 1), -902);
                }
                QString RootDirectory() override { return S.Root; }
                void Detach() override {}
            };
            return std::unique_ptr<db::TFbServices>(new TServices(*this));
        };
    }
};

class SunucuAracTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        test::GenelTest::SetUp();
        Server.Root = Path(u"fb/"_s);
        QDir().mkpath(Path(u"fb/UDF"_s));
        genel::SetFbServicesFactory(Server.Factory());
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType AKind, const QString& AText, int& AResult) {
            Messages.append(AText);
            AAccept = true;
            AResult = AKind == mhtMesajYesNo ? Answer : 0;
        };
    }
    void TearDown() override
    {
        genel::SetFbServicesFactory({});
        genel::SetFbClientVersionSource({});
        test::GenelTest::TearDown();
    }
    QString Library(const QString& AName, const QString& AVersion)
    {
        const QString file = Path(AName);
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(test::WritePeWithVersion(file, {{u"ProductVersion"_s, AVersion}}));
        return file;
    }

    TFakeServer Server;
    int Answer = 6;
    QStringList Messages;
};

TEST_F(SunucuAracTest, TheRootFolderComesFromTheLocalServiceManager)
{
    EXPECT_EQ(Genel->GetFirebirdPath(u"masterkey"_s), Path(u"fb/"_s));
    EXPECT_EQ(Server.Server, "127.0.0.1");
    EXPECT_EQ(Server.User, "sysdba");
    EXPECT_EQ(Server.Password, "masterkey");
    Server.Failures = {u"Unable to complete network request to host \"127.0.0.1\"."_s};
    Server.Attempts = 0;
    EXPECT_THROW(Genel->GetFirebirdPath(u"x"_s), db::EIBInterBaseError);
}

TEST_F(SunucuAracTest, TheWaitRetriesOnlyWhileTheServerCannotAttach)
{
    // The wait notice goes onto the active form: count the attempts that saw it there.
    vcl::TForm active;
    active.resize(400, 300);
    active.show();
    active.activateWindow();
    vcl::test::Pump();
    int shown = 0;
    Server.OnAttach = [&] {
        if (vcl::FindComponent(&active, u"PanelFILTRE"_s) && active.testAttribute(Qt::WA_Disabled))
            ++shown;
    };

    const QString cannot = u"Cannot attach to services manager"_s;
    Server.Failures = {cannot, cannot, cannot};
    EXPECT_FALSE(Genel->WaitForFirebird(u"pw"_s, 3, 1, false));
    EXPECT_EQ(Server.Attempts, 3);

    Server.Attempts = 0;
    EXPECT_THROW(
        try { Genel->WaitForFirebird(u"pw"_s, 3, 1, true); } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), cannot);
            throw;
        },
        Exception);
    EXPECT_EQ(Server.Attempts, 3);

    Server.Attempts = 0;
    Server.Failures = {cannot};
    EXPECT_TRUE(Genel->WaitForFirebird(u"pw"_s, 3, 1, false));
    EXPECT_EQ(Server.Attempts, 2);

    Server.Attempts = 0;
    Server.Failures = {u"Your user name and password are not defined"_s, cannot};
    EXPECT_FALSE(Genel->WaitForFirebird(u"pw"_s, 3, 1, false));
    EXPECT_EQ(Server.Attempts, 1) << "another failure ends the wait";

    Server.Attempts = 0;
    EXPECT_FALSE(Genel->WaitForFirebird(u"pw"_s, 0, 1, true));
    EXPECT_EQ(Server.Attempts, 0);
    EXPECT_EQ(shown, 9) << "the notice is up at every attempt";
    EXPECT_EQ(vcl::FindComponent(&active, u"PanelFILTRE"_s), nullptr) << "the notice goes also when the wait raises";
    EXPECT_FALSE(active.testAttribute(Qt::WA_Disabled));
    Server.OnAttach = nullptr;
}

TEST_F(SunucuAracTest, OnlyTheSupportedClientVersionsPass)
{
    TRecordingShell shell;
    genel::SetFbClientVersionSource([] { return u"LI-V2.5.9.27139 Firebird 2.5"_s; });
    EXPECT_TRUE(Genel->FirebirdSurumKontrol());
    genel::SetFbClientVersionSource([] { return u"WI-V2.1.7.18553 Firebird 2.1"_s; });
    EXPECT_TRUE(Genel->FirebirdSurumKontrol());
    EXPECT_TRUE(shell.Calls.isEmpty());

    // The client library of this system, not in the list, shows its product version: its major
    // and minor version as its getClientVersion tells them (major * 256 + minor), its release as
    // its file is named (libfbclient.so.3.0.11), not the InterBase version of its version text.
    void* const master = dlsym(RTLD_DEFAULT, "fb_get_master_interface");
    ASSERT_NE(master, nullptr);
    const unsigned api = reinterpret_cast<Firebird::IMaster* (*)()>(master)()->getUtilInterface()->getClientVersion();
    Dl_info library{};
    ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "isc_get_client_version"), &library), 0);
    const QString file = QFileInfo(QFile::decodeName(library.dli_fname)).canonicalFilePath();
    const QString release = file.mid(file.lastIndexOf(u".so."_s) + 4);
    ASSERT_TRUE(release.startsWith(u"%1.%2."_s.arg(api >> 8).arg(api & 0xFF))) << file.toStdString() << " " << api;

    test::TModalDriver driver;
    driver.Press(u"OK"_s);
    genel::SetFbClientVersionSource({});
    EXPECT_FALSE(Genel->FirebirdSurumKontrol());
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen().first().Caption, "Bilgi");
    const QString text = driver.Seen().first().Text;
    EXPECT_TRUE(text.contains(u"\r\nKullanılan Sürüm : "_s + release + u'.')) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Gerekli Sürüm : 2.5.xxxx"_s));
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_EQ(shell.Calls.first().File, Program() + u"FIREBIRD2KURULUM.TXT"_s);
    EXPECT_TRUE(shell.Calls.first().IsDocument);

    const struct {
        const char* Text;
        const char* Version;
    } rows[] = {
        {"LI-V6.3.11.33637 Firebird 3.0", "3.0.11.33637"}, {"WI-V6.3.9.27139 Firebird 2.5", "2.5.9.27139"},
        {"LI-V3.0.11.33703 Firebird 3.0", "3.0.11.33703"}, {"WI-V2.1.7.18553", "2.1.7.18553"},
        {"no version", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(genel::FbClientProductVersion(QString::fromLatin1(row.Text)), row.Version) << row.Text;
}

TEST_F(SunucuAracTest, AMissingLibraryIsCopiedWithoutStoppingTheServer)
{
    TRecordingShell shell;
    // Libraries without a version resource, as the system's own shared libraries are.
    const QString a = WriteFile(u"src/tamrixudf.so"_s, "first");
    const QString b = WriteFile(u"src/extra.so"_s, "second");
    Genel->FirebirdUDFKopyala({a, b}, u"pw"_s);
    EXPECT_EQ(ReadFile(Path(u"fb/UDF/tamrixudf.so"_s)), "first");
    EXPECT_EQ(ReadFile(Path(u"fb/UDF/extra.so"_s)), "second");
    EXPECT_TRUE(shell.Calls.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());

    // Now in place with the same (empty) version: nothing more happens.
    Genel->FirebirdUDFKopyala({a}, u"pw"_s);
    EXPECT_TRUE(shell.Calls.isEmpty());
}

TEST_F(SunucuAracTest, AnOlderLibraryIsReplacedBetweenStoppingAndStartingTheGuardian)
{
    TRecordingShell shell;
    const QString lib = Library(u"src/tamrixudf.so"_s, u"2.0.0.0"_s);
    Library(u"fb/UDF/tamrixudf.so"_s, u"1.0.0.0"_s);
    shell.OnCall = [this](const TRecordingShell::TCall& ACall) {
        // The copy happens while the service is stopped.
        if (ACall.Params.startsWith(u"START"_s)) {
            EXPECT_EQ(ReadFile(Path(u"fb/UDF/tamrixudf.so"_s)), ReadFile(Path(u"src/tamrixudf.so"_s)));
        }
    };
    Genel->FirebirdUDFKopyala({lib}, u"pw"_s);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(u"Dikkat : Programı kullanmaya devam edebilmeniz için\r\nFirebird"_s));
    EXPECT_TRUE(Messages.first().endsWith(u"\r\nDevam etmek istiyor musunuz?"_s));
    ASSERT_EQ(shell.Calls.size(), 2);
    EXPECT_TRUE(shell.Calls[0].IsExecute);
    EXPECT_EQ(shell.Calls[0].File, "NET");
    EXPECT_EQ(shell.Calls[0].Params, "STOP FirebirdGuardianDefaultInstance");
    EXPECT_TRUE(shell.Calls[0].Wait);
    EXPECT_EQ(shell.Calls[1].Params, "START FirebirdGuardianDefaultInstance");
    EXPECT_EQ(ReadFile(Path(u"fb/UDF/tamrixudf.so"_s)), ReadFile(lib));
}

TEST_F(SunucuAracTest, DecliningToStopTheServerAbortsWithNothingCopied)
{
    TRecordingShell shell;
    const QString lib = Library(u"src/tamrixudf.so"_s, u"2.0.0.0"_s);
    const QString old = Library(u"fb/UDF/tamrixudf.so"_s, u"1.0.0.0"_s);
    const QByteArray before = ReadFile(old);
    Answer = 7;
    EXPECT_THROW(Genel->FirebirdUDFKopyala({lib}, u"pw"_s), EAbort);
    EXPECT_EQ(ReadFile(old), before);
    EXPECT_TRUE(shell.Calls.isEmpty());
}

TEST_F(SunucuAracTest, ACopyThatFailsIsToldAndShownThenAborts)
{
    TRecordingShell shell;
    QDir(Path(u"fb/UDF"_s)).removeRecursively();  // a target folder that is not there
    const QString lib = WriteFile(u"src/tamrixudf.so"_s, "x");
    EXPECT_THROW(Genel->FirebirdUDFKopyala({lib}, u"pw"_s), EAbort);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(u"Dikkat : Programın çalışması için gerekli olan \"tamrixudf.so\" dosyası"_s))
        << Messages.first().toStdString();
    EXPECT_TRUE(Messages.first().endsWith(u"\r\nKaynak Dosya : %1\r\nHedef Klasör : %2"_s.arg(lib, Path(u"fb/UDF"_s))));
    ASSERT_EQ(shell.Calls.size(), 2);
    EXPECT_EQ(shell.Calls[0].File, Path(u"fb/UDF"_s));
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[1].File, "explorer.exe");
    EXPECT_EQ(shell.Calls[1].Params, u"/select,\"%1\""_s.arg(lib));
}

TEST(SqlBrowserInstances, ServerAndInstancePairsOfAReply)
{
    const struct {
        const char* Name;
        QByteArray Reply;
        QStringList Instances;
    } rows[] = {
        {"TwoInstances",
         QByteArray("\x05\x90\x00ServerName;pc1;InstanceName;SQLEXPRESS;IsClustered;No;Version;15.0.2000.5;tcp;1433;;"
                    "ServerName;PC1;InstanceName;MSSQLSERVER;IsClustered;No;Version;16.0.1000.6;tcp;1434;;", 141),
         {u"PC1\\SQLEXPRESS"_s, u"(local)"_s}},
        {"InstanceBeforeServer", QByteArrayLiteral("\x05\x20\x00InstanceName;X;ServerName;S2;;"), {u"S2\\X"_s}},
        {"Truncated", QByteArrayLiteral("\x05\x20\x00ServerName;PC1;InstanceName"), {}},
        {"BlankInstance", QByteArrayLiteral("\x05\x20\x00ServerName;PC1;InstanceName; ;"), {}},
        {"TooShort", "\x05", {}},
        {"Empty", "", {}},
        {"Garbage", QByteArray("\xff\x00\x13;;;;\x01\x02;", 10), {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(genel::SqlBrowserInstances(row.Reply), row.Instances) << row.Name;
}

// A loopback SQL Server browser: answers each request byte 2 with the replies given, on a thread
// of its own, since the client waits on the test's thread.
class TBrowserResponder {
public:
    explicit TBrowserResponder(QList<QByteArray> AReplies)
    {
        FFd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        FThread = std::thread([this, replies = std::move(AReplies)] {
            char request[16];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(FFd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            Request = QByteArray(request, int(std::max<ssize_t>(n, 0)));
            for (const QByteArray& reply : replies)
                ::sendto(FFd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        });
    }
    ~TBrowserResponder()
    {
        ::shutdown(FFd, SHUT_RDWR);
        FThread.join();
        ::close(FFd);
    }
    quint16 Port = 0;
    QByteArray Request;

private:
    int FFd = -1;
    std::thread FThread;
};

class FindSQLServersTest : public test::GenelTest {
protected:
    void TearDown() override
    {
        genel::SetSqlBrowserTarget({});
        test::GenelTest::TearDown();
    }
    void AskAt(quint16 APort, int ATimeoutMs) { genel::SetSqlBrowserTarget({u"127.0.0.1"_s, APort, ATimeoutMs}); }
};

TEST_F(FindSQLServersTest, TheLocalMachinesReplyFillsTheList)
{
    TBrowserResponder responder({QByteArrayLiteral("\x05\x40\x00ServerName;PC1;InstanceName;SQLEXPRESS;IsClustered;No;;"
                                                   "ServerName;PC1;InstanceName;MSSQLSERVER;;")});
    AskAt(responder.Port, 5000);
    TStringList list;
    list.Add(u"old"_s);
    Genel->FindSQLServers(&list, true);
    EXPECT_EQ(list.ToStringList(), (QStringList{u"PC1\\SQLEXPRESS"_s, u"(local)"_s}));
    EXPECT_EQ(responder.Request, QByteArray("\x02", 1));
}

TEST_F(FindSQLServersTest, EveryReplyCountsUntilTheServersFallSilent)
{
    TBrowserResponder responder({QByteArrayLiteral("\x05\x20\x00ServerName;A;InstanceName;ONE;;"),
                                 QByteArrayLiteral("\x05\x20\x00ServerName;B;InstanceName;TWO;;")});
    AskAt(responder.Port, 300);
    TStringList list;
    Genel->FindSQLServers(&list, false);
    EXPECT_EQ(list.ToStringList(), (QStringList{u"A\\ONE"_s, u"B\\TWO"_s}));
}

TEST_F(FindSQLServersTest, NoAnswerOrADamagedOneLeavesTheListEmpty)
{
    {
        TBrowserResponder silent({});
        AskAt(silent.Port, 50);
        TStringList list;
        list.Add(u"old"_s);
        Genel->FindSQLServers(&list, true);
        EXPECT_EQ(list.Count(), 0);
    }
    TBrowserResponder damaged({QByteArray("\x05\xff", 2)});
    AskAt(damaged.Port, 5000);
    TStringList list;
    Genel->FindSQLServers(&list, true);
    EXPECT_EQ(list.Count(), 0);

    genel::SetSqlBrowserTarget({u"not an address"_s, 1434, 10});
    EXPECT_THROW(Genel->FindSQLServers(&list, true), EOSError);
}

}  // namespace
}  // namespace vt
