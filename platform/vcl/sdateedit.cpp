/*
 * Builds a date edit on the combo edit. The constructor derives both an edit mask and a display
 * format from the order of day, month and year in the short date format. The button or Alt+Down
 * opens a calendar popup, which MakeCalendar creates once and reuses. DropDown seeds the calendar
 * from Date; CloseUp hides it and, when accepting, writes the chosen day through SetDate. Date 0
 * means blank both ways: Date returns it for digitless or invalid text, and SetDate clears the
 * text for it.
 */
#include "platform/vcl/sdateedit.h"

#include "platform/vcl/shortcut.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vt::vcl {

namespace {

// Day, month and year in the order of the short date format ("dmy" for "dd.mm.yyyy").
QString DateOrder(const QString& AShortDateFormat)
{
    // Example: "yyyy-MM-dd" lowers to "yyyy-mm-dd" and gives "ymd". Any letter missing from the
    // format is appended in d, m, y order, so an empty format gives "dmy".
    QString order;
    for (const QChar c : AShortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order.append(c);
    for (const QChar c : QStringLiteral("dmy"))
        if (!order.contains(c))
            order.append(c);
    return order;
}

bool HasDigit(const QString& AText)
{
    // Only ASCII digits count, so a text of blanks and separators reads as no date.
    for (const QChar c : AText)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

// The calendar's frame: Escape closes it, Enter takes the chosen day.
class TCalendarPopup : public QFrame {
public:
    TCalendarPopup(TsDateEdit* AEdit) : QFrame(AEdit, Qt::Popup), FEdit(AEdit)
    {
        setFrameShape(QFrame::Box);
    }

protected:
    // Keys reaching the frame: Escape cancels, Return or Enter accepts the calendar's day, and
    // others get QFrame's handling.
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        if (AEvent->key() == Qt::Key_Escape)
            FEdit->CloseUp(false);
        else if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
            FEdit->CloseUp(true);
        else
            QFrame::keyPressEvent(AEvent);
    }

private:
    TsDateEdit* FEdit;
};

}  // namespace

TsDateEdit::TsDateEdit(QWidget* AParent) : TsComboEdit(AParent)
{
    QString mask = QStringLiteral("!");
    // For the order "dmy" this builds the mask "!99/99/9999" and FDateFormat "dd/mm/yyyy";
    // separators go only between parts, and the year always takes four digits.
    for (const QChar c : DateOrder(FormatSettings().ShortDateFormat)) {
        if (!FDateFormat.isEmpty()) {
            mask.append(u'/');
            FDateFormat.append(u'/');
        }
        mask.append(c == u'y' ? QStringLiteral("9999") : QStringLiteral("99"));
        FDateFormat.append(c == u'y' ? QStringLiteral("yyyy") : QString(2, c));
    }
    SetEditMask(mask + QStringLiteral(";1; "));
    // The text is cleared so only the down arrow shows on the button.
    Button()->setText(QString());
    Button()->setArrowType(Qt::DownArrow);
}

TsDateEdit::~TsDateEdit() = default;

TDateTime TsDateEdit::Date() const
{
    const QString text = Text().trimmed();
    TDateTime date = 0;
    // HasDigit runs first, so a blank mask returns 0 without a conversion attempt. trunc drops the
    // time of day, so 45123.75 gives 45123.
    if (!HasDigit(text) || !TryStrToDate(text, date))
        return 0;
    return std::trunc(date);
}

void TsDateEdit::SetDate(TDateTime AValue)
{
    if (AValue == 0) {
        SetText(QString());
        return;
    }
    // FDateFormat always writes a four-digit year, whatever year width the locale's own format
    // uses.
    SetText(FormatDateTime(FDateFormat, AValue));
}

void TsDateEdit::CheckValidDate()
{
    const QString text = Text().trimmed();
    // StrToDate rather than TryStrToDate is used here, so an invalid text lets its exception out
    // before the text is touched.
    SetDate(HasDigit(text) ? std::trunc(StrToDate(text)) : 0);
}

bool TsDateEdit::DroppedDown() const
{
    // QPointer is null until MakeCalendar runs and again if the popup is destroyed, so this is
    // false in both cases.
    return FPopup && FPopup->isVisible();
}

QCalendarWidget* TsDateEdit::Calendar()
{
    MakeCalendar();
    return FCalendar;
}

void TsDateEdit::MakeCalendar()
{
    // Once built, the same popup and calendar serve every drop-down.
    if (FPopup)
        return;
    // Parented to the edit, so the popup and its calendar go with it; the Qt::Popup flag makes it
    // close on a click outside.
    auto* popup = new TCalendarPopup(this);
    FPopup = popup;
    FCalendar = new QCalendarWidget(popup);
    FCalendar->setObjectName(QStringLiteral("Calendar"));
    FCalendar->setFirstDayOfWeek(Qt::Monday);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FCalendar);
    // A click and an activation both accept the day.
    connect(FCalendar, &QCalendarWidget::clicked, this, [this] { CloseUp(true); });
    connect(FCalendar, &QCalendarWidget::activated, this, [this] { CloseUp(true); });
}

void TsDateEdit::DropDown()
{
    // A second DropDown while open does nothing, and a read-only edit never opens the calendar.
    if (DroppedDown() || isReadOnly())
        return;
    MakeCalendar();
    const TDateTime date = Date();
    FCalendar->setSelectedDate(DateTimeToQDateTime(date != 0 ? date : vt::Date()).date());
    FPopup->adjustSize();
    // Placed at the edit's bottom-left corner, in screen coordinates.
    FPopup->move(mapToGlobal(QPoint(0, height())));
    FPopup->show();
    FCalendar->setFocus(Qt::PopupFocusReason);
}

void TsDateEdit::CloseUp(bool AAccept)
{
    if (!DroppedDown())
        return;
    FPopup->hide();
    // Read-only is checked again because it may have changed while the calendar was open.
    if (AAccept && !isReadOnly())
        SetDate(QDateTimeToDateTime(FCalendar->selectedDate().startOfDay()));
    // The focus returns to the edit so typing continues there.
    setFocus(Qt::PopupFocusReason);
}

void TsDateEdit::ButtonClick()
{
    // The button toggles; closing it this way takes no day.
    if (DroppedDown())
        CloseUp(false);
    else
        DropDown();
    // OnButtonClick still runs after the toggle.
    TsComboEdit::ButtonClick();
}

void TsDateEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TsComboEdit::KeyDown(Key, Shift);
    if (Key == VK_DOWN && (Shift & Qt::AltModifier)) {
        DropDown();
        // Zeroing Key tells the caller that Alt+Down was used up.
        Key = 0;
    }
}

}  // namespace vt::vcl
