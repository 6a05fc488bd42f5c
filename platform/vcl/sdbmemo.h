#pragma once
// The skin library's data-aware memo: shows the text of one field of its data source (a memo
// or any other field's text) and writes the typed text back when the record is written. Typing
// asks the data set to edit first; refused, the key does nothing. A read-only memo shows the
// field and is never typed in.

#include "platform/vcl/dbfieldcontrol.h"
#include "platform/vcl/smemo.h"

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::vcl {

extern template class TDBFieldControl<TsMemo>;

class TsDBMemo : public TDBFieldControl<TsMemo> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBMemo(QWidget* AParent = nullptr);

protected:
    // The field changed: its text is shown (empty without a field).
    void DataChange() override;
    // The record is written: the field takes the text.
    void UpdateData() override;
    // The focus goes to another control of the form: the record is written from the memo (a
    // failure keeps the focus here).
    virtual void CMExit();
    // The memo refuses typing the link can never write.
    void DataLinkChanged() override;

    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void insertFromMimeData(const QMimeData* ASource) override;

private:
    void ApplyReadOnly();

    bool FShowing = false;
};

}  // namespace vt::vcl
