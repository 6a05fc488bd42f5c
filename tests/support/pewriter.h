#pragma once
// Writes small but valid Windows executables (PE32 or PE32+) that carry a version resource,
// the fixtures of the version reader and of the product entries that read installed versions.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vt::test {

// Name and value of each version string, in the order written.
using TVersionStrings = QList<QPair<QString, QString>>;

// A StringTable: its language and code page key ("040904B0") and its strings.
struct TPeStringTable {
    QString Language;
    TVersionStrings Strings;
};

// A further language of the version resource, with a version block of its own.
struct TPeLanguage {
    quint16 Id = 0x0409;
    TVersionStrings Strings;
};

struct TPeOptions {
    bool Pe32Plus = false;      // PE32+ (x86-64) instead of PE32 (i386)
    bool WithResources = true;  // false: no .rsrc section and an empty resource directory
    bool WithVersion = true;    // false: resources without a version (only the others)
    QString Language = QStringLiteral("041F04E6");  // key of the first StringTable
    quint16 LanguageId = 0x041F;                    // resource language of the version block
    bool NamedVersion = false;  // the version resource is named "VERSION" instead of ID 1
    // StringTables after the first, in the same block.
    QList<TPeStringTable> MoreTables;
    // Resource languages after the first, each holding its own block.
    QList<TPeLanguage> MoreLanguages;
};

// Where the parts of a built image lie: file offsets, unless named a relative virtual address.
struct TPeLayout {
    qint64 PeHeader = 0;           // "PE\0\0"
    qint64 OptionalHeader = 0;
    qint64 ResourceDirectory = 0;  // data directory entry 2 (address, size)
    qint64 SectionTable = 0;
    qint64 ResourceSection = 0;    // the .rsrc section's data; 0 without one
    quint32 ResourceRva = 0;
    qint64 VersionBlock = 0;       // the first version block; 0 without one
    qint64 VersionBlockSize = 0;
};

// The bytes of an executable whose version resource holds AStrings in its first StringTable.
// Its fixed file info takes the numbers of the "ProductVersion" and "FileVersion" strings.
QByteArray BuildPeWithVersion(const TVersionStrings& AStrings, const TPeOptions& AOptions = {},
                              TPeLayout* ALayout = nullptr);
// BuildPeWithVersion written to APath; false when the file cannot be written.
bool WritePeWithVersion(const QString& APath, const TVersionStrings& AStrings,
                        const TPeOptions& AOptions = {});

}  // namespace vt::test
