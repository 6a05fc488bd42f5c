#pragma once
// The form header the framework's popup and panel forms carry (TVTFormHeader in vtlib/genel):
// a skinned panel along the top of a form that draws a title. The controls make one through
// CreateFormHeader and use only what this face offers, besides the panel's own size, alignment,
// visibility and published properties.

#include <QFont>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace vt {

namespace vcl {
class TsPanel;
}

class IVTFormHeader {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    virtual ~IVTFormHeader() = default;

    // The header as a control: a top-aligned skinned panel 30 high with a lowered bevel 2 wide.
    virtual vcl::TsPanel* Panel() = 0;
    // The text drawn in the header.
    virtual QString Title() const = 0;
    // A different title is kept, painted and reported through the title-change handler.
    virtual void SetTitle(const QString& AValue) = 0;
    // The handler SetTitle fires after a change.
    virtual void SetOnTitleChange(TNotifyEvent AHandler) = 0;
    // The handler set now, for one that takes the event over and calls it as well.
    virtual TNotifyEvent GetOnTitleChange() const = 0;
    // The image of the header's image list drawn at its left; -1 for none.
    virtual int ImageIndex() const = 0;
    // The handler fired after ImageIndex changed, and the one set now.
    virtual void SetOnImageIndexChange(TNotifyEvent AHandler) = 0;
    virtual TNotifyEvent GetOnImageIndexChange() const = 0;
    // The title's face, size and style.
    virtual QFont TitleFont() const = 0;
    virtual void SetTitleFont(const QFont& AValue) = 0;
    // The title's colour, a TColor.
    virtual int TitleFontColor() const = 0;
    virtual void SetTitleFontColor(int AValue) = 0;
};

// Makes a form header owned by AOwner on AParent.
using TFormHeaderFactory = std::function<IVTFormHeader*(QObject* AOwner, QWidget* AParent)>;

// Sets the maker of form headers (the helper component's library sets its own; an empty one
// unsets it).
void SetFormHeaderFactory(TFormHeaderFactory AFactory);
// A new header owned by AOwner on AParent; raises EVtException while no maker is set.
IVTFormHeader* CreateFormHeader(QObject* AOwner, QWidget* AParent);

}  // namespace vt
