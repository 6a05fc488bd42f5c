#pragma once
// One value box of a data grid's summary footer: it shows, under a numeric column, the sum,
// average, count, largest or smallest value of its field over the grid's records, as the footer
// computes it (TVtSummaryFooter::Calc), in the field's display format. Its button opens the
// operation chooser of the shared tools form. The operation chosen is kept per form, grid and
// field in "<IniDizini>Grid_SummaryFooter/<form class>_<grid>_<field>.ini" (key "MathType" in the
// section with the empty name), read when the box gets its field and written when it goes.

#include "platform/rtl/trackedobject.h"
#include "platform/vcl/scomboedit.h"
#include "vtlib/controls/vtgridtypes.h"

#include <QPointer>

#include <memory>

namespace vt {

class TIniFile;
class TVTRXDBGrid;
class TVtSummaryFooter;

namespace db {
class TDataSet;
class TField;
class TFieldDataLink;
}

class TVtFooterCalcEdit : public vcl::TsComboEdit {
    Q_OBJECT
    Q_PROPERTY(int MathType READ MathType WRITE SetMathType)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    // A read-only, right-aligned box; the footer that owns it is its Qt parent.
    explicit TVtFooterCalcEdit(QWidget* AParent = nullptr);
    // Writes its operation when it differs from the one it started with, then frees its file.
    ~TVtFooterCalcEdit() override;

    // The footer the box belongs to, and its grid (nullptr without).
    TVtSummaryFooter* Footer() const;
    TVTRXDBGrid* Grid() const;

    TMathType MathType() const { return FMathType; }
    // Stores the operation and shows its glyph (none without the shared tools form); the value
    // is not computed again.
    void SetMathType(int AValue);
    // The field summed, or nullptr (also once its data set dropped it).
    db::TField* Field() const;
    QString FieldName() const { return FFieldName; }
    // Takes the field: its display format, a data link to it through the grid, the stored or
    // design-time operation, and the column's title as the button's hint.
    void SetField(db::TField* AValue);
    double Value() const { return FValue; }
    // With a field: stores the value and shows it in the field's display format.
    void SetValue(double AValue);

    // The running values of the last calculation.
    double Toplam = 0;
    double Sayisi = 0;
    double Max = 0;
    double Min = 0;
    // Whether Min (and Max) already hold a value of the walk.
    bool MinSet = false;
    bool MaxSet = false;

    // The operation the box had when its settings were read (mtnone when it took the stored one).
    TMathType RememberedMathType() const { return FRemembered; }
    // The settings file's name; empty before the field came or without the helper component.
    QString SettingsFileName() const;
    // The box's button hint: the title of the field's column.
    QString ButtonHint() const;
    void SetButtonHint(const QString& AValue);

    // The walk starts: empty text, zero sums and value.
    void ResetValues();
    // Adds one record's value (AIsNull: the field had none; it counts and adds 0).
    void AddValue(double AValue, bool AIsNull)
    {
        Sayisi += 1;
        Toplam += AValue;
        if (AIsNull)
            return;
        if (!MaxSet || AValue > Max) {
            Max = AValue;
            MaxSet = true;
        }
        if (!MinSet || AValue < Min) {
            Min = AValue;
            MinSet = true;
        }
    }
    // Shows the operation's result of the running values.
    void ShowResult();

protected:
    // Opens the operation chooser of the shared tools form below the box.
    void ButtonClick() override;

private:
    void ReadSettings();
    void FieldDataChange();

    TMathType FMathType = mtnone;
    TMathType FRemembered = mtnone;
    TTrackedPtr<db::TField> FField;
    QPointer<db::TDataSet> FDataSet;
    QString FFieldName;
    double FValue = 0;
    QString FDisplayFormat;
    std::unique_ptr<TIniFile> FIniFile;
    std::unique_ptr<db::TFieldDataLink> FDataLink;
};

}  // namespace vt
