#include "forkquiet.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

namespace vt::test {

namespace {

// The name Qt gives the threads of a worker pool, as the system shows it.
constexpr char kPoolThreadName[] = "Thread (pooled)";

bool AnyPoolThreadLeft()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kPoolThreadName)
            return true;
    }
    return false;
}

}  // namespace

void EmptyWorkerPoolForFork()
{
    QThreadPool::globalInstance()->waitForDone();
    const QDeadlineTimer deadline(5000);
    while (AnyPoolThreadLeft() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
}

}  // namespace vt::test
