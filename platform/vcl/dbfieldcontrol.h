#pragma once
// What every data-aware control that edits one field shares: the field data link it owns, the
// published DataField, DataSource and ReadOnly that reach the link, and the answer to
// CM_GETDATALINK. A control derives from TDBFieldControl over its plain base and says only what
// differs: how the field is shown (DataChange), what editing allows (EditingChange) and how the
// field is written (UpdateData). The member definitions stay out of this header: the source of
// each control instantiates them for its own base.

#include <QString>

#include <memory>

class QEvent;
class QWidget;

namespace vt::db {
class TDataSource;
class TField;
class TFieldDataLink;
}

namespace vt::vcl {

template <class TBase>
class TDBFieldControl : public TBase {
public:
    explicit TDBFieldControl(QWidget* AParent);
    ~TDBFieldControl() override;

    QString DataField() const;
    void SetDataField(const QString& AValue);
    // The source goes to nullptr when it is freed.
    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* AValue);
    // The data link's read-only flag (a control's own read-only state, where it has one, is
    // separate and follows what the link allows).
    bool ReadOnly() const;
    void SetReadOnly(bool AValue);
    // The field shown, or nullptr.
    db::TField* Field() const;
    db::TFieldDataLink* DataLink() const { return FDataLink.get(); }

protected:
    // The link's data-change notification: the field, or the record, changed.
    virtual void DataChange() {}
    // The link's editing-change notification: the link began or stopped editing the field.
    virtual void EditingChange() {}
    // The link's update-data notification: the record is written, the field takes the value.
    virtual void UpdateData() {}
    // DataField, DataSource or ReadOnly was set.
    virtual void DataLinkChanged() {}
    // Answers CM_GETDATALINK with the data link.
    bool event(QEvent* AEvent) override;

private:
    std::unique_ptr<db::TFieldDataLink> FDataLink;
};

}  // namespace vt::vcl
