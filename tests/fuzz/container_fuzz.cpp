// Fuzz target of the container readers: the headed and legacy reader and the enciphered string
// list, fed arbitrary bytes. A format error is the expected outcome of most inputs; any other
// exception escapes and is reported as a crash, as are reads past the input.
#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/crypto/stringscipher.h"
#include "vtlib/core/base/vtexception.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejected input raises a logged exception; the log is not what is tested.
    vt::TVtLogger::Instance()->SetAllowedTypes(vt::TLogEventTypes());
    vt::BuildBuiltInKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input, so the sanitizer sees its true end.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool metadataOnly : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        vt::TVtkHeader header;
        QString content, metadata;
        try {
            vt::TCryptoStream::ReadContainer(buffer, QStringLiteral("fuzz"), "key", metadataOnly,
                                             vt::AllKeyVersions, header, content, metadata);
        } catch (const vt::EVtCryptoStreamError&) {
        }
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    vt::TStringsCipher list;
    try {
        list.LoadFromStream(buffer, vt::TEncoding::UTF8);
    } catch (const vt::EVtCryptoStreamError&) {
    }
    return 0;
}
