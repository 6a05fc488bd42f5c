#pragma once
// Writes a VS_VERSIONINFO block, the version resource of a Windows executable, byte for byte as
// the resource compiler lays it out. Plain C++ with no Qt: the build runs it as a host tool to
// give our own executables the version block that the Windows builds carry in .rsrc.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vt::vsversion {

// One StringTable: its language and code page key (8 hex digits, "041F04E6") and its strings,
// names and values in UTF-8, in the order they are written.
struct TStringTable {
    std::string Language = "041F04E6";
    std::vector<std::pair<std::string, std::string>> Strings;
};

// What goes into the block. The versions are the four 16-bit parts of VS_FIXEDFILEINFO.
struct TVersionBlock {
    bool WithFixedInfo = true;
    std::array<uint16_t, 4> FileVersion{};
    std::array<uint16_t, 4> ProductVersion{};
    uint32_t FileFlags = 0;
    uint32_t FileOS = 0x00040004;  // VOS_NT_WINDOWS32
    uint32_t FileType = 1;         // VFT_APP
    uint32_t FileSubtype = 0;
    // Written in this order; the first is the one a reader takes.
    std::vector<TStringTable> Tables;
    // The VarFileInfo "Translation" words (language in the low half, code page in the high);
    // empty: one per table, taken from its key. No VarFileInfo at all when there are no tables.
    std::vector<uint32_t> Translations;
};

// The block's bytes. Throws std::invalid_argument for a language key that is not 8 hex digits,
// text that is not UTF-8, or a block that outgrows the format's 16-bit lengths.
std::string BuildVersionBlock(const TVersionBlock& ABlock);

// Reads up to four dot-separated numbers of 0-65535 ("26.02.07" gives 26, 2, 7, 0); a part
// that is missing is 0. False, with AParts untouched, when the text does not start that way.
bool ParseVersionNumbers(const std::string& AText, std::array<uint16_t, 4>& AParts);

}  // namespace vt::vsversion
