/*
 * Runs each case of the object lifetime fixture in a forked child process. SetUp puts the grid on
 * a data source over the memory table and registers the helper component and the host as script
 * variables. ExpectCases compiles every case into one script, then calls RunInChild once per case.
 * The child runs the procedure, shows and paints the form, and sends its printed lines back
 * through a pipe. The parent returns those lines, or how the child ended.
 */
#include "lifetimefixture.h"

#include "forkquiet.h"

#include "vtlib/core/log/logger.h"

#include "platform/vcl/dbgrid.h"

#include <QCoreApplication>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vt::test {

namespace {

using namespace Qt::StringLiterals;

// The child's alarm: after 60 seconds SIGALRM ends it, so a hanging case comes back as "ended by
// signal" instead of blocking the parent's read.
constexpr unsigned kLifetimeChildSeconds = 60;

}  // namespace

void ObjectLifetimeTest::SetUp()
{
    LibraryTest::SetUp();
    // The log writer's thread starts now, long before the first fork (see RunInChild).
    TVtLogger::Instance();
    Source.SetDataSet(&Mem);
    Grid1->SetDataSource(&Source);
    T->Host->AddVariableObject(u"G"_s, u"TVtGenelCmp"_s, rtti::TObjectRef::Of(Genel.get()));
    T->Host->AddVariableObject(u"Host"_s, u"TVtPascalScript"_s, rtti::TObjectRef::Of(T->Host));
}

void ObjectLifetimeTest::TearDown()
{
    Grid1->SetDataSource(nullptr);
    LibraryTest::TearDown();
}

QStringList ObjectLifetimeTest::RunInChild(const QString& AProcedure)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {u"no pipe"_s};
    // Flushing stdio first keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    // The other threads are idle at the fork (see forkquiet.h): the log writer, started with the
    // fixture, has written what it was given, and the worker pool is empty.
    TVtLogger::Instance()->Flush();
    EmptyWorkerPoolForFork();
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        alarm(kLifetimeChildSeconds);
        QStringList out = Run(AProcedure);
        Frm.show();
        QCoreApplication::processEvents();
        (void)Frm.grab();
        // Lines are joined with 0x1f and split on it again in the parent.
        const QByteArray bytes = out.join(QChar(0x1f)).toUtf8();
        // A short write exits with 3, which the parent reports as "exit 3".
        if (write(fds[1], bytes.constData(), size_t(bytes.size())) != bytes.size())
            _exit(3);
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray all;
    char buffer[4096];
    // The parent closed its write end first, so read reaches end of file once the child exits.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return {u"ended by signal %1"_s.arg(WTERMSIG(status))};
    if (WEXITSTATUS(status) != 0)
        return {u"exit %1"_s.arg(WEXITSTATUS(status))};
    // Without this check, no output would come back as one empty line rather than an empty list.
    return all.isEmpty() ? QStringList() : QString::fromUtf8(all).split(QChar(0x1f));
}

void ObjectLifetimeTest::ExpectCases(const QString& APreamble, const QList<TLifetimeCase>& ACases)
{
    QString script = APreamble;
    for (const TLifetimeCase& c : ACases)
        script += u"procedure %1;\n%2begin\n%3\nend;\n"_s.arg(QString::fromLatin1(c.Name),
                                                             *c.Vars ? u"var "_s + QString::fromLatin1(c.Vars) + u'\n' : QString(),
                                                             QString::fromUtf8(c.Body));
    Compile(script);
    for (const TLifetimeCase& c : ACases)
        EXPECT_EQ(RunInChild(QString::fromLatin1(c.Name)), c.Expected) << c.Name;
}

}  // namespace vt::test
