/*
 * Keeps one container file in memory and moves it to and from disk through TCryptoStream. Open
 * reads into locals, commits them to the fields, then hands the content to DoAfterLoad. Every save
 * calls DoBeforeSave before writing, so a subclass keeps its parsed form and the content text in
 * step through these two hooks. Accessors take the read guard; operations and setters take the
 * write guard, taken again through DoSave and through the upgrade. Setters set Modified only when
 * the value actually changes.
 */
#include "vtlib/core/crypto/cryptofile.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/base/vtexception.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace vt {

namespace {

// Makes the rename itself durable: the folder's entry is written through as well.
void SyncFolder(const QString& AFolder)
{
    // O_DIRECTORY makes the open fail for anything but a folder. A folder that cannot be opened is
    // passed over, and fsync's result is not looked at.
    const int fd = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

TCryptoFile::TCryptoFile()
    : FKey(TCryptoStream::LegacyKey()), FKeyVersion(CurrentKeyVersion.load())
{
}

TCryptoFile::~TCryptoFile() = default;

void TCryptoFile::Open(const QString& AFileName, const QByteArray& AKey)
{
    TWriteGuard guard(*this);
    // The read goes into locals first, so when LoadFromFileEx raises, no field has changed yet.
    QString metadata;
    TVtkHeader header;
    const QString content = TCryptoStream::LoadFromFileEx(
        AFileName, AKey, FMaster ? AllKeyVersions : CurrentKeyVersion.load(), metadata, header);
    FFileName = AFileName;
    FKey = AKey;
    FContent = content;
    FMetadata = metadata;
    FAlgo = TCryptoStream::TCryptoAlgo(header.Algo);
    FKeyVersion = header.KeyVersion;
    FFileVersion = header.FileVersion;
    // File version 0 marks the headerless form, which ReadContainer deciphers with LegacyKey
    // whatever AKey is, so AKey is not kept.
    if (FFileVersion == 0) {
        FKey = TCryptoStream::LegacyKey();
        FAlgo = TCryptoStream::caAES128;
    }
    FIsLoaded = true;
    FModified = false;
    // The reset matches a fresh object with no file name; the exception is rethrown after it.
    try {
        DoAfterLoad();
    } catch (...) {
        DoClear();
        FFileName.clear();
        FKey = TCryptoStream::LegacyKey();
        FAlgo = TCryptoStream::caAES128;
        FKeyVersion = CurrentKeyVersion.load();
        FFileVersion = 1;
        FModified = false;
        throw;
    }
    // For example, a file read with key version 2 while CurrentKeyVersion is 3 is rewritten, and
    // so is any legacy file. This runs only after DoAfterLoad has succeeded.
    if (FAutoUpgradeOnOpen && (FKeyVersion < CurrentKeyVersion.load() || FFileVersion < 1))
        UpgradeContainerFile();
}

void TCryptoFile::Open(const QString& AFileName)
{
    Open(AFileName, Key());
}

// Only exceptions derived from std::exception become a Fail; any other propagates.
TResult<QString> TCryptoFile::TryOpen(const QString& AFileName, const QByteArray& AKey)
{
    TResult<QString> result;
    try {
        Open(AFileName, AKey);
        result.Ok(AFileName);
    } catch (const std::exception& e) {
        result.Fail(e);
    }
    return result;
}

TResult<QString> TCryptoFile::TryOpen(const QString& AFileName)
{
    return TryOpen(AFileName, Key());
}

void TCryptoFile::NewFile(const QString& AFileName, const QByteArray& AKey)
{
    TWriteGuard guard(*this);
    // DoClear runs first so a subclass can drop its parsed state through its override.
    DoClear();
    FFileName = AFileName;
    FKey = AKey;
    FContent.clear();
    FMetadata.clear();
    FAlgo = TCryptoStream::caAES128;
    FKeyVersion = CurrentKeyVersion.load();
    FFileVersion = 1;
    FIsLoaded = false;
    FModified = true;
}

void TCryptoFile::NewFile(const QString& AFileName)
{
    NewFile(AFileName, Key());
}

void TCryptoFile::Clear()
{
    TWriteGuard guard(*this);
    DoClear();
}

void TCryptoFile::DoClear()
{
    FIsLoaded = false;
    FContent.clear();
    FMetadata.clear();
}

void TCryptoFile::Save()
{
    TWriteGuard guard(*this);
    DoSave(FFileName);
}

void TCryptoFile::SaveAs(const QString& AFileName)
{
    TWriteGuard guard(*this);
    DoSave(AFileName);
}

void TCryptoFile::DoSave(const QString& AFileName)
{
    TWriteGuard guard(*this);
    if (Trim(AFileName).isEmpty())
        throw EVtCryptoStreamError(QStringLiteral("TCryptoFile: dosya adi bos."));
    DoBeforeSave();
    // The fields below change only after SaveToFileEx returns, so a failed write leaves FileName
    // and Modified as they were. The file version passed here is always 1.
    TCryptoStream::SaveToFileEx(AFileName, FContent, FKey, FAlgo, FMetadata, FKeyVersion, 1);
    FFileVersion = 1;
    FFileName = AFileName;
    FIsLoaded = true;
    FModified = false;
}

void TCryptoFile::SaveAsLegacy(const QString& AFileName)
{
    TWriteGuard guard(*this);
    if (Trim(AFileName).isEmpty())
        throw EVtCryptoStreamError(QStringLiteral("TCryptoFile: dosya adi bos."));
    if (!FMetadata.isEmpty())
        throw EVtCryptoStreamError(QStringLiteral("Legacy bicim metadata tasiyamaz."));
    DoBeforeSave();
    // BuildLegacy puts the three-byte byte-order mark before the UTF-8, so more than five bytes
    // are needed in all. For example, "ab" gives 2 + 3 = 5 and is refused, while "abc" gives 6 and
    // passes.
    if (Trim(FContent).isEmpty() || FContent.toUtf8().size() + 3 <= 5)
        throw EVtCryptoStreamError(QStringLiteral("Legacy icerik cok kisa veya bos."));
    TCryptoStream::WriteFileAtomic(AFileName, TCryptoStream::BuildLegacy(FContent));
    FFileVersion = 0;
    FFileName = AFileName;
    FIsLoaded = true;
    FModified = false;
}

void TCryptoFile::UpgradeContainerFile()
{
    TWriteGuard guard(*this);
    // The old name and versions are kept so the catch can put them back.
    const QString fileName = FFileName;
    const quint32 keyVersion = FKeyVersion;
    const quint16 fileVersion = FFileVersion;
    // The temporary file goes in the target's own folder so that std::rename stays within one file
    // system and replaces the target in one step.
    const QString target = ExpandFileName(fileName);
    const QString folder = ExtractFileDir(target);

    QTemporaryFile temp(IncludeTrailingPathDelimiter(folder) + QStringLiteral("VCFXXXXXX.tmp"));
    // Opening only reserves a unique name. The file is then closed so DoSave can write it by name,
    // and removing it on failure is left to the catch.
    temp.setAutoRemove(false);
    if (!temp.open())
        throw EOSError(QStringLiteral("Cannot create a temporary file in \"%1\". %2").arg(folder, temp.errorString()));
    const QString tempName = temp.fileName();
    temp.close();

    try {
        if (FKeyVersion < CurrentKeyVersion.load())
            FKeyVersion = CurrentKeyVersion.load();
        DoSave(tempName);
        // The temporary file is private to its owner; the upgraded file keeps the old one's rights.
        QFile::setPermissions(tempName, QFile::permissions(target));
        // One rename replaces the old file: a crash leaves either the old or the new one.
        if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target).constData()) != 0)
            throw EOSError(QStringLiteral("Cannot move \"%1\" to \"%2\". %3")
                               .arg(tempName, target, QString::fromLocal8Bit(std::strerror(errno))));
        SyncFolder(folder);
    } catch (...) {
        FKeyVersion = keyVersion;
        FFileVersion = fileVersion;
        FFileName = fileName;
        QFile::remove(tempName);
        throw;
    }
    // DoSave has set FFileName to the temporary name. It goes back to the name as the caller gave
    // it, not to the expanded target.
    FFileName = fileName;
}

// Reads the header from the file on disk, not from the fields. A headerless legacy file raises
// instead of returning a header.
TVtkHeader TCryptoFile::HeaderInfo()
{
    return TCryptoStream::HeaderOku(FileName());
}

QString TCryptoFile::FileName()
{
    TReadGuard guard(*this);
    return FFileName;
}

QByteArray TCryptoFile::Key()
{
    TReadGuard guard(*this);
    return FKey;
}

// Assigning the same value leaves Modified as it is; the other setters below behave the same way.
void TCryptoFile::SetKey(const QByteArray& Value)
{
    TWriteGuard guard(*this);
    if (FKey != Value) {
        FKey = Value;
        FModified = true;
    }
}

QString TCryptoFile::Content()
{
    TReadGuard guard(*this);
    return FContent;
}

void TCryptoFile::SetContent(const QString& Value)
{
    TWriteGuard guard(*this);
    if (FContent != Value) {
        FContent = Value;
        FModified = true;
    }
}

QString TCryptoFile::Metadata()
{
    TReadGuard guard(*this);
    return FMetadata;
}

void TCryptoFile::SetMetadata(const QString& Value)
{
    TWriteGuard guard(*this);
    if (FMetadata != Value) {
        FMetadata = Value;
        FModified = true;
    }
}

TCryptoStream::TCryptoAlgo TCryptoFile::Algo()
{
    TReadGuard guard(*this);
    return FAlgo;
}

void TCryptoFile::SetAlgo(TCryptoStream::TCryptoAlgo Value)
{
    TWriteGuard guard(*this);
    if (FAlgo != Value) {
        FAlgo = Value;
        FModified = true;
    }
}

quint32 TCryptoFile::KeyVersion()
{
    TReadGuard guard(*this);
    return FKeyVersion;
}

// On save the version is appended to the key: key "abc" with version 2 enciphers with "abc2",
// while version 0 uses "abc" alone.
void TCryptoFile::SetKeyVersion(quint32 Value)
{
    TWriteGuard guard(*this);
    if (FKeyVersion != Value) {
        FKeyVersion = Value;
        FModified = true;
    }
}

quint16 TCryptoFile::FileVersion()
{
    TReadGuard guard(*this);
    return FFileVersion;
}

bool TCryptoFile::IsLoaded()
{
    TReadGuard guard(*this);
    return FIsLoaded;
}

bool TCryptoFile::Modified()
{
    TReadGuard guard(*this);
    return FModified;
}

bool TCryptoFile::AutoUpgradeOnOpen()
{
    TReadGuard guard(*this);
    return FAutoUpgradeOnOpen;
}

// Unlike the content setters, this setter and SetMaster do not set Modified.
void TCryptoFile::SetAutoUpgradeOnOpen(bool Value)
{
    TWriteGuard guard(*this);
    FAutoUpgradeOnOpen = Value;
}

bool TCryptoFile::Master()
{
    TReadGuard guard(*this);
    return FMaster;
}

void TCryptoFile::SetMaster(bool Value)
{
    TWriteGuard guard(*this);
    FMaster = Value;
}

}  // namespace vt
