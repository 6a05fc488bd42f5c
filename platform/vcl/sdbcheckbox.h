#pragma once
// The skin library's data-aware check box: checked, unchecked or greyed after one field of its
// data source. A Boolean field is checked when true; any other field when its text is one of the
// ";"-separated ValueChecked texts, unchecked for one of ValueUnchecked, greyed otherwise (and
// for null). A click asks the data set to edit first (refused, the state stays); the new state
// is written when the record is: the field becomes True or False, or the first ValueChecked or
// ValueUnchecked text. A read-only box shows the field and never changes it.

#include "platform/vcl/dbfieldcontrol.h"
#include "platform/vcl/scheckbox.h"

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::vcl {

extern template class TDBFieldControl<TsCheckBox>;

class TsDBCheckBox : public TDBFieldControl<TsCheckBox> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)

public:
    // A greyed check box with the value texts "True" and "False".
    explicit TsDBCheckBox(QWidget* AParent = nullptr);

    // The texts of a checked and an unchecked field; a new value shows the field again.
    QString ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString& AValue);
    QString ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString& AValue);

protected:
    // The field changed: its state is shown.
    void DataChange() override;
    // The record is written: the field takes the state.
    void UpdateData() override;
    // The focus goes to another control of the form: the record is written from the box (a
    // failure keeps the focus here).
    virtual void CMExit();
    // A click changes the state only when the data set edits.
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    Qt::CheckState FieldState() const;

    QString FValueChecked = QStringLiteral("True");
    QString FValueUnchecked = QStringLiteral("False");
};

}  // namespace vt::vcl
