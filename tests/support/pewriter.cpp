#include "tests/support/pewriter.h"

#include "tools/vsversion/vsversionblob.h"

#include <QHash>
#include <QSaveFile>
#include <QStringList>

namespace vt::test {

namespace {

constexpr quint32 FileAlignment = 0x200;
constexpr quint32 SectionAlignment = 0x1000;
constexpr quint32 PeOffset = 0x80;
constexpr quint32 TextRva = 0x1000;
constexpr quint32 ResourceRva = 0x2000;

quint32 AlignUp(quint32 v, quint32 a)
{
    return (v + a - 1) / a * a;
}

// Little-endian writes into a growing buffer.
struct Buffer {
    QByteArray B;

    qint64 Size() const { return B.size(); }
    void U8(quint8 v) { B.append(char(v)); }
    void U16(quint16 v) { U8(quint8(v)); U8(quint8(v >> 8)); }
    void U32(quint32 v) { U16(quint16(v)); U16(quint16(v >> 16)); }
    void U64(quint64 v) { U32(quint32(v)); U32(quint32(v >> 32)); }
    void Raw(const QByteArray& bytes) { B.append(bytes); }
    void PadTo(qint64 size) { if (B.size() < size) B.append(size - B.size(), '\0'); }
    void Align(qint64 a) { PadTo((B.size() + a - 1) / a * a); }
};

// A resource tree of three levels: type, name, language.
struct ResLanguage {
    quint16 Id;
    QByteArray Data;
    qint64 DataOffset = 0;  // inside the section, set by the layout
};

struct ResName {
    QString Name;  // empty: an ID entry
    quint16 Id = 0;
    QList<ResLanguage> Languages;
};

struct ResType {
    QString Name;
    quint16 Id = 0;
    QList<ResName> Names;
};

// Named entries come first in a directory, then the IDs: the counts in its header say which.
template <typename T>
void WriteDirectoryHeader(Buffer& out, const QList<T>& entries)
{
    quint16 named = 0;
    for (const T& e : entries)
        named += e.Name.isEmpty() ? 0 : 1;
    out.U32(0);  // characteristics
    out.U32(0);  // time stamp
    out.U16(4);  // version 4.0, as the resource compiler writes it
    out.U16(0);
    out.U16(named);
    out.U16(quint16(entries.size() - named));
}

// The .rsrc section's bytes. Data entries point by relative virtual address, directories and
// name strings by offset from the section's start.
QByteArray BuildResourceSection(QList<ResType>& types)
{
    // Directory offsets: root, then every type's, then every name's.
    qint64 at = 16 + 8 * types.size();
    QList<qint64> typeDirs, nameDirs;
    for (const ResType& t : types) {
        typeDirs.append(at);
        at += 16 + 8 * t.Names.size();
    }
    for (const ResType& t : types)
        for (const ResName& n : t.Names) {
            nameDirs.append(at);
            at += 16 + 8 * n.Languages.size();
        }
    QList<qint64> dataEntries;
    for (const ResType& t : types)
        for (const ResName& n : t.Names)
            for (int i = 0; i < n.Languages.size(); ++i) {
                dataEntries.append(at);
                at += 16;
            }
    // Name strings: a length word and the UTF-16 characters.
    QHash<QString, qint64> strings;
    QStringList stringOrder;
    auto addString = [&](const QString& s) {
        if (!s.isEmpty() && !strings.contains(s)) {
            strings.insert(s, at);
            stringOrder.append(s);
            at += 2 + 2 * s.size();
        }
    };
    for (const ResType& t : types) {
        addString(t.Name);
        for (const ResName& n : t.Names)
            addString(n.Name);
    }
    for (ResType& t : types)
        for (ResName& n : t.Names)
            for (ResLanguage& l : n.Languages) {
                at = (at + 7) / 8 * 8;
                l.DataOffset = at;
                at += l.Data.size();
            }

    Buffer out;
    auto entry = [&](const QString& name, quint16 id, quint32 target) {
        out.U32(name.isEmpty() ? id : (0x80000000u | quint32(strings.value(name))));
        out.U32(target);
    };
    WriteDirectoryHeader(out, types);
    for (int i = 0; i < types.size(); ++i)
        entry(types[i].Name, types[i].Id, 0x80000000u | quint32(typeDirs[i]));
    int nameIndex = 0;
    for (const ResType& t : types) {
        WriteDirectoryHeader(out, t.Names);
        for (const ResName& n : t.Names)
            entry(n.Name, n.Id, 0x80000000u | quint32(nameDirs[nameIndex++]));
    }
    int dataIndex = 0;
    for (const ResType& t : types)
        for (const ResName& n : t.Names) {
            out.U32(0);
            out.U32(0);
            out.U16(4);
            out.U16(0);
            out.U16(0);
            out.U16(quint16(n.Languages.size()));
            for (const ResLanguage& l : n.Languages)
                entry(QString(), l.Id, quint32(dataEntries[dataIndex++]));
        }
    for (const ResType& t : types)
        for (const ResName& n : t.Names)
            for (const ResLanguage& l : n.Languages) {
                out.U32(ResourceRva + quint32(l.DataOffset));
                out.U32(quint32(l.Data.size()));
                out.U32(0);  // code page
                out.U32(0);
            }
    for (const QString& s : stringOrder) {
        out.U16(quint16(s.size()));
        for (QChar c : s)
            out.U16(c.unicode());
    }
    for (const ResType& t : types)
        for (const ResName& n : t.Names)
            for (const ResLanguage& l : n.Languages) {
                out.PadTo(l.DataOffset);
                out.Raw(l.Data);
            }
    return out.B;
}

std::array<uint16_t, 4> Numbers(const TVersionStrings& strings, const QString& key,
                                const std::array<uint16_t, 4>& fallback)
{
    for (const auto& [name, value] : strings) {
        std::array<uint16_t, 4> parts{};
        if (name == key && vsversion::ParseVersionNumbers(value.trimmed().toStdString(), parts))
            return parts;
    }
    return fallback;
}

vsversion::TStringTable Table(const QString& language, const TVersionStrings& strings)
{
    vsversion::TStringTable table;
    table.Language = language.toStdString();
    for (const auto& [name, value] : strings)
        table.Strings.emplace_back(name.toStdString(), value.toStdString());
    return table;
}

QByteArray VersionBlock(const QString& language, const TVersionStrings& strings,
                        const QList<TPeStringTable>& more)
{
    vsversion::TVersionBlock block;
    block.ProductVersion = Numbers(strings, QStringLiteral("ProductVersion"), {});
    block.FileVersion = Numbers(strings, QStringLiteral("FileVersion"), block.ProductVersion);
    block.Tables.push_back(Table(language, strings));
    for (const TPeStringTable& t : more)
        block.Tables.push_back(Table(t.Language, t.Strings));
    const std::string bytes = vsversion::BuildVersionBlock(block);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString LanguageKey(quint16 id)
{
    // Unicode (1200) as the code page of a further language.
    return QString::number(id, 16).rightJustified(4, u'0').toUpper() + QStringLiteral("04B0");
}

const QByteArray Manifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
    "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
    "</requestedPrivileges></security></trustInfo>\r\n</assembly>\r\n";

}  // namespace

QByteArray BuildPeWithVersion(const TVersionStrings& AStrings, const TPeOptions& AOptions,
                              TPeLayout* ALayout)
{
    TPeLayout layout;
    const bool plus = AOptions.Pe32Plus;

    // The resources a Delphi program carries, in the order the resource compiler sorts them:
    // named RCDATA, the version, the manifest.
    QList<ResType> types;
    QByteArray resources;
    if (AOptions.WithResources) {
        types.append({QString(), 10, {{QStringLiteral("DVCLAL"), 0, {{0, QByteArray(16, '\xA5')}}}}});
        if (AOptions.WithVersion) {
            ResName version;
            version.Name = AOptions.NamedVersion ? QStringLiteral("VERSION") : QString();
            version.Id = 1;
            version.Languages.append(
                {AOptions.LanguageId, VersionBlock(AOptions.Language, AStrings, AOptions.MoreTables)});
            for (const TPeLanguage& l : AOptions.MoreLanguages)
                version.Languages.append({l.Id, VersionBlock(LanguageKey(l.Id), l.Strings, {})});
            types.append({QString(), 16, {version}});
        }
        types.append({QString(), 24, {{QString(), 1, {{0x0409, Manifest}}}}});
        resources = BuildResourceSection(types);
    }

    const QByteArray code("\x31\xC0\xC3", 3);  // xor eax, eax; ret
    const quint16 sectionCount = AOptions.WithResources ? 2 : 1;
    const quint16 optionalSize = plus ? 240 : 224;
    const quint32 headersEnd = PeOffset + 24 + optionalSize + 40 * sectionCount;
    const quint32 sizeOfHeaders = AlignUp(headersEnd, FileAlignment);
    const quint32 textRaw = sizeOfHeaders;
    const quint32 textRawSize = AlignUp(quint32(code.size()), FileAlignment);
    const quint32 resourceRaw = textRaw + textRawSize;
    const quint32 resourceRawSize = AlignUp(quint32(resources.size()), FileAlignment);
    const quint32 imageSize = AOptions.WithResources
                                  ? AlignUp(ResourceRva + quint32(resources.size()), SectionAlignment)
                                  : AlignUp(TextRva + quint32(code.size()), SectionAlignment);

    Buffer out;
    // DOS header and the stub that says the program needs Windows.
    out.Raw("MZ");
    for (quint16 w : {0x90, 3, 0, 4, 0, 0xFFFF, 0, 0xB8, 0, 0, 0, 0x40, 0})
        out.U16(w);
    out.PadTo(0x3C);
    out.U32(PeOffset);
    out.Raw(QByteArray("\x0E\x1F\xBA\x0E\x00\xB4\x09\xCD\x21\xB8\x01\x4C\xCD\x21", 14));
    out.Raw("This program cannot be run in DOS mode.\r\r\n$");
    out.PadTo(PeOffset);

    layout.PeHeader = out.Size();
    out.Raw(QByteArray("PE\0\0", 4));
    out.U16(plus ? 0x8664 : 0x014C);  // machine
    out.U16(sectionCount);
    out.U32(0x65C3A000);              // time stamp
    out.U32(0);                       // symbol table
    out.U32(0);
    out.U16(optionalSize);
    out.U16(plus ? 0x0022 : 0x0102);  // executable; large-address-aware / 32-bit machine

    layout.OptionalHeader = out.Size();
    out.U16(plus ? 0x20B : 0x10B);
    out.U8(14);  // linker version
    out.U8(0);
    out.U32(textRawSize);      // size of code
    out.U32(resourceRawSize);  // size of initialised data
    out.U32(0);
    out.U32(TextRva);  // entry point
    out.U32(TextRva);  // base of code
    if (plus) {
        out.U64(0x140000000ull);
    } else {
        out.U32(ResourceRva);  // base of data
        out.U32(0x400000);
    }
    out.U32(SectionAlignment);
    out.U32(FileAlignment);
    for (quint16 w : {6, 0, 0, 0, 6, 0})  // OS, image and subsystem versions
        out.U16(w);
    out.U32(0);  // Win32VersionValue
    out.U32(imageSize);
    out.U32(sizeOfHeaders);
    out.U32(0);       // checksum: not checked for executables
    out.U16(2);       // Windows GUI
    out.U16(0x8100);  // terminal-server aware, NX compatible
    for (quint64 v : {0x100000ull, 0x1000ull, 0x100000ull, 0x1000ull}) {
        if (plus)
            out.U64(v);
        else
            out.U32(quint32(v));
    }
    out.U32(0);   // loader flags
    out.U32(16);  // data directories
    for (int i = 0; i < 16; ++i) {
        if (i == 2) {
            layout.ResourceDirectory = out.Size();
            out.U32(AOptions.WithResources ? ResourceRva : 0);
            out.U32(quint32(resources.size()));
        } else {
            out.U64(0);
        }
    }

    layout.SectionTable = out.Size();
    auto section = [&](const char* name, quint32 virtualSize, quint32 rva, quint32 rawSize,
                       quint32 raw, quint32 characteristics) {
        out.Raw(QByteArray(name).leftJustified(8, '\0'));
        out.U32(virtualSize);
        out.U32(rva);
        out.U32(rawSize);
        out.U32(raw);
        out.U32(0);  // relocations, line numbers and their counts
        out.U32(0);
        out.U32(0);
        out.U32(characteristics);
    };
    section(".text", quint32(code.size()), TextRva, textRawSize, textRaw, 0x60000020);
    if (AOptions.WithResources)
        section(".rsrc", quint32(resources.size()), ResourceRva, resourceRawSize, resourceRaw,
                0x40000040);

    out.PadTo(textRaw);
    out.Raw(code);
    out.PadTo(resourceRaw);
    if (AOptions.WithResources) {
        layout.ResourceSection = resourceRaw;
        layout.ResourceRva = ResourceRva;
        out.Raw(resources);
        out.PadTo(resourceRaw + resourceRawSize);
        for (const ResType& t : types)
            if (t.Id == 16) {
                layout.VersionBlock = resourceRaw + t.Names[0].Languages[0].DataOffset;
                layout.VersionBlockSize = t.Names[0].Languages[0].Data.size();
            }
    }
    if (ALayout)
        *ALayout = layout;
    return out.B;
}

bool WritePeWithVersion(const QString& APath, const TVersionStrings& AStrings,
                        const TPeOptions& AOptions)
{
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(BuildPeWithVersion(AStrings, AOptions));
    return file.commit();
}

}  // namespace vt::test
