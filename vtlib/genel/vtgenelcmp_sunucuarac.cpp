// The server tools family of TVtGenelCmp: the Firebird service manager, the client version, UDF
// libraries and the SQL Server browser.
#include "vtlib/genel/vtgenelcmp_sunucuarac.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/firebird/fbservices.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/messagebox.h"
#include "platform/win/process.h"
#include "platform/win/shellrunner.h"
#include "platform/win/versioninfo.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vt {

namespace genel {

namespace {

std::mutex gLock;

TFbServicesFactory& ServicesFactory()
{
    static TFbServicesFactory factory;
    return factory;
}

TFbClientVersionSource& ClientVersionSource()
{
    static TFbClientVersionSource source;
    return source;
}

TSqlBrowserTarget& BrowserTarget()
{
    static TSqlBrowserTarget target;
    return target;
}

std::unique_ptr<db::TFbServices> NewServices()
{
    TFbServicesFactory factory;
    {
        std::lock_guard lock(gLock);
        factory = ServicesFactory();
    }
    return factory ? factory() : db::NewFbServices();
}

QString ClientVersionText()
{
    TFbClientVersionSource source;
    {
        std::lock_guard lock(gLock);
        source = ClientVersionSource();
    }
    return source ? source() : db::FbClientVersion();
}

}  // namespace

void SetFbServicesFactory(TFbServicesFactory AFactory)
{
    std::lock_guard lock(gLock);
    ServicesFactory() = std::move(AFactory);
}

void SetFbClientVersionSource(TFbClientVersionSource ASource)
{
    std::lock_guard lock(gLock);
    ClientVersionSource() = std::move(ASource);
}

void SetSqlBrowserTarget(const TSqlBrowserTarget& ATarget)
{
    std::lock_guard lock(gLock);
    BrowserTarget() = ATarget;
}

TSqlBrowserTarget SqlBrowserTarget()
{
    std::lock_guard lock(gLock);
    return BrowserTarget();
}

QStringList SqlBrowserInstances(const QByteArray& AReply)
{
    const QString text = QString::fromLatin1(AReply).toUpper().mid(3);
    QStringList instances;
    QString server;
    QString instance;
    qsizetype i = 0;
    // The next field from i to the following ";" (or the end); i moves past that ";".
    const auto field = [&text, &i] {
        qsizetype end = text.indexOf(QLatin1Char(';'), i);
        if (end < 0)
            end = text.size();
        const QString value = text.mid(i, end - i);
        i = end + 1;
        return value;
    };
    while (i < text.size()) {
        if (text.at(i) == u';') {
            ++i;
            continue;
        }
        const QString name = field();
        const QString value = field();
        if (name == u"SERVERNAME")
            server = value;
        else if (name == u"INSTANCENAME")
            instance = value;
        if (!server.trimmed().isEmpty() && !instance.trimmed().isEmpty()) {
            instances.append(instance == u"MSSQLSERVER" ? QStringLiteral("(local)")
                                                        : Format(QStringLiteral("%s\\%s"), {server, instance}));
            server.clear();
            instance.clear();
        }
    }
    return instances;
}

QString FbClientProductVersion(const QString& AVersionText)
{
    // "LI-V6.3.11.33637 Firebird 3.0": the client tells the InterBase version it is compatible
    // with (6.3) before its release and build; the product's own major and minor version follow
    // its name, as the client library's getClientVersion gives them.
    static const QRegularExpression version(
        QStringLiteral("(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)(?:.*\\bFirebird\\s+(\\d+)\\.(\\d+))?"));
    const QRegularExpressionMatch m = version.match(AVersionText);
    if (!m.hasMatch())
        return QString();
    if (m.captured(5).isEmpty())
        return m.captured(0);
    return QStringList{m.captured(5), m.captured(6), m.captured(3), m.captured(4)}.join(QLatin1Char('.'));
}

}  // namespace genel

namespace {

constexpr char kServer[] = "127.0.0.1";
constexpr char kUser[] = "sysdba";
const QString kGuardian = QStringLiteral("FirebirdGuardianDefaultInstance");

// The product version of a library, empty when it has none.
QString ProductVersion(const QString& AFile)
{
    const QString version = win::ReadVersionString(AFile, QStringLiteral("ProductVersion"));
    return version.isNull() ? QString() : version;
}

// Closes a socket when it goes.
struct TSocket {
    int Fd = -1;
    ~TSocket()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

[[noreturn]] void RaiseSocketError(const char* AWhat)
{
    const int error = errno;
    throw EOSError(QStringLiteral("%1: %2").arg(QLatin1String(AWhat), QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSunucuArac::TVtGenelCmpSunucuArac() = default;

TVtGenelCmp& TVtGenelCmpSunucuArac::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

QString TVtGenelCmpSunucuArac::GetFirebirdPath(const QString& FBPassword)
{
    const std::unique_ptr<db::TFbServices> services = genel::NewServices();
    services->Attach(QLatin1String(kServer), QLatin1String(kUser), FBPassword);
    const QString root = services->RootDirectory();
    services->Detach();
    return root;
}

bool TVtGenelCmpSunucuArac::WaitForFirebird(const QString& FBPassword, int MaxTryNumber, int TryDelayMSec,
                                           bool ShowError)
{
    const QPointer<QWidget> form = vcl::Application().ActiveForm();
    Cmp().FFormFiltreBasla(form, nullptr, QString());
    struct THide {
        TVtGenelCmp& Genel;
        const QPointer<QWidget>& Form;
        ~THide() { Genel.FFormFiltreBitir(Form, nullptr); }
    } hide{Cmp(), form};

    const std::unique_ptr<db::TFbServices> services = MaxTryNumber > 0 ? genel::NewServices() : nullptr;
    for (int attempt = 0; attempt < MaxTryNumber; ++attempt) {
        try {
            services->Attach(QLatin1String(kServer), QLatin1String(kUser), FBPassword);
            return true;
        } catch (const std::exception& e) {
            const QString message = ExceptionMessage(e);
            if (message.toLower().contains(QStringLiteral("cannot attach")) && attempt < MaxTryNumber - 1) {
                Cmp().VtDelay(TryDelayMSec);
                continue;
            }
            if (ShowError)
                throw Exception(message);
            return false;
        }
    }
    return false;
}

bool TVtGenelCmpSunucuArac::FirebirdSurumKontrol()
{
    const QString version = genel::FbClientProductVersion(genel::ClientVersionText());
    for (const char* supported : {"2.0.3.", "2.1.", "2.5."})
        if (version.contains(QLatin1String(supported)))
            return true;
    vcl::MessageBox(QStringLiteral("Uyumsuz firebird sürümü : \r\nKullanılan Sürüm : ") + version
                        + QStringLiteral("\r\nGerekli Sürüm : 2.5.xxxx"),
                    QStringLiteral("Bilgi"), vcl::MB_OK);
    win::ShellRunner().OpenDocument(QStringLiteral("open"), Cmp().ProgramDizini() + QStringLiteral("FIREBIRD2KURULUM.TXT"),
                                    false);
    return false;
}

void TVtGenelCmpSunucuArac::FirebirdUDFKopyala(const QStringList& ALibraries, const QString& FBPassword)
{
    if (ALibraries.isEmpty())
        return;
    const QString root = GetFirebirdPath(FBPassword);
    const QString udf = root + QStringLiteral("UDF");
    const QString first = ALibraries.first();
    const QString target = udf + QLatin1Char('/') + ExtractFileName(first);
    const QString wanted = ProductVersion(first);
    const bool existed = FileExists(target);

    // A library without a version resource has the same empty version as a missing target: the
    // copy is needed whenever the target is not there.
    if (ProductVersion(target) != wanted || !existed) {
        if (existed) {
            const int answer =
                Cmp().MesajYESNO(Cmp()._(QStringLiteral("Dikkat : Programı kullanmaya devam edebilmeniz için^MFirebird "
                                                        "veritabanının kapatılıp yeniden açılması gerekiyor.^MFirebird "
                                                        "veritabanına bağlı tüm işlemler kapatılacaktır."))
                                     + QStringLiteral("\r\n") + Cmp()._(QStringLiteral("Devam etmek istiyor musunuz?")),
                                 0, 32);
            if (answer == 7)
                throw EAbort(QStringLiteral("Operation aborted"));
            win::ShellRunner().Execute(QStringLiteral("NET"), QStringLiteral("STOP ") + kGuardian, win::swShowNormal, true);
        }
        for (const QString& library : ALibraries) {
            const QString copy = udf + QLatin1Char('/') + ExtractFileName(library);
            QFile::remove(copy);
            QFile::copy(library, copy);
        }
        if (existed)
            win::ShellRunner().Execute(QStringLiteral("NET"), QStringLiteral("START ") + kGuardian, win::swShowNormal,
                                       true);
    }

    if (FileExists(target) && ProductVersion(target) == wanted)
        return;
    Cmp().MesajBilgi(Format(Cmp()._(QStringLiteral("Dikkat : Programın çalışması için gerekli olan \"%s\" dosyası "
                                                   "kopyalanamadı (güvenlik seviyesi yazılımlarından "
                                                   "kaynaklanabilir).^M"))
                                + Cmp()._(QStringLiteral("Programın çalışmaya devam edebilmesi için aşağıdaki dosyayı "
                                                         "belirtilen hedefe kopyalayınız.")),
                            {ExtractFileName(first)})
                         + QStringLiteral("\r\n") + Cmp()._(QStringLiteral("Kaynak Dosya")) + QStringLiteral(" : ")
                         + first + QStringLiteral("\r\n") + Cmp()._(QStringLiteral("Hedef Klasör"))
                         + QStringLiteral(" : ") + udf,
                     Cmp().MesajTipi(), nullptr);
    win::ShellRunner().OpenDocument(QStringLiteral("open"), udf, false);
    win::ShellRunner().Execute(QStringLiteral("explorer.exe"), QStringLiteral("/select,") + win::QuoteArgument(first),
                               win::swShowNormal, false);
    throw EAbort(QStringLiteral("Operation aborted"));
}

void TVtGenelCmpSunucuArac::FindSQLServers(TStringList* aList, bool OnlyLocalMachine)
{
    if (aList)
        aList->Clear();
    const genel::TSqlBrowserTarget target = genel::SqlBrowserTarget();
    const QString host = !target.Host.isEmpty() ? target.Host
                         : OnlyLocalMachine     ? Cmp().GetLocalIP()
                                                : QStringLiteral("255.255.255.255");
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(target.Port);
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &to.sin_addr) != 1)
        throw EOSError(QStringLiteral("No address to ask for SQL Server instances: \"%1\"").arg(host));

    TSocket socket;
    socket.Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket.Fd < 0)
        RaiseSocketError("socket");
    if (!OnlyLocalMachine) {
        const int on = 1;
        if (::setsockopt(socket.Fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
            RaiseSocketError("setsockopt");
    }
    const char request = 2;
    if (::sendto(socket.Fd, &request, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 1)
        RaiseSocketError("sendto");

    QByteArray reply(65535, Qt::Uninitialized);
    for (;;) {
        pollfd wait{socket.Fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, std::max(target.TimeoutMs, 0));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            RaiseSocketError("poll");
        if (ready == 0)
            break;
        const ssize_t size = ::recv(socket.Fd, reply.data(), size_t(reply.size()), 0);
        if (size < 0)
            RaiseSocketError("recv");
        if (aList)
            aList->AddStrings(genel::SqlBrowserInstances(reply.left(size)));
        if (OnlyLocalMachine)
            break;
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sunucuarac)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("GetFirebirdPath", &TVtGenelCmp::GetFirebirdPath, "FBPassword")
        .Method("WaitForFirebird", &TVtGenelCmp::WaitForFirebird, "FBPassword, MaxTryNumber, TryDelayMSec, ShowError")
        .Method("FirebirdSurumKontrol", &TVtGenelCmp::FirebirdSurumKontrol)
        .Method("FirebirdUDFKopyala", &TVtGenelCmp::FirebirdUDFKopyala, "UDFList, FBPassword")
        .Method("FindSQLServers", &TVtGenelCmp::FindSQLServers, "aList: TStrings, OnlyLocalMachine");
}
