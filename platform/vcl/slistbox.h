#pragma once
// The skin library's list box over QListWidget. Items written with as many entries as before are
// changed in place, keeping ItemIndex; a list of another length replaces them. A sorted list box
// keeps its items in the order of Windows' sorted list box: without case, in the Turkish alphabet
// (AnsiCompareText), not in Qt's order of UTF-16 code units.

#include <QListWidget>
#include <QStringList>
#include <functional>

namespace vt::vcl {

class TsListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)

public:
    explicit TsListBox(QWidget* AParent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& AValue);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int AValue) { setCurrentRow(AValue); }
    int Count() const { return count(); }
    // Every item added, however (added, inserted at a row, dropped), goes where the order puts
    // it: before the first item that does not sort before it. Turning it on sorts the items
    // there are, as if added again one by one.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);

    std::function<void(TsListBox& Sender)> OnClick;

private:
    // Moves the items of rows AFirst to ALast, one after another, to their places among the others.
    void PlaceRows(int AFirst, int ALast);

    bool FSorted = false;
    bool FPlacing = false;
    QMetaObject::Connection FSortConnection;
};

}  // namespace vt::vcl
