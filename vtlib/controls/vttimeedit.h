#pragma once
// The framework's time-of-day editor: a masked edit of hours and minutes (and seconds) in which
// the value 1.0 means no time. Only digits, ":" and "." can be typed; leaving the editor brings
// a half-typed text into range (see NormalizedTimeText). The filter time edit derives from it,
// and so does the data-aware form in vtdbtimeedit.h.

#include "platform/rtl/datetime.h"
#include "platform/vcl/smaskedit.h"

namespace vt {

// The kind of value a filter field holds.
enum TVtFFieldType { FtString, ftInteger };
// Hours and minutes (AtfSSDD) or hours, minutes and seconds (AtfSSDDSS).
enum TVtTimeFormat { AtfSSDD, AtfSSDDSS };

// The mask of a time editor: "!99", the separator, "99" (again for seconds), ";1;" and the mask
// character.
QString TimeEditMask(QChar ASeparator, QChar AMaskChar, TVtTimeFormat AFormat);
// The text of a time editor brought into range, as leaving it does. The hours are characters
// 1-2: a digit before a blank gets "0" after it ("1 " gives "10") unless that passes 23, when
// it gets "0" before it ("7 " gives "07"); a blank before a digit gets "0" before it; hours past
// "23" become "00". Blank hours leave minutes and seconds blank; otherwise minutes (characters
// 4-5) and seconds (7-8) go the same way against 59, and blank ones become "00". The result is
// hours, ASeparator, minutes (and ASeparator and seconds).
QString NormalizedTimeText(const QString& AText, QChar ASeparator, TVtTimeFormat AFormat);
// The time of a time editor's text: 1.0 for blank hours; otherwise the parts as integers (one
// that does not convert counts as 0). Raises EConvertError for a part out of range.
TDateTime TimeOfText(const QString& AText);
// The text a time editor shows for ATime: blank parts for 1.0, else the time of day's parts with
// two digits each.
QString TextOfTime(TDateTime ATime, QChar ASeparator, TVtTimeFormat AFormat);

class TVtTimeEdit : public vcl::TsMaskEdit {
    Q_OBJECT
    Q_PROPERTY(QChar TimeSeperator READ TimeSeperator WRITE SetTimeSeperator)
    Q_PROPERTY(QChar MaskChar READ MaskChar WRITE SetMaskChar)
    Q_PROPERTY(int TimeFormat READ TimeFormat WRITE SetTimeFormat)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // An empty editor: ":" between hours and minutes, "_" in empty places.
    explicit TVtTimeEdit(QWidget* AParent = nullptr);
    ~TVtTimeEdit() override;

    QChar TimeSeperator() const { return FTimeSeperator; }
    // A different value rebuilds the mask and normalises the text (so do the two below).
    void SetTimeSeperator(QChar AValue);
    QChar MaskChar() const { return FMaskChar; }
    void SetMaskChar(QChar AValue);
    int TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(int AValue);
    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString&) {}

    // The time typed (see TimeOfText); 1.0 when empty.
    TDateTime Time() const;
    // 1.0 empties the editor; another value shows its time of day (seconds only with AtfSSDDSS).
    void SetTime(TDateTime AValue);
    // Time is 1.0.
    bool IsEmpty() const;
    // 0 when empty, else Time.
    TDateTime GetDate() const;
    // What the component is: three lines joined by CR LF.
    virtual QString GetTanim() const;

    // Builds the mask from the separator, mask character and format, then normalises the text.
    void UpdateEditMask();
    // Brings the text into range (see NormalizedTimeText).
    void NormalizeTimeText();

protected:
    // Only Backspace, Enter, ".", the digits and ":" pass; every other character is dropped,
    // so the clipboard keys do nothing.
    void KeyPress(QChar& Key) override;
    // Leaving the editor only normalises it (not at design time): no mask check, no OnExit.
    void CMExit() override;

private:
    QChar FTimeSeperator = u':';
    QChar FMaskChar = u'_';
    TVtTimeFormat FTimeFormat = AtfSSDD;
};

}  // namespace vt
