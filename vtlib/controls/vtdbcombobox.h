#pragma once
// A data-aware combo box that can store a value other than the caption (Values with
// EnableValues), shows a field value that is not in its list in a warning colour
// (OutItemColor while OutItemControl holds), and ignores changes of the chosen item while the
// control's drawing is locked (LockRedraw). The grid's in-cell combo editor derives from it.
//
// It shows the field's values its own way once loaded (EndLoading of its form, or Loaded called
// by code that sets one up without loading).

#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/sdbcombobox.h"

#include <memory>

namespace vt {

class TStringList;

// Lets the form change the shown value and its colour.
using TOutValueControlEvent = std::function<void(QString& AValue, vcl::TColor& AColor)>;

class TVtDBComboBox : public vcl::TsDBComboBox, public vcl::IComponentLifeCycle {
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ ValuesStrings WRITE SetValues)
    Q_PROPERTY(bool EnableValues READ EnableValues WRITE SetEnableValues)
    Q_PROPERTY(int OutItemColor READ OutItemColor WRITE SetOutItemColor)
    Q_PROPERTY(bool OutItemControl READ OutItemControl WRITE SetOutItemControl)
    Q_PROPERTY(QString About READ About)

public:
    explicit TVtDBComboBox(QWidget* AParent = nullptr);
    ~TVtDBComboBox() override;

    // Outside design time: takes the base's data link, whose changes of the field the combo shows
    // its own way from now on (RefreshData), makes every change of Values show the field again,
    // and shows it now.
    void Loaded() override;

    // The stored value of each item (used with EnableValues).
    TStringList* Values() const { return FValues.get(); }
    QStringList ValuesStrings() const;
    // Copies the lines.
    void SetValues(const QStringList& AValue);
    bool EnableValues() const { return FEnableValues; }
    // Switching it on makes the style a drop-down list.
    void SetEnableValues(bool AValue);
    vcl::TColor OutItemColor() const { return FOutItemColor; }
    void SetOutItemColor(int AValue);
    bool OutItemControl() const { return FOutItemControl; }
    void SetOutItemControl(bool AValue);
    // The component's version.
    QString About() const { return QStringLiteral("s1.06"); }
    TOutValueControlEvent OutValueControl;

    // An item is chosen and the value shown is not blank.
    bool ItemState() const;
    // Shows the field's display text the combo's way (after Loaded, every change of the field
    // does); nothing while the list is open. Without an active field the last value stays (the
    // link's pending update is handed on); at design time the name is shown, before Loaded an
    // empty value.
    void RefreshData();
    // The value last shown or stored.
    const QString& Value() const { return FValue; }
    // The colour the value is drawn in when it is not in the list.
    vcl::TColor ValueColor() const { return FColor; }

    // Applied only while the control's drawing is not locked.
    void SetItemIndex(int AValue) override;

protected:
    // Once loaded, RefreshData; before, the base's.
    void DataChange() override;
    // After the base: the chosen item's stored value (or caption), or the typed text, goes into
    // the field while the data set edits.
    void Change() override;
    void KeyPress(QChar& Key) override;
    // Passed to the base only for a combo with an owner, a data source and a data link.
    void CMExit() override;

    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    // Shows AValue: the matching item of Values or the captions (the first empty one for an
    // empty value), or the text for a style with an edit part.
    void ShowValue(const QString& AValue);
    // The chosen item's value or the text into the field, while the data set edits.
    void StoreSelection();

    QString FValue;
    vcl::TColor FColor = vcl::clRed;
    std::unique_ptr<TStringList> FValues;
    bool FEnableValues = false;
    // The base's link once loaded (none at design time).
    db::TFieldDataLink* FDataLink = nullptr;
    bool FSetChange = true;
    vcl::TColor FOutItemColor = vcl::clRed;
    bool FOutItemControl = false;
};

}  // namespace vt
