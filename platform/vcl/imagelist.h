#pragma once
// Delphi's TImageList: images of one size, drawn by index. Users that follow the list (Delphi's
// TChangeLink) connect to changed(); they hear of its end through QObject::destroyed.

#include <QList>
#include <QObject>
#include <QPixmap>

class QPainter;

namespace vt::vcl {

class TImageList : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TDragImageList TCustomImageList")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Count READ Count)

public:
    explicit TImageList(QObject* AOwner = nullptr);

    int Width() const { return FWidth; }
    // Changing the size drops every image, as in the class library.
    void SetWidth(int AValue);
    int Height() const { return FHeight; }
    void SetHeight(int AValue);
    int Count() const { return int(FImages.size()); }

    // Adds the image and returns its index. A picture as high as the list and a whole number of
    // times as wide is cut into that many images (the first index is returned); any other is
    // scaled to the list's size. A null picture adds nothing and returns -1.
    int Add(const QPixmap& AImage);
    // Replaces the image at AIndex.
    void Replace(int AIndex, const QPixmap& AImage);
    void Delete(int AIndex);
    void Clear();
    // The image at AIndex; a null pixmap outside the list.
    QPixmap GetBitmap(int AIndex) const;
    // Draws the image at AIndex with its top left at (X, Y), greyed when not AEnabled; nothing
    // outside the list.
    void Draw(QPainter& ACanvas, int X, int Y, int AIndex, bool AEnabled = true) const;

signals:
    // The images or their size changed.
    void changed();

private:
    QPixmap Fit(const QPixmap& AImage) const;

    int FWidth = 16;
    int FHeight = 16;
    QList<QPixmap> FImages;
};

}  // namespace vt::vcl
