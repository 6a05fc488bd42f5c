#pragma once
// Delphi's TToolButton over QToolButton: a tool bar's button with a caption and an image index
// into the tool bar's image list. Made with a TToolBar as parent it joins that bar's buttons at
// the end. A drop-down button (tbsDropDown) shows an arrow that opens its DropdownMenu below it;
// a separator (tbsSeparator, tbsDivider) is a narrow gap without caption.

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace vt::vcl {

class TPopupMenu;
class TToolBar;

// Delphi's TToolButtonStyle.
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };

class TToolButton : public QToolButton {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Left READ Left)

public:
    explicit TToolButton(QWidget* AParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    bool Down() const { return isDown() || isChecked(); }
    void SetDown(bool AValue);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(int AValue);
    // The menu the drop-down arrow opens; nullptr for none.
    TPopupMenu* DropdownMenu() const;
    void SetDropdownMenu(TPopupMenu* AValue);

    // The x of the button in its tool bar (its parent).
    int Left() const { return x(); }
    // The tool bar the button belongs to, or nullptr.
    TToolBar* ToolBar() const;
    // The button's place among its tool bar's buttons; -1 outside a tool bar.
    int Index() const;
    // Opens DropdownMenu at the button's bottom-left corner with the tool bar as the menu's
    // PopupComponent, as the tool bar does for a click on the arrow; false when the button has
    // no drop-down menu.
    bool CheckMenuDropdown();

    // A click on the button (not on its drop-down arrow).
    std::function<void(TToolButton& Sender)> OnClick;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QPointer<TPopupMenu> FDropdownMenu;
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
};

}  // namespace vt::vcl
