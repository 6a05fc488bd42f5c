#pragma once
// Figures the system keeps for this process, for benchmarks that report their own memory.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vt::bench {

// A line of /proc/self/status in kB: "VmRSS" (resident now), "VmHWM" (peak resident since the
// program started; a fresh count after exec, unlike wait4's ru_maxrss of a child); -1 when the
// file or the line cannot be read.
inline qint64 ProcStatusKb(const char* AName)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(AName) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

}  // namespace vt::bench
