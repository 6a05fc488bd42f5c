#pragma once
// The JVCL calculator edit: a number edit whose button opens a small calculator under it. The
// number shows through DisplayFormat (FormatFloat's format) while the edit is not being edited;
// while it is, it shows plainly (or still formatted with FormatOnEditing). Only digits, a sign and
// one decimal separator can be typed ("." and "," both type the separator).

#include "platform/vcl/scomboedit.h"

#include <QPointer>

class QFrame;

namespace vt::vcl {

class TJvCalcEdit : public TsComboEdit {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TJvCustomCalcEdit TJvCustomNumEdit TJvCustomComboEdit TCustomMaskEdit TCustomEdit "
                                "TWinControl TControl")
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(bool DecimalPlacesAlwaysShown READ DecimalPlacesAlwaysShown WRITE SetDecimalPlacesAlwaysShown)
    Q_PROPERTY(bool FormatOnEditing READ FormatOnEditing WRITE SetFormatOnEditing)

public:
    // An edit of the value 0 with two decimal places and the display format ",0.##".
    explicit TJvCalcEdit(QWidget* AParent = nullptr);
    ~TJvCalcEdit() override;

    // The number; while the edit is being edited, the number typed so far (0 for no number).
    double Value() const;
    // Shows AValue.
    void SetValue(double AValue);
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int AValue);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& AValue);
    // The display shows DecimalPlaces decimals even when they are zeros.
    bool DecimalPlacesAlwaysShown() const { return FDecimalPlacesAlwaysShown; }
    void SetDecimalPlacesAlwaysShown(bool AValue);
    // The number keeps its display format while it is edited.
    bool FormatOnEditing() const { return FFormatOnEditing; }
    void SetFormatOnEditing(bool AValue);

    // The format the number shows in: DisplayFormat, its decimals made DecimalPlaces zeros when
    // they are always shown.
    QString EffectiveDisplayFormat() const;
    // The calculator is open.
    bool CalculatorShown() const { return FCalculator && !FCalculator->isHidden(); }
    // Closes the calculator; with AAccept its result becomes the value.
    void CloseCalculator(bool AAccept);

protected:
    // The button opens the calculator at the current value.
    void ButtonClick() override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    void CMEnter() override;
    void CMExit() override;

private:
    void ShowValue();
    double ParseText() const;

    double FValue = 0;
    int FDecimalPlaces = 2;
    QString FDisplayFormat = QStringLiteral(",0.##");
    bool FDecimalPlacesAlwaysShown = false;
    bool FFormatOnEditing = false;
    bool FEditing = false;
    bool FShowing = false;
    QPointer<QFrame> FCalculator;
};

}  // namespace vt::vcl
