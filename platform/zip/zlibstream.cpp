#include "platform/zip/zlibstream.h"

#include <QIODevice>

#include <zlib.h>

namespace vt::zip {

namespace {

void WriteAll(QIODevice& ADevice, const char* AData, qint64 ASize, bool ADecompressing)
{
    if (ASize > 0 && ADevice.write(AData, ASize) != ASize) {
        const QString text = QStringLiteral("Cannot write: %1").arg(ADevice.errorString());
        if (ADecompressing)
            throw EZDecompressionError(text);
        throw EZCompressionError(text);
    }
}

}  // namespace

void ZlibCompress(QIODevice& AInput, QIODevice& AOutput)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EZCompressionError(QStringLiteral("Compression cannot start"));
    struct TEnd {
        z_stream& Z;
        ~TEnd() { deflateEnd(&Z); }
    } end{z};
    char in[ZlibPieceSize];
    char out[ZlibPieceSize];
    int flush = Z_NO_FLUSH;
    do {
        const qint64 read = AInput.read(in, sizeof in);
        if (read < 0)
            throw EZCompressionError(QStringLiteral("Cannot read: %1").arg(AInput.errorString()));
        flush = read == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(in);
        z.avail_in = uInt(read);
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            if (deflate(&z, flush) == Z_STREAM_ERROR)
                throw EZCompressionError(QStringLiteral("Compression failed"));
            WriteAll(AOutput, out, qint64(sizeof out - z.avail_out), false);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
}

void ZlibDecompress(QIODevice& AInput, const QList<QIODevice*>& AOutputs)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EZDecompressionError(QStringLiteral("Decompression cannot start"));
    struct TEnd {
        z_stream& Z;
        ~TEnd() { inflateEnd(&Z); }
    } end{z};
    char in[ZlibPieceSize];
    char out[ZlibPieceSize];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const qint64 read = AInput.read(in, sizeof in);
        if (read < 0)
            throw EZDecompressionError(QStringLiteral("Cannot read: %1").arg(AInput.errorString()));
        if (read == 0)
            throw EZDecompressionError(QStringLiteral("The compressed data ends early"));
        z.next_in = reinterpret_cast<Bytef*>(in);
        z.avail_in = uInt(read);
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                throw EZDecompressionError(QStringLiteral("The compressed data is damaged: %1")
                                               .arg(QString::fromLatin1(z.msg ? z.msg : "error")));
            for (QIODevice* output : AOutputs)
                WriteAll(*output, out, qint64(sizeof out - z.avail_out), true);
        } while (z.avail_out == 0 && status != Z_STREAM_END);
    }
}

}  // namespace vt::zip
