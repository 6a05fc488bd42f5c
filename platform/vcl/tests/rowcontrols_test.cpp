// The skinned web label, gauge and image that the installer's product rows are made of.
#include "platform/vcl/imagelist.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/simage.h"
#include "platform/vcl/sweblabel.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vt::vcl {
namespace {

// The fixture swaps the global URL opener for one that records each address, so clicks open
// nothing outside the test.
class WebLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetOpener returns the previous opener. It is kept and restored in TearDown, so later
        // tests get it back.
        FOld = TsWebLabel::SetOpener([this](const QString& AURL) { Opened << AURL; });
    }
    void TearDown() override { TsWebLabel::SetOpener(std::move(FOld)); }

    // Every address the label asked to open, in order.
    QStringList Opened;

private:
    TWebLabelOpener FOld;
};

TEST_F(WebLabelTest, ClickOpensTheAddressThroughTheOpener)
{
    TsWebLabel label(QStringLiteral("Bilgi"));
    label.SetAutoSize(false);
    label.resize(100, 20);
    label.show();

    // With no URL set, a click opens nothing.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(Opened.isEmpty()) << "a label without an address is a plain label";

    label.SetURL(QStringLiteral("https://www.veltrosa.example/programlar/prg.php?id=QVC9"));
    // Setting a URL turns the cursor into a pointing hand. Clearing it at the end brings back the
    // arrow.
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&label, Qt::LeftButton);
    // Only the left button opens: after a left and a right click the list holds one address.
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(Opened, QStringList{"https://www.veltrosa.example/programlar/prg.php?id=QVC9"});

    // Let go outside: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // The release at x=500 lies outside the 100-pixel-wide label, so the press does not count as a
    // click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(Opened.size(), 1);

    label.SetURL(QString());
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

TEST(Gauge, ShowsCaptionAndProgressWithinItsRange)
{
    TsGauge gauge;
    EXPECT_EQ(gauge.text(), "0%");
    gauge.SetCaption(QStringLiteral("İndiriliyor..."));
    struct TCase {
        int Set;
        int Shown;
    };
    // SetProgress clamps to 0..100: 42 stays 42, -1 shows 0 and 250 shows 100. The text is the
    // caption, a space, the number and the "%" suffix.
    for (const TCase c : {TCase{42, 42}, TCase{-1, 0}, TCase{250, 100}}) {
        gauge.SetProgress(c.Set);
        EXPECT_EQ(gauge.Progress(), c.Shown);
        EXPECT_EQ(gauge.text(), QStringLiteral("İndiriliyor... %1%").arg(c.Shown));
    }
    // A caption with "%" is shown as it is.
    gauge.SetCaption(QStringLiteral("100% %p"));
    // With an empty suffix the text is the caption, a space and the number. "%" and "%p" in the
    // caption are not expanded, which gives "100% %p 100".
    gauge.SetSuffix(QString());
    EXPECT_EQ(gauge.text(), "100% %p 100");
}

// The colour at the middle of the transparent image as drawn over white.
QColor Drawn(TsImage& AImage)
{
    // The widget is rendered into a white ARGB image so transparent parts read back as white. The
    // centre pixel tells which picture was drawn.
    QImage picture(AImage.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    AImage.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture.pixelColor(AImage.width() / 2, AImage.height() / 2);
}

QPixmap Filled(const QColor& AColor)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(AColor);
    return pixmap;
}

TEST(Image, ShowsThePictureOfItsIndexAndFollowsItsList)
{
    // The list is held in a unique_ptr so the test can destroy it while the image still refers to
    // it.
    auto list = std::make_unique<TImageList>();
    list->SetWidth(24);
    list->SetHeight(24);
    list->Add(Filled(Qt::red));
    list->Add(Filled(Qt::blue));

    TsImage image;
    image.resize(24, 24);
    EXPECT_EQ(Drawn(image), QColor(Qt::white));
    image.SetImages(list.get());
    // Linked to a list but at index -1, the image draws nothing. An index past the end, such as 7,
    // also draws nothing.
    EXPECT_EQ(Drawn(image), QColor(Qt::white)) << "index -1 shows nothing";
    image.SetImageIndex(1);
    EXPECT_EQ(Drawn(image), QColor(Qt::blue));
    image.SetImageIndex(0);
    EXPECT_EQ(Drawn(image), QColor(Qt::red));
    image.SetImageIndex(7);
    EXPECT_EQ(Drawn(image), QColor(Qt::white));

    image.SetImageIndex(0);
    // Replacing picture 0 in the list shows at once in the image that uses index 0.
    list->Replace(0, Filled(Qt::green));
    EXPECT_EQ(Drawn(image), QColor(Qt::green));

    // Destroying the list clears the image's Images link, and the image then draws nothing.
    list.reset();
    EXPECT_EQ(image.Images(), nullptr);
    EXPECT_EQ(Drawn(image), QColor(Qt::white));
}

}  // namespace
}  // namespace vt::vcl
