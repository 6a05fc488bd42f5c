#pragma once
// Archives for the zip tests, written with libzip directly so that they may hold what our own
// writer never would: hostile names, link entries, headers that lie.

#include "tests/support/tempdir.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <zip.h>

#include <sys/stat.h>
#include <ctime>
#include <vector>

namespace vt::zip::test {

struct TRawEntry {
    QByteArray Name;
    QByteArray Data;
    enum { File, Folder, Link } Kind = File;
    time_t MTime = 0;  // 0: libzip's default (now)
};

// Writes the entries, deflated, into a new archive; an empty result means success, else the cause.
inline QString WriteRawZip(const QString& path, const std::vector<TRawEntry>& entries)
{
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!z)
        return QStringLiteral("zip_open failed: %1").arg(err);
    for (const TRawEntry& e : entries) {
        zip_int64_t index;
        if (e.Kind == TRawEntry::Folder) {
            index = zip_dir_add(z, e.Name.constData(), 0);
        } else {
            zip_source_t* s = zip_source_buffer(z, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
            index = s ? zip_file_add(z, e.Name.constData(), s, 0) : -1;
            if (index < 0 && s)
                zip_source_free(s);
        }
        if (index < 0) {
            const QString text = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            return text;
        }
        if (e.Kind == TRawEntry::Link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        if (e.MTime)
            zip_file_set_mtime(z, zip_uint64_t(index), e.MTime, 0);
    }
    if (zip_close(z) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return text;
    }
    return QString();
}

// Every file and folder below root as relative paths, folders with a trailing "/", sorted.
inline QStringList TreeOf(const QString& root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        names << base.relativeFilePath(info.filePath()) +
                     (info.isDir() && !info.isSymLink() ? QStringLiteral("/") : QString());
    }
    names.sort();
    return names;
}

// Runs a command-line tool in a folder; its exit code, or -1 when it could not run. Output goes
// to *output when given.
inline int RunTool(const QString& program, const QStringList& args, const QString& folder,
                   QByteArray* output = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline bool HaveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace vt::zip::test
