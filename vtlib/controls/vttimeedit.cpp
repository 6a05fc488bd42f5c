/*
 * Converts between a time editor's masked text and a TDateTime, with 1.0 meaning no time, and
 * keeps the text in range. The free functions work on the text at fixed positions: hours at 0,
 * minutes at 3 and seconds at 6. TVtTimeEdit rebuilds its mask when the separator, mask character
 * or format changes, and normalises the text at that point and again when focus leaves.
 */
#include "vtlib/controls/vttimeedit.h"

#include "platform/rtl/sysutils.h"
#include "platform/vcl/component.h"

namespace vt {

namespace {

bool IsDigit(QChar ACh)
{
    return ACh >= u'0' && ACh <= u'9';
}

// Characters AFrom and AFrom + 1 of AText, blanks for those it lacks.
QString TwoChars(const QString& AText, int AFrom)
{
    // Pads short text with blanks, so callers can always index characters 0 and 1; for example,
    // TwoChars("12:3", 3) gives "3 ".
    return AText.mid(AFrom, 2).leftJustified(2, u' ');
}

// One part half typed: a digit and a blank become the digit and "0" while that stays within
// AMax (a larger one, such as seven hours, becomes "07" rather than "70"); a blank and a digit
// become "0" and the digit; a part past AMax becomes "00".
QString FixPart(QString APart, const QString& AMax)
{
    // For pairs of digits, two-character string order is the same as numeric order, and a blank
    // sorts below every digit, so "  " passes through unchanged.
    if (IsDigit(APart[0]) && APart[1] == u' ') {
        const QString appended = QString(APart[0]) + u'0';
        APart = appended > AMax ? QString(u'0') + APart[0] : appended;
    } else if (APart[0] == u' ' && IsDigit(APart[1])) {
        APart[0] = u'0';
    }
    return APart > AMax ? QStringLiteral("00") : APart;
}

QString TwoDigits(int AValue)
{
    return QString::number(AValue).rightJustified(2, u'0');
}

}  // namespace

QString TimeEditMask(QChar ASeparator, QChar AMaskChar, TVtTimeFormat AFormat)
{
    QString mask = QStringLiteral("!99") + ASeparator + QStringLiteral("99");
    if (AFormat == AtfSSDDSS)
        mask += ASeparator + QStringLiteral("99");
    return mask + QStringLiteral(";1;") + AMaskChar;
}

QString NormalizedTimeText(const QString& AText, QChar ASeparator, TVtTimeFormat AFormat)
{
    const QString blank = QStringLiteral("  ");
    const QString hours = FixPart(TwoChars(AText, 0), QStringLiteral("23"));
    QString minutes = blank;
    QString seconds = blank;
    // Blank hours mean an empty time, so the other parts stay blank; when hours are present, a
    // blank part becomes "00". Example: "9 :  " gives "09:00".
    if (hours != blank) {
        const auto part = [&AText](int AFrom) {
            const QString text = TwoChars(AText, AFrom);
            return text == QStringLiteral("  ") ? QStringLiteral("00") : FixPart(text, QStringLiteral("59"));
        };
        minutes = part(3);
        if (AFormat == AtfSSDDSS)
            seconds = part(6);
    }
    QString text = hours + ASeparator + minutes;
    if (AFormat == AtfSSDDSS)
        text += ASeparator + seconds;
    return text;
}

TDateTime TimeOfText(const QString& AText)
{
    const QString hours = AText.mid(0, 2);
    // Blank hours give the 1.0 empty marker, while midnight typed as 00:00 gives 0, so the two
    // stay distinct.
    if (hours == QStringLiteral("  "))
        return 1.0;
    // With AtfSSDD the text has no seconds, so mid(6, 2) is empty and StrToIntDef gives 0.
    return EncodeTime(StrToIntDef(hours, 0), StrToIntDef(AText.mid(3, 2), 0), StrToIntDef(AText.mid(6, 2), 0), 0);
}

QString TextOfTime(TDateTime ATime, QChar ASeparator, TVtTimeFormat AFormat)
{
    QString hours = QStringLiteral("  ");
    QString minutes = hours;
    QString seconds = hours;
    // Only exactly 1.0 shows as blank; DecodeTime keeps only the time of day, so any date part of
    // ATime does not appear.
    if (ATime != 1.0) {
        int h = 0, m = 0, s = 0, ms = 0;
        DecodeTime(ATime, h, m, s, ms);
        hours = TwoDigits(h);
        minutes = TwoDigits(m);
        seconds = TwoDigits(s);
    }
    QString text = hours + ASeparator + minutes;
    if (AFormat == AtfSSDDSS)
        text += ASeparator + seconds;
    return text;
}

TVtTimeEdit::TVtTimeEdit(QWidget* AParent) : vcl::TsMaskEdit(AParent)
{
    // With the default fields and empty text, this sets the mask "!99:99;1;_" and the text "  :
    // ".
    UpdateEditMask();
}

TVtTimeEdit::~TVtTimeEdit() = default;

void TVtTimeEdit::SetTimeSeperator(QChar AValue)
{
    // An equal value returns early, so setting a property to its current value touches neither the
    // text nor the mask.
    if (AValue == FTimeSeperator)
        return;
    FTimeSeperator = AValue;
    UpdateEditMask();
}

void TVtTimeEdit::SetMaskChar(QChar AValue)
{
    if (AValue == FMaskChar)
        return;
    FMaskChar = AValue;
    UpdateEditMask();
}

void TVtTimeEdit::SetTimeFormat(int AValue)
{
    if (AValue == FTimeFormat)
        return;
    FTimeFormat = TVtTimeFormat(AValue);
    UpdateEditMask();
}

TDateTime TVtTimeEdit::Time() const
{
    return TimeOfText(Text());
}

void TVtTimeEdit::SetTime(TDateTime AValue)
{
    SetText(TextOfTime(AValue, FTimeSeperator, FTimeFormat));
}

bool TVtTimeEdit::IsEmpty() const
{
    return Time() == 1.0;
}

TDateTime TVtTimeEdit::GetDate() const
{
    // The 1.0 empty marker becomes 0 here.
    return IsEmpty() ? 0 : Time();
}

QString TVtTimeEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtTimeEdit\r\nVeltrosa Yazılım\r\n17.11.2006");
}

void TVtTimeEdit::UpdateEditMask()
{
    // The mask is set first, so the normalised text, built with the new separator and format, is
    // laid into the new mask.
    SetEditMask(TimeEditMask(FTimeSeperator, FMaskChar, FTimeFormat));
    NormalizeTimeText();
}

void TVtTimeEdit::NormalizeTimeText()
{
    SetText(NormalizedTimeText(Text(), FTimeSeperator, FTimeFormat));
}

void TVtTimeEdit::KeyPress(QChar& Key)
{
    // Setting Key to the null character drops it before the mask edit's own handling sees it.
    const bool allowed = Key == u'\b' || Key == u'\r' || Key == u'.' || Key == u':' || IsDigit(Key);
    if (!allowed)
        Key = QChar();
    else
        vcl::TsMaskEdit::KeyPress(Key);
}

void TVtTimeEdit::CMExit()
{
    if (!(vcl::ComponentState(this) & vcl::csDesigning))
        NormalizeTimeText();
}

}  // namespace vt
