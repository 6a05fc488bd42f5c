// The WebP picture: its defaults, round trips in the four layouts, conversions to and from
// bitmaps, resizing, refusals, the registry entry, and a missing or broken libwebp or stream.
#include "vtlib/controls/webpimage.h"
#include "vtlib/controls/webplibrary.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/graphicformats.h"
#include "tests/support/tempdir.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>
#include <cstring>

namespace vt {
namespace {

// A 32-bit picture with a different colour and alpha in every pixel.
QImage Pattern(int AWidth, int AHeight, QImage::Format AFormat = QImage::Format_ARGB32)
{
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x)
            image.setPixel(x, y, qRgba(x * 17 % 256, y * 29 % 256, (x + y) * 7 % 256, 255 - (x * y) % 200));
    return image.convertToFormat(AFormat);
}

QByteArray Saved(const TWebPImage& AImage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AImage.SaveToStream(buffer);
    return buffer.data();
}

void Load(TWebPImage& AImage, const QByteArray& AData)
{
    QBuffer buffer;
    buffer.setData(AData);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(AData.size() / 2);  // read from the start, wherever the stream stands
    AImage.LoadFromStream(buffer);
}

QByteArray Block(const TWebPImage& AImage)
{
    return QByteArray(reinterpret_cast<const char*>(AImage.Data()),
                      AImage.Width() * AImage.Height() * AImage.PixelByteSize());
}

QString Raised(const std::function<void()>& ACall)
{
    try {
        ACall();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

TEST(TWebPImage, StartsEmptyWithItsDefaults)
{
    TWebPImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.ColorSpace(), MODE_BGRA);
    EXPECT_EQ(image.PixelByteSize(), 4);
    EXPECT_FLOAT_EQ(image.Quality(), 85);
    EXPECT_FALSE(image.Lossless());
    image.SetQuality(150);
    EXPECT_FLOAT_EQ(image.Quality(), 100);
    image.SetQuality(-5);
    EXPECT_FLOAT_EQ(image.Quality(), 0);
    EXPECT_EQ(Raised([&] { quint16 f = 0; quintptr d = 0, p = 0; image.SaveToClipboardFormat(f, d, p); }),
              "Not supported.");
    EXPECT_EQ(Raised([&] { image.LoadFromClipboardFormat(2, 0, 0); }), "Not supported.");
    EXPECT_THROW(TWebPImage::CreateBlank(50000, 50000), ERangeError);
    EXPECT_THROW(TWebPImage::CreateBlank(-1, 5), ERangeError);
}

TEST(TWebPImage, RoundTripsLosslesslyInAllFourLayouts)
{
    const QImage pattern = Pattern(23, 17);
    TWebPImage source;
    source.Assign(pattern);
    source.SetLossless(true);
    const QByteArray bgra = Block(source);
    const QByteArray encoded = Saved(source);
    ASSERT_TRUE(encoded.startsWith("RIFF"));

    for (WEBP_CSP_MODE mode : {MODE_RGB, MODE_RGBA, MODE_BGR, MODE_BGRA}) {
        SCOPED_TRACE(mode);
        TWebPImage layout;
        layout.SetColorSpace(mode);
        Load(layout, encoded);
        ASSERT_EQ(layout.Width(), 23);
        ASSERT_EQ(layout.Height(), 17);
        const int bytes = mode == MODE_RGB || mode == MODE_BGR ? 3 : 4;
        EXPECT_EQ(layout.PixelByteSize(), bytes);
        const QByteArray block = Block(layout);
        for (int i = 0; i < 23 * 17; ++i) {
            const char* from = bgra.constData() + i * 4;  // B, G, R, A
            const char* to = block.constData() + i * bytes;
            const bool rgbOrder = mode == MODE_RGB || mode == MODE_RGBA;
            ASSERT_EQ(to[0], rgbOrder ? from[2] : from[0]) << i;
            ASSERT_EQ(to[1], from[1]) << i;
            ASSERT_EQ(to[2], rgbOrder ? from[0] : from[2]) << i;
            if (bytes == 4) {
                ASSERT_EQ(to[3], from[3]) << i;
            }
        }
        // Saved again in its own layout and read back as BGRA: the same pixels (RGB and BGR
        // lose only the alpha).
        layout.SetLossless(true);
        TWebPImage back;
        Load(back, Saved(layout));
        const QByteArray again = Block(back);
        for (int i = 0; i < 23 * 17; ++i)
            ASSERT_EQ(std::memcmp(again.constData() + i * 4, bgra.constData() + i * 4, bytes == 4 ? 4 : 3), 0) << i;
    }
}

TEST(TWebPImage, ConvertsToAndFromBitmaps)
{
    TWebPImage image;
    image.Assign(Pattern(8, 6, QImage::Format_RGB888));
    EXPECT_EQ(image.ColorSpace(), MODE_BGR);
    EXPECT_EQ(image.PixelByteSize(), 3);
    image.SetLossless(true);
    TWebPImage bgr;
    bgr.SetColorSpace(MODE_BGR);
    Load(bgr, Saved(image));
    EXPECT_EQ(Block(bgr), Block(image));
    const QImage bitmap = bgr.ScanCreateBitmap();
    EXPECT_EQ(bitmap.depth(), 24);
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), Pattern(8, 6, QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32));

    // A lossy picture in the default layout gives a 32-bit bitmap of its size.
    TWebPImage lossy;
    lossy.Assign(Pattern(40, 30));
    TWebPImage decoded;
    Load(decoded, Saved(lossy));
    const QImage big = decoded.ScanCreateBitmap();
    EXPECT_EQ(big.depth(), 32);
    EXPECT_EQ(big.size(), QSize(40, 30));
    EXPECT_EQ(decoded.ScanCreatePNG().format(), QImage::Format_ARGB32);
    EXPECT_EQ(bgr.ScanCreatePNG().format(), QImage::Format_RGB888);

    // An 8-bit bitmap is refused and changes nothing.
    const QByteArray before = Block(bgr);
    EXPECT_EQ(Raised([&] { bgr.Assign(Pattern(4, 4, QImage::Format_Indexed8)); }), "Pixel format not supported.");
    EXPECT_EQ(Raised([&] { bgr.Assign(Pattern(4, 4, QImage::Format_Grayscale8)); }), "Pixel format not supported.");
    EXPECT_EQ(Block(bgr), before);
    EXPECT_EQ(bgr.ColorSpace(), MODE_BGR);

    // Another WebP picture: its pixels, layout and quality, not its lossless flag.
    TWebPImage copy;
    bgr.SetQuality(40);
    copy.Assign(static_cast<const vcl::TGraphic*>(&bgr));
    EXPECT_EQ(Block(copy), before);
    EXPECT_EQ(copy.ColorSpace(), MODE_BGR);
    EXPECT_FLOAT_EQ(copy.Quality(), 40);
    EXPECT_FALSE(copy.Lossless());
    TWebPImage target;
    copy.AssignTo(&target);
    EXPECT_EQ(Block(target), before);
}

TEST(TWebPImage, RgbLayoutsSaveButDoNotConvert)
{
    TWebPImage source;
    source.Assign(Pattern(5, 5));
    TWebPImage rgb;
    rgb.SetColorSpace(MODE_RGBA);
    Load(rgb, Saved(source));
    EXPECT_EQ(Raised([&] { rgb.ScanCreateBitmap(); }), "Unsupported colorspace.");
    EXPECT_EQ(Raised([&] { rgb.ScanCreatePNG(); }), "Unsupported colorspace.");
    QImage canvas(10, 10, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    EXPECT_EQ(Raised([&] { rgb.Draw(painter, QRect(0, 0, 10, 10)); }), "Unsupported colorspace.");
    EXPECT_FALSE(Saved(rgb).isEmpty());
    // A layout set over pixels of another size is refused rather than read past the block.
    rgb.SetColorSpace(MODE_RGB);
    EXPECT_EQ(Raised([&] { Saved(rgb); }), "Unsupported colorspace.");
    rgb.SetColorSpace(MODE_YUV);
    EXPECT_EQ(Raised([&] { Load(rgb, Saved(source)); }), "Unsupported colorspace.");
    EXPECT_TRUE(rgb.Empty());
}

TEST(TWebPImage, WideningKeepsTheOldPixelsAtTheLeft)
{
    TWebPImage image;
    image.Assign(Pattern(3, 2));
    const QByteArray old = Block(image);
    image.SetWidth(5);
    ASSERT_EQ(image.Width(), 5);
    const QByteArray wide = Block(image);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(wide.mid(y * 20, 12), old.mid(y * 12, 12));
        EXPECT_EQ(wide.mid(y * 20 + 12, 8), QByteArray(8, '\0'));
    }
    image.SetHeight(1);
    EXPECT_EQ(Block(image), wide.left(20));
    image.SetWidth(2);
    EXPECT_EQ(Block(image), wide.left(8));
    auto blank = TWebPImage::CreateBlank(4, 4);
    EXPECT_FALSE(blank->Empty());
    EXPECT_EQ(Block(*blank), QByteArray(64, '\0'));
}

// A .bmp file of APattern as Windows writes it, with 24 or 32 bits a pixel: the rows bottom up,
// each pixel blue, green, red (and a fourth byte), each row padded to 4 bytes.
QByteArray BmpFile(const QImage& APattern, int ABits)
{
    const int bytes = ABits / 8;
    const int stride = (APattern.width() * bytes + 3) / 4 * 4;
    QByteArray data(54, '\0');
    const auto put16 = [&data](int AAt, quint16 AValue) { qToLittleEndian(AValue, data.data() + AAt); };
    const auto put32 = [&data](int AAt, quint32 AValue) { qToLittleEndian(AValue, data.data() + AAt); };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(54 + stride * APattern.height()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(APattern.width()));
    put32(22, quint32(APattern.height()));
    put16(26, 1);
    put16(28, quint16(ABits));
    put32(34, quint32(stride * APattern.height()));
    for (int y = APattern.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < APattern.width(); ++x) {
            const QRgb pixel = APattern.pixel(x, y);
            row += char(qBlue(pixel));
            row += char(qGreen(pixel));
            row += char(qRed(pixel));
            if (bytes == 4)
                row += '\0';
        }
        data += row.leftJustified(stride, '\0');
    }
    return data;
}

// A bitmap read from a 24-bit .bmp file is a 24-bit bitmap: the picture takes its rows as BGR,
// 3 bytes a pixel; one from a 32-bit file gives BGRA.
TEST(TWebPImage, ABitmapFromA24BitFileGivesABgrPicture)
{
    const QImage pattern = Pattern(5, 3, QImage::Format_RGB32);
    struct TCase {
        int Bits;
        WEBP_CSP_MODE Layout;
    };
    for (const TCase c : {TCase{24, MODE_BGR}, TCase{32, MODE_BGRA}}) {
        SCOPED_TRACE(c.Bits);
        QByteArray file = BmpFile(pattern, c.Bits);
        QBuffer stream(&file);
        stream.open(QIODevice::ReadOnly);
        vcl::TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        EXPECT_EQ(bitmap.Image().depth(), c.Bits);

        TWebPImage image;
        image.Assign(&bitmap);
        EXPECT_EQ(image.ColorSpace(), c.Layout);
        EXPECT_EQ(image.PixelByteSize(), c.Bits / 8);
        if (c.Bits != 24)
            continue;
        QByteArray bgr;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const QRgb pixel = pattern.pixel(x, y);
                bgr += char(qBlue(pixel));
                bgr += char(qGreen(pixel));
                bgr += char(qRed(pixel));
            }
        EXPECT_EQ(Block(image), bgr);
    }
}

TEST(TWebPImage, BrokenStreamsLeaveThePictureEmptyWithoutAWord)
{
    TWebPImage source;
    source.Assign(Pattern(30, 20));
    const QByteArray encoded = Saved(source);
    for (const QByteArray& data : {encoded.left(encoded.size() / 2), QByteArray("not a picture"), QByteArray()}) {
        TWebPImage image;
        image.Assign(Pattern(2, 2));
        EXPECT_EQ(Raised([&] { Load(image, data); }), "(nothing raised)");
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.Width(), 0);
    }
    TWebPImage empty;
    EXPECT_EQ(Raised([&] { Saved(empty); }), "WebP encoding failed.");
}

TEST(TWebPImage, AMissingLibraryIsAnErrorOfTheFirstUse)
{
    TWebPImage source;
    source.Assign(Pattern(6, 6));
    const QByteArray encoded = Saved(source);
    TWebPImage decoded;
    Load(decoded, encoded);

    SetWebPLibraryFileName(QStringLiteral("/nonexistent/libwebp.so.7"));
    TWebPImage image;  // making a picture needs no library
    image.Assign(Pattern(2, 2));
    const QString error = Raised([&] { Load(image, encoded); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("libwebp could not be loaded (/nonexistent/libwebp.so.7)")))
        << error.toStdString();
    EXPECT_FALSE(image.Empty());  // the picture it had stays
    EXPECT_TRUE(Raised([&] { Saved(image); }).startsWith(QStringLiteral("libwebp could not be loaded")));

    SetWebPLibraryFileName(QString());
    EXPECT_EQ(WebPLibraryFileName(), "libwebp.so.7");
    Load(image, encoded);
    EXPECT_EQ(image.Width(), 6);
    // A block decoded before the change is still freed by the library that made it (on exit).
}

TEST(TWebPImage, RegistersForItsExtensionAndDraws)
{
    WebPStartup();
    EXPECT_EQ(vcl::FileFormatDescription(QStringLiteral("WEBP")), "Web Picture");
    std::unique_ptr<vcl::TGraphic> graphic = vcl::GraphicForExtension(QStringLiteral(".webp"));
    ASSERT_TRUE(graphic);
    EXPECT_EQ(vcl::ClassName(graphic.get()), "TWebPImage");

    TWebPImage source;
    source.Assign(Pattern(64, 48));
    source.SetLossless(true);
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pattern.webp"));
    source.SaveToFile(file);
    graphic->LoadFromFile(file);
    EXPECT_EQ(graphic->Width(), 64);

    QImage canvas(128, 96, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        static_cast<TWebPImage*>(graphic.get())->Draw(painter, canvas.rect());
    }
    EXPECT_EQ(canvas.pixelColor(0, 0).red(), 0);  // the top-left pixel of the pattern, stretched
    EXPECT_TRUE(canvas.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("webp_drawn.png"))));
    WebPShutdown();
    EXPECT_EQ(vcl::GraphicForExtension(QStringLiteral("webp")), nullptr);
}

TEST(TWebPImage, OtherPictureClassesTakeItsPixels)
{
    vcl::TJPEGImage jpeg;
    vcl::TPngImage png;
    {
        TWebPImage webp;
        webp.Assign(Pattern(20, 10));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        webp.SaveToStream(buffer);
        TWebPImage decoded;
        Load(decoded, buffer.data());
        jpeg.Assign(&decoded);  // libwebp's block, shared
        decoded.AssignTo(&png);
        EXPECT_EQ(png.Image().format(), QImage::Format_ARGB32);
    }
    // The WebP pictures are gone; what the others took stays theirs.
    EXPECT_EQ(jpeg.Image().size(), QSize(20, 10));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    jpeg.SaveToStream(out);
    EXPECT_TRUE(out.data().startsWith("\xFF\xD8"));
    EXPECT_EQ(png.Image().size(), QSize(20, 10));

    // A picture given an image in no layout of its own refuses to treat it as a block.
    TWebPImage odd;
    static_cast<vcl::TGraphic&>(odd).SetImage(Pattern(4, 4, QImage::Format_Indexed8));
    EXPECT_EQ(Raised([&] { odd.SetWidth(8); }), "Unsupported colorspace.");
    EXPECT_EQ(Raised([&] { Saved(odd); }), "Unsupported colorspace.");
}

}  // namespace
}  // namespace vt
