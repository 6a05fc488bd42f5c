// The form header: its defaults, the setters' change rules, the links to an image list and a menu
// item, the paint read back pixel by pixel, the skin's say in it, and the offer to the main form.
#include "vtlib/genel/vtformheader.h"

#include "vtlib/genel/tests/previews.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sskinmanager.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWidth = 400;
constexpr int kHeight = 30;

std::unique_ptr<TVTFormHeader> MakeHeader(const QString& ATitle = QString())
{
    auto header = std::make_unique<TVTFormHeader>();
    header->resize(kWidth, kHeight);
    header->SetTitle(ATitle);
    return header;
}

// An image list of 24 x 24 images, each one colour.
std::unique_ptr<vcl::TImageList> SolidImages(const QList<QColor>& AColors)
{
    auto list = std::make_unique<vcl::TImageList>();
    list->SetWidth(24);
    list->SetHeight(24);
    for (const QColor& color : AColors) {
        QPixmap image(24, 24);
        image.fill(color);
        list->Add(image);
    }
    return list;
}

QRgb Rgb(const QColor& AColor)
{
    return AColor.rgb();
}

bool Near(QRgb APixel, const QColor& AColor, int ATolerance)
{
    return std::abs(qRed(APixel) - AColor.red()) <= ATolerance
           && std::abs(qGreen(APixel) - AColor.green()) <= ATolerance
           && std::abs(qBlue(APixel) - AColor.blue()) <= ATolerance;
}

// The bounding box of the pixels in which two renders of one size differ; null when none differ.
QRect Difference(const QImage& A, const QImage& B)
{
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

int CountPixels(const QImage& AImage, const QColor& AColor)
{
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            n += AImage.pixel(x, y) == AColor.rgb() ? 1 : 0;
    return n;
}

// The skin stand-in's default manager, switched on for one test and gone after it.
class SkinOn {
public:
    SkinOn()
    {
        EXPECT_EQ(vcl::TsSkinManager::DefaultManager(), nullptr) << "a skin manager outlived its test";
        Manager = std::make_unique<vcl::TsSkinManager>();
        Manager->SetActive(true);
    }
    std::unique_ptr<vcl::TsSkinManager> Manager;
};

TEST(FormHeader, CreatedInCodeHasTheDocumentedState)
{
    TVTFormHeader header;
    EXPECT_EQ(header.StartColor(), 13538147);
    EXPECT_EQ(TVTFormHeader::ColorOf(header.StartColor()), QColor(99, 147, 206));
    EXPECT_EQ(header.EndColor(), 16773093);
    EXPECT_EQ(TVTFormHeader::ColorOf(header.EndColor()), QColor(229, 239, 255));
    EXPECT_EQ(header.Title(), QString());
    EXPECT_EQ(header.Caption(), u" "_s);
    EXPECT_EQ(header.TitleFont().family(), u"MS Sans Serif"_s);
    EXPECT_TRUE(header.TitleFont().bold());
    EXPECT_EQ(header.TitleFont().pointSize(), 14);
    EXPECT_EQ(header.TitleFontColor(), 16777215);
    EXPECT_EQ(header.ImageList(), nullptr);
    EXPECT_EQ(header.ImageIndex(), -1);
    EXPECT_EQ(header.MenuItem(), nullptr);
    EXPECT_FALSE(header.ElipsCiz());
    EXPECT_EQ(header.BevelOuter(), vcl::bvLowered);
    EXPECT_EQ(header.BevelWidth(), 2);
    EXPECT_EQ(header.height(), 30);
    EXPECT_EQ(header.Align(), vcl::alTop);

    // Published by their class-library names, as the translation walk and the forms reach them.
    EXPECT_EQ(vcl::ClassName(&header), u"TVTFormHeader"_s);
    EXPECT_TRUE(vcl::InheritsFrom(&header, u"TsPanel"_s));
    vcl::SetStrProp(&header, u"Title"_s, u"Kurulum"_s);
    EXPECT_EQ(header.Title(), u"Kurulum"_s);
    vcl::SetStrProp(&header, u"About"_s, u"x"_s);
    EXPECT_EQ(vcl::GetStrProp(&header, u"About"_s), u"s1.02"_s);

    const QStringList tanim = header.GetTanim().split(u"\r\n"_s);
    ASSERT_EQ(tanim.size(), 3);
    EXPECT_TRUE(tanim.last().contains(u"29.06.2005"_s));
}

TEST(FormHeader, SettersReportOnlyRealChanges)
{
    auto header = MakeHeader();
    int titles = 0;
    int indexes = 0;
    QObject* sender = nullptr;
    header->OnTitleChange = [&](QObject* s) {
        ++titles;
        sender = s;
    };
    header->OnImageIndexChange = [&](QObject*) { ++indexes; };

    header->SetTitle(u"Ürünler"_s);
    header->SetTitle(u"Ürünler"_s);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(sender, header.get());
    header->SetTitle(QString());
    EXPECT_EQ(titles, 2);

    header->SetImageIndex(2);
    header->SetImageIndex(2);
    EXPECT_EQ(indexes, 1);
    header->SetImageIndex(-1);
    EXPECT_EQ(indexes, 2);
}

TEST(FormHeader, MenuItemGivesTitleWithoutAcceleratorsAndItsImage)
{
    auto header = MakeHeader();
    auto images = SolidImages({Qt::red, Qt::green});
    header->SetImageList(images.get());
    int titles = 0;
    header->OnTitleChange = [&](QObject*) { ++titles; };

    vcl::TMenuItem item;
    item.SetCaption(u"&Müşteri && Cari Kartlar"_s);
    item.SetImageIndex(0);
    header->SetMenuItem(&item);
    EXPECT_EQ(header->Title(), u"Müşteri  Cari Kartlar"_s);
    EXPECT_EQ(header->ImageIndex(), 0);
    EXPECT_EQ(titles, 1);

    // While the item is set its own image index is the one painted.
    const int top = kHeight / 2 - 24 / 2;
    EXPECT_EQ(header->PaintToImage().pixel(6, top + 1), Rgb(Qt::red));
    item.SetImageIndex(1);
    EXPECT_EQ(header->PaintToImage().pixel(6, top + 1), Rgb(Qt::green));
}

TEST(FormHeader, FreedImageListOrMenuItemLeavesNilLinksAndPaintsWithoutThem)
{
    auto header = MakeHeader(u"Başlık"_s);
    auto images = SolidImages({Qt::red});
    auto item = std::make_unique<vcl::TMenuItem>();
    item->SetCaption(u"Kayıt"_s);
    item->SetImageIndex(0);
    header->SetImageList(images.get());
    header->SetMenuItem(item.get());
    ASSERT_EQ(header->PaintToImage().pixel(6, 5), Rgb(Qt::red));

    images.reset();
    EXPECT_EQ(header->ImageList(), nullptr);
    item.reset();
    EXPECT_EQ(header->MenuItem(), nullptr);

    // Now the header's own index (0, taken from the item) points into no list: no image is drawn.
    TVTFormHeader plain;
    plain.resize(kWidth, kHeight);
    plain.SetTitle(header->Title());
    EXPECT_EQ(header->PaintToImage(), plain.PaintToImage());

    // A copy took the list as a plain value; it loses it just the same when the list goes.
    auto more = SolidImages({Qt::blue});
    header->SetImageList(more.get());
    header->SetImageIndex(0);
    header->SetStartColor(255);
    header->SetEndColor(65280);
    header->SetTitleFontColor(0);
    TVTFormHeader copy;
    copy.resize(kWidth, kHeight);
    int indexes = 0;
    copy.OnImageIndexChange = [&](QObject*) { ++indexes; };
    copy.AssignComponent(header.get(), false);
    EXPECT_EQ(copy.StartColor(), 255);
    EXPECT_EQ(copy.EndColor(), 65280);
    EXPECT_EQ(copy.TitleFontColor(), 0);
    EXPECT_EQ(copy.ImageList(), nullptr);
    copy.AssignComponent(header.get(), true);
    EXPECT_EQ(copy.ImageList(), more.get());
    EXPECT_EQ(copy.ImageIndex(), 0);
    EXPECT_EQ(indexes, 0);
    more.reset();
    EXPECT_EQ(copy.ImageList(), nullptr);
    EXPECT_FALSE(copy.PaintToImage().isNull());
}

TEST(FormHeader, GradientRunsFromStartToEndInsideTheBevel)
{
    auto header = MakeHeader();
    // Pure red to pure blue: a swap of the TColor's byte order would show at once.
    header->SetStartColor(0x0000FF);
    header->SetEndColor(0xFF0000);
    const QImage image = header->PaintToImage();
    const int mid = kHeight / 2;

    EXPECT_EQ(image.pixel(1, mid), Rgb(Qt::red));
    EXPECT_EQ(image.pixel(1, 1), Rgb(Qt::red));
    // The last columns on the header are the last steps of 255 (the fill runs past the edge).
    EXPECT_TRUE(Near(image.pixel(kWidth - 1, mid), Qt::blue, 4)) << std::hex << image.pixel(kWidth - 1, mid);
    // Left to right the red falls and the blue rises, step by step.
    int falls = 0;
    for (int x = 2; x < kWidth; ++x) {
        ASSERT_LE(qRed(image.pixel(x, mid)), qRed(image.pixel(x - 1, mid)));
        ASSERT_GE(qBlue(image.pixel(x, mid)), qBlue(image.pixel(x - 1, mid)));
        falls += qRed(image.pixel(x, mid)) < qRed(image.pixel(x - 1, mid)) ? 1 : 0;
    }
    EXPECT_GT(falls, 200);
    // The bevel's outer line at the left and top and its two lines at the bottom stay: the bevel
    // is grey, the gradient has no green at all.
    for (const QPoint& p : {QPoint(0, mid), QPoint(kWidth / 2, 0), QPoint(kWidth / 2, kHeight - 1),
                            QPoint(kWidth / 2, kHeight - 2)})
        EXPECT_GT(qGreen(image.pixel(p)), 0) << "gradient at " << p.x() << "," << p.y();
    EXPECT_EQ(qGreen(image.pixel(kWidth / 2, kHeight - 3)), 0);
}

TEST(FormHeader, CircleInEndColourWhenNoImageIsDrawn)
{
    auto header = MakeHeader();
    header->SetEndColor(0x00FFFF);  // yellow
    const QImage without = header->PaintToImage();
    header->SetElipsCiz(true);
    const QImage with = header->PaintToImage();
    const int top = (kHeight - 20) / 2;
    const int centre = top + 10;

    EXPECT_EQ(with.pixel(25, centre), Rgb(Qt::yellow));
    EXPECT_EQ(with.pixel(17, centre), Rgb(Qt::yellow));
    EXPECT_EQ(with.pixel(32, centre), Rgb(Qt::yellow));
    EXPECT_EQ(Difference(with, without), QRect(15, top, 20, 20));

    // An image takes the circle's place.
    auto images = SolidImages({Qt::red});
    header->SetImageList(images.get());
    header->SetImageIndex(0);
    const QImage image = header->PaintToImage();
    EXPECT_EQ(image.pixel(25, centre), Rgb(Qt::red));
    EXPECT_EQ(image.pixel(5, kHeight / 2 - 12), Rgb(Qt::red));
    EXPECT_NE(image.pixel(4, kHeight / 2 - 12), Rgb(Qt::red));
    EXPECT_EQ(image.pixel(28, kHeight / 2 + 11), Rgb(Qt::red));
    EXPECT_NE(image.pixel(29, kHeight / 2 + 11), Rgb(Qt::red));
}

TEST(FormHeader, TitleStartsAfterImageCircleOrMargin)
{
    auto images = SolidImages({Qt::red});
    struct Row {
        const char* Name;
        bool Image;
        bool Elips;
        int X;
    };
    const Row rows[] = {
        {"image", true, true, 24 + 8},
        {"circle", false, true, 40},
        {"neither", false, false, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        auto header = MakeHeader();
        if (row.Image) {
            header->SetImageList(images.get());
            header->SetImageIndex(0);
        }
        header->SetElipsCiz(row.Elips);
        const QImage blank = header->PaintToImage();
        header->SetTitle(u"Kurulum"_s);
        const QRect text = Difference(header->PaintToImage(), blank);
        ASSERT_FALSE(text.isNull());
        // The first glyph's side bearing may push it a pixel or two right of the pen.
        EXPECT_GE(text.left(), row.X);
        EXPECT_LE(text.left(), row.X + 3);
        EXPECT_GT(text.width(), 40);
        // The text cell is centred on the header; capitals without descenders sit near its middle.
        EXPECT_LE(std::abs((text.top() + text.bottom()) / 2 - kHeight / 2), 3) << text.top() << "-" << text.bottom();
    }
}

TEST(FormHeader, ActiveSkinPaintsNoGradientAndColoursTheTitle)
{
    SkinOn skin;
    auto header = MakeHeader(u"Ayarlar"_s);
    header->Loaded();
    ASSERT_EQ(header->SkinSection(), u"TOOLBAR"_s);

    // No gradient: the colours change nothing on the painted header.
    const QColor ink(10, 20, 200);
    skin.Manager->SetSectionFontColor(u"TOOLBAR"_s, ink);
    const QImage first = header->PaintToImage();
    header->SetStartColor(0x00FF00);
    header->SetEndColor(0x0000FF);
    EXPECT_EQ(header->PaintToImage(), first);

    // The title takes the section's colour and keeps it.
    EXPECT_GT(CountPixels(first, ink), 10);
    EXPECT_EQ(header->TitleFontColor(), (200 << 16) | (20 << 8) | 10);

    // Fuchsia means no colour: the title stays as it was.
    auto other = MakeHeader(u"Ayarlar"_s);
    other->Loaded();
    skin.Manager->SetSectionFontColor(u"TOOLBAR"_s, QColor(255, 0, 255));
    const QImage white = other->PaintToImage();
    EXPECT_EQ(other->TitleFontColor(), TVTFormHeader::clWhite);
    EXPECT_EQ(CountPixels(white, QColor(255, 0, 255)), 0);
    EXPECT_GT(CountPixels(white, Qt::white), 10);

    // A section without a colour of its own takes the skin's general one.
    auto general = MakeHeader(u"Ayarlar"_s);
    general->SetSkinSection(u"HEADER"_s);
    skin.Manager->SetFontColor(QColor(0, 120, 0));
    EXPECT_GT(CountPixels(general->PaintToImage(), QColor(0, 120, 0)), 10);
}

// Forms that style every header through the published property the header looks for.
class StylingForm : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(QObject* VTFormHeaderAyarla READ Header WRITE SetHeader)
public:
    QObject* Header() const { return FHeader; }
    void SetHeader(QObject* AValue)
    {
        if (Fails)
            throw std::runtime_error("styling failed");
        FHeader = AValue;
        ++Calls;
    }
    bool Fails = false;
    int Calls = 0;

private:
    QPointer<QObject> FHeader;
};

class MainFormScope {
public:
    explicit MainFormScope(QWidget* AForm) : FOld(vcl::Application().MainForm())
    {
        vcl::Application().SetMainForm(AForm);
    }
    ~MainFormScope() { vcl::Application().SetMainForm(FOld); }

private:
    QWidget* FOld;
};

TEST(FormHeader, LoadedOffersItselfToTheMainFormElseToItsOwner)
{
    StylingForm main;
    StylingForm owner;
    vcl::TForm plainMain;
    vcl::TForm plainOwner;
    {
        MainFormScope scope(&main);
        TVTFormHeader header(&owner, &owner);
        header.Loaded();
        EXPECT_EQ(main.Header(), &header);
        EXPECT_EQ(owner.Calls, 0);
    }
    {
        MainFormScope scope(&plainMain);
        TVTFormHeader header(&owner, &owner);
        header.Loaded();
        EXPECT_EQ(owner.Header(), &header);
    }
    {
        // Neither form has the property: only the skin section changes.
        MainFormScope scope(&plainMain);
        TVTFormHeader header(&plainOwner, &plainOwner);
        header.Loaded();
        EXPECT_EQ(header.SkinSection(), u"TOOLBAR"_s);
    }
    {
        // A styling that fails leaves the header as it is.
        MainFormScope scope(&main);
        main.Fails = true;
        TVTFormHeader header(&owner, &owner);
        const int before = owner.Calls;
        EXPECT_NO_THROW(header.Loaded());
        EXPECT_EQ(owner.Calls, before);
        EXPECT_EQ(header.SkinSection(), u"TOOLBAR"_s);
    }
}

TEST(FormHeader, PreviewsForTheEye)
{
    auto images = std::make_unique<vcl::TImageList>();
    images->SetWidth(24);
    images->SetHeight(24);
    QPixmap gear(24, 24);
    gear.fill(Qt::transparent);
    {
        QPainter p(&gear);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x12, 0x31, 0x5c), 2));
        p.setBrush(QColor(0xf5, 0xa6, 0x23));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 4, 4);
    }
    images->Add(gear);

    struct Row {
        const char* File;
        const char* Title;
        int Height;
        bool Image;
        bool Elips;
    };
    const Row rows[] = {
        {"formheader_image.png", "Ürün Kurulumu", 36, true, false},
        {"formheader_circle.png", "Veritabanı Ayarları", 30, false, true},
        {"formheader_plain.png", "Güncellemeler", 30, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        TVTFormHeader header;
        header.resize(420, row.Height);
        header.SetTitle(QString::fromUtf8(row.Title));
        header.SetElipsCiz(row.Elips);
        if (row.Image) {
            header.SetImageList(images.get());
            header.SetImageIndex(0);
        }
        const QImage image = header.PaintToImage();
        EXPECT_TRUE(test::LooksDrawn(image));
        EXPECT_TRUE(test::SavePreview(image, QString::fromLatin1(row.File)));
    }
}

}  // namespace
}  // namespace vt

#include "vtformheader_test.moc"
