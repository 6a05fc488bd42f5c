/*
 * TJvAppIniFileStorage keeps its values in an in-memory TMemIniFile and maps each path onto a
 * section and key through Split before every read or write. Setting FileName or calling Reload
 * replaces that object with one loaded from the file, dropping values not yet written. Flush
 * creates the folder and writes the file. The destructor flushes once more when a file is named
 * and the contents were changed.
 */
#include "platform/vcl/jvappinifilestorage.h"

#include "platform/rtl/files.h"
#include "platform/rtl/inifiles.h"
#include "platform/vcl/component.h"

namespace vt::vcl {

namespace {

struct TSectionKey {
    QString Section;
    QString Key;
};

// Example: the path "\\CariF\ShowCmd" loses both leading backslashes and splits at the last one
// into section "CariF" and key "ShowCmd"; "A\B\C" gives section "A\B" and key "C"; "Size" with no
// backslash gives an empty section.
TSectionKey Split(const QString& path)
{
    QString p = path;
    while (p.startsWith(QLatin1Char('\\')))
        p.remove(0, 1);
    const qsizetype last = p.lastIndexOf(QLatin1Char('\\'));
    if (last < 0)
        return {QString(), p};
    return {p.left(last), p.mid(last + 1)};
}

}  // namespace

// The storage starts with an in-memory file under an empty name, so reads and writes work before
// FileName is set, and Flush writes nothing until it is.
TJvAppIniFileStorage::TJvAppIniFileStorage(QObject* AOwner) : FIni(std::make_unique<TMemIniFile>(QString()))
{
    if (AOwner)
        SetOwner(this, AOwner);
}

TJvAppIniFileStorage::~TJvAppIniFileStorage()
{
    // Only modified contents under a real name are written, so an untouched storage leaves its
    // file alone.
    if (!FFileName.isEmpty() && FIni->Modified()) {
        try {
            Flush();
        } catch (const Exception&) {
            // Nothing to report to at destruction: the values are lost, as a failed write loses them.
        }
    }
}

void TJvAppIniFileStorage::SetFileName(const QString& AValue)
{
    // The name is stored first so that Reload reads the new file.
    FFileName = AValue;
    Reload();
}

void TJvAppIniFileStorage::Reload()
{
    // The previous object goes with any values not yet flushed.
    FIni = std::make_unique<TMemIniFile>(FFileName);
}

void TJvAppIniFileStorage::Flush()
{
    if (FFileName.isEmpty())
        return;
    // ForceDirectories runs only for a path that has a folder part; a bare file name is written as
    // it stands.
    const QString folder = ExtractFilePath(FFileName);
    if (!folder.isEmpty())
        ForceDirectories(folder);
    FIni->UpdateFile();
}

bool TJvAppIniFileStorage::ValueStored(const QString& APath) const
{
    const TSectionKey at = Split(APath);
    return FIni->ValueExists(at.Section, at.Key);
}

QString TJvAppIniFileStorage::ReadString(const QString& APath, const QString& ADefault) const
{
    const TSectionKey at = Split(APath);
    return FIni->ReadString(at.Section, at.Key, ADefault);
}

void TJvAppIniFileStorage::WriteString(const QString& APath, const QString& AValue)
{
    const TSectionKey at = Split(APath);
    FIni->WriteString(at.Section, at.Key, AValue);
}

int TJvAppIniFileStorage::ReadInteger(const QString& APath, int ADefault) const
{
    const TSectionKey at = Split(APath);
    return FIni->ReadInteger(at.Section, at.Key, ADefault);
}

void TJvAppIniFileStorage::WriteInteger(const QString& APath, int AValue)
{
    const TSectionKey at = Split(APath);
    FIni->WriteInteger(at.Section, at.Key, AValue);
}

}  // namespace vt::vcl
