#include "platform/win/versioninfo.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace vt::win {

namespace {

// The format's 16-bit lengths cap a version block.
constexpr quint64 MaxBlock = 0xFFFF;

constexpr quint32 FixedInfoSignature = 0xFEEF04BD;
constexpr quint32 FixedInfoSize = 52;
constexpr quint32 RtVersion = 16;
constexpr quint32 HighBit = 0x80000000u;

// Little-endian reads; the caller has checked that the bytes are there.
quint16 U16(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 U32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint64 U64(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

qint64 Align4(qint64 pos)
{
    return (pos + 3) & ~qint64(3);
}

// Exactly ASize bytes at AOffset of the device, or an empty array when they are not all there.
QByteArray ReadAt(QIODevice& device, quint64 offset, quint64 size)
{
    const qint64 total = device.size();
    if (size == 0 || total <= 0 || offset > quint64(total) || size > quint64(total) - offset)
        return {};
    if (!device.seek(qint64(offset)))
        return {};
    QByteArray bytes = device.read(qint64(size));
    if (bytes.size() != qint64(size))
        return {};
    return bytes;
}

// --- PE ------------------------------------------------------------------------------------

struct PeSection {
    quint32 VirtualAddress;
    quint32 Span;  // bytes of the section that the file holds
    quint32 PointerToRawData;
};

class PeImage {
public:
    explicit PeImage(QIODevice& device) : Device(device) {}

    // Reads the headers and the section table; false when the file is no PE image.
    bool Open()
    {
        const QByteArray dos = ReadAt(Device, 0, 64);
        if (dos.isEmpty() || !dos.startsWith("MZ"))
            return false;
        const quint64 peOffset = U32(dos, 0x3C);
        const QByteArray fileHeader = ReadAt(Device, peOffset, 24);
        if (fileHeader.isEmpty() || !fileHeader.startsWith(QByteArrayView("PE\0\0", 4)))
            return false;
        const quint16 sectionCount = U16(fileHeader, 6);
        const quint16 optionalSize = U16(fileHeader, 20);
        const QByteArray optional = ReadAt(Device, peOffset + 24, optionalSize);
        if (optional.size() < 2)
            return false;
        qint64 directories;
        switch (U16(optional, 0)) {
        case 0x10B: directories = 96; break;   // PE32
        case 0x20B: directories = 112; break;  // PE32+
        default: return false;
        }
        // The resource table is data directory 2.
        if (optional.size() < directories + 3 * 8 || U32(optional, directories - 4) < 3)
            return false;
        ResourceRva = U32(optional, directories + 2 * 8);

        const QByteArray table = ReadAt(Device, peOffset + 24 + optionalSize, quint64(sectionCount) * 40);
        for (qint64 at = 0; at < table.size(); at += 40) {
            const quint32 virtualSize = U32(table, at + 8);
            const quint32 rawSize = U32(table, at + 16);
            // Bytes past the virtual size are file padding the loader does not map.
            const quint32 span = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
            Sections.append({U32(table, at + 12), span, U32(table, at + 20)});
        }
        return true;
    }

    // Up to ASize bytes at the relative virtual address, as far as its section's file data
    // goes; empty when the address lies in no section's file data.
    QByteArray ReadRvaUpTo(quint64 rva, quint64 size) const
    {
        for (const PeSection& s : Sections) {
            if (rva < s.VirtualAddress || rva - s.VirtualAddress >= s.Span)
                continue;
            const quint64 into = rva - s.VirtualAddress;
            return ReadAt(Device, quint64(s.PointerToRawData) + into, std::min(size, s.Span - into));
        }
        return {};
    }

    // Exactly ASize bytes at the relative virtual address, or an empty array.
    QByteArray ReadRva(quint64 rva, quint64 size) const
    {
        const QByteArray bytes = ReadRvaUpTo(rva, size);
        return quint64(bytes.size()) == size ? bytes : QByteArray();
    }

    // The entries of the resource directory at AOffset from the resource root, 8 bytes each.
    QByteArray DirectoryEntries(quint32 offset) const
    {
        const quint64 at = quint64(ResourceRva) + offset;
        const QByteArray header = ReadRva(at, 16);
        if (header.isEmpty())
            return {};
        const quint64 count = quint64(U16(header, 12)) + U16(header, 14);
        return ReadRva(at + 16, count * 8);
    }

    // Resource tree: type RT_VERSION, its first name, that name's first language.
    QByteArray VersionBlock() const
    {
        if (ResourceRva == 0)
            return {};
        const QByteArray types = DirectoryEntries(0);
        std::optional<quint32> names;
        for (qint64 at = 0; at < types.size() && !names; at += 8) {
            const quint32 id = U32(types, at);
            const quint32 target = U32(types, at + 4);
            if (id == RtVersion && (target & HighBit))
                names = target & ~HighBit;
        }
        if (!names)
            return {};
        const QByteArray name = DirectoryEntries(*names);
        if (name.isEmpty() || !(U32(name, 4) & HighBit))
            return {};
        const QByteArray language = DirectoryEntries(U32(name, 4) & ~HighBit);
        if (language.isEmpty() || (U32(language, 4) & HighBit))
            return {};
        const QByteArray dataEntry = ReadRva(quint64(ResourceRva) + U32(language, 4), 16);
        if (dataEntry.isEmpty())
            return {};
        const quint64 size = std::min<quint64>(U32(dataEntry, 4), MaxBlock);
        return ReadRvaUpTo(U32(dataEntry, 0), size);
    }

private:
    QIODevice& Device;
    quint32 ResourceRva = 0;
    QList<PeSection> Sections;
};

// --- ELF -----------------------------------------------------------------------------------

// The ".vtversion" section of a little-endian ELF64 file.
QByteArray ElfVersionBlock(QIODevice& device)
{
    static const QByteArray SectionName(".vtversion", 11);  // with its NUL
    constexpr quint32 ShtNobits = 8;
    const QByteArray header = ReadAt(device, 0, 64);
    if (header.isEmpty() || !header.startsWith("\x7F" "ELF") || header[4] != 2 || header[5] != 1)
        return {};
    const quint64 tableOffset = U64(header, 0x28);
    const quint16 entrySize = U16(header, 0x3A);
    const quint16 count = U16(header, 0x3C);
    const quint16 namesIndex = U16(header, 0x3E);
    if (entrySize != 64 || namesIndex >= count)
        return {};
    const QByteArray table = ReadAt(device, tableOffset, quint64(count) * 64);
    if (table.isEmpty())
        return {};
    const qint64 names = qint64(namesIndex) * 64;
    const quint64 namesOffset = U64(table, names + 24);
    const quint64 namesSize = U64(table, names + 32);
    for (qint64 at = 0; at < table.size(); at += 64) {
        const quint32 name = U32(table, at);
        if (name > namesSize || namesSize - name < quint64(SectionName.size()))
            continue;
        if (namesOffset > ~quint64(0) - name
            || ReadAt(device, namesOffset + name, SectionName.size()) != SectionName)
            continue;
        if (U32(table, at + 4) == ShtNobits)
            return {};
        return ReadAt(device, U64(table, at + 24), std::min(U64(table, at + 32), MaxBlock));
    }
    return {};
}

// --- VS_VERSIONINFO ------------------------------------------------------------------------

// One node of the block: wLength, wValueLength, wType, the key, the value on a DWORD boundary,
// then the children, each on a DWORD boundary.
struct Node {
    quint16 ValueLength = 0;
    quint16 Type = 0;
    QString Key;
    qint64 ValueStart = 0;
    qint64 End = 0;

    // Where the children start: after the value, whose length counts characters in a text node.
    qint64 ChildrenStart() const
    {
        const qint64 bytes = Type == 1 ? qint64(ValueLength) * 2 : ValueLength;
        return std::min(Align4(ValueStart + bytes), End);
    }
};

// Reads the node at APos, which must end by ALimit.
bool ReadNode(const QByteArray& b, qint64 pos, qint64 limit, Node& node)
{
    if (limit - pos < 6)
        return false;
    const quint16 length = U16(b, pos);
    if (length < 6 || length > limit - pos)
        return false;
    node.End = pos + length;
    node.ValueLength = U16(b, pos + 2);
    node.Type = U16(b, pos + 4);
    node.Key.clear();
    qint64 at = pos + 6;
    for (;; at += 2) {
        if (node.End - at < 2)
            return false;  // the key runs past the node
        const quint16 c = U16(b, at);
        if (c == 0)
            break;
        node.Key.append(QChar(c));
    }
    node.ValueStart = std::min(Align4(at + 2), node.End);
    return true;
}

// Calls AVisit for each child of the node; false when a child does not fit or AVisit fails.
template <typename Visit>
bool ForChildren(const QByteArray& b, const Node& parent, Visit visit)
{
    qint64 at = parent.ChildrenStart();
    for (;;) {
        at = Align4(at);
        // What is left after the last child can only be padding.
        if (parent.End - at < 6)
            return true;
        Node child;
        if (!ReadNode(b, at, parent.End, child) || !visit(child))
            return false;
        at = child.End;
    }
}

// The text of a String node: up to its NUL or the node's end. The value length is not used:
// resource compilers disagree on whether it counts bytes or characters.
QString StringValue(const QByteArray& b, const Node& node)
{
    QString text;
    text.reserve(node.End - node.ValueStart);  // an empty value is empty, not null
    for (qint64 at = node.ValueStart; node.End - at >= 2; at += 2) {
        const quint16 c = U16(b, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

bool Is(const Node& node, QLatin1StringView key)
{
    return node.Key.compare(key, Qt::CaseInsensitive) == 0;
}

QString VersionText(quint32 ms, quint32 ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

}  // namespace

QString TFixedFileInfo::FileVersionText() const
{
    return VersionText(FileVersionMS, FileVersionLS);
}

QString TFixedFileInfo::ProductVersionText() const
{
    return VersionText(ProductVersionMS, ProductVersionLS);
}

QString TVersionStringTable::Value(const QString& AKey) const
{
    for (const auto& [name, value] : Strings)
        if (name.compare(AKey, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

std::optional<TVersionInfo> ParseVersionInfo(const QByteArray& ABlock)
{
    const QByteArray& b = ABlock;
    Node root;
    if (!ReadNode(b, 0, b.size(), root) || root.Key != QLatin1StringView("VS_VERSION_INFO"))
        return std::nullopt;
    TVersionInfo info;
    if (root.ValueLength > root.End - root.ValueStart)
        return std::nullopt;
    if (root.ValueLength >= FixedInfoSize && U32(b, root.ValueStart) == FixedInfoSignature) {
        const qint64 v = root.ValueStart;
        TFixedFileInfo& f = info.Fixed.emplace();
        f.FileVersionMS = U32(b, v + 8);
        f.FileVersionLS = U32(b, v + 12);
        f.ProductVersionMS = U32(b, v + 16);
        f.ProductVersionLS = U32(b, v + 20);
        f.FileFlagsMask = U32(b, v + 24);
        f.FileFlags = U32(b, v + 28);
        f.FileOS = U32(b, v + 32);
        f.FileType = U32(b, v + 36);
        f.FileSubtype = U32(b, v + 40);
        f.FileDateMS = U32(b, v + 44);
        f.FileDateLS = U32(b, v + 48);
    }
    // The root's value is binary whatever its type word says.
    root.Type = 0;

    const bool whole = ForChildren(b, root, [&](const Node& section) {
        if (Is(section, QLatin1StringView("StringFileInfo"))) {
            return ForChildren(b, section, [&](const Node& table) {
                TVersionStringTable& t = info.StringTables.emplaceBack();
                t.Language = table.Key;
                return ForChildren(b, table, [&](const Node& string) {
                    t.Strings.append({string.Key, StringValue(b, string)});
                    return true;
                });
            });
        }
        if (Is(section, QLatin1StringView("VarFileInfo"))) {
            return ForChildren(b, section, [&](const Node& var) {
                if (!Is(var, QLatin1StringView("Translation")))
                    return true;
                const qint64 end = std::min<qint64>(var.ValueStart + var.ValueLength, var.End);
                for (qint64 at = var.ValueStart; end - at >= 4; at += 4)
                    info.Translations.append(U32(b, at));
                return true;
            });
        }
        return true;  // a block of another kind is skipped whole
    });
    if (!whole)
        return std::nullopt;
    return info;
}

QByteArray FindVersionBlock(QIODevice& ADevice)
{
    const QByteArray magic = ReadAt(ADevice, 0, 4);
    if (magic.startsWith("MZ")) {
        PeImage image(ADevice);
        return image.Open() ? image.VersionBlock() : QByteArray();
    }
    if (magic == "\x7F" "ELF")
        return ElfVersionBlock(ADevice);
    return {};
}

std::optional<TVersionInfo> ReadVersionInfo(QIODevice& ADevice)
{
    const QByteArray block = FindVersionBlock(ADevice);
    if (block.isEmpty())
        return std::nullopt;
    return ParseVersionInfo(block);
}

std::optional<TVersionInfo> ReadVersionInfo(const QString& AFileName)
{
    // Only regular files: opening a FIFO would wait for a writer.
    if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile())
        return std::nullopt;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadVersionInfo(file);
}

QString ReadVersionString(const QString& AFileName, const QString& AKey)
{
    const std::optional<TVersionInfo> info = ReadVersionInfo(AFileName);
    if (!info || info->StringTables.isEmpty())
        return QString();
    return info->StringTables.first().Value(AKey);
}

std::optional<TFixedFileInfo> ReadFixedFileInfo(const QString& AFileName)
{
    const std::optional<TVersionInfo> info = ReadVersionInfo(AFileName);
    if (!info)
        return std::nullopt;
    return info->Fixed;
}

}  // namespace vt::win
