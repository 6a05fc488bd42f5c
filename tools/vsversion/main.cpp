// vt_vsversion: writes the VS_VERSIONINFO block that the build puts into an executable's
// ".vtversion" section.
//
//   vt_vsversion --out <file> [--set Name=Value]... [--lang 041F04E6]
//                [--file-version a.b.c.d] [--product-version a.b.c.d]
//
// The fixed file info takes its numbers from --product-version and --file-version, or else from
// the "ProductVersion" and "FileVersion" strings; a missing file version is the product version.
#include "tools/vsversion/vsversionblob.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

int Usage(const char* message)
{
    std::cerr << "vt_vsversion: " << message << "\n"
              << "usage: vt_vsversion --out <file> [--set Name=Value]... [--lang 041F04E6]\n"
              << "                    [--file-version a.b.c.d] [--product-version a.b.c.d]\n";
    return 2;
}

const std::string* Find(const vt::vsversion::TStringTable& table, const char* name)
{
    for (const auto& [key, value] : table.Strings)
        if (key == name)
            return &value;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vt::vsversion;
    std::string out, fileVersion, productVersion;
    TStringTable table;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage(("missing value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--set") {
            const size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                return Usage(("--set needs Name=Value, got " + value).c_str());
            table.Strings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (arg == "--lang") {
            table.Language = value;
        } else if (arg == "--file-version") {
            fileVersion = value;
        } else if (arg == "--product-version") {
            productVersion = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (out.empty())
        return Usage("--out is required");

    TVersionBlock block;
    if (productVersion.empty() && Find(table, "ProductVersion"))
        productVersion = *Find(table, "ProductVersion");
    if (fileVersion.empty() && Find(table, "FileVersion"))
        fileVersion = *Find(table, "FileVersion");
    if (fileVersion.empty())
        fileVersion = productVersion;
    if (!productVersion.empty() && !ParseVersionNumbers(productVersion, block.ProductVersion))
        return Usage(("product version is not a.b.c.d: " + productVersion).c_str());
    if (!fileVersion.empty() && !ParseVersionNumbers(fileVersion, block.FileVersion))
        return Usage(("file version is not a.b.c.d: " + fileVersion).c_str());
    if (!table.Strings.empty())
        block.Tables.push_back(table);

    std::string bytes;
    try {
        bytes = BuildVersionBlock(block);
    } catch (const std::invalid_argument& e) {
        std::cerr << "vt_vsversion: " << e.what() << "\n";
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "vt_vsversion: cannot write " << out << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    return 0;
}
