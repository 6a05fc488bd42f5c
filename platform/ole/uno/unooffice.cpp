/*
 * Starts a private, windowless office process, connects to it over a named pipe and ends it again.
 * Acquire gives every caller the same shared TUnoOffice, found through a weak pointer under a
 * lock. The first caller builds the local UNO context, launches soffice.bin with its own profile
 * and random pipe, and connects; later callers reuse that office while any holder lives. When the
 * last holder goes, the destructor asks the office's desktop to terminate, kills the process if it
 * does not end in time, and removes its temporary folder. The program-folder search and the
 * turning of caught UNO exceptions into automation errors live here too.
 */
#include "platform/ole/uno/unooffice.h"

#include "platform/ole/uno/unoautomation.h"
#include "platform/ole/uno/unoobject.h"
#include "platform/ole/uno/unotext.h"

#include "platform/ole/oleobject.h"

#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <mutex>

#include <sys/prctl.h>

#include <csignal>

namespace vt::ole::uno {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// soffice.bin exits with this code after making a new profile, asking to be started again.
constexpr int RestartExitCode = 81;
// How long an office may take to accept the connection (a first start makes its profile).
constexpr int ConnectTimeoutMs = 120000;
// How long an office may take to end once asked.
constexpr int EndTimeoutMs = 15000;

// Guards CurrentOffice for Acquire and RunningProcessId.
std::mutex& OfficeLock()
{
    static std::mutex lock;
    return lock;
}

// Weak, so this pointer never keeps an office alive by itself; it expires together with the last
// holder.
std::weak_ptr<TUnoOffice>& CurrentOffice()
{
    static std::weak_ptr<TUnoOffice> office;
    return office;
}

QString FileUrl(const QString& APath)
{
    // FullyEncoded percent-encodes characters such as spaces, giving a URL usable in the bootstrap
    // file and in the -env option.
    return QUrl::fromLocalFile(APath).toString(QUrl::FullyEncoded);
}

// The process's own UNO context, made once from the office's type and service registries and
// kept for the whole process (UNO cannot be taken down and brought up again).
Reference<css::uno::XComponentContext> LocalContext(const QString& AProgramFolder)
{
    // The context is allocated once and never deleted, so it is never destroyed during the
    // process.
    static std::mutex lock;
    static Reference<css::uno::XComponentContext>* context = nullptr;
    std::lock_guard guard(lock);
    if (context)
        return *context;
    // The folder is removed when this function returns. The ini file is only needed by the
    // bootstrap call below.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw EOleSysError(QStringLiteral("No temporary folder for the UNO settings: %1").arg(dir.errorString()));
    const QString program = FileUrl(AProgramFolder);
    const QString ini = dir.filePath(QStringLiteral("uno.ini"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        throw EOleSysError(QStringLiteral("Cannot write %1: %2").arg(ini, file.errorString()));
    // %1 is the program folder URL. UNO_TYPES lists two registries separated by a space;
    // types/offapi.rdb is the same file OfficeProgramFolder checks for.
    file.write(QStringLiteral("[Bootstrap]\n"
                              "URE_INTERNAL_LIB_DIR=%1\n"
                              "LO_LIB_DIR=%1\n"
                              "UNO_TYPES=%1/types.rdb %1/types/offapi.rdb\n"
                              "UNO_SERVICES=%1/services.rdb\n")
                   .arg(program)
                   .toUtf8());
    file.close();
    try {
        context = new Reference<css::uno::XComponentContext>(
            cppu::defaultBootstrap_InitialComponentContext(ToOUString(FileUrl(ini))));
    } catch (const css::uno::Exception&) {
        // On failure the context stays null, so the next call tries the bootstrap again.
        throw EOleSysError(QStringLiteral("UNO could not be started: ") + CaughtUnoException().Message());
    }
    return *context;
}

// Keeps the last 2000 bytes of the merged output, trimmed. When the test's script writes "profile
// is broken", that text ends the error message. The result is empty when the log cannot be read.
QString LogTail(const QString& APath)
{
    QFile log(APath);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = log.readAll();
    return QString::fromLocal8Bit(all.right(2000)).trimmed();
}

}  // namespace

// Must run inside a catch handler because it reads the exception being handled. An
// InvocationTargetException from a call through Invocation is unwrapped to the office's own
// exception. The message is the type name, followed by ": " and the text only when the text is not
// empty, for example "com.sun.star.lang.IndexOutOfBoundsException: ...".
EOleException CaughtUnoException()
{
    css::uno::Any caught = cppu::getCaughtException();
    css::reflection::InvocationTargetException target;
    if ((caught >>= target) && target.TargetException.hasValue())
        caught = target.TargetException;
    css::uno::Exception e;
    caught >>= e;
    QString message = ToQString(caught.getValueTypeName());
    if (!e.Message.isEmpty())
        message += QStringLiteral(": ") + ToQString(e.Message);
    return EOleException(message);
}

namespace {

std::mutex& FolderLock()
{
    static std::mutex lock;
    return lock;
}

QString& ChosenProgramFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

void SetOfficeProgramFolder(const QString& AFolder)
{
    std::lock_guard guard(FolderLock());
    ChosenProgramFolder() = AFolder;
}

QString OfficeProgramFolder()
{
    // The chosen folder is copied under the lock, and the file checks then run without holding it.
    QString chosen;
    {
        std::lock_guard guard(FolderLock());
        chosen = ChosenProgramFolder();
    }
    QStringList candidates;
    // A chosen folder is the only candidate, with no fallback. Otherwise, canonicalFilePath
    // follows links, so a soffice on the PATH that links elsewhere leads to the folder it points
    // into, and the fixed default folder is tried after it.
    if (!chosen.isEmpty())
        candidates.append(chosen);
    else {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (!onPath.isEmpty())
            candidates.append(QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath());
        candidates.append(QStringLiteral("/usr/lib/libreoffice/program"));
    }
    for (const QString& folder : std::as_const(candidates)) {
        const QDir dir(folder);
        // A folder counts only if it has an executable soffice.bin and types/offapi.rdb.
        if (QFileInfo(dir.filePath(QStringLiteral("soffice.bin"))).isExecutable() &&
            QFileInfo::exists(dir.filePath(QStringLiteral("types/offapi.rdb"))))
            return dir.absolutePath();
    }
    return QString();
}

qint64 OfficeProcessId()
{
    return TUnoOffice::RunningProcessId();
}

void RegisterUnoAutomation()
{
    // Calling this again does nothing, and any factory already registered under the name is kept.
    if (HasOleClass(QString::fromLatin1(ServiceManagerClass)))
        return;
    SetOleClassFactory(QString::fromLatin1(ServiceManagerClass), [] {
        // Each object made holds the office. The true flag lets the manager answer
        // Bridge_GetStruct.
        std::shared_ptr<TUnoOffice> office = TUnoOffice::Acquire();
        const css::uno::Any manager(office->ServiceManager());
        return TDispatchPtr(std::make_shared<TUnoObject>(office, manager, QStringLiteral("ServiceManager"), true));
    });
}

std::shared_ptr<TUnoOffice> TUnoOffice::Acquire()
{
    // The lock is held through Start and Connect, so concurrent first callers wait and share one
    // office instead of starting two. If either step throws, the new office is destroyed, which
    // kills its process and removes its folder, and CurrentOffice stays expired.
    std::lock_guard guard(OfficeLock());
    std::shared_ptr<TUnoOffice> office = CurrentOffice().lock();
    if (office)
        return office;
    office.reset(new TUnoOffice());
    office->Start();
    office->Connect();
    CurrentOffice() = office;
    return office;
}

qint64 TUnoOffice::RunningProcessId()
{
    std::lock_guard guard(OfficeLock());
    const std::shared_ptr<TUnoOffice> office = CurrentOffice().lock();
    // Gives 0 when no office is held or it has no process.
    return office && office->FProcess ? office->FProcess->processId() : 0;
}

TUnoOffice::TUnoOffice() = default;

void TUnoOffice::Start()
{
    const QString folder = OfficeProgramFolder();
    if (folder.isEmpty())
        throw EOleSysError(QStringLiteral("LibreOffice Calc is not installed (soffice was not found)"));
    // The local context comes first, because Invocation, reflection and conversion run in this
    // process's UNO, not in the office.
    FLocal = LocalContext(folder);
    try {
        const auto local = FLocal->getServiceManager();
        FInvocation.set(local->createInstanceWithContext(rtl::OUString("com.sun.star.script.Invocation"), FLocal), UNO_QUERY_THROW);
        FReflection.set(local->createInstanceWithContext(rtl::OUString("com.sun.star.reflection.CoreReflection"), FLocal),
                        UNO_QUERY_THROW);
        FConverter.set(local->createInstanceWithContext(rtl::OUString("com.sun.star.script.Converter"), FLocal), UNO_QUERY_THROW);
    } catch (const css::uno::Exception&) {
        throw EOleSysError(QStringLiteral("UNO services are missing: ") + CaughtUnoException().Message());
    }

    // QTemporaryDir fills in XXXXXX with random characters. The folder holds the profile and
    // office.log and is removed when FDir is reset.
    FDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vtcalc-XXXXXX"));
    if (!FDir->isValid())
        throw EOleSysError(QStringLiteral("No temporary folder for LibreOffice: %1").arg(FDir->errorString()));
    // The pid plus a random 64-bit number in hex makes the pipe name unpredictable, for example
    // vtcalc_1234_9f3a….
    FPipe = QStringLiteral("vtcalc_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate64(), 0, 16);
    FProcess = std::make_unique<QProcess>();
    FProcess->setProgram(QDir(folder).filePath(QStringLiteral("soffice.bin")));
    FProcess->setArguments({QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
                            QStringLiteral("--norestore"), QStringLiteral("--nodefault"),
                            QStringLiteral("--nolockcheck"),
                            QStringLiteral("-env:UserInstallation=") + FileUrl(FDir->filePath(QStringLiteral("profile"))),
                            QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(FPipe)});
    // Standard output and standard error both go to office.log, which LogTail reads when the
    // office ends early.
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->setStandardOutputFile(FDir->filePath(QStringLiteral("office.log")));
    FProcess->setStandardInputFile(QProcess::nullDevice());
    // An office left behind by a program that died would hold its private profile for ever.
    FProcess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    FProcess->start();
    // This only confirms that the program was launched; Connect waits until it accepts the pipe.
    if (!FProcess->waitForStarted())
        throw EOleSysError(QStringLiteral("LibreOffice could not be started: %1").arg(FProcess->errorString()));
}

void TUnoOffice::Connect()
{
    Reference<css::bridge::XUnoUrlResolver> resolver;
    try {
        resolver.set(FLocal->getServiceManager()->createInstanceWithContext(rtl::OUString("com.sun.star.bridge.UnoUrlResolver"),
                                                                              FLocal),
                     UNO_QUERY_THROW);
    } catch (const css::uno::Exception&) {
        throw EOleSysError(QStringLiteral("UNO services are missing: ") + CaughtUnoException().Message());
    }
    const rtl::OUString url = ToOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(FPipe));
    QElapsedTimer clock;
    clock.start();
    int restarts = 0;
    for (;;) {
        try {
            // NoConnectException means the pipe does not exist yet, so the loop tries again.
            FRemote.set(resolver->resolve(url), UNO_QUERY_THROW);
            FServiceManager = FRemote->getServiceManager();
            return;
        } catch (const css::connection::NoConnectException&) {
            // Not accepting yet.
        } catch (const css::uno::Exception&) {
            throw EOleSysError(QStringLiteral("LibreOffice could not be reached: ") + CaughtUnoException().Message());
        }
        // Waiting on the process is the pause between attempts.
        if (FProcess->state() == QProcess::NotRunning || FProcess->waitForFinished(50)) {
            if (FProcess->exitStatus() == QProcess::NormalExit && FProcess->exitCode() == RestartExitCode &&
                restarts++ < 2) {
                // Restarts with the same program, arguments, profile and pipe.
                FProcess->start();
                if (FProcess->waitForStarted())
                    continue;
            }
            throw EOleSysError(QStringLiteral("LibreOffice ended before it could be reached (exit code %1). %2")
                                   .arg(FProcess->exitCode())
                                   .arg(LogTail(FDir->filePath(QStringLiteral("office.log")))));
        }
        // 120000 ms is reported as "within 120 seconds". The process is still running then; the
        // destructor kills it, since no service manager was set.
        if (clock.elapsed() > ConnectTimeoutMs)
            throw EOleSysError(QStringLiteral("LibreOffice could not be reached within %1 seconds")
                                   .arg(ConnectTimeoutMs / 1000));
    }
}

TUnoOffice::~TUnoOffice()
{
    bool ending = false;
    if (FServiceManager.is()) {
        try {
            Reference<css::frame::XDesktop> desktop(
                FServiceManager->createInstanceWithContext(rtl::OUString("com.sun.star.frame.Desktop"), FRemote), UNO_QUERY);
            // terminate returns true when the office agrees to end.
            ending = desktop.is() && desktop->terminate();
        } catch (const css::uno::Exception&) {
            // The office hung up while ending: that is what was asked.
            ending = true;
        }
    }
    // The remote references are released before waiting, so the bridge does not outlive the
    // office.
    FServiceManager.clear();
    FRemote.clear();
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        // If the office refused to end, or no connection ever existed, it is killed at once.
        // Otherwise it gets up to 15 seconds before being killed.
        if (!ending || !FProcess->waitForFinished(EndTimeoutMs)) {
            FProcess->kill();
            FProcess->waitForFinished(EndTimeoutMs);
        }
    }
    FProcess.reset();
    // The folder, with its profile and log, is removed only after the process has ended.
    FDir.reset();
}

}  // namespace vt::ole::uno
