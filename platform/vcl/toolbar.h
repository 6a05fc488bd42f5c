#pragma once
// Delphi's TToolBar: a row of tool buttons laid out from the left in the order they joined the
// bar (a TToolButton made with the bar as its parent joins at the end), each as wide as its
// caption and image need, so a button's Left is where it stands. With ShowCaptions the buttons
// show their captions beside their images, otherwise only the images of Images. With AutoSize the
// bar takes the width and height of its buttons. Hidden buttons take no room.

#include "platform/vcl/imagelist.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vt::vcl {

class TToolButton;

class TToolBar : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TToolWindow TWinControl TControl")
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(int ButtonCount READ ButtonCount)
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)

public:
    explicit TToolBar(QWidget* AParent = nullptr);
    ~TToolBar() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool AValue);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int AValue);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);

    // The buttons in order.
    int ButtonCount() const { return int(FButtons.size()); }
    TToolButton* Buttons(int AIndex) const;

    // Places the buttons again (a button's caption, image, style or visibility changed).
    void ButtonChanged();

protected:
    bool event(QEvent* AEvent) override;

private:
    friend class TToolButton;
    // AButton joins the bar's buttons at the end (once).
    void InsertButton(TToolButton* AButton);
    void Arrange();

    QList<QPointer<TToolButton>> FButtons;
    QPointer<TImageList> FImages;
    bool FAutoSize = false;
    bool FShowCaptions = false;
    int FButtonHeight = 22;
    bool FArranging = false;
};

// The skin library's tool bar.
class TsToolBar : public TToolBar {
    Q_OBJECT

public:
    explicit TsToolBar(QWidget* AParent = nullptr);
};

}  // namespace vt::vcl
