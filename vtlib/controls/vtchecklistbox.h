#pragma once
// A check list box with a parallel Values list: the checked items are read and written as a
// separated text of their values (or of their captions, where the helper property allows it).
// Values must have a line for every item that is read through it: a shorter list raises the
// string list's index error rather than read past its end.

#include "platform/vcl/checklistbox.h"

#include <memory>

namespace vt {

class TStringList;

class TVtCheckListBox : public vcl::TCheckListBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ ValuesStrings WRITE SetValues)
    Q_PROPERTY(QString Vt_CheckedValues READ Vt_CheckedValues WRITE SetVt_CheckedValues)

public:
    explicit TVtCheckListBox(QWidget* AParent = nullptr);
    ~TVtCheckListBox() override;

    // The value of each item, in item order.
    TStringList* Values() const { return FValues.get(); }
    QStringList ValuesStrings() const;
    // Copies the lines.
    void SetValues(const QStringList& AValue);

    // The values of the checked items in item order, each followed by the separator (AAyrac, or
    // "," when it is blank), the last separator dropped when the result is not blank.
    QString GetChecked(const QString& AAyrac) const;
    using vcl::TCheckListBox::SetChecked;
    // Checks exactly the items whose value is one of the parts of AValues split at the separator
    // (AAyrac, or "," when blank), compared without regard to case.
    void SetChecked(const QString& AValues, const QString& AAyrac);
    // The number of checked items.
    int GetCheckedCount() const;

    // Every checked item's value (its caption while Values is empty) followed by ",".
    QString Vt_CheckedValues() const;
    // Unchecks every item (grayed and disabled ones too), then checks each item whose value (its
    // caption while Values is empty) is one of the parts of AValue split at ",", without regard
    // to case; parts that match nothing are ignored.
    void SetVt_CheckedValues(const QString& AValue);

private:
    // AText cut at every ASeparator into lines, as a string list's Text takes them.
    static std::unique_ptr<TStringList> Parts(const QString& AText, const QString& ASeparator);

    std::unique_ptr<TStringList> FValues;
};

}  // namespace vt
