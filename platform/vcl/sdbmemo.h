#pragma once
// The skin library's data-aware memo: shows the text of a field of its data source's current
// record (line breaks as written) and, unless ReadOnly, writes what is typed back into the field;
// typing asks the data set to edit. A null field or none shows an empty memo.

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
    // The memo never writes the field (the data link's flag).
    bool ReadOnly() const;
    void SetReadOnly(bool AValue);
    // The field shown, or nullptr.
    db::TField* Field() const;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    // Answers CM_GETDATALINK with the data link.
    bool event(QEvent* AEvent) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();

    std::unique_ptr<db::TFieldDataLink> FDataLink;
    QMetaObject::Connection FSourceGone;
    bool FLoading = false;
};

}  // namespace vt::vcl
