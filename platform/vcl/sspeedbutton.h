#pragma once
// The skin library's speed button: a flat button with a caption and a glyph taken from Images at
// ImageIndex, placed by Layout; with ShowCaption off only the glyph shows. Its ButtonStyle
// tbsDropDown adds an arrow that pops DropdownMenu up below the button; a click on a drop-down
// button without an OnClick pops the menu up too, so that a shortcut pressing the button opens
// its menu.

#include "platform/vcl/toolbutton.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace vt::vcl {

class TImageList;
class TPopupMenu;

// Delphi's TButtonLayout: where a button's glyph stands beside its caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TsSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    explicit TsSpeedButton(QWidget* AParent = nullptr);
    ~TsSpeedButton() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue);
    int ButtonStyle() const { return FButtonStyle; }
    // tbsDropDown shows the arrow part; the other styles are a plain button here.
    void SetButtonStyle(int AValue);
    TPopupMenu* DropdownMenu() const;
    void SetDropdownMenu(TPopupMenu* AValue);
    TImageList* Images() const;
    // Follows the list: a change of its images shows the new glyph.
    void SetImages(TImageList* AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int Layout() const { return FLayout; }
    void SetLayout(int AValue);
    // How many glyphs a glyph bitmap holds side by side; kept, one image is drawn.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int AValue) { FNumGlyphs = qMax(1, AValue); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool AValue);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool AValue) { setAutoRaise(AValue); }
    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }

    // Presses the button: OnClick, or for a drop-down button without one its menu.
    virtual void Click();
    // Pops DropdownMenu up at the button's bottom-left corner with the button as its popup
    // component; false without a menu.
    bool CheckMenuDropdown();

    std::function<void(QObject* Sender)> OnClick;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    // Shows caption and glyph as Layout and ShowCaption say, after the glyph changed.
    void ApplyStyle();

private:
    void ShowGlyph();

    int FButtonStyle = tbsButton;
    QPointer<TPopupMenu> FDropdownMenu;
    QPointer<TImageList> FImages;
    QMetaObject::Connection FImagesChanged;
    int FImageIndex = -1;
    int FLayout = blGlyphLeft;
    int FNumGlyphs = 1;
    bool FShowCaption = true;
    QString FSkinSection = QStringLiteral("SPEEDBUTTON");
};

}  // namespace vt::vcl
