#pragma once
// TVTFormHeader, the title strip at the top of the framework's dialogs and panel forms: a skinned
// panel aligned to the top that paints a left-to-right colour gradient (while no skin is active),
// a title and, at its left, an image of an image list or a small circle. It can take its title
// and image from a menu item, and once loaded it offers itself to the main form (or its owner)
// through their "VTFormHeaderAyarla" property so that the application styles every header in one
// place.
//
// Colours are Delphi TColor integers (0x00BBGGRR) as the forms store them; they are turned into
// QColors only for painting.

#include "platform/vcl/component.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/ivtformheader.h"

#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vt {

class TVTFormHeader : public vcl::TsPanel, public vcl::IComponentLifeCycle, public IVTFormHeader {
    Q_OBJECT
    Q_PROPERTY(int StartColor READ StartColor WRITE SetStartColor)
    Q_PROPERTY(int EndColor READ EndColor WRITE SetEndColor)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(vt::vcl::TImageList* ImageList READ ImageList WRITE SetImageList)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(vt::vcl::TMenuItem* MenuItem READ MenuItem WRITE SetMenuItem)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // The colours as Delphi stores them: 13538147 is red 99, green 147, blue 206.
    static constexpr int DefaultStartColor = 13538147;
    static constexpr int DefaultEndColor = 16773093;
    // The colour the skin gives to mean "no colour" (clFuchsia).
    static constexpr int clFuchsia = 16711935;
    static constexpr int clWhite = 16777215;

    // A header owned by AOwner (nullptr: none) on AParent: the caption so far becomes the title and
    // the caption a single blank; lowered bevel 2 wide, 30 high, aligned to the top.
    explicit TVTFormHeader(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TVTFormHeader() override;

    // Called once the form that holds the header is complete (vcl::EndLoading): the skin section
    // becomes "TOOLBAR", then the main form's "VTFormHeaderAyarla" property (a QObject*), or else
    // the owner's, is set to this header. A form without the property, or a setter that fails,
    // changes nothing more.
    void Loaded() override;

    int StartColor() const { return FStartColor; }
    // A different colour is kept and painted.
    void SetStartColor(int AValue);
    int EndColor() const { return FEndColor; }
    void SetEndColor(int AValue);
    QString Title() const override { return FTitle; }
    // A different title is kept, painted and reported through OnTitleChange.
    void SetTitle(const QString& AValue) override;
    // The header itself, for the controls that know it through IVTFormHeader.
    vcl::TsPanel* Panel() override { return this; }
    // Sets OnTitleChange.
    void SetOnTitleChange(TNotifyEvent AHandler) override { OnTitleChange = std::move(AHandler); }
    TNotifyEvent GetOnTitleChange() const override { return OnTitleChange; }
    void SetOnImageIndexChange(TNotifyEvent AHandler) override { OnImageIndexChange = std::move(AHandler); }
    TNotifyEvent GetOnImageIndexChange() const override { return OnImageIndexChange; }
    // The title's face, size and style as stored ("MS Sans Serif" bold 14 unless changed); a face
    // this system lacks is drawn with the desktop's general face.
    QFont TitleFont() const override { return FTitleFont; }
    void SetTitleFont(const QFont& AValue) override;
    // The title font's colour (Delphi's TitleFont.Color), a TColor. QFont carries no colour, so it
    // is kept beside the font; painting under a skin may replace it (see OurPaint).
    int TitleFontColor() const override { return FTitleFontColor; }
    void SetTitleFontColor(int AValue) override;
    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString&) {}
    vcl::TImageList* ImageList() const { return FImageList; }
    // Follows the new list: its changes repaint the header while shown, and its end clears the link.
    void SetImageList(vcl::TImageList* AValue);
    int ImageIndex() const override { return FImageIndex; }
    // A different index is kept, painted and reported through OnImageIndexChange.
    void SetImageIndex(int AValue);
    vcl::TMenuItem* MenuItem() const { return FMenuItem; }
    // Takes the item's image index and its caption without "&" as ImageIndex and Title; the item's
    // end clears the link. The item's image index is the one painted while it is set.
    void SetMenuItem(vcl::TMenuItem* AValue);
    // Draw a circle at the left when no image is drawn.
    bool ElipsCiz() const { return FElipsCiz; }
    void SetElipsCiz(bool AValue);

    // Takes over another header's title colour and gradient colours; with ImageAktar also its image
    // list and index. The list is taken through SetImageList, so this header hears of the list's
    // changes and its end like any other; the index is copied without OnImageIndexChange.
    void AssignComponent(TVTFormHeader* AHeader, bool ImageAktar);
    // What the component is, with its version and date: three lines.
    QString GetTanim() const;

    // The header as it paints now, at its current size: for previews and for checks of the paint.
    QImage PaintToImage();

    // After Title changed.
    TNotifyEvent OnTitleChange;
    // After ImageIndex changed.
    TNotifyEvent OnImageIndexChange;

    // A TColor as a QColor.
    static QColor ColorOf(int ATColor);

protected:
    void OurPaint(QPainter& ACanvas) override;

private:
    // The menu item's image index while one is set, else ImageIndex.
    int EffectiveImageIndex() const;
    void ImageListGone();
    void MenuItemGone();

    int FStartColor = DefaultStartColor;
    int FEndColor = DefaultEndColor;
    QString FTitle;
    QFont FTitleFont;
    int FTitleFontColor = clWhite;
    QPointer<vcl::TImageList> FImageList;
    QMetaObject::Connection FImageChangeLink;
    QMetaObject::Connection FImageListGoneLink;
    int FImageIndex = -1;
    QPointer<vcl::TMenuItem> FMenuItem;
    QMetaObject::Connection FMenuItemGoneLink;
    bool FElipsCiz = false;
};

}  // namespace vt
