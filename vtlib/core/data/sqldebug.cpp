/*
 * Backs the SQL debug files. SqlDebugOn says whether the marker file stands in the program folder,
 * SqlDebugFillParams masks parameter values in a statement's text, and WriteSqlDebugBlock and
 * SaveSqlDebugFile write the result there through WriteFile. The marker is read again for each
 * block, so a change to its ALLSQL setting counts at the next block.
 */
#include "vtlib/core/data/sqldebug.h"

#include "platform/db/sqltext.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "vtlib/core/product/tamrixapp.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vt {

QString SqlDebugPath(const QString& AFileName)
{
    return FolderPath(0) + AFileName;
}

bool SqlDebugOn()
{
    // Asked before every statement, so the question is a single stat of the marker, as
    // FileExists answers it (a regular file, through links). Only the encoded path is kept
    // between questions, and only while the program folder is the one it was made for.
    struct TMarkerPath {
        QString Folder;
        QByteArray Native;
    };
    // thread_local gives each thread its own cached path, so no lock is needed; the path is built
    // on a thread's first question and again whenever the program folder changes.
    thread_local TMarkerPath marker;
    const QString folder = FolderPath(0);
    if (marker.Native.isEmpty() || folder != marker.Folder) {
        marker.Folder = folder;
        marker.Native = QFile::encodeName(folder + QLatin1String(SqlDebugMarkerFile));
    }
    struct stat info;
    return ::stat(marker.Native.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSqlTextParam(const db::TParam& AParam)
{
    switch (AParam.DataType()) {
    case db::ftString:
    case db::ftMemo:
    case db::ftWideString:
    case db::ftWideMemo:
        return true;
    default:
        return false;
    }
}

QString SqlDebugParamText(const db::TParam& AParam)
{
    if (AParam.IsNull())
        return QStringLiteral("NULL");
    return IsSqlTextParam(AParam) ? QStringLiteral("'***'") : QStringLiteral("***");
}

QString SqlDebugFillParams(const QString& ASql, const db::TParams& AParams)
{
    QString result = ASql;
    const QList<db::TSqlParamMark> marks = db::FindBindMarks(ASql);
    // Marks are replaced from last to first, so a replacement that changes the text's length
    // leaves the earlier marks' positions valid. In ":A = :B", :B at 5 is replaced before :A at 0.
    // A mark with no parameter of that name stays as written.
    for (auto it = marks.crbegin(); it != marks.crend(); ++it) {
        if (const db::TParam* param = AParams.FindParam(it->Name))
            result.replace(it->Position, it->Length, SqlDebugParamText(*param));
    }
    return result;
}

namespace {

void WriteFile(const QString& APath, const QByteArray& AData, bool AAppend)
{
    QFile file(APath);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (AAppend ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode))
        throw Exception(QStringLiteral("Cannot open %1: %2").arg(APath, file.errorString()));
    if (file.write(AData) != AData.size())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(APath, file.errorString()));
}

}  // namespace

void WriteSqlDebugBlock(const QString& ABlock)
{
    TStringList settings;
    settings.LoadFromFile(SqlDebugPath(QLatin1String(SqlDebugMarkerFile)));
    const QString path = SqlDebugPath(QLatin1String(SqlDebugQueryFile));
    const QFileInfo info(path);
    // Blanks around the ALLSQL value are ignored. Without the file, without ALLSQL=1, or at
    // 20,000,001 bytes or more, the file is truncated and holds only this block.
    const bool append = info.exists() && settings.Values(QStringLiteral("ALLSQL")).trimmed() ==
                                             QLatin1String("1") &&
                        info.size() <= SqlDebugMaxFileSize;
    WriteFile(path, ABlock.toUtf8(), append);
}

void SaveSqlDebugFile(const QString& AFileName, const QString& AText)
{
    WriteFile(SqlDebugPath(AFileName), AText.toUtf8(), false);
}

}  // namespace vt
