#pragma once
// The skin library's date edit: a masked edit of the short date format's day, month and
// four-digit year, with a calendar under its button. Unlike QDateEdit it can be empty: the date
// 0 (30.12.1899) stands for no date and shows blank places, as the framework's filters and
// grids expect.

#include "platform/rtl/datetime.h"
#include "platform/vcl/scomboedit.h"

#include <QPointer>

class QCalendarWidget;
class QFrame;

namespace vt::vcl {

class TsDateEdit : public TsComboEdit {
    Q_OBJECT
    Q_PROPERTY(double Date READ Date WRITE SetDate)

public:
    // An empty date edit in the order of the process's short date format (day, month, year in
    // Turkish: "  .  .    ").
    explicit TsDateEdit(QWidget* AParent = nullptr);
    ~TsDateEdit() override;

    // The typed date without a time of day; 0 when the edit is blank or holds no valid date.
    TDateTime Date() const;
    // 0 empties the edit; another value shows its day.
    void SetDate(TDateTime AValue);
    // Takes the typed text as the date: a blank text becomes 0, a valid one is shown in full
    // (a two-digit year widened); any other raises EConvertError "'x' is not a valid date".
    void CheckValidDate();

    // The calendar is open.
    bool DroppedDown() const;
    // Opens the calendar below the edit at its date (today when it is empty).
    void DropDown();
    // Closes the calendar; with AAccept its chosen day becomes the date.
    void CloseUp(bool AAccept);
    // The calendar of the drop-down (made on first use).
    QCalendarWidget* Calendar();

protected:
    // The button opens and closes the calendar.
    void ButtonClick() override;
    // Alt+Down opens the calendar.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void MakeCalendar();

    QString FDateFormat;
    QPointer<QFrame> FPopup;
    QCalendarWidget* FCalendar = nullptr;
};

}  // namespace vt::vcl
