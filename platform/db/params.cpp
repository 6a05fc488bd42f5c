/*
 * Keeps the parameters of a statement and finds them in SQL text. A TParam holds either a Variant
 * in FValue or, for blob types with a value, raw bytes in FBytes, and FHasBytes says which of the
 * two is live. TParams owns its parameters through unique_ptrs, gives each one a back-pointer, and
 * finds them by name through SameFieldName. ParseSQL reads ":name" and colon-plus-quoted-name
 * references out of the code segments of the SQL, can sync the list to those names, and rewrites
 * the SQL with "?" placeholders that ToDbParamValues fills in list order.
 */
#include "platform/db/params.h"

#include "platform/db/dbconsts.h"
#include "platform/db/fieldname_p.h"
#include "platform/db/fields.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QIODevice>

#include <algorithm>

namespace vt::db {

namespace {

// Types whose non-null value SetValue keeps as bytes and ToDbParamValue binds as a QByteArray.
bool IsBlobType(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
        return true;
    default:
        return false;
    }
}

// Types bound as text; LoadFromStream decodes the stream as UTF-8 for these.
bool IsTextType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob:
    case ftGuid:
        return true;
    default:
        return false;
    }
}

// Types an untyped parameter from its first value. A 32-bit unsigned value goes to ftLargeint
// because it may not fit an int. An array becomes ftBlob, so it is kept as bytes. Anything else
// stays ftUnknown, and the next value may type the parameter.
TFieldType TypeOfVariant(const Variant& value)
{
    switch (value.VarType()) {
    case varSmallint:
    case varShortInt:
    case varByte: return ftSmallint;
    case varWord: return ftWord;
    case varInteger: return ftInteger;
    case varLongWord:
    case varInt64:
    case varUInt64: return ftLargeint;
    case varSingle:
    case varDouble: return ftFloat;
    case varCurrency: return ftCurrency;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varString:
    case varUString:
    case varOleStr: return ftString;
    default: return value.IsArray() ? ftBlob : ftUnknown;
    }
}

}  // namespace

// --- TParam ----------------------------------------------------------------------------------

TParam::TParam(const QString& name, TFieldType dataType, TParamType paramType)
    : FName(name), FDataType(dataType), FParamType(paramType)
{
}

int TParam::Index() const
{
    if (!FCollection)
        return -1;
    for (int i = 0; i < FCollection->Count(); ++i) {
        if ((*FCollection)[i] == this)
            return i;
    }
    return -1;
}

bool TParam::IsNull() const
{
    // Bytes count as a value even when empty: after SetAsBlob(QByteArray()), IsNull is false.
    return !FHasBytes && (FValue.IsNull() || FValue.IsEmpty());
}

void TParam::Clear()
{
    // The type, size and Bound stay; only the value goes.
    FValue = Null();
    FBytes.clear();
    FHasBytes = false;
}

Variant TParam::Value() const
{
    return FHasBytes ? BytesToVariant(FBytes) : FValue;
}

void TParam::SetValue(const Variant& value)
{
    // Only the first value types an untyped parameter; later values of another kind keep that
    // type.
    if (FDataType == ftUnknown)
        FDataType = TypeOfVariant(value);
    FBound = true;
    // A null or empty value on a blob type falls through to FValue, so IsNull stays true.
    if (IsBlobType(FDataType) && !value.IsNull() && !value.IsEmpty()) {
        FBytes = VariantToBytes(value);
        FHasBytes = true;
        // FValue is reset so that only the bytes are live.
        FValue = Variant();
        return;
    }
    FBytes.clear();
    FHasBytes = false;
    FValue = value;
}

void TParam::SetTyped(TFieldType type, const Variant& value)
{
    FDataType = type;
    FBound = true;
    FBytes.clear();
    FHasBytes = false;
    FValue = value;
}

QString TParam::AsString() const
{
    if (FHasBytes)
        return QString::fromUtf8(FBytes);
    return VarToStr(FValue);
}

void TParam::SetAsString(const QString& value)
{
    SetTyped(ftString, value);
}

void TParam::SetAsWideString(const QString& value)
{
    SetTyped(ftWideString, value);
}

void TParam::SetAsMemo(const QString& value)
{
    SetTyped(ftMemo, value);
}

void TParam::SetAsWideMemo(const QString& value)
{
    SetTyped(ftWideMemo, value);
}

int TParam::AsInteger() const
{
    // A null reads as 0 without being converted; the other getters do the same with their own
    // zero.
    return IsNull() ? 0 : Value().ToInteger();
}

void TParam::SetAsInteger(int value)
{
    SetTyped(ftInteger, value);
}

void TParam::SetAsSmallInt(int value)
{
    SetTyped(ftSmallint, value);
}

void TParam::SetAsWord(int value)
{
    SetTyped(ftWord, value);
}

qint64 TParam::AsLargeInt() const
{
    return IsNull() ? 0 : Value().ToInt64();
}

void TParam::SetAsLargeInt(qint64 value)
{
    SetTyped(ftLargeint, value);
}

double TParam::AsFloat() const
{
    return IsNull() ? 0.0 : Value().ToDouble();
}

void TParam::SetAsFloat(double value)
{
    SetTyped(ftFloat, value);
}

Currency TParam::AsCurrency() const
{
    return IsNull() ? Currency() : Value().ToCurrency();
}

void TParam::SetAsCurrency(Currency value)
{
    SetTyped(ftCurrency, value);
}

void TParam::SetAsBCD(Currency value)
{
    SetTyped(ftBCD, value);
}

bool TParam::AsBoolean() const
{
    return !IsNull() && Value().ToBoolean();
}

void TParam::SetAsBoolean(bool value)
{
    SetTyped(ftBoolean, value);
}

TDateTime TParam::AsDateTime() const
{
    return IsNull() ? 0.0 : Value().ToDateTime();
}

void TParam::SetAsDateTime(TDateTime value)
{
    SetTyped(ftDateTime, Variant::FromDate(value));
}

void TParam::SetAsDate(TDateTime value)
{
    SetTyped(ftDate, Variant::FromDate(value));
}

void TParam::SetAsTime(TDateTime value)
{
    SetTyped(ftTime, Variant::FromDate(value));
}

void TParam::SetAsSQLTimeStamp(TDateTime value)
{
    SetTyped(ftTimeStamp, Variant::FromDate(value));
}

QByteArray TParam::AsBytes() const
{
    // Without bytes, the text form is encoded, so an integer 42 gives the two bytes "42".
    return FHasBytes ? FBytes : AsString().toUtf8();
}

void TParam::SetAsBlob(const QByteArray& value)
{
    FDataType = ftBlob;
    FBound = true;
    FValue = Variant();
    FBytes = value;
    FHasBytes = true;
}

void TParam::SetAsBytes(const QByteArray& value)
{
    SetAsBlob(value);
    // The bytes are stored as for a blob; only the type differs.
    FDataType = ftVarBytes;
}

void TParam::LoadFromStream(QIODevice& stream, TFieldType blobType)
{
    const QByteArray bytes = stream.readAll();
    if (IsTextType(blobType)) {
        SetTyped(blobType, QString::fromUtf8(bytes));
    } else {
        SetAsBlob(bytes);
        // The type is set after SetAsBlob so that the bytes keep the given type, for example
        // ftGraphic.
        FDataType = blobType;
    }
}

void TParam::AssignField(const TField& field)
{
    FName = field.FieldName();
    AssignFieldValue(field, field.AsVariant());
}

void TParam::AssignFieldValue(const TField& field, const Variant& value)
{
    // The type and size come from the field even when the value is null.
    FDataType = field.DataType();
    FSize = field.Size();
    if (value.IsNull() || value.IsEmpty()) {
        Clear();
        // A null field value still marks the parameter bound, with Null as its value.
        FBound = true;
        return;
    }
    // FDataType is already the field's type here, so the value of a blob field becomes bytes.
    SetValue(value);
}

void TParam::Assign(const TParam& source)
{
    // Everything except FCollection is copied, so the parameter stays in its own list.
    FName = source.FName;
    FDataType = source.FDataType;
    FParamType = source.FParamType;
    FSize = source.FSize;
    FPrecision = source.FPrecision;
    FNumericScale = source.FNumericScale;
    FBound = source.FBound;
    FValue = source.FValue;
    FBytes = source.FBytes;
    FHasBytes = source.FHasBytes;
}

TDbParamValue TParam::ToDbParamValue() const
{
    TDbParamValue result;
    result.Name = FName;
    result.DataType = FDataType;
    result.ParamType = FParamType;
    result.IsNull = IsNull();
    // A null returns with only the name and types filled in.
    if (result.IsNull)
        return result;
    if (IsTextType(FDataType)) {
        result.Value = AsString();
    } else if (IsBlobType(FDataType)) {
        result.Value = AsBytes();
    } else {
        switch (FDataType) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftShortint:
        case ftByte:
        case ftAutoInc:
            result.Value = AsInteger();
            break;
        case ftLargeint:
        case ftLongWord:
            result.Value = qlonglong(AsLargeInt());
            break;
        case ftCurrency:
        case ftBCD:
            // Exact: a double would keep about 15 of a Currency's 19 digits.
            result.Value = CurrencyToQVariant(AsCurrency());
            break;
        case ftFloat:
        case ftFMTBcd:
        case ftExtended:
        case ftSingle:
            result.Value = AsFloat();
            break;
        case ftBoolean:
            result.Value = AsBoolean();
            break;
        case ftDate:
            result.Value = DateTimeToQDateTime(AsDateTime()).date();
            break;
        case ftTime:
            result.Value = DateTimeToQDateTime(AsDateTime()).time();
            break;
        case ftDateTime:
        case ftTimeStamp:
        case ftOraTimeStamp:
        case ftTimeStampOffset:
            result.Value = DateTimeToQDateTime(AsDateTime());
            break;
        default:
            // Other types go as stored: the bytes if there are any, otherwise the Variant's own
            // QVariant form.
            result.Value = FHasBytes ? QVariant(FBytes) : FValue.ToQVariant();
            break;
        }
    }
    return result;
}

// --- TParams ---------------------------------------------------------------------------------

TParams::TParams() = default;

TParams::~TParams() = default;

TParam* TParams::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FList[size_t(index)].get();
}

TParam* TParams::CreateParam(TFieldType dataType, const QString& name, TParamType paramType)
{
    auto param = std::make_unique<TParam>(name, dataType, paramType);
    param->FCollection = this;
    FList.push_back(std::move(param));
    return FList.back().get();
}

TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& param : FList) {
        // The first match wins; CreateParam does not prevent two parameters with one name.
        if (SameFieldName(param->Name(), name))
            return param.get();
    }
    return nullptr;
}

TParam* TParams::ParamByName(const QString& name) const
{
    TParam* param = FindParam(name);
    // DatabaseError raises, so the return below is reached only with a parameter.
    if (!param)
        DatabaseError(QString::fromLatin1(SParameterNotFound).arg(name));
    return param;
}

void TParams::RemoveParam(TParam* param)
{
    for (auto it = FList.begin(); it != FList.end(); ++it) {
        if (it->get() == param) {
            FList.erase(it);
            return;
        }
    }
}

void TParams::Clear()
{
    FList.clear();
}

Variant TParams::ParamValues(const QString& names) const
{
    QList<TParam*> params;
    // Names are split at ";", with empty parts skipped and blanks trimmed, so "A; B;" gives A and
    // B. An unknown name raises through ParamByName before any value is read.
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        params.append(ParamByName(part.trimmed()));
    // One name gives the plain value, not a one-element array.
    if (params.size() == 1)
        return params.first()->Value();
    QList<Variant> values;
    for (TParam* param : params)
        values.append(param->Value());
    return VarArrayOf(values);
}

void TParams::SetParamValues(const QString& names, const Variant& values)
{
    QList<TParam*> params;
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        params.append(ParamByName(part.trimmed()));
    if (params.size() == 1) {
        params.first()->SetValue(values);
        return;
    }
    // With "A;B" and [1, 2], A gets 1 and B gets 2 through SetValue, which types any untyped
    // parameter.
    for (int i = 0; i < params.size(); ++i)
        params[i]->SetValue(values.At(i));
}

void TParams::AssignValues(const TParams& source)
{
    for (const auto& from : source.FList) {
        // Source parameters with no namesake here are ignored, and parameters here with no
        // namesake keep their values.
        if (TParam* to = FindParam(from->Name())) {
            const QString name = to->Name();
            const TParamType type = to->ParamType();
            to->Assign(*from);
            // Assign also copies the name and parameter type, so this side's spelling and
            // direction are put back afterwards.
            to->SetName(name);
            to->SetParamType(type);
        }
    }
}

void TParams::Assign(const TParams& source)
{
    if (&source == this)
        return;
    FList.clear();
    // Each copy is first made through CreateParam, so its back-pointer is this list, which Assign
    // leaves alone.
    for (const auto& from : source.FList)
        CreateParam(ftUnknown, QString())->Assign(*from);
}

void TParams::SyncNames(const QStringList& names)
{
    // The old list is moved out, so FindParam below sees only the names placed so far: the names
    // A, B, a give just A and B.
    std::vector<std::unique_ptr<TParam>> old = std::move(FList);
    FList.clear();
    for (const QString& name : names) {
        if (FindParam(name))
            continue;
        // Entries already moved are null, so each old parameter is taken at most once.
        auto it = std::find_if(old.begin(), old.end(),
                               [&](const auto& p) { return p && SameFieldName(p->Name(), name); });
        if (it != old.end()) {
            FList.push_back(std::move(*it));
        } else {
            // New names get untyped input parameters; old parameters that no name matched are
            // destroyed with old on return.
            auto param = std::make_unique<TParam>(name, ftUnknown, ptInput);
            param->FCollection = this;
            FList.push_back(std::move(param));
        }
    }
}

QString TParams::ParseSQL(const QString& sql, bool doCreate)
{
    const QList<TSqlParamRef> refs = FindSqlParams(sql);
    if (doCreate) {
        QStringList names;
        for (const TSqlParamRef& ref : refs)
            names.append(ref.Name);
        SyncNames(names);
    }
    QString result = sql;
    // Replacing from the last reference back keeps each earlier Position valid: in "a=:ID and
    // b=:NAME", replacing ":ID" first would shift the position of NAME by 2.
    for (auto it = refs.crbegin(); it != refs.crend(); ++it)
        result.replace(it->Position, it->Length, QLatin1Char('?'));
    return result;
}

QList<TDbParamValue> TParams::ToDbParamValues() const
{
    QList<TDbParamValue> values;
    for (const auto& param : FList)
        values.append(param->ToDbParamValue());
    return values;
}

// --- SQL scanning ----------------------------------------------------------------------------

namespace {

bool IsParamNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

}  // namespace

QList<TSqlParamRef> FindSqlParams(const QString& sql)
{
    QList<TSqlParamRef> refs;
    // A ":" that ends a code segment, waiting for the quoted name that may follow it.
    qsizetype colon = -1;
    ScanSqlSegments(QStringView(sql), [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        // A quoted name counts only straight after a colon that ended the previous code segment,
        // with at least one character inside closed quotes. For :"My Id" with its colon at 10, the
        // segment runs from 11 to 18, which gives the name My Id, Position 10 and Length 8.
        if (kind == TSqlSegmentKind::QuotedName && colon == from - 1 && to - from > 2
            && SqlSegmentClosed(sql, from, to, kind))
            refs.append({sql.mid(from + 1, to - from - 2), int(colon), int(to - colon)});
        // The colon is cleared for every segment, so it pairs only with the segment right after
        // it.
        colon = -1;
        if (kind != TSqlSegmentKind::Code)
            return;
        for (qsizetype i = from; i < to; ++i) {
            if (sql.at(i) != QLatin1Char(':'))
                continue;
            if (i + 1 < to && sql.at(i + 1) == QLatin1Char(':')) {
                ++i;  // a "::" cast
                continue;
            }
            // A colon at the very end of the segment may be followed by a quoted name in the next
            // segment.
            if (i + 1 == to) {
                colon = i;
                break;
            }
            qsizetype j = i + 1;
            while (j < to && IsParamNameChar(sql.at(j)))
                ++j;
            // A colon with no name character after it, as in ":=" or ": ", gives no reference.
            if (j > i + 1)
                refs.append({sql.mid(i + 1, j - i - 1), int(i), int(j - i)});
            i = j - 1;
        }
    });
    return refs;
}

QStringList SqlParamNames(const QString& sql)
{
    QStringList names;
    for (const TSqlParamRef& ref : FindSqlParams(sql)) {
        // Names are compared without case, and the first spelling is kept; the check scans the
        // names found so far.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const QString& n) { return SameFieldName(n, ref.Name); });
        if (!known)
            names.append(ref.Name);
    }
    return names;
}

}  // namespace vt::db
