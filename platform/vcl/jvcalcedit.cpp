/*
 * TJvCalcEdit is a numeric combo edit whose button opens a TCalculatorPopup just below it. The
 * popup keeps its own accumulator and pending operator and calls back CloseCalculator, which takes
 * the result and stores it as the value when accepted in a writable edit. FValue is the number of
 * record: ShowValue formats it into the text, with one format while focused and another otherwise,
 * and FShowing keeps Change from parsing that text back. Typed text flows the other way through
 * ParseText, on Change and on leaving the edit, and KeyPress lets through only digits, signs and
 * one decimal separator.
 */
#include "platform/vcl/jvcalcedit.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace vt::vcl {

namespace {

// The calculator under the edit: digits, the four operations, "=" and "C"; "OK" (or Enter) gives
// the result to the edit, Escape closes it unchanged.
class TCalculatorPopup : public QFrame {
public:
    // Qt::Popup makes the frame a top-level popup that closes on a click elsewhere; the edit is
    // its parent, so it goes with the edit.
    TCalculatorPopup(TJvCalcEdit* AEdit) : QFrame(AEdit, Qt::Popup), FEdit(AEdit)
    {
        setObjectName(QStringLiteral("Calculator"));
        setFrameShape(QFrame::Box);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(3, 3, 3, 3);
        grid->setSpacing(2);
        FDisplay = new QLabel(this);
        FDisplay->setObjectName(QStringLiteral("Display"));
        FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FDisplay->setFrameShape(QFrame::Panel);
        FDisplay->setFrameShadow(QFrame::Sunken);
        grid->addWidget(FDisplay, 0, 0, 1, 4);
        // The decimal key carries the current separator, so Press can compare it with the
        // separator directly.
        const QString decimal = FormatSettings().DecimalSeparator;
        const QString keys[5][4] = {{QStringLiteral("C"), QStringLiteral("/"), QStringLiteral("*"), QStringLiteral("-")},
                                    {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("+")},
                                    {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("=")},
                                    {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("OK")},
                                    {QStringLiteral("0"), decimal, QString(), QString()}};
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 4; ++col) {
                const QString key = keys[row][col];
                if (key.isEmpty())
                    continue;
                auto* button = new QToolButton(this);
                button->setText(key);
                // The buttons take no focus, so the popup itself keeps receiving the keys handled
                // in keyPressEvent.
                button->setFocusPolicy(Qt::NoFocus);
                button->setMinimumSize(30, 24);
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                connect(button, &QToolButton::clicked, this, [this, key] { Press(key); });
                // Row 0 of the grid holds the display, so every key row moves down by one; the 0
                // key in the last row spans two columns.
                grid->addWidget(button, row + 1, col, 1, row == 4 && col == 0 ? 2 : 1);
            }
        // The decimal key sits after the double-width 0.
        if (QLayoutItem* item = grid->itemAtPosition(5, 1))
            if (QWidget* w = item->widget()) {
                grid->removeWidget(w);
                grid->addWidget(w, 5, 2);
            }
    }

    // Starts from AValue.
    void Start(double AValue)
    {
        // With the edit's value as both accumulator and entry and no pending operator, a first
        // operator key applies to that value: Start(5), then +, 3, = shows 8.
        FAccumulator = AValue;
        FPending = QChar();
        FEntry = FloatToStr(AValue);
        FNewEntry = true;
        FDisplay->setText(FEntry);
    }

    // What the calculator shows, computed.
    double Result()
    {
        // Applies the pending operator to the entry, then clears it, so calling this again only
        // re-reads the entry it has just shown.
        Compute();
        FPending = QChar();
        return FAccumulator;
    }

    void Press(const QString& AKey)
    {
        const QChar key = AKey.at(0);
        if (AKey == u"OK") {
            FEdit->CloseCalculator(true);
            return;
        }
        if (key.isDigit()) {
            // A fresh entry or a lone 0 is replaced by the digit instead of having it appended.
            FEntry = FNewEntry || FEntry == u"0" ? QString(key) : FEntry + key;
            FNewEntry = false;
        } else if (key == FormatSettings().DecimalSeparator) {
            if (FNewEntry)
                FEntry = QStringLiteral("0");
            if (!FEntry.contains(key))
                FEntry += key;
            FNewEntry = false;
        } else if (key == u'C') {
            FAccumulator = 0;
            FPending = QChar();
            FEntry = QStringLiteral("0");
            FNewEntry = true;
        } else if (key == u'=') {
            Result();
            FNewEntry = true;
        } else {
            // An operator right after another one only replaces the pending one; otherwise the
            // earlier operator is applied first. Example from 0: keys 2, +, 3, *, 4, = show 2, 5
            // and then 20.
            if (!FNewEntry || FPending.isNull())
                Compute();
            FPending = key;
            FNewEntry = true;
        }
        FDisplay->setText(FEntry);
    }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        const QString text = AEvent->text();
        if (AEvent->key() == Qt::Key_Escape)
            FEdit->CloseCalculator(false);
        else if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
            FEdit->CloseCalculator(true);
        else if (text == u"." || text == u",")
            Press(FormatSettings().DecimalSeparator);
        else if (text.size() == 1 && QStringLiteral("0123456789+-*/=cC").contains(text))
            Press(text.toUpper());
        else
            QFrame::keyPressEvent(AEvent);
    }

private:
    void Compute()
    {
        // An entry that does not parse counts as 0.
        const double entry = StrToFloatDef(FEntry, 0);
        switch (FPending.unicode()) {
        case u'+':
            FAccumulator += entry;
            break;
        case u'-':
            FAccumulator -= entry;
            break;
        case u'*':
            FAccumulator *= entry;
            break;
        case u'/':
            // Nothing sensible comes of a division by zero: the calculator starts again from 0.
            FAccumulator = entry == 0 ? 0 : FAccumulator / entry;
            break;
        default:
            FAccumulator = entry;
            break;
        }
        FEntry = FloatToStr(FAccumulator);
    }

    TJvCalcEdit* FEdit;
    QLabel* FDisplay = nullptr;
    double FAccumulator = 0;
    QChar FPending;
    QString FEntry;
    bool FNewEntry = true;
};

}  // namespace

TJvCalcEdit::TJvCalcEdit(QWidget* AParent) : TsComboEdit(AParent)
{
    Button()->setText(QStringLiteral("="));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ShowValue();
}

TJvCalcEdit::~TJvCalcEdit() = default;

double TJvCalcEdit::Value() const
{
    return FValue;
}

void TJvCalcEdit::SetValue(double AValue)
{
    FValue = AValue;
    ShowValue();
}

void TJvCalcEdit::SetDecimalPlaces(int AValue)
{
    // Negative place counts are clamped to 0.
    FDecimalPlaces = std::max(AValue, 0);
    ShowValue();
}

void TJvCalcEdit::SetDisplayFormat(const QString& AValue)
{
    FDisplayFormat = AValue;
    ShowValue();
}

void TJvCalcEdit::SetDecimalPlacesAlwaysShown(bool AValue)
{
    FDecimalPlacesAlwaysShown = AValue;
    ShowValue();
}

void TJvCalcEdit::SetFormatOnEditing(bool AValue)
{
    FFormatOnEditing = AValue;
    ShowValue();
}

QString TJvCalcEdit::EffectiveDisplayFormat() const
{
    if (!FDecimalPlacesAlwaysShown)
        return FDisplayFormat;
    // Keeps the part of DisplayFormat before any "." and appends exactly DecimalPlaces zeros: an
    // empty format with 2 places gives ",0.00", and "#,##0.0" with 3 places gives "#,##0.000".
    QString format = FDisplayFormat.isEmpty() ? QStringLiteral(",0") : FDisplayFormat.section(u'.', 0, 0);
    if (FDecimalPlaces > 0)
        format += u'.' + QString(FDecimalPlaces, u'0');
    return format;
}

void TJvCalcEdit::CloseCalculator(bool AAccept)
{
    if (!FCalculator)
        return;
    // ButtonClick stores a TCalculatorPopup in FCalculator, which this cast relies on.
    auto* calculator = static_cast<TCalculatorPopup*>(FCalculator.data());
    // The result is taken even on cancel, which settles the popup's pending operator; the value
    // changes only on acceptance in a writable edit.
    const double result = calculator->Result();
    calculator->hide();
    if (AAccept && !isReadOnly()) {
        FValue = result;
        ShowValue();
    }
}

void TJvCalcEdit::ButtonClick()
{
    // The popup is built once and reused; Start resets it to the current value each time it opens.
    if (!FCalculator)
        FCalculator = new TCalculatorPopup(this);
    auto* calculator = static_cast<TCalculatorPopup*>(FCalculator.data());
    calculator->Start(Value());
    calculator->adjustSize();
    // The position is in screen coordinates because the popup is a top-level window.
    calculator->move(mapToGlobal(QPoint(0, height())));
    calculator->show();
    TsComboEdit::ButtonClick();
}

void TJvCalcEdit::KeyPress(QChar& Key)
{
    // The base handler runs first and may swallow the key by nulling it; control characters such
    // as Backspace pass without filtering.
    TsComboEdit::KeyPress(Key);
    if (Key.isNull() || Key.unicode() < 32)
        return;
    const QChar decimal = FormatSettings().DecimalSeparator;
    if (Key == u'.' || Key == u',')
        Key = decimal;
    if (Key == decimal) {
        // A separator is refused when no decimals are allowed or the text outside the selection
        // already has one, since typing replaces the selection.
        if (FDecimalPlaces == 0 || text().remove(selectedText()).contains(decimal))
            Key = QChar();
        return;
    }
    // Signs pass anywhere; text that ends up being no number reads as 0 in ParseText.
    if (!Key.isDigit() && Key != u'-' && Key != u'+')
        Key = QChar();
}

void TJvCalcEdit::Change()
{
    // Typed, pasted or set as text: the number follows; the edit's own showing of it does not.
    if (!FShowing)
        FValue = ParseText();
    TsComboEdit::Change();
}

void TJvCalcEdit::CMEnter()
{
    // FEditing is set before ShowValue, so taking the focus switches the text to the editing
    // format.
    FEditing = true;
    ShowValue();
    TsComboEdit::CMEnter();
}

void TJvCalcEdit::CMExit()
{
    // The typed text is parsed while still in editing mode, then the display format is applied to
    // the resulting value.
    FValue = ParseText();
    FEditing = false;
    ShowValue();
    TsComboEdit::CMExit();
}

void TJvCalcEdit::ShowValue()
{
    QString shown;
    if (FEditing && !FFormatOnEditing) {
        // While editing without FormatOnEditing, no thousand separators are shown: 2 places give
        // "0.##", or "0.00" with DecimalPlacesAlwaysShown, so 3.5 shows as 3.5 or 3.50.
        const QChar place = FDecimalPlacesAlwaysShown ? u'0' : u'#';
        shown = FormatFloat(FDecimalPlaces > 0 ? QStringLiteral("0.") + QString(FDecimalPlaces, place)
                                               : QStringLiteral("0"),
                            FValue);
    } else {
        shown = FormatFloat(EffectiveDisplayFormat(), FValue);
    }
    if (shown == text())
        return;
    // FShowing marks this setText as the edit's own, so Change does not parse the rounded text
    // back into FValue and lose precision.
    FShowing = true;
    setText(shown);
    FShowing = false;
}

double TJvCalcEdit::ParseText() const
{
    QString digits = text();
    // Thousand separators that the display format adds are removed before parsing, so "1,234.50"
    // with "," as thousand separator reads as 1234.5; anything that does not parse gives 0.
    digits.remove(FormatSettings().ThousandSeparator);
    return StrToFloatDef(digits.trimmed(), 0);
}

}  // namespace vt::vcl
