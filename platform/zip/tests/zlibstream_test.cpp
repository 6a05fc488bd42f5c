// zlib streams: what zlib itself reads back, in pieces of at most 1024 bytes to every output, and
// damaged, cut or plain data refused.
#include "platform/zip/zlibstream.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <zlib.h>

namespace vt::zip {
namespace {

QByteArray Compressed(const QByteArray& APlain)
{
    QByteArray plain = APlain;
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ZlibCompress(in, buffer);
    return out;
}

// A buffer that remembers the size of every write.
class TPieces : public QBuffer {
public:
    QList<qint64> Sizes;

protected:
    qint64 writeData(const char* AData, qint64 ALength) override
    {
        Sizes.append(ALength);
        return QBuffer::writeData(AData, ALength);
    }
};

QByteArray Decompressed(const QByteArray& ACompressed)
{
    QByteArray data = ACompressed;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TPieces first;
    first.open(QIODevice::WriteOnly);
    QByteArray second;
    QBuffer other(&second);
    other.open(QIODevice::WriteOnly);
    ZlibDecompress(in, {&first, &other});
    EXPECT_EQ(first.data(), second);
    for (const qint64 size : first.Sizes)
        EXPECT_LE(size, ZlibPieceSize);
    return second;
}

TEST(ZlibStream, RoundTripsThroughZlibItself)
{
    QByteArray random(100000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : random)
        c = char(generator.bounded(256));
    for (const QByteArray& plain : {QByteArray(), QByteArray("x"), QByteArray(1023, 'a'), QByteArray(1024, 'b'),
                                    QByteArray(1025, 'c'), random}) {
        const QByteArray compressed = Compressed(plain);
        ASSERT_GE(compressed.size(), 6);
        EXPECT_EQ(quint8(compressed[0]) & 0x0f, 8) << "deflate method in the RFC 1950 header";
        uLongf size = uLongf(plain.size());
        QByteArray back(qsizetype(size), Qt::Uninitialized);
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &size,
                             reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size())),
                  Z_OK);
        EXPECT_EQ(back, plain);
        EXPECT_EQ(Decompressed(compressed), plain);
    }
}

TEST(ZlibStream, DamagedCutOrPlainDataIsRefused)
{
    const QByteArray good = Compressed(QByteArray(5000, 'z') + "tail");
    QByteArray damaged = good;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x55);
    EXPECT_THROW(Decompressed(damaged), EZDecompressionError);
    EXPECT_THROW(Decompressed(good.left(good.size() - 3)), EZDecompressionError);
    EXPECT_THROW(Decompressed("%PDF-1.4 plain bytes"), EZDecompressionError);
    EXPECT_THROW(Decompressed(QByteArray()), EZDecompressionError);
}

}  // namespace
}  // namespace vt::zip
