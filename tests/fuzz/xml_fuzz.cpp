// Fuzz target of the XML loader: arbitrary bytes as UTF-8 text loaded into a TVtXMLClass tree and
// a TVtXML document. A parse error is the expected outcome of most inputs; any other exception, a
// read past the input, or a written text that does not load again is reported as a crash.
#include "tests/fuzz/xml_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fault = vt::fuzz::FuzzXmlInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
