// The pictures family: the scaling box, scaled files in their input's format (also onto
// themselves), scaled pictures handed to a control or a graphic, telling the picture of a stream,
// and JPEG conversion with its two messages.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// A 1 x 1 GIF: no GIF encoder is at hand to make one.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

class ResimTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        test::GenelTest::SetUp();
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            Messages.append(AText);
            AAccept = true;
        };
    }
    void TearDown() override
    {
        genel::SetWebPGraphicClass({});
        test::GenelTest::TearDown();
    }

    // A picture of that size with a diagonal line, so that scaling has something to keep.
    static QImage Picture(int AWidth, int AHeight)
    {
        QImage image(AWidth, AHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 3));
        painter.drawLine(0, 0, AWidth, AHeight);
        return image;
    }
    QString Save(const QString& AName, int AWidth, int AHeight, const char* AFormat = nullptr)
    {
        const QString file = Path(AName);
        EXPECT_TRUE(Picture(AWidth, AHeight).save(file, AFormat));
        return file;
    }
    static QByteArray Encoded(const QImage& AImage, const char* AFormat)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(AImage.save(&buffer, AFormat));
        return bytes;
    }
    static QSize SizeOf(const QString& AFile) { return QImageReader(AFile).size(); }
    static QByteArray FormatOf(const QString& AFile) { return QImageReader(AFile).format(); }

    QStringList Messages;
};

TEST(ScaledImageSize, WideTakesTheWidthOtherwiseTheHeightEachSideAtLeast50)
{
    const struct {
        int MaxW, MaxH, W, H;
        QSize Size;
    } rows[] = {
        {800, 600, 400, 200, {800, 400}}, {800, 600, 100, 1000, {60, 600}}, {800, 600, 1000, 10, {800, 50}},
        {800, 600, 500, 500, {600, 600}}, {800, 600, 3000, 2000, {800, 533}}, {100, 100, 10, 3, {100, 50}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(genel::ScaledImageSize(row.MaxW, row.MaxH, row.W, row.H), row.Size)
            << row.W << "x" << row.H << " in " << row.MaxW << "x" << row.MaxH;
}

TEST_F(ResimTest, ScaledPicturesAreWrittenInTheInputsFormat)
{
    ASSERT_TRUE(Genel->SaveScaledImage(800, 600, Save(u"a.png"_s, 400, 200), Path(u"a2.png"_s), nullptr, false));
    EXPECT_EQ(SizeOf(Path(u"a2.png"_s)), QSize(800, 400));
    EXPECT_EQ(FormatOf(Path(u"a2.png"_s)), "png");

    ASSERT_TRUE(Genel->SaveScaledImage(800, 600, Save(u"b.JPG"_s, 100, 1000, "jpeg"), Path(u"b2.x"_s), nullptr, false));
    EXPECT_EQ(SizeOf(Path(u"b2.x"_s)), QSize(60, 600));
    const QByteArray jpeg = ReadFile(Path(u"b2.x"_s));
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpeg.contains("\xFF\xC2")) << "progressive frame";

    ASSERT_TRUE(Genel->SaveScaledImage(800, 600, Save(u"c.bmp"_s, 1000, 10), Path(u"c2.bmp"_s), nullptr, false));
    EXPECT_EQ(SizeOf(Path(u"c2.bmp"_s)), QSize(800, 50));
    EXPECT_EQ(FormatOf(Path(u"c2.bmp"_s)), "bmp");
}

TEST_F(ResimTest, APictureScaledOntoItselfIsReplacedWhole)
{
    const QString file = Save(u"self.png"_s, 400, 200);
    ASSERT_TRUE(Genel->SaveScaledImage(800, 600, file, file, nullptr, false));
    EXPECT_EQ(SizeOf(file), QSize(800, 400));
    EXPECT_FALSE(QImage(file).isNull());
}

TEST_F(ResimTest, OtherKindsAndZeroBoundsAreRefusedAndFailuresFollowShowException)
{
    const QString gif = WriteFile(u"g.gif"_s, kGif);
    const QString out = WriteFile(u"out.png"_s, "old");
    EXPECT_FALSE(Genel->SaveScaledImage(800, 600, gif, out, nullptr, true));
    EXPECT_EQ(ReadFile(out), "old") << "nothing done for another kind";
    EXPECT_FALSE(Genel->SaveScaledImage(0, 600, Save(u"z.png"_s, 10, 10), out, nullptr, true));
    EXPECT_EQ(ReadFile(out), "old");

    const QString damaged = WriteFile(u"damaged.png"_s, "\x89PNG garbage");
    EXPECT_FALSE(Genel->SaveScaledImage(800, 600, damaged, out, nullptr, false));
    EXPECT_FALSE(QFile::exists(out)) << "the old output goes before the scaling starts";
    EXPECT_THROW(Genel->SaveScaledImage(800, 600, damaged, out, nullptr, true), Exception);
    EXPECT_FALSE(Genel->SaveScaledImage(800, 600, Path(u"missing.jpg"_s), QString(), nullptr, false));
}

TEST_F(ResimTest, TheScaledPictureGoesToAnImageControlOrAGraphic)
{
    const QString file = Save(u"p.png"_s, 400, 200);
    vcl::TImage image;
    ASSERT_TRUE(Genel->SaveScaledImage(200, 200, file, QString(), &image, false));
    ASSERT_NE(image.Picture()->Graphic(), nullptr);
    EXPECT_EQ(image.Picture()->Graphic()->Image().size(), QSize(200, 100));

    vcl::TJPEGImage jpeg;
    ASSERT_TRUE(Genel->SaveScaledImage(200, 200, file, QString(), &jpeg, false));
    EXPECT_EQ(jpeg.Image().size(), QSize(200, 100));

    image.resize(220, 120);
    QImage shot(image.size(), QImage::Format_RGB32);
    shot.fill(Qt::gray);
    image.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(test::SavePreview(shot, u"scaled-image.png"_s));
    EXPECT_EQ(shot.pixelColor(5, 50), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(210, 110), QColor(Qt::gray)) << "drawn at its size from the top left";
}

TEST_F(ResimTest, TheStreamsPictureIsReadByTheFirstClassThatKnowsIt)
{
    const QImage picture = Picture(16, 16);
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Class;
    } rows[] = {
        {"Jpeg", Encoded(picture, "jpeg"), "vt::vcl::TJPEGImage"},
        {"Icon", Encoded(picture, "ico"), "vt::vcl::TIcon"},
        {"Gif", kGif, "vt::vcl::TGIFImage"},
        {"Png", Encoded(picture, "png"), "vt::vcl::TPngImage"},
        {"Bitmap", Encoded(picture, "bmp"), "vt::vcl::TBitmap"},
    };
    for (const auto& row : rows) {
        QByteArray bytes = row.Bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(bytes.size() / 2);  // read from the start whatever the position
        vcl::TGraphic* graphic = Genel->GraphicFromStream(buffer);
        ASSERT_NE(graphic, nullptr) << row.Name;
        EXPECT_STREQ(graphic->metaObject()->className(), row.Class) << row.Name;
        EXPECT_FALSE(graphic->Empty()) << row.Name;
    }
    QByteArray garbage("RIFF\x10\0\0\0WEBPVP8 not really", 27);
    QBuffer buffer(&garbage);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(Genel->GraphicFromStream(buffer), nullptr);
}

// A WebP class as its library will register one: it reads what begins like a WebP file, and
// anything else as an empty picture, raising nothing.
class TFakeWebP : public vcl::TGraphic {
public:
    TFakeWebP() : vcl::TGraphic("webp", nullptr) {}
    std::unique_ptr<vcl::TGraphic> Clone() const override { return std::make_unique<TFakeWebP>(); }
    void LoadFromStream(QIODevice& Stream) override
    {
        const QByteArray head = Stream.read(12);
        const bool webp = head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
        SetImage(webp ? QImage(3, 2, QImage::Format_RGB32) : QImage());
    }
};

TEST_F(ResimTest, TheWebPClassIsTriedLastOnceItIsRegistered)
{
    genel::SetWebPGraphicClass([] { return std::make_unique<TFakeWebP>(); });
    QByteArray webp("RIFF\x10\0\0\0WEBPVP8 data", 20);
    QBuffer buffer(&webp);
    buffer.open(QIODevice::ReadOnly);
    vcl::TGraphic* graphic = Genel->GraphicFromStream(buffer);
    ASSERT_NE(graphic, nullptr);
    EXPECT_NE(dynamic_cast<TFakeWebP*>(graphic), nullptr);
    // What no class reads is no picture, though the WebP class raised nothing.
    QByteArray garbage("not a picture");
    QBuffer other(&garbage);
    other.open(QIODevice::ReadOnly);
    EXPECT_EQ(Genel->GraphicFromStream(other), nullptr);

    const QString file = WriteFile(u"r.webp"_s, webp);
    vcl::TJPEGImage jpeg;
    Genel->ConvertToJPG(file, &jpeg);
    EXPECT_EQ(jpeg.Image().size(), QSize(3, 2));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ResimTest, ConversionToJpegTakesEachKnownKindAndTellsTheOthers)
{
    vcl::TJPEGImage jpeg;
    Genel->ConvertToJPG(Save(u"k.bmp"_s, 30, 20), &jpeg);
    EXPECT_EQ(jpeg.Image().size(), QSize(30, 20));
    Genel->ConvertToJPG(WriteFile(u"k.gif"_s, kGif), &jpeg);
    EXPECT_EQ(jpeg.Image().size(), QSize(1, 1));
    Genel->ConvertToJPG(Save(u"k.jpeg"_s, 7, 9, "jpeg"), &jpeg);
    EXPECT_EQ(jpeg.Image().size(), QSize(7, 9));
    EXPECT_TRUE(Messages.isEmpty());

    Genel->ConvertToJPG(WriteFile(u"k.tif"_s, "II*\0"), &jpeg);
    Genel->ConvertToJPG(WriteFile(u"k.webp"_s, "RIFF"), &jpeg);
    Genel->ConvertToJPG(Path(u"yok.png"_s), &jpeg);
    EXPECT_EQ(Messages, (QStringList{u"Tanınmayan resim formatı."_s, u"Tanınmayan resim formatı."_s,
                                     u"Resim dosyası bulunamadı."_s}));
    EXPECT_EQ(jpeg.Image().size(), QSize(7, 9)) << "left unchanged";

    EXPECT_THROW(Genel->ConvertToJPG(WriteFile(u"bad.png"_s, "not a png"), &jpeg), EInvalidGraphic);

    Genel->ConvertToJPG2(Save(u"m.png"_s, 40, 30), Path(u"m.jpg"_s));
    EXPECT_EQ(FormatOf(Path(u"m.jpg"_s)), "jpeg");
    EXPECT_EQ(SizeOf(Path(u"m.jpg"_s)), QSize(40, 30));
    Genel->ConvertToJPG2(Path(u"missing.png"_s), Path(u"n.jpg"_s));
    EXPECT_FALSE(QFile::exists(Path(u"n.jpg"_s)));
}

}  // namespace
}  // namespace vt
