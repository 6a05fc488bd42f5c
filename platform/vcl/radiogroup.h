#pragma once
// Delphi's TRadioGroup over QGroupBox: one radio button per entry of Items, laid out in Columns,
// ItemIndex the checked one (-1: none). Items written with as many entries as before rename the
// buttons in place; the buttons are owned by the group.

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <functional>

class QGridLayout;
class QRadioButton;

namespace vt::vcl {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomRadioGroup TCustomGroupBox TCustomControl TWinControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    explicit TRadioGroup(QWidget* AParent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& AValue) { setTitle(AValue); }
    QStringList Items() const;
    void SetItems(const QStringList& AValue);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int AValue);
    int Columns() const { return FColumns; }
    void SetColumns(int AValue);
    // The radio button of item AIndex, or nullptr.
    QRadioButton* Buttons(int AIndex) const;

    // The checked item changed.
    std::function<void(TRadioGroup& Sender)> OnClick;

private:
    void Arrange();

    QList<QRadioButton*> FButtons;
    QGridLayout* FLayout;
    int FItemIndex = -1;
    int FColumns = 1;
};

}  // namespace vt::vcl
