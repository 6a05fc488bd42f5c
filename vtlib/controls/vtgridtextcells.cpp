#include "vtlib/controls/vtgridtextcells_p.h"

#include <QRegularExpression>
#include <QSet>

namespace vt::gridtext {

namespace {

// Calc reads at most 1,022 characters of one string in a formula (a longer one shows Err:513), so
// the text form joins pieces of at most this many.
constexpr qsizetype MaxTextPiece = 1000;
// Calc's text import keeps at most this many characters of a cell: a longer text form would lose
// its closing quote and show #NAME?.
constexpr qsizetype MaxImportedCell = 65535;

// A text with the Turkish i's made one letter and the rest in lower case, so that words compare
// whatever their case ("MAYIS", "Mayıs", "mayis").
QString Folded(QStringView AText)
{
    QString text = AText.toString();
    for (QChar& c : text)
        if (c == u'I' || c == u'ı' || c == u'İ')
            c = u'i';
    return text.toLower();
}

// The words the Turkish import reads in numbers, dates and times, folded: month and day names,
// full and short, the halves of the day, an exponent's "E" and the "T" between a date and a time.
const QSet<QString>& ValueWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> folded;
        for (const char16_t* word :
             {u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran", u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",
              u"Kasım", u"Aralık", u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz", u"Tem", u"Ağu", u"Eyl", u"Eki",
              u"Kas", u"Ara", u"Pazar", u"Pazartesi", u"Salı", u"Çarşamba", u"Perşembe", u"Cuma", u"Cumartesi",
              u"Paz", u"Pzt", u"Pts", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt", u"Cts", u"ÖÖ", u"ÖS", u"AM", u"PM",
              u"E", u"T"})
            folded.insert(Folded(QStringView(word)));
        return folded;
    }();
    return words;
}

bool IsTruthValue(const QString& AText)
{
    static const QString yes = Folded(u"DOĞRU");
    static const QString no = Folded(u"YANLIŞ");
    const QString folded = Folded(AText);
    return folded == yes || folded == no;
}

bool IsWordChar(QChar AChar)
{
    return AChar.isLetter() || AChar.isMark();
}

}  // namespace

QString Imported(const QString& ACell)
{
    return QString(ACell).remove(QChar(u'\0'));
}

bool ReadAsFormula(const QString& ACell)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-](?:[0-9][0-9.,]*|[.,][0-9][0-9.,]*)(?:[eE][+-]?[0-9]+)?%?$)"));
    qsizetype start = 0;
    while (start < ACell.size() && ACell[start].isSpace())
        ++start;
    const QString cell = ACell.mid(start);
    if (cell.isEmpty() || !QStringView(u"=@+-\"").contains(cell.front()))
        return false;
    return !number.match(cell).hasMatch();
}

bool ReadAsValue(const QString& ACell)
{
    const QString cell = ACell.trimmed();
    if (IsTruthValue(cell))
        return true;
    bool digit = false;
    for (qsizetype i = 0; i < cell.size();) {
        if (!IsWordChar(cell[i])) {
            digit = digit || cell[i].isDigit();
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < cell.size() && IsWordChar(cell[end]))
            ++end;
        if (!ValueWords().contains(Folded(QStringView(cell).sliced(i, end - i))))
            return false;
        i = end;
    }
    return digit;
}

QString TextForm(const QString& ACell)
{
    QString form = QStringLiteral("=\"");
    qsizetype piece = 0;  // characters of the text in the piece being written
    for (qsizetype i = 0; i < ACell.size(); ++i) {
        // A surrogate pair is one character and stays in one piece.
        const qsizetype units = ACell[i].isHighSurrogate() && i + 1 < ACell.size() && ACell[i + 1].isLowSurrogate() ? 2 : 1;
        const bool next = piece + units > MaxTextPiece;
        const qsizetype written = (next ? 3 : 0) + (ACell[i] == u'"' ? 2 : units);
        // The end that would not fit is left out, with the closing quote kept.
        if (form.size() + written + 1 > MaxImportedCell)
            break;
        if (next) {
            form += QStringLiteral("\"&\"");
            piece = 0;
        }
        form += ACell[i];
        if (ACell[i] == u'"')
            form += u'"';
        else if (units == 2)
            form += ACell[++i];
        piece += units;
    }
    return form + u'"';
}

QString TextCell(const QString& ACell)
{
    const QString cell = Imported(ACell);
    return ReadAsFormula(cell) || ReadAsValue(cell) ? TextForm(cell) : cell;
}

QString ValueCell(const QString& ACell)
{
    const QString cell = Imported(ACell);
    return ReadAsFormula(cell) ? TextForm(cell) : cell;
}

}  // namespace vt::gridtext
