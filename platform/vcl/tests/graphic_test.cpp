// The bitmap keeps the pixel format of the file it was read from.
#include "platform/vcl/graphic.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

// A 24-bit .bmp file of 3 x 2 pixels as Windows writes it: the rows bottom up, each pixel blue,
// green, red, each row padded to 4 bytes. AOldHeader: the 12-byte header of OS/2 bitmaps.
QByteArray Bmp24(bool AOldHeader)
{
    const int width = 3;
    const int height = 2;
    const int stride = 12;  // 9 bytes, padded
    const quint32 headerSize = AOldHeader ? 12 : 40;
    QByteArray data(int(14 + headerSize), '\0');
    const auto put16 = [&data](int AAt, quint16 AValue) { qToLittleEndian(AValue, data.data() + AAt); };
    const auto put32 = [&data](int AAt, quint32 AValue) { qToLittleEndian(AValue, data.data() + AAt); };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(data.size() + stride * height));
    put32(10, quint32(data.size()));
    put32(14, headerSize);
    if (AOldHeader) {
        put16(18, width);
        put16(20, height);
        put16(22, 1);
        put16(24, 24);
    } else {
        put32(18, width);
        put32(22, height);
        put16(26, 1);
        put16(28, 24);
        put32(34, quint32(stride * height));
    }
    // Bottom row: red, green, blue; top row: white, black, grey.
    data += QByteArray("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\0\0\0", stride);
    data += QByteArray("\xFF\xFF\xFF" "\x00\x00\x00" "\x80\x80\x80" "\0\0\0", stride);
    return data;
}

TEST(TBitmap, AFileOf24BitsGivesA24BitBitmap)
{
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "OS/2 header" : "Windows header");
        QByteArray file = Bmp24(old);
        QBuffer stream(&file);
        stream.open(QIODevice::ReadOnly);
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        const QImage& image = bitmap.Image();
        EXPECT_EQ(image.depth(), 24);
        ASSERT_EQ(image.size(), QSize(3, 2));
        // Top down in memory, blue, green, red, as the class library's 24-bit bitmap keeps them.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.constScanLine(0)), 9),
                  QByteArray("\xFF\xFF\xFF" "\x00\x00\x00" "\x80\x80\x80", 9));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.constScanLine(1)), 9),
                  QByteArray("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00", 9));
        EXPECT_EQ(image.pixel(0, 1), qRgb(0xFF, 0, 0));

        // Written and read again, it stays 24 bits.
        QBuffer saved;
        saved.open(QIODevice::ReadWrite);
        bitmap.SaveToStream(saved);
        EXPECT_EQ(qFromLittleEndian<quint16>(saved.data().constData() + 28), 24);
        saved.seek(0);
        TBitmap again;
        again.LoadFromStream(saved);
        EXPECT_EQ(again.Image(), image);
    }
}

}  // namespace
}  // namespace vt::vcl
