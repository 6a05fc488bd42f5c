// How the smart tab strip looks: the background with and without Transparent, the base line, the
// gradients of normal, hot and active tabs, close glyphs, the add button and the scroll arrows,
// probed pixel by pixel, and pictures of each state to look at.
#include "vtlib/controls/tests/smarttabsaccess.h"
#include "vtlib/controls/vtsmarttabs.h"

#include "platform/vcl/imagelist.h"
#include "platform/vcl/tests/windowtest.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;
using T = TSmartTabsTestAccess;

// Saves the strip's picture, and beside it one three times as large to look at its pixels.
QImage SaveStripPicture(QWidget* AWidget, const QString& AName)
{
    const QImage picture = vcl::test::SavePicture(AWidget, AName);
    QString large = AName;
    large.replace(QStringLiteral(".png"), QStringLiteral("_x3.png"));
    picture.scaled(picture.size() * 3).save(QDir(QCoreApplication::applicationDirPath()).filePath(large));
    return picture.convertToFormat(QImage::Format_RGB32);
}

// A TColor as the RGB the strip paints.
QRgb Rgb(int ATColor)
{
    return qRgb(ATColor & 0xFF, (ATColor >> 8) & 0xFF, (ATColor >> 16) & 0xFF);
}

::testing::AssertionResult Near(QRgb AActual, QRgb AExpected, int ATolerance = 12)
{
    const int d = std::max({std::abs(qRed(AActual) - qRed(AExpected)), std::abs(qGreen(AActual) - qGreen(AExpected)),
                            std::abs(qBlue(AActual) - qBlue(AExpected))});
    if (d <= ATolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(AActual).name().toStdString() << " is not near "
                                         << QColor(AExpected).name().toStdString();
}

// A window with a strip along its top.
struct PaintStrip {
    explicit PaintStrip(int AWidth = 600)
    {
        host.resize(AWidth, 60);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(0xE8, 0xE0, 0xF0));
        host.setPalette(palette);
        tabs = new TVtSmartTabs(&host, &host);
        tabs->setGeometry(0, 0, AWidth, 28);
        host.show();
        Pump();
    }
    QImage Picture() { return T::Picture(*tabs); }
    void Hover(QPoint APoint)
    {
        QTest::mouseMove(tabs, APoint);
        Pump();
    }

    QWidget host;
    TVtSmartTabs* tabs;
};

vcl::TImageList* Icons(QObject* AOwner)
{
    auto* list = new vcl::TImageList(AOwner);
    for (const QColor color : {QColor(0xD0, 0x40, 0x30), QColor(0x30, 0x80, 0xD0)}) {
        QPixmap icon(16, 16);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(2, 2, 12, 12);
        p.end();
        list->Add(icon);
    }
    return list;
}

TEST(SmartTabsPaint, BackgroundAndBaseLine)
{
    PaintStrip s;
    s.tabs->SetTransparent(false);
    s.tabs->SetColorBackground(0x00336699);
    QImage picture = s.Picture();
    for (const QPoint p : {QPoint(0, 0), QPoint(300, 13), QPoint(599, 26)})
        EXPECT_EQ(picture.pixel(p), Rgb(0x00336699));
    for (int x : {0, 300, 599})
        EXPECT_EQ(picture.pixel(x, 27), qRgb(0x99, 0x99, 0x99));
    // The parent's own painting shows through a transparent strip.
    s.tabs->SetTransparent(true);
    picture = s.Picture();
    EXPECT_EQ(picture.pixel(300, 13), qRgb(0xE8, 0xE0, 0xF0));
    // With tabs too, the line is at y = 27.
    s.tabs->AddTab(QStringLiteral("Cari Kartlar"));
    picture = s.Picture();
    EXPECT_EQ(picture.pixel(80, 27), qRgb(0x99, 0x99, 0x99));
}

TEST(SmartTabsPaint, NormalHotAndActiveTabs)
{
    PaintStrip s;
    s.tabs->SetTransparent(false);
    for (const char* caption : {"Cari Kartlar", "Stok Kartları", "Fatura Listesi"})
        s.tabs->AddTab(QString::fromUtf8(caption));
    s.tabs->SetActiveTab(1);
    // Three tabs of 170: 0..170, 150..320, 300..470.
    s.Hover(QPoint(385, 15));
    ASSERT_EQ(T::HotIdx(*s.tabs), 2);
    const QImage picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_normal_hot.png"));
    // Tab 0, normal: white to light grey.
    EXPECT_TRUE(Near(picture.pixel(60, 4), Rgb(16777215)));
    EXPECT_TRUE(Near(picture.pixel(60, 25), Rgb(15790320)));
    // Tab 2, hot: the green gradient.
    EXPECT_TRUE(Near(picture.pixel(440, 4), Rgb(4227072), 24));
    EXPECT_TRUE(Near(picture.pixel(440, 25), Rgb(8454016), 24));
    // Tab 1, active: the light blue gradient.
    EXPECT_TRUE(Near(picture.pixel(190, 4), Rgb(16313833)));
    EXPECT_TRUE(Near(picture.pixel(190, 25), Rgb(14857895), 16));
    // The active tab lies over its neighbours: its gradient covers their overlaps.
    EXPECT_TRUE(Near(picture.pixel(165, 20), picture.pixel(190, 20), 16));
    EXPECT_TRUE(Near(picture.pixel(305, 20), picture.pixel(190, 20), 16));
}

TEST(SmartTabsPaint, CloseGlyphsAndTheirHover)
{
    PaintStrip s;
    s.tabs->SetTransparent(false);
    for (const char* caption : {"Cari Kartlar", "Stok Kartları", "Fatura Listesi"})
        s.tabs->AddTab(QString::fromUtf8(caption));
    s.tabs->SetActiveTab(0);
    // The glyph of tab 1 (ends at 320): the cross around (299, 15).
    QImage picture = s.Picture();
    EXPECT_TRUE(Near(picture.pixel(299, 15), Rgb(6974058), 40));
    EXPECT_TRUE(Near(picture.pixel(149, 15), Rgb(6974058), 40)) << "the active tab's glyph";
    s.Hover(QPoint(299, 15));
    EXPECT_EQ(T::TabX(*s.tabs), 1);
    picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_close_hot.png"));
    // A red circle with a white cross.
    EXPECT_TRUE(Near(picture.pixel(299, 11), qRgb(192, 52, 52), 30));
    EXPECT_TRUE(Near(picture.pixel(299, 15), qRgb(255, 255, 255), 60));
    // Narrow inactive tabs lose the glyph while AutoHideClose is on; the active one keeps it.
    s.Hover(QPoint(80, 15));
    s.tabs->SetAutoHideClose(true);
    T::Layout(*s.tabs).FMinCloseWidth = 200;
    picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_autohide_close.png"));
    EXPECT_FALSE(Near(picture.pixel(299, 15), Rgb(6974058), 60));
    EXPECT_TRUE(Near(picture.pixel(149, 15), Rgb(6974058), 40));
}

TEST(SmartTabsPaint, PinnedTabsImagesAndTheAddButton)
{
    PaintStrip s;
    s.tabs->SetTransparent(false);
    s.tabs->SetImages(Icons(s.tabs));
    s.tabs->SetShowImages(true);
    s.tabs->SetShowButton(true);
    s.tabs->OnGetImageIndex = [](QObject*, int Tab, int& Index) { Index = Tab % 2; };
    int customDrawn = 0;
    s.tabs->OnCustomDraw = [&](QObject*, QPainter&, const QRect&, const QString&, TabState, int) { ++customDrawn; };
    s.tabs->AddTab(QStringLiteral("!Ana Menü"));
    s.tabs->AddTab(QStringLiteral("Cari Kartlar"));
    s.tabs->AddTab(QStringLiteral("Stok Kartları ve Hareketleri"));
    s.tabs->SetActiveTab(1);
    const TSmartTabsLayout& L = T::Layout(*s.tabs);
    s.Hover(QPoint(L.ClsBtnX + 8, 14));
    customDrawn = 0;
    const QImage picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_pinned_images_add.png"));
    EXPECT_EQ(customDrawn, 3);
    // The pinned tab's image is centred: its red dot around x 24.
    EXPECT_TRUE(Near(picture.pixel(24, 15), qRgb(0xD0, 0x40, 0x30), 30));
    // The hot add button: the green gradient beside its white plus.
    EXPECT_TRUE(Near(picture.pixel(L.ClsBtnX + 1, 18), Rgb(8454016), 60));
    EXPECT_TRUE(Near(picture.pixel(L.ClsBtnX + 8, 15), qRgb(255, 255, 255), 30));
}

TEST(SmartTabsPaint, ScrollModeWithArrowsAtBothEnds)
{
    PaintStrip s;
    s.tabs->SetTransparent(false);
    s.tabs->SetColorBackground(0);
    s.tabs->SetShowButton(true);
    s.tabs->AddTab(QStringLiteral("!Ana Menü"));
    s.tabs->AddTab(QStringLiteral("!Ajanda"));
    for (int i = 1; i <= 10; ++i)
        s.tabs->AddTab(QStringLiteral("Cari Hesap Ekstresi %1").arg(i));
    // The first scrolling tab made active scrolls the strip back to its start.
    s.tabs->SetActiveTab(2);
    TSmartTabsLayout& L = T::Layout(*s.tabs);
    ASSERT_TRUE(L.ScrollMode);
    ASSERT_EQ(L.ScrollOff, 0);
    s.Hover(QPoint(L.BmTabs.left() + 150, 15));
    QImage picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_scroll_start.png"));
    const int left = L.BmPWidth + 12 - 4;
    const int right = L.BmPWidth + 20 + L.BmTwidth + 7 + 4;
    // At the start the left arrow has the inactive fill (224 of white over black), the right one
    // the active fill.
    EXPECT_TRUE(Near(picture.pixel(left, 14), qRgb(224, 224, 224), 6));
    EXPECT_TRUE(Near(picture.pixel(right, 14), qRgb(255, 255, 255), 6));
    for (int i = 0; i < 40; ++i)
        T::ScrollTick(*s.tabs);
    ASSERT_EQ(L.ScrollOff, L.ScrollMax);
    picture = SaveStripPicture(s.tabs, QStringLiteral("smarttabs_scroll_end.png"));
    EXPECT_TRUE(Near(picture.pixel(left, 14), qRgb(255, 255, 255), 6));
    EXPECT_TRUE(Near(picture.pixel(right, 14), qRgb(224, 224, 224), 6));
}

TEST(SmartTabsPaint, ManyTabsOnAWhiteStrip)
{
    PaintStrip s(900);
    s.tabs->SetShowButton(true);
    s.tabs->AddTab(QStringLiteral("!Ana Menü"));
    for (const char* caption : {"Cari Kartlar", "Stok Kartları", "Fatura Listesi", "Kasa Hareketleri",
                                "Banka Hesapları", "Çek ve Senet Takibi", "Personel", "Raporlar"})
        s.tabs->AddTab(QString::fromUtf8(caption));
    s.tabs->SetActiveTab(4);
    s.Hover(QPoint(T::Layout(*s.tabs).BmTabs.left() + 40, 15));
    SaveStripPicture(s.tabs, QStringLiteral("smarttabs_many.png"));
    s.tabs->setFixedWidth(1400);
    s.host.resize(1400, 60);
    Pump();
    EXPECT_FALSE(s.tabs->InScrollMode());
    SaveStripPicture(s.tabs, QStringLiteral("smarttabs_many_wide.png"));
}

}  // namespace
}  // namespace vt
