#pragma once
// The skin library's bit button; the skin section it is drawn with is kept for the skin. Its
// glyph comes from Images at ImageIndex when both are set. An Action linked to it gives it the
// action's caption, hint, enabled state, visibility, image index and the image list of the
// action's list (ActionChange), follows the action's changes and runs the action when clicked
// without an OnClick of its own.

#include "platform/vcl/bitbtn.h"

#include <QPointer>

namespace vt::vcl {

class TAction;
class TImageList;

class TsBitBtn : public TBitBtn {
    Q_OBJECT
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)
    Q_PROPERTY(QObject* Images READ ImagesObject WRITE SetImagesObject)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QObject* Action READ ActionObject WRITE SetActionObject)

public:
    using TBitBtn::TBitBtn;
    ~TsBitBtn() override;

    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }
    TImageList* Images() const;
    void SetImages(TImageList* AValue);
    QObject* ImagesObject() const;
    void SetImagesObject(QObject* AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    TAction* Action() const;
    // Links AValue (nullptr unlinks) and takes its state at once.
    void SetAction(TAction* AValue);
    QObject* ActionObject() const;
    void SetActionObject(QObject* AValue);

protected:
    // Takes the linked action's state; with CheckDefaults only where the button still has its
    // default (an empty caption and hint, no image).
    virtual void ActionChange(bool CheckDefaults);
    // The modal result and OnClick, or the action when there is no OnClick.
    void Clicked() override;

private:
    void ShowImage();

    QString FSkinSection = QStringLiteral("BUTTON");
    QPointer<TImageList> FImages;
    int FImageIndex = -1;
    QPointer<TAction> FAction;
    QMetaObject::Connection FImagesChanged;
};

}  // namespace vt::vcl
