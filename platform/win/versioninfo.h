#pragma once
// The version resource (VS_VERSIONINFO) of an executable: found in a Windows PE file's resources
// (type 16, RT_VERSION) or in the ".vtversion" section that our own ELF executables carry, and
// parsed by one reader. Damaged or truncated files read as "no version", never past their end.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QIODevice;

namespace vt::win {

// VS_FIXEDFILEINFO after its signature and structure version.
struct TFixedFileInfo {
    quint32 FileVersionMS = 0;
    quint32 FileVersionLS = 0;
    quint32 ProductVersionMS = 0;
    quint32 ProductVersionLS = 0;
    quint32 FileFlagsMask = 0;
    quint32 FileFlags = 0;
    quint32 FileOS = 0;
    quint32 FileType = 0;
    quint32 FileSubtype = 0;
    quint32 FileDateMS = 0;
    quint32 FileDateLS = 0;

    // The four 16-bit parts of the file version joined by dots ("26.2.7.0").
    QString FileVersionText() const;
    // The four 16-bit parts of the product version joined by dots.
    QString ProductVersionText() const;
};

// One StringTable of StringFileInfo: its language and code page key and its strings in order.
struct TVersionStringTable {
    QString Language;  // eight hex digits, "041F04E6"
    QList<QPair<QString, QString>> Strings;

    // The value of the string named AKey (names compared without case, as Windows does); a null
    // string when there is none.
    QString Value(const QString& AKey) const;
};

// What a version resource holds.
struct TVersionInfo {
    std::optional<TFixedFileInfo> Fixed;
    QList<TVersionStringTable> StringTables;  // in file order; the first is the first language
    QList<quint32> Translations;              // VarFileInfo: language low, code page high
};

// Parses a VS_VERSIONINFO block. Empty when the block is not one or is damaged.
std::optional<TVersionInfo> ParseVersionInfo(const QByteArray& ABlock);

// The raw VS_VERSIONINFO block of the PE or ELF image on an open, seekable device: the first
// language of the first RT_VERSION resource, or the ".vtversion" section. Empty when none.
QByteArray FindVersionBlock(QIODevice& ADevice);

// The version resource of the image on an open, seekable device; empty when it has none.
std::optional<TVersionInfo> ReadVersionInfo(QIODevice& ADevice);
// The version resource of a file; empty when it is not a regular readable file or has none.
std::optional<TVersionInfo> ReadVersionInfo(const QString& AFileName);

// The string AKey of the file's first StringTable, as stored (not trimmed); a null string when
// the file has no version resource or no such string.
QString ReadVersionString(const QString& AFileName, const QString& AKey);
// The file's fixed version info; empty when it has none.
std::optional<TFixedFileInfo> ReadFixedFileInfo(const QString& AFileName);

}  // namespace vt::win
