#pragma once
// The skin library's data-aware memo: shows the text of one field of its data source (a memo
// or any other field's text) and writes the typed text back when the record is written. Typing
// asks the data set to edit first; refused, the key does nothing. A read-only memo shows the
// field and is never typed in.

#include "platform/vcl/smemo.h"

#include <memory>

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::db {
class TDataSource;
class TField;
class TFieldDataLink;
}

namespace vt::vcl {

class TsDBMemo : public TsMemo {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBMemo(QWidget* AParent = nullptr);
    ~TsDBMemo() override;

    QString DataField() const;
    void SetDataField(const QString& AValue);
    // The source goes to nullptr when it is freed.
    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* AValue);
    // The data link's read-only flag.
    bool ReadOnly() const;
    void SetReadOnly(bool AValue);
    // The field shown, or nullptr.
    db::TField* Field() const;
    db::TFieldDataLink* DataLink() const { return FDataLink.get(); }

protected:
    // The field changed: its text is shown (empty without a field).
    virtual void DataChange();
    // The record is written: the field takes the text.
    virtual void UpdateData();
    // The focus goes to another control of the form: the record is written from the memo (a
    // failure keeps the focus here).
    virtual void CMExit();

    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void insertFromMimeData(const QMimeData* ASource) override;

private:
    void ApplyReadOnly();

    std::unique_ptr<db::TFieldDataLink> FDataLink;
    QMetaObject::Connection FSourceGone;
    bool FShowing = false;
};

}  // namespace vt::vcl
