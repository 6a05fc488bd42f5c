#include "vtlib/core/helpers/utils_zip.h"

#include "platform/zip/zipextract.h"
#include "platform/zip/zipnames.h"

#include <QFileInfo>

namespace vt::TUtils {

namespace {

// Per thread: the download and install work may unpack on a worker while the window unpacks
// something else, and each caller reads its own outcome right after its call.
thread_local QString LastZipError;
thread_local bool LastZipNoSpace = false;

}  // namespace

bool ZipUnpack(const QString& AZipFile, const QString& AFolder, TZMExtrOpts AOpt,
               const QString& AExtractType)
{
    LastZipNoSpace = false;
    if (!QFileInfo(AZipFile).isFile()) {
        LastZipError = QStringLiteral("archive not found: ") + AZipFile;
        return false;
    }
    zip::TExtractOptions options;
    options.Overwrite = AOpt.testFlag(ExtrOverWrite);
    const zip::TZipResult result =
        zip::Extract(AZipFile, AFolder, zip::SplitMasks(AExtractType), options);
    LastZipError = result.Ok ? QString() : result.Error;
    LastZipNoSpace = !result.Ok && result.NoSpace;
    return result.Ok;
}

QString ZipLastError()
{
    return LastZipError;
}

bool ZipLastFailedForSpace()
{
    return LastZipNoSpace;
}

}  // namespace vt::TUtils
