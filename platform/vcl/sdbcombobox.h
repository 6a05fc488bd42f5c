#pragma once
// The skin library's data-aware combo box: shows the text of one field of its data source and
// writes the chosen item's caption (the typed text, when it has an edit part) back when the
// record is written. Opening the list, the keys and the wheel that move the chosen item, and
// typing ask the data set to edit first (the data set's edit re-reads the field); a choice the
// data set cannot take is undone.

#include "platform/vcl/scombobox.h"

#include <memory>

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::db {
class TDataSource;
class TField;
class TFieldDataLink;
}

namespace vt::vcl {

class TsDBComboBox : public TsComboBox {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBComboBox(QWidget* AParent = nullptr);
    ~TsDBComboBox() override;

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
    // The value the control stands for: the text with an edit part, else the chosen item's
    // caption (empty without one).
    QString ComboText() const;

    // Key is the character (see KeyCharOf); a null character swallows it.
    std::function<void(TsDBComboBox& Sender, QChar& Key)> OnKeyPress;
    std::function<void(TsDBComboBox& Sender)> OnExit;

    void showPopup() override;
    void hidePopup() override;

protected:
    // The field changed (the link's data-change handler): its text is shown (nothing while the
    // list is open).
    virtual void DataChange();
    // The edit part can be typed in while the link edits.
    virtual void EditingChange();
    // The record is written: the field's text becomes ComboText.
    virtual void UpdateData();
    // A character typed; the default asks the link to edit for characters that change the text
    // and fires OnKeyPress.
    virtual void KeyPress(QChar& Key);
    // The focus goes to another control of the form: the record is written from the control
    // (a failure keeps the focus here), then OnExit.
    virtual void CMExit();
    // Puts AText into the control: the matching item (none for an empty text) without an edit
    // part, else the edit text.
    void SetComboText(const QString& AText);
    // A change the data set cannot take is undone; otherwise OnChange and the link is modified.
    void Change() override;

    // Answers CM_GETDATALINK with the data link.
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    std::unique_ptr<db::TFieldDataLink> FDataLink;
    QMetaObject::Connection FSourceGone;
};

}  // namespace vt::vcl
