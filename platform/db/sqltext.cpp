#include "platform/db/sqltext.h"

#include "platform/db/dberror.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/datetime.h"

#include <type_traits>

namespace vt::db {

namespace {

using TSegment = TSqlSegmentKind;

// The segments of sql read as quoting reads it (see sqlscan.h).
template <typename F>
void ScanSql(const QString& sql, TSqlQuoting quoting, F&& onSegment)
{
    ScanSqlSegments(QStringView(sql), quoting, [&](qsizetype from, qsizetype to, TSegment kind) {
        if constexpr (std::is_same_v<decltype(onSegment(int(from), int(to), kind)), bool>)
            return onSegment(int(from), int(to), kind);
        else {
            onSegment(int(from), int(to), kind);
            return true;
        }
    });
}

bool IsNameChar(QChar c)
{
    return IsSqlNameChar(c);
}

// Qt's placeholder scan takes ":" followed by an ASCII letter, digit or "_" as a name.
bool QtSeesName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// The words of the code segments, upper-cased, with their positions and parenthesis depth.
struct TWord {
    QString Text;
    int Position;
    int Depth;
};

QList<TWord> CodeWords(const QString& sql)
{
    QList<TWord> words;
    ScanSqlWords(QStringView(sql), [&](const TSqlWord& w) {
        words.append({sql.mid(w.Start, w.End - w.Start).toUpper(), int(w.Start), w.Depth});
    });
    return words;
}

// Where the search for marks ends: the AS of an EXECUTE BLOCK, else the end of the text. Only
// Firebird writes such a block, so the text is read as Firebird reads it.
int MarkSearchEnd(const QString& sql)
{
    if (IsSqlExecuteBlock(sql)) {
        for (const TWord& w : CodeWords(sql))
            if (w.Text == u"AS" && w.Depth == 0)
                return w.Position;
    }
    return int(sql.size());
}

QMetaType NullTypeFor(TFieldType type)
{
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: case ftAutoInc:
        return QMetaType::fromType<int>();
    case ftLargeint: case ftLongWord:
        return QMetaType::fromType<qlonglong>();
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftExtended: case ftSingle:
        return QMetaType::fromType<double>();
    case ftBoolean:
        return QMetaType::fromType<bool>();
    case ftDate:
        return QMetaType::fromType<QDate>();
    case ftTime:
        return QMetaType::fromType<QTime>();
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: case ftTimeStampOffset:
        return QMetaType::fromType<QDateTime>();
    case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary: case ftStream:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

bool IsNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace {

// The marks of sql before end (see MarkSearchEnd).
QList<TSqlParamMark> BindMarksBefore(const QString& sql, TSqlQuoting quoting, int end)
{
    QList<TSqlParamMark> marks;
    ScanSql(sql, quoting, [&](int from, int to, TSegment kind) {
        if (kind != TSegment::Code)
            return;
        to = qMin(to, end);
        for (int i = from; i < to; ++i) {
            if (sql[i] != u':' || i + 1 >= int(sql.size()) || !IsNameChar(sql[i + 1]))
                continue;
            if (i > 0 && (sql[i - 1] == u':' || IsNameChar(sql[i - 1])))
                continue;
            int j = i + 1;
            while (j < int(sql.size()) && IsNameChar(sql[j]))
                ++j;
            marks.append({sql.mid(i + 1, j - i - 1), i, j - i});
            i = j - 1;
        }
    });
    return marks;
}

}  // namespace

QList<TSqlParamMark> FindBindMarks(const QString& sql, TSqlQuoting quoting)
{
    // Most statements have no mark at all.
    if (!sql.contains(u':'))
        return {};
    return BindMarksBefore(sql, quoting, MarkSearchEnd(sql));
}

QStringList BindParamNames(const QString& sql, TSqlQuoting quoting)
{
    QStringList names;
    for (const TSqlParamMark& m : FindBindMarks(sql, quoting))
        if (!names.contains(m.Name, Qt::CaseInsensitive))
            names.append(m.Name);
    return names;
}

QString SqlLeadingKeyword(const QString& sql)
{
    // Asked of every statement the connection runs: the walk stops at the first word.
    QString keyword;
    ScanSqlWords(QStringView(sql), [&](const TSqlWord& w) {
        keyword = QStringView(sql).mid(w.Start, w.End - w.Start).toString().toUpper();
        return false;
    });
    return keyword;
}

TPositionalForm PositionalForm(const QString& sql, TSqlQuoting quoting)
{
    TPositionalForm form;
    const int end = MarkSearchEnd(sql);
    const QList<TSqlParamMark> marks = sql.contains(u':') ? BindMarksBefore(sql, quoting, end) : QList<TSqlParamMark>();
    for (const TSqlParamMark& mark : marks)
        form.Marks.append(mark.Name);

    QString& text = form.Sql;
    text.reserve(sql.size());
    // Marks become "?"; leftover ":name" outside literals get a blank; quote characters inside
    // comments are blanked, since Qt's scan does not know comments and would take them as quotes.
    // The "?" of the code are counted: without marks they take the values in order.
    int next = 0;
    ScanSql(sql, quoting, [&](int from, int to, TSegment kind) {
        for (int i = from; i < to; ++i) {
            const QChar c = sql[i];
            if (kind == TSegment::Code && next < marks.size() && marks[next].Position == i) {
                text += u'?';
                i += marks[next].Length - 1;
                ++next;
            } else if (kind == TSegment::Comment
                       && (c == u'\'' || c == u'"' || c == u'`' || c == u'[' || c == u']')) {
                text += u' ';
            } else {
                text += c;
                if (kind == TSegment::Code && c == u'?' && i < end)
                    ++form.Holders;
                if (c == u':' && (kind == TSegment::Code || kind == TSegment::Comment)
                    && i + 1 < to && QtSeesName(sql[i + 1]))
                    text += u' ';
            }
        }
    });
    return form;
}

void PositionalValues(const TPositionalForm& form, const QList<TDbParamValue>& params, QVariantList& values,
                      QStringList& names)
{
    values.clear();
    names.clear();
    if (!form.Marks.isEmpty()) {
        values.reserve(form.Marks.size());
        names.reserve(form.Marks.size());
        for (const QString& name : form.Marks) {
            const TDbParamValue* found = nullptr;
            for (const TDbParamValue& p : params) {
                if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = &p;
                    break;
                }
            }
            if (!found)
                throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
            values.append(BindValue(*found));
            names.append(found->Name);
        }
        return;
    }
    // Without marks, params are taken in order for the "?" of the code; a "?" without a value
    // would bind garbage, and a value without a "?" would be dropped unseen.
    if (params.isEmpty())
        return;
    if (form.Holders != params.size())
        throw EDatabaseError(QStringLiteral("The statement has %1 parameters but %2 values were given")
                                 .arg(form.Holders).arg(params.size()));
    values.reserve(params.size());
    names.reserve(params.size());
    for (const TDbParamValue& p : params) {
        values.append(BindValue(p));
        names.append(p.Name);
    }
}

TPositionalSql ToPositionalSql(const QString& sql, const QList<TDbParamValue>& params, TSqlQuoting quoting)
{
    TPositionalForm form = PositionalForm(sql, quoting);
    TPositionalSql out;
    PositionalValues(form, params, out.Values, out.Names);
    out.Sql = std::move(form.Sql);
    return out;
}

QVariant BindValue(const TDbParamValue& param)
{
    const QVariant& v = param.Value;
    if (param.IsNull || !v.isValid() || v.isNull())
        return QVariant(NullTypeFor(param.DataType));
    if (IsNumber(v)) {
        switch (param.DataType) {
        case ftDate:
            return DateTimeToQDateTime(v.toDouble()).date();
        case ftTime:
            return DateTimeToQDateTime(v.toDouble()).time();
        case ftDateTime: case ftTimeStamp:
            return DateTimeToQDateTime(v.toDouble());
        default:
            break;
        }
    }
    return v;
}

TDbParamValue MakeParam(const QString& name, const QVariant& value, TFieldType type)
{
    TDbParamValue p;
    p.Name = name;
    p.DataType = type;
    p.Value = value;
    p.IsNull = !value.isValid() || value.isNull();
    return p;
}

}  // namespace vt::db
