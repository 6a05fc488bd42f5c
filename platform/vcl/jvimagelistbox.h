#pragma once
// A stand-in for the JVCL image list box, over QListWidget: items of a text, an image of the
// box's image list and a linked object, drawn in rows of ItemHeight pixels. Keys typed in the box
// go through OnKeyPress first (a null character swallows the key); a double click fires
// OnDblClick.

#include <QListWidget>
#include <QPointer>

#include <functional>

namespace vt::vcl {

class TImageList;

class TJvImageListBox : public QListWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TJvCustomListBox TCustomListBox TWinControl TControl")
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)

public:
    explicit TJvImageListBox(QWidget* AParent = nullptr);

    int Count() const { return count(); }
    // Appends an item and returns its index.
    int AddItem(const QString& AText, int AImageIndex, QObject* ALinkedObject);
    // Moves the item at AFrom to ATo (nothing when either is outside the list).
    void MoveItem(int AFrom, int ATo);
    QString Text(int AIndex) const;
    int ImageIndex(int AIndex) const;
    // The item's linked object; nullptr outside the list or once the object is gone.
    QObject* LinkedObject(int AIndex) const;
    // The selected item, -1 for none.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int AValue) { setCurrentRow(AValue); }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue);
    TImageList* Images() const;
    void SetImages(TImageList* AValue);

    std::function<void(QObject* Sender)> OnDblClick;
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    void Decorate(QListWidgetItem* AItem) const;

    int FItemHeight = 16;
    QPointer<TImageList> FImages;
};

}  // namespace vt::vcl
