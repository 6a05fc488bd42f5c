#pragma once
// The skin library's image: shows one picture of an image list by its index. It follows the list:
// a change of its pictures repaints the image, and a list that goes away leaves it empty.

#include "platform/vcl/imagelist.h"

#include <QPointer>
#include <QWidget>

namespace vt::vcl {

class TsImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TsImage(QWidget* AParent = nullptr);

    // The list the pictures come from; nullptr shows nothing.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);
    // The picture shown; -1 (the default) or an index outside the list shows nothing.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    // A transparent image lets its parent show around the picture (the default); otherwise the
    // rest is filled with the background colour.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QPointer<TImageList> FImages;
    QMetaObject::Connection FChangeLink;
    int FImageIndex = -1;
    bool FTransparent = true;
};

}  // namespace vt::vcl
