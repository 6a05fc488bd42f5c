#pragma once
// The skin library's data-aware combo box: shows the text of one field of its data source and
// writes the chosen item's caption (the typed text, when it has an edit part) back when the
// record is written. Opening the list, the keys and the wheel that move the chosen item, and
// typing ask the data set to edit first (the data set's edit re-reads the field); a choice the
// data set cannot take is undone.

#include "platform/vcl/dbfieldcontrol.h"
#include "platform/vcl/scombobox.h"

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::vcl {

extern template class TDBFieldControl<TsComboBox>;

class TsDBComboBox : public TDBFieldControl<TsComboBox> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBComboBox(QWidget* AParent = nullptr);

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
    void DataChange() override;
    // The edit part can be typed in while the link edits.
    void EditingChange() override;
    // The record is written: the field's text becomes ComboText.
    void UpdateData() override;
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

    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
};

}  // namespace vt::vcl
