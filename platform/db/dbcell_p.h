#pragma once
// Rows handed on without a QVariant per value, between a driver that reads the engine's own memory
// and a sink that keeps values in a form of its own. Not part of the public face.

#include "platform/db/dbtypes.h"
#include "platform/db/rowstore.h"
#include "platform/rtl/currencyvariant.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>

#include <cmath>
#include <limits>
#include <vector>

namespace vt::db {

// raw / 10^scale as a Currency when it has one (at most four decimals, within its range);
// false otherwise.
inline bool ScaledToCurrency(qint64 raw, int scale, Currency& result)
{
    if (scale > 4)
        return false;
    qint64 factor = 1;
    for (int i = scale; i < 4; ++i)
        factor *= 10;
    qint64 scaled = 0;
    if (__builtin_mul_overflow(raw, factor, &scaled))
        return false;
    result = Currency::FromScaled(scaled);
    return true;
}

// An exact numeric as readers take it: the Currency (CurrencyToQVariant) when it has one; beyond
// Currency's range the exact text ("92233720368547758.07"), which a field that cannot hold it
// names in its error; with more than four decimals the double the Qt driver would make of it.
inline QVariant ScaledToVariant(qint64 raw, int scale)
{
    if (Currency c; ScaledToCurrency(raw, scale, c))
        return CurrencyToQVariant(c);
    if (scale > 4)
        return QVariant(double(raw) * std::pow(10.0, -scale));
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString digits = QString::number(magnitude).rightJustified(scale + 1, u'0');
    if (scale > 0)
        digits.insert(digits.size() - scale, u'.');
    return QVariant(raw < 0 ? u'-' + digits : digits);
}

// One value of a row: the common values of their columns in a plain form, anything else as the
// QVariant a row of TDbResult carries. ToVariant gives that QVariant for every kind.
struct TDbCell {
    enum TKind : quint8 {
        ckNull,     // NULL
        ckInt,      // Int, of an integer column (Wide: a 64-bit one)
        ckFloat,    // Float, of a floating-point or BCD column
        ckScaled,   // Int / 10^Scale exactly, of an exact numeric column with Scale decimals
        ckText,     // Text, of a text column; the characters live until the next row
        ckUtf8,     // Utf8Bytes bytes at Utf8 of a text column, as ScanUtf8 took them into Utf8Form;
                    // they live until the next row
        ckDate,     // the date of Julian day Int, of a date column
        ckStamp,    // Julian day Int at Time milliseconds of the day, of a date-time column (its
                    // QVariant a QDateTime of that day and time)
        ckVariant   // *Value
    };
    TKind Kind = ckNull;
    bool Wide = false;
    quint8 Scale = 0;
    qint64 Int = 0;
    int Time = 0;
    double Float = 0;
    QStringView Text;
    const char* Utf8 = nullptr;
    qsizetype Utf8Bytes = 0;
    TUtf8Form Utf8Form;
    const QVariant* Value = nullptr;

    QVariant ToVariant() const
    {
        switch (Kind) {
        case ckNull:
            return QVariant();
        case ckInt:
            if (!Wide && Int >= std::numeric_limits<int>::min() && Int <= std::numeric_limits<int>::max())
                return QVariant(int(Int));
            return QVariant(qlonglong(Int));
        case ckFloat:
            return QVariant(Float);
        case ckScaled:
            return ScaledToVariant(Int, Scale);
        case ckText:
            return QVariant(Text.toString());
        case ckUtf8:
            return QVariant(QString::fromUtf8(Utf8, Utf8Bytes));
        case ckDate:
            return QVariant(QDate::fromJulianDay(Int));
        case ckStamp:
            return QVariant(QDateTime(QDate::fromJulianDay(Int), QTime(0, 0).addMSecs(Time)));
        case ckVariant:
            return *Value;
        }
        return QVariant();
    }
};

// A row sink that also takes rows as cells; a driver that reads cells asks its sink for this
// face and hands rows through Row to a sink without it.
class IDbCellSink {
public:
    virtual ~IDbCellSink() = default;
    virtual bool RowCells(const TDbCell* cells, int count) = 0;
};

// Hands a row of cells to sink through its cell face when it has one, else as values.
inline bool SendCells(IDbRowSink& sink, IDbCellSink* cellSink, const TDbCell* cells, int count,
                      std::vector<QVariant>& values)
{
    if (cellSink)
        return cellSink->RowCells(cells, count);
    values.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = cells[i].ToVariant();
    return sink.Row(values.data(), count);
}

}  // namespace vt::db
