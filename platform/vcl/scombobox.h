#pragma once
// The skin library's combo box over QComboBox. Style csDropDown (the default) has an edit part,
// csDropDownList only the list. Items written with as many entries as before are changed in
// place, keeping ItemIndex; a list of another length replaces the items and leaves no item
// chosen, as Items.Assign does.

#include <QComboBox>
#include <QStringList>
#include <functional>

namespace vt::vcl {

// Delphi's TComboBoxStyle.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TsComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)

public:
    explicit TsComboBox(QWidget* AParent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& AValue);
    int ItemIndex() const { return currentIndex(); }
    // Chooses the item (-1: none); a descendant may refuse.
    virtual void SetItemIndex(int AValue) { setCurrentIndex(AValue); }
    QString Text() const { return currentText(); }
    void SetText(const QString& AValue);
    int Style() const { return FStyle; }
    void SetStyle(int AValue);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int AValue) { setMaxVisibleItems(AValue); }

    // The user changed the text or the chosen item.
    std::function<void(TsComboBox& Sender)> OnChange;
    // The list is about to drop down (a handler may still change the items or the list's width).
    std::function<void(QObject* Sender)> OnDropDown;

    // Fires OnDropDown, then drops the list down.
    void showPopup() override;

protected:
    // The user changed the text or the chosen item: fires OnChange.
    virtual void Change();

private:
    TComboBoxStyle FStyle = csDropDown;
};

}  // namespace vt::vcl
