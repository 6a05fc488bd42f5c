/*
 * Parses an edit mask of the form places;save-literals;blank into a list of places. It converts
 * between stored text and edit text, where the edit text has one character per place. Input places
 * accept only digits, and blank places show as the blank character. InputChar and Clear change an
 * edit text in place, keeping the caret on input places. Validate throws when any required digit
 * place is unfilled.
 */
#include "platform/vcl/editmask.h"

#include <QStringList>

#include <algorithm>

namespace vt::vcl {

namespace {

bool IsDigit(QChar ACh)
{
    return ACh >= u'0' && ACh <= u'9';
}

}  // namespace

// A backslash makes the next character a literal. '!' is dropped and takes no place, '0' is a
// required digit and '9' an optional one. ':' and '/' become the format's separators, and anything
// else is a literal. Parsing stops at the first unescaped ';'. For example, "99/99;1;_" gives five
// places with saved literals and blank '_'.
TEditMask::TEditMask(const QString& AMask, const TFormatSettings& AFormat) : FMask(AMask)
{
    int i = 0;
    const int n = int(AMask.size());
    for (; i < n && AMask[i] != u';'; ++i) {
        const QChar c = AMask[i];
        TItem item;
        if (c == u'\\' && i + 1 < n) {
            item.Literal = AMask[++i];
        } else if (c == u'!') {
            continue;
        } else if (c == u'0') {
            item.Kind = pDigit;
        } else if (c == u'9') {
            item.Kind = pOptionalDigit;
        } else if (c == u':') {
            item.Literal = AFormat.TimeSeparator;
        } else if (c == u'/') {
            item.Literal = AFormat.DateSeparator;
        } else {
            item.Literal = c;
        }
        FPlaces.append(item);
    }
    // The second field says whether literals are saved, the third gives the blank character.
    const QStringList fields = AMask.mid(i).split(u';');
    if (fields.size() > 1 && !fields[1].isEmpty())
        FSaveLiterals = fields[1] != u"0";
    if (fields.size() > 2 && !fields[2].isEmpty())
        FBlank = fields[2][0];
    // Input places only: a mask of literals alone masks nothing.
    if (NextInputPlace(0) < 0)
        FPlaces.clear();
}

bool TEditMask::IsInputPlace(int APos) const
{
    return APos >= 0 && APos < Length() && FPlaces[APos].Kind != pLiteral;
}

bool TEditMask::Accepts(int APos, QChar ACh) const
{
    // Both digit kinds accept only '0' to '9'.
    return IsInputPlace(APos) && IsDigit(ACh);
}

int TEditMask::NextInputPlace(int APos) const
{
    // The search includes APos itself; -1 means no input place at or after it.
    for (int i = std::max(APos, 0); i < Length(); ++i)
        if (IsInputPlace(i))
            return i;
    return -1;
}

int TEditMask::PriorInputPlace(int APos) const
{
    // The search starts strictly before APos; -1 means none.
    for (int i = std::min(APos, Length()) - 1; i >= 0; --i)
        if (IsInputPlace(i))
            return i;
    return -1;
}

QString TEditMask::EmptyEditText() const
{
    QString text;
    for (const TItem& item : FPlaces)
        text.append(item.Kind == pLiteral ? item.Literal : FBlank);
    return text;
}

QString TEditMask::EditTextOf(const QString& AText) const
{
    QString edit = EmptyEditText();
    // With saved literals, AText lines up with the places one for one. Otherwise AText fills the
    // input places in order, and a rejected character still uses up its place. For "00-00" with
    // blank '_' and no saved literals, "12ab" gives "12-__".
    if (FSaveLiterals) {
        for (int i = 0; i < Length() && i < AText.size(); ++i)
            if (Accepts(i, AText[i]))
                edit[i] = AText[i];
        return edit;
    }
    int from = 0;
    for (const QChar c : AText) {
        const int pos = NextInputPlace(from);
        if (pos < 0)
            break;
        if (Accepts(pos, c))
            edit[pos] = c;
        from = pos + 1;
    }
    return edit;
}

QString TEditMask::TextOf(const QString& AEditText) const
{
    QString text;
    for (int i = 0; i < Length(); ++i) {
        if (!IsInputPlace(i)) {
            if (FSaveLiterals)
                text.append(FPlaces[i].Literal);
            continue;
        }
        // Places past the edit text count as blank, and blanks become spaces.
        const QChar c = i < AEditText.size() ? AEditText[i] : FBlank;
        text.append(c == FBlank ? QChar(u' ') : c);
    }
    return text;
}

bool TEditMask::InputChar(QString& AEditText, int& ACaret, QChar ACh) const
{
    // An edit text of the wrong length is rebuilt first, so the indexing below stays in range.
    if (AEditText.size() != Length())
        AEditText = EditTextOf(TextOf(AEditText));
    const int place = NextInputPlace(ACaret);
    int caret = -1;
    // A digit fills the next input place at or after the caret. Otherwise a character equal to a
    // later literal moves the caret past that literal. In "00/00", typing '/' at caret 2 moves the
    // caret to 3.
    if (place >= 0 && Accepts(place, ACh)) {
        AEditText[place] = ACh;
        caret = place + 1;
    } else {
        for (int i = std::max(ACaret, 0); i < Length() && caret < 0; ++i)
            if (!IsInputPlace(i) && FPlaces[i].Literal == ACh)
                caret = i + 1;
    }
    if (caret < 0)
        return false;
    // The caret then skips any literals, so it rests on an input place or at the end.
    while (caret < Length() && !IsInputPlace(caret))
        ++caret;
    ACaret = caret;
    return true;
}

void TEditMask::Clear(QString& AEditText, int AFrom, int ATo) const
{
    // Blanks only input places in [AFrom, ATo) and leaves literals as they are.
    for (int i = std::max(AFrom, 0); i < ATo && i < Length() && i < AEditText.size(); ++i)
        if (IsInputPlace(i))
            AEditText[i] = FBlank;
}

int TEditMask::FirstMissing(const QString& AEditText) const
{
    for (int i = 0; i < Length(); ++i)
        if (FPlaces[i].Kind == pDigit && (i >= AEditText.size() || !IsDigit(AEditText[i])))
            return i;
    return -1;
}

void TEditMask::Validate(const QString& AEditText) const
{
    if (FirstMissing(AEditText) >= 0)
        throw EDBEditError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

}  // namespace vt::vcl
