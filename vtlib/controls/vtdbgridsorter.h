#pragma once
// What links a data grid to the sort controls of its form (published as Vt_Sorter): the action
// that runs the form's filter again, the combo box of sortable database origins and the check box
// for descending order. A control that goes is forgotten.

#include <QObject>
#include <QPointer>

namespace vt {

class TVtLangComboBox;

namespace vcl {
class TAction;
class TsCheckBox;
}

class TVtDBGridSorter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")
    Q_PROPERTY(QObject* FilterAction READ FilterActionObject WRITE SetFilterActionObject)
    Q_PROPERTY(QObject* SortCombo READ SortComboObject WRITE SetSortComboObject)
    Q_PROPERTY(QObject* DescCheck READ DescCheckObject WRITE SetDescCheckObject)

public:
    explicit TVtDBGridSorter(QObject* AOwner) : QObject(AOwner) {}

    vcl::TAction* FilterAction() const;
    void SetFilterAction(vcl::TAction* AValue);
    TVtLangComboBox* SortCombo() const;
    void SetSortCombo(TVtLangComboBox* AValue);
    vcl::TsCheckBox* DescCheck() const;
    void SetDescCheck(vcl::TsCheckBox* AValue);
    // All three are set.
    bool Linked() const { return FFilterAction && FSortCombo && FDescCheck; }
    // A component went: the sorter forgets it.
    void Notification(QObject* AComponent);

private:
    QObject* FilterActionObject() const { return FFilterAction; }
    void SetFilterActionObject(QObject* AValue);
    QObject* SortComboObject() const { return FSortCombo; }
    void SetSortComboObject(QObject* AValue);
    QObject* DescCheckObject() const { return FDescCheck; }
    void SetDescCheckObject(QObject* AValue);

    QPointer<QObject> FFilterAction;
    QPointer<QObject> FSortCombo;
    QPointer<QObject> FDescCheck;
};

}  // namespace vt
