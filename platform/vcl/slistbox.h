#pragma once
// The skin library's list box over QListWidget. Items written with as many entries as before are
// changed in place, keeping ItemIndex; a list of another length replaces them.

#include <QListWidget>
#include <QStringList>
#include <functional>

namespace vt::vcl {

class TsListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Count READ Count)

public:
    explicit TsListBox(QWidget* AParent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& AValue);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int AValue) { setCurrentRow(AValue); }
    int Count() const { return count(); }

    std::function<void(TsListBox& Sender)> OnClick;
};

}  // namespace vt::vcl
