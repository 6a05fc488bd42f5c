#include "platform/win/process.h"

#include "platform/rtl/exception.h"
#include "platform/threads/synchronize.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vt::win {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The first bytes of the file, to say why the system would not run it.
QByteArray FileHead(const QString& AFileName, int ASize)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.read(ASize) : QByteArray();
}

QString SpawnErrorText(const QString& APath, int AError)
{
    const QByteArray head = FileHead(APath, 256);
    switch (AError) {
    case ENOEXEC:
        if (head.startsWith("MZ"))
            return QStringLiteral("%1 is a Windows program and cannot run on this system").arg(APath);
        return QStringLiteral("%1 cannot be run: it is not a program for this system, and a script "
                              "must begin with a \"#!\" line that names its interpreter")
            .arg(APath);
    case ENOENT:
        // The file was there a moment ago: what is missing is the interpreter of its "#!" line.
        if (head.startsWith("#!")) {
            QByteArray line = head.mid(2);
            if (const qsizetype end = line.indexOf('\n'); end >= 0)
                line.truncate(end);
            const QString interpreter = QString::fromUtf8(line).simplified().section(QLatin1Char(' '), 0, 0);
            return QStringLiteral("The interpreter \"%1\" named in the first line of %2 was not found")
                .arg(interpreter, APath);
        }
        break;
    default:
        break;
    }
    return QStringLiteral("Cannot run %1: %2").arg(APath, qt_error_string(AError));
}

// Starts the program; its own path is argv[0].
pid_t Spawn(const QString& AProgram, const QStringList& AArguments, const QString& AWorkDir,
            bool ANewSession)
{
    const QString path = FindProgram(AProgram);
    EnsureExecutable(path);
    if (!AWorkDir.isEmpty() && !QFileInfo(AWorkDir).isDir())
        throw EOSError(QStringLiteral("The working folder does not exist: %1").arg(AWorkDir));

    const QByteArray file = QFile::encodeName(path);
    std::vector<QByteArray> texts{file};
    for (const QString& arg : AArguments)
        texts.push_back(arg.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A setup must not wait for keys on our terminal, nor keep our files (locks among them) open.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const QByteArray workDir = QFile::encodeName(AWorkDir);
    if (!AWorkDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.constData());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Signals we ignore would stay ignored in the program.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2,
                    SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ANewSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.constData(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw EOSError(SpawnErrorText(path, rc));
    return pid;
}

// Collects the end of a child nobody waits for, so that it leaves no zombie behind.
void ReapLater(pid_t APid)
{
    std::thread([APid] {
        int status;
        while (::waitpid(APid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

QStringList SplitCommandLine(const QString& AParameters)
{
    const QString& s = AParameters;
    const qsizetype n = s.size();
    QStringList args;
    qsizetype i = 0;
    for (;;) {
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i >= n)
            break;
        QString arg;
        bool inQuotes = false;
        for (;;) {
            qsizetype slashes = 0;
            while (i < n && s[i] == u'\\') {
                ++i;
                ++slashes;
            }
            bool copy = true;
            if (i < n && s[i] == u'"') {
                if (slashes % 2 == 0) {
                    if (inQuotes && i + 1 < n && s[i + 1] == u'"')
                        ++i;  // "" inside quotes: the second one is copied
                    else {
                        copy = false;
                        inQuotes = !inQuotes;
                    }
                }
                slashes /= 2;
            }
            arg += QString(slashes, QLatin1Char('\\'));
            if (i >= n || (!inQuotes && IsBlank(s[i])))
                break;
            if (copy)
                arg += s[i];
            ++i;
        }
        args << arg;
    }
    return args;
}

QString QuoteArgument(const QString& AArgument)
{
    QString out(1, u'"');
    qsizetype slashes = 0;
    for (const QChar c : AArgument) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled, and one more escapes it.
        out += QString(c == u'"' ? 2 * slashes + 1 : slashes, QLatin1Char('\\'));
        out += c;
        slashes = 0;
    }
    out += QString(2 * slashes, QLatin1Char('\\'));
    return out + u'"';
}

QString FindProgram(const QString& AProgram)
{
    if (AProgram.isEmpty())
        throw EOSError(QStringLiteral("No program was named"));
    QString path;
    if (AProgram.contains(QLatin1Char('/'))) {
        path = QFileInfo(AProgram).absoluteFilePath();
    } else {
        path = QStandardPaths::findExecutable(AProgram);
        if (path.isEmpty())
            throw EOSError(QStringLiteral("The program \"%1\" was not found in PATH").arg(AProgram));
    }
    const QFileInfo info(path);
    if (info.isDir())
        throw EOSError(QStringLiteral("%1 is a folder, not a program").arg(path));
    if (!info.exists())
        throw EOSError(QStringLiteral("The program file does not exist: %1").arg(path));
    return path;
}

void EnsureExecutable(const QString& AFileName)
{
    const QByteArray name = QFile::encodeName(AFileName);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            throw EOSError(QStringLiteral("The program file does not exist: %1").arg(AFileName));
        throw EOSError(QStringLiteral("Cannot read %1: %2").arg(AFileName, qt_error_string(errno)));
    }
    if (S_ISDIR(st.st_mode))
        throw EOSError(QStringLiteral("%1 is a folder, not a program").arg(AFileName));
    if (::access(name.constData(), X_OK) == 0)
        return;
    mode_t mode = st.st_mode | S_IXUSR;
    if (st.st_mode & S_IRGRP)
        mode |= S_IXGRP;
    if (st.st_mode & S_IROTH)
        mode |= S_IXOTH;
    if (::chmod(name.constData(), mode & 07777) != 0)
        throw EOSError(QStringLiteral("%1 may not be run, and its execute permission cannot be set: %2")
                           .arg(AFileName, qt_error_string(errno)));
}

qint64 RunDetached(const QString& AProgram, const QStringList& AArguments, const QString& AWorkDir)
{
    const pid_t pid = Spawn(AProgram, AArguments, AWorkDir, true);
    ReapLater(pid);
    return pid;
}

int RunAndWait(const QString& AProgram, const QStringList& AArguments, const QString& AWorkDir)
{
    const pid_t pid = Spawn(AProgram, AArguments, AWorkDir, false);
    int status = 0;
    bool collected = false;
    bool lost = false;
    try {
        WaitPumping(
            [&] {
                const pid_t r = ::waitpid(pid, &status, WNOHANG);
                if (r == pid)
                    collected = true;
                else if (r < 0 && errno != EINTR)
                    lost = true;
                return collected || lost;
            },
            -1, 10);
    } catch (...) {
        // An event handler raised while we waited: the program runs on, and is still reaped.
        if (!collected && !lost)
            ReapLater(pid);
        throw;
    }
    if (lost)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

TChildProcess::TChildProcess(const QString& AProgram, const QStringList& AArguments,
                             const QString& AWorkDir)
    : FPid(Spawn(AProgram, AArguments, AWorkDir, true))
{
    // A descriptor of the process lets a wait sleep until the end instead of looking in slices;
    // without one (an old kernel) the wait looks every 10 ms.
    FPidFd = int(::syscall(SYS_pidfd_open, pid_t(FPid), 0));
    if (FPidFd >= 0)
        ::fcntl(FPidFd, F_SETFD, FD_CLOEXEC);
}

TChildProcess::~TChildProcess()
{
    if (FPidFd >= 0)
        ::close(FPidFd);
    if (!FEnded)
        ReapLater(pid_t(FPid));
}

bool TChildProcess::WaitForEnd(int AMs)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(qMax(0, AMs));
    while (!FEnded) {
        int status = 0;
        const pid_t r = ::waitpid(pid_t(FPid), &status, WNOHANG);
        if (r == pid_t(FPid)) {
            FEnded = true;
            FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
            break;
        }
        if (r < 0 && errno != EINTR) {
            FEnded = true;  // someone else collected it
            break;
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            break;
        if (FPidFd >= 0) {
            pollfd p{FPidFd, POLLIN, 0};
            ::poll(&p, 1, int(left));
        } else {
            std::this_thread::sleep_for(milliseconds(qMin<qint64>(left, 10)));
        }
    }
    return FEnded;
}

void TChildProcess::Kill()
{
    // Until its end is collected the process id cannot pass to another process.
    if (!FEnded && !WaitForEnd(0))
        ::kill(pid_t(FPid), SIGKILL);
}

void TChildProcess::KillGroup()
{
    // The program leads a session, and so a group, of its own (see Spawn).
    if (!FEnded)
        ::kill(-pid_t(FPid), SIGKILL);
}

}  // namespace vt::win
