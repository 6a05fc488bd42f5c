/*
 * TImageList stores pixmaps that all have the size Width by Height and emits changed() after each
 * change of its contents or size. Add either cuts a strip into cells or scales one picture, and
 * Replace scales through Fit. GetBitmap and Draw read by index, ignoring indexes out of range or
 * answering them with a null pixmap.
 */
#include "platform/vcl/imagelist.h"

#include "platform/vcl/component.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vt::vcl {

TImageList::TImageList(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

void TImageList::SetWidth(int AValue)
{
    // Zero, negative or unchanged sizes are ignored; a real change clears every image, since none
    // would match the new size.
    if (AValue == FWidth || AValue <= 0)
        return;
    FWidth = AValue;
    FImages.clear();
    emit changed();
}

void TImageList::SetHeight(int AValue)
{
    if (AValue == FHeight || AValue <= 0)
        return;
    FHeight = AValue;
    FImages.clear();
    emit changed();
}

QPixmap TImageList::Fit(const QPixmap& AImage) const
{
    // Pictures already of the list's size are returned unchanged; others are scaled without
    // keeping their aspect ratio.
    if (AImage.width() == FWidth && AImage.height() == FHeight)
        return AImage;
    return AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int TImageList::Add(const QPixmap& AImage)
{
    if (AImage.isNull())
        return -1;
    const int first = Count();
    // Example with 16x16 cells: a 48x16 strip adds three images cut at x = 0, 16 and 32 and
    // returns the index of the first; a 40x16 picture is no whole multiple and is squeezed into
    // one image, and a 16x16 picture fails the width test and goes through Fit.
    if (AImage.height() == FHeight && AImage.width() > FWidth && AImage.width() % FWidth == 0) {
        for (int x = 0; x < AImage.width(); x += FWidth)
            FImages.append(AImage.copy(x, 0, FWidth, FHeight));
    } else {
        FImages.append(Fit(AImage));
    }
    emit changed();
    return first;
}

void TImageList::Replace(int AIndex, const QPixmap& AImage)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    // Unlike Add, Replace never cuts a strip into cells.
    FImages[AIndex] = Fit(AImage);
    emit changed();
}

void TImageList::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    FImages.removeAt(AIndex);
    emit changed();
}

void TImageList::Clear()
{
    // An empty list emits nothing, so listeners only hear of real changes.
    if (FImages.isEmpty())
        return;
    FImages.clear();
    emit changed();
}

QPixmap TImageList::GetBitmap(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FImages[AIndex] : QPixmap();
}

void TImageList::Draw(QPainter& ACanvas, int X, int Y, int AIndex, bool AEnabled) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    if (AEnabled) {
        ACanvas.drawPixmap(X, Y, FImages[AIndex]);
        return;
    }
    // Disabled images are greyed by the application style's disabled-icon rendering, using the
    // application palette.
    QStyleOption option;
    option.palette = QApplication::palette();
    ACanvas.drawPixmap(X, Y, QApplication::style()->generatedIconPixmap(QIcon::Disabled, FImages[AIndex], &option));
}

}  // namespace vt::vcl
