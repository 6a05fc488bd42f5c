#include "tools/vsversion/vsversionblob.h"

#include <cctype>
#include <stdexcept>

namespace vt::vsversion {

namespace {

constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t FixedInfoStrucVersion = 0x00010000;
constexpr uint32_t FileFlagsMask = 0x3F;  // VS_FFI_FILEFLAGSMASK

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        size_t extra;
        if (lead < 0x80) {
            cp = lead;
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            throw std::invalid_argument("text is not UTF-8");
        }
        if (extra > text.size() - i - 1)
            throw std::invalid_argument("text is not UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                throw std::invalid_argument("text is not UTF-8");
            cp = (cp << 6) | (cont & 0x3F);
        }
        static constexpr uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::invalid_argument("text is not UTF-8");
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += extra + 1;
    }
    return out;
}

// Appends the little-endian words of one block node as the resource compiler writes it: the
// three length and type words, the key, padding to a DWORD boundary, the value, and the children,
// each starting on a DWORD boundary. Offsets count from the block's start, which the resource
// data keeps DWORD-aligned.
class Writer {
public:
    void U16(uint16_t v)
    {
        Out.push_back(char(v & 0xFF));
        Out.push_back(char(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    void Text(const std::u16string& text)
    {
        for (char16_t c : text)
            U16(uint16_t(c));
        U16(0);
    }
    void Align()
    {
        while (Out.size() % 4 != 0)
            Out.push_back('\0');
    }

    // Starts a node; returns its offset for End.
    size_t Begin(const std::u16string& key, uint16_t valueLength, uint16_t type)
    {
        Align();
        const size_t start = Out.size();
        U16(0);
        U16(valueLength);
        U16(type);
        Text(key);
        Align();
        return start;
    }
    // Sets the node's wLength to what was written since Begin.
    void End(size_t start)
    {
        const size_t length = Out.size() - start;
        if (length > 0xFFFF)
            throw std::invalid_argument("version block too long");
        Out[start] = char(length & 0xFF);
        Out[start + 1] = char(length >> 8);
    }

    std::string Out;
};

uint16_t HexWord(const std::string& text, size_t pos)
{
    uint16_t v = 0;
    for (size_t i = pos; i < pos + 4; ++i) {
        const char c = text[i];
        v = uint16_t(v << 4);
        if (c >= '0' && c <= '9')
            v |= uint16_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            v |= uint16_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v |= uint16_t(c - 'a' + 10);
        else
            throw std::invalid_argument("language key is not 8 hex digits");
    }
    return v;
}

uint32_t TranslationOf(const std::string& key)
{
    if (key.size() != 8)
        throw std::invalid_argument("language key is not 8 hex digits");
    return uint32_t(HexWord(key, 0)) | uint32_t(HexWord(key, 4)) << 16;
}

uint32_t High(const std::array<uint16_t, 4>& v)
{
    return uint32_t(v[0]) << 16 | v[1];
}

uint32_t Low(const std::array<uint16_t, 4>& v)
{
    return uint32_t(v[2]) << 16 | v[3];
}

}  // namespace

std::string BuildVersionBlock(const TVersionBlock& ABlock)
{
    Writer w;
    const size_t root = w.Begin(u"VS_VERSION_INFO", ABlock.WithFixedInfo ? 52 : 0, 0);
    if (ABlock.WithFixedInfo) {
        w.U32(FixedInfoSignature);
        w.U32(FixedInfoStrucVersion);
        w.U32(High(ABlock.FileVersion));
        w.U32(Low(ABlock.FileVersion));
        w.U32(High(ABlock.ProductVersion));
        w.U32(Low(ABlock.ProductVersion));
        w.U32(FileFlagsMask);
        w.U32(ABlock.FileFlags);
        w.U32(ABlock.FileOS);
        w.U32(ABlock.FileType);
        w.U32(ABlock.FileSubtype);
        w.U32(0);  // no file date, as the resource compiler leaves it
        w.U32(0);
    }
    if (!ABlock.Tables.empty()) {
        const size_t info = w.Begin(u"StringFileInfo", 0, 1);
        for (const TStringTable& table : ABlock.Tables) {
            TranslationOf(table.Language);  // checks the key
            const size_t t = w.Begin(Utf8ToUtf16(table.Language), 0, 1);
            for (const auto& [name, value] : table.Strings) {
                const std::u16string text = Utf8ToUtf16(value);
                if (text.size() + 1 > 0xFFFF)
                    throw std::invalid_argument("version block too long");
                // The value length counts characters with the terminating NUL.
                const size_t s = w.Begin(Utf8ToUtf16(name), uint16_t(text.size() + 1), 1);
                w.Text(text);
                w.End(s);
            }
            w.End(t);
        }
        w.End(info);

        std::vector<uint32_t> translations = ABlock.Translations;
        if (translations.empty())
            for (const TStringTable& table : ABlock.Tables)
                translations.push_back(TranslationOf(table.Language));
        const size_t var = w.Begin(u"VarFileInfo", 0, 1);
        const size_t tr = w.Begin(u"Translation", uint16_t(translations.size() * 4), 0);
        for (uint32_t t : translations)
            w.U32(t);
        w.End(tr);
        w.End(var);
    }
    w.End(root);
    return w.Out;
}

bool ParseVersionNumbers(const std::string& AText, std::array<uint16_t, 4>& AParts)
{
    std::array<uint16_t, 4> parts{};
    size_t i = 0;
    int count = 0;
    while (count < 4) {
        uint32_t value = 0;
        const size_t start = i;
        while (i < AText.size() && std::isdigit(static_cast<unsigned char>(AText[i]))) {
            value = value * 10 + uint32_t(AText[i] - '0');
            if (value > 0xFFFF)
                return false;
            ++i;
        }
        if (i == start)
            break;
        parts[count++] = uint16_t(value);
        if (i >= AText.size() || AText[i] != '.')
            break;
        ++i;
    }
    if (count == 0)
        return false;
    AParts = parts;
    return true;
}

}  // namespace vt::vsversion
