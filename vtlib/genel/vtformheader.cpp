#include "vtlib/genel/vtformheader.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sskinmanager.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QVariant>

#include <algorithm>

namespace vt {

namespace {

const char kStylingProperty[] = "VTFormHeaderAyarla";

int TColorOf(const QColor& AColor)
{
    return (AColor.blue() << 16) | (AColor.green() << 8) | AColor.red();
}

// The class library's gradient fill: ASteps bands of even width (fewer when the rectangle is
// narrower than that), the first in AFrom and the last in ATo.
void GradientFill(QPainter& ACanvas, const QRect& ARect, const QColor& AFrom, const QColor& ATo, int ASteps)
{
    const int width = ARect.width();
    if (width <= 0 || ARect.height() <= 0)
        return;
    const int steps = std::min(ASteps, width);
    const int last = std::max(steps - 1, 1);
    for (int i = 0; i < steps; ++i) {
        const int left = ARect.left() + int(qint64(i) * width / steps);
        const int right = ARect.left() + int(qint64(i + 1) * width / steps);
        const QColor band(AFrom.red() + (ATo.red() - AFrom.red()) * i / last,
                          AFrom.green() + (ATo.green() - AFrom.green()) * i / last,
                          AFrom.blue() + (ATo.blue() - AFrom.blue()) * i / last);
        ACanvas.fillRect(QRect(left, ARect.top(), right - left, ARect.height()), band);
    }
}

// The forms name Windows faces ("MS Sans Serif"); one this system lacks is drawn with the
// desktop's general face at the same size and style, so the title never falls to whatever the
// font matcher happens to pick.
QFont DrawingFont(const QFont& AFont)
{
    if (QFontDatabase::hasFamily(AFont.family()))
        return AFont;
    QFont font = AFont;
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return font;
}

}  // namespace

QColor TVTFormHeader::ColorOf(int ATColor)
{
    return QColor(ATColor & 0xFF, (ATColor >> 8) & 0xFF, (ATColor >> 16) & 0xFF);
}

TVTFormHeader::TVTFormHeader(QObject* AOwner, QWidget* AParent) : vcl::TsPanel(AParent)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    // A header dropped on a form takes its title from the caption the designer gave it; one
    // made in code has an empty caption, so its title starts empty.
    FTitle = Caption();
    SetCaption(QStringLiteral(" "));
    SetBevelOuter(vcl::bvLowered);
    SetBevelWidth(2);
    resize(width(), 30);
    SetAlign(vcl::alTop);
    FTitleFont = QFont(QStringLiteral("MS Sans Serif"));
    FTitleFont.setPointSize(14);
    FTitleFont.setBold(true);
}

TVTFormHeader::~TVTFormHeader()
{
    // Qt deletes a widget's children after this body; a list or item among them must not call
    // back into a header that is half gone.
    disconnect(FImageChangeLink);
    disconnect(FImageListGoneLink);
    disconnect(FMenuItemGoneLink);
}

void TVTFormHeader::Loaded()
{
    SetSkinSection(QStringLiteral("TOOLBAR"));
    const QString name = QString::fromLatin1(kStylingProperty);
    auto offer = [&](QObject* target) {
        if (!target || !vcl::HasProperty(target, name))
            return false;
        vcl::SetPropValue(target, name, QVariant::fromValue<QObject*>(this));
        return true;
    };
    try {
        if (!offer(vcl::Application().MainForm()))
            offer(vcl::Owner(this));
    } catch (...) {
        // The styling is the application's business; a header shows without it.
    }
}

void TVTFormHeader::SetStartColor(int AValue)
{
    if (AValue == FStartColor)
        return;
    FStartColor = AValue;
    update();
}

void TVTFormHeader::SetEndColor(int AValue)
{
    if (AValue == FEndColor)
        return;
    FEndColor = AValue;
    update();
}

void TVTFormHeader::SetTitle(const QString& AValue)
{
    if (AValue == FTitle)
        return;
    FTitle = AValue;
    update();
    if (OnTitleChange)
        OnTitleChange(this);
}

void TVTFormHeader::SetTitleFont(const QFont& AValue)
{
    if (AValue == FTitleFont)
        return;
    FTitleFont = AValue;
    update();
}

void TVTFormHeader::SetTitleFontColor(int AValue)
{
    if (AValue == FTitleFontColor)
        return;
    FTitleFontColor = AValue;
    update();
}

void TVTFormHeader::SetImageList(vcl::TImageList* AValue)
{
    disconnect(FImageChangeLink);
    disconnect(FImageListGoneLink);
    FImageList = AValue;
    if (AValue) {
        FImageChangeLink = connect(AValue, &vcl::TImageList::changed, this, [this] {
            if (isVisible())
                update();
        });
        FImageListGoneLink = connect(AValue, &QObject::destroyed, this, &TVTFormHeader::ImageListGone);
    }
    if (isVisible())
        update();
}

void TVTFormHeader::ImageListGone()
{
    disconnect(FImageChangeLink);
    disconnect(FImageListGoneLink);
    FImageList = nullptr;
    if (isVisible())
        update();
}

void TVTFormHeader::SetImageIndex(int AValue)
{
    if (AValue == FImageIndex)
        return;
    FImageIndex = AValue;
    update();
    if (OnImageIndexChange)
        OnImageIndexChange(this);
}

void TVTFormHeader::SetMenuItem(vcl::TMenuItem* AValue)
{
    disconnect(FMenuItemGoneLink);
    FMenuItem = AValue;
    if (!AValue)
        return;
    FMenuItemGoneLink = connect(AValue, &QObject::destroyed, this, &TVTFormHeader::MenuItemGone);
    SetImageIndex(AValue->ImageIndex());
    SetTitle(AValue->Caption().remove(QLatin1Char('&')));
}

void TVTFormHeader::MenuItemGone()
{
    disconnect(FMenuItemGoneLink);
    FMenuItem = nullptr;
}

void TVTFormHeader::SetElipsCiz(bool AValue)
{
    FElipsCiz = AValue;
    update();
}

void TVTFormHeader::AssignComponent(TVTFormHeader* AHeader, bool ImageAktar)
{
    if (!AHeader)
        return;
    SetTitleFontColor(AHeader->TitleFontColor());
    SetStartColor(AHeader->StartColor());
    SetEndColor(AHeader->EndColor());
    if (ImageAktar) {
        SetImageList(AHeader->ImageList());
        FImageIndex = AHeader->ImageIndex();
        update();
    }
}

QString TVTFormHeader::GetTanim() const
{
    return QStringLiteral(
        "TVTFormHeader s1.02\r\n"
        "Form başlık paneli: renk geçişli zemin, başlık yazısı ve sol başta resim ya da daire.\r\n"
        "Tarih: 29.06.2005");
}

int TVTFormHeader::EffectiveImageIndex() const
{
    return FMenuItem ? FMenuItem->ImageIndex() : FImageIndex;
}

QImage TVTFormHeader::PaintToImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image);
    return image;
}

void TVTFormHeader::OurPaint(QPainter& ACanvas)
{
    vcl::TsPanel::OurPaint(ACanvas);
    const int w = width();
    const int h = height();
    const bool skinned = vcl::SkinManagerActive();

    // The gradient leaves the bevel's outer line at the left and top and its two lines at the
    // bottom; at the right it runs past the edge, as the forms were drawn.
    if (!skinned)
        GradientFill(ACanvas, QRect(QPoint(1, 1), QPoint(w + 1, h - 3)), ColorOf(FStartColor), ColorOf(FEndColor),
                     255);

    // The skin's colour stays with the title font, so a header copied from this one later takes
    // the skin's colour along.
    if (skinned) {
        if (const std::optional<QColor> skin = vcl::SkinSectionFontColor(SkinSection())) {
            const int color = TColorOf(*skin);
            if (color != clFuchsia)
                FTitleFontColor = color;
        }
    }

    ACanvas.save();
    ACanvas.setFont(DrawingFont(FTitleFont));
    ACanvas.setPen(ColorOf(FTitleFontColor));
    ACanvas.setBrush(Qt::NoBrush);
    const QFontMetrics metrics = ACanvas.fontMetrics();
    const int index = EffectiveImageIndex();
    const bool image = FImageList && index >= 0;
    const int x = image ? FImageList->Width() + 8 : FElipsCiz ? 40 : 10;
    const int y = (h - metrics.height()) / 2;
    ACanvas.drawText(QPoint(x, y + metrics.ascent()), FTitle);

    if (image) {
        FImageList->Draw(ACanvas, 5, h / 2 - FImageList->Height() / 2, index, true);
    } else if (FElipsCiz) {
        // The box (15, top) to (35, top + 20), outline included, as the class library's Ellipse
        // fills it: 20 pixels across.
        const int top = (h - 20) / 2;
        ACanvas.setRenderHint(QPainter::Antialiasing);
        ACanvas.setPen(QPen(Qt::black, 1));
        ACanvas.setBrush(ColorOf(FEndColor));
        ACanvas.drawEllipse(QRectF(15.5, top + 0.5, 19, 19));
    }
    ACanvas.restore();
}

}  // namespace vt
