#pragma once
// Delphi's TParams and TParam: the parameters of a statement, by name (without case) and by
// position, each typed (string, memo and wide kinds kept apart) and possibly null; and the
// reading of ":NAME" parameters out of SQL text.

#include "platform/rtl/trackedobject.h"
#include "platform/db/dbtypes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace vt::db {

class TField;
class TParams;

class TParam : public TTrackedObject {
public:
    explicit TParam(const QString& name = QString(), TFieldType dataType = ftUnknown,
                    TParamType paramType = ptInput);
    TParam(const TParam&) = delete;
    TParam& operator=(const TParam&) = delete;

    // The list the parameter belongs to, or nullptr.
    TParams* Collection() const { return FCollection; }
    // Position in its list; -1 without one.
    int Index() const;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // ftUnknown until a type is set or a value gives one.
    TFieldType DataType() const { return FDataType; }
    // Sets the type; the value stays and is converted when it is bound.
    void SetDataType(TFieldType type) { FDataType = type; }
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType type) { FParamType = type; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision) { FPrecision = precision; }
    int NumericScale() const { return FNumericScale; }
    void SetNumericScale(int scale) { FNumericScale = scale; }
    // A value has been given since the parameter was made or cleared.
    bool Bound() const { return FBound; }
    void SetBound(bool bound) { FBound = bound; }

    // No value, or Null.
    bool IsNull() const;
    // Makes the value Null; the type stays.
    void Clear();

    // The value (Unassigned at first; bytes of a blob as a byte array). Setting a parameter of
    // no type gives it the value's type: integers ftSmallint/ftWord/ftInteger/ftLargeint,
    // floats ftFloat, Currency ftCurrency, dates ftDateTime, Boolean ftBoolean, text ftString,
    // a byte array ftBlob.
    Variant Value() const;
    void SetValue(const Variant& value);

    // Typed setters give the parameter their type (SetAsString ftString, SetAsWideString
    // ftWideString, SetAsMemo ftMemo, ...); getters convert with Variant's rules and read a
    // null value as "", 0, False or 0.0.
    QString AsString() const;
    void SetAsString(const QString& value);
    QString AsWideString() const { return AsString(); }
    void SetAsWideString(const QString& value);
    QString AsMemo() const { return AsString(); }
    void SetAsMemo(const QString& value);
    QString AsWideMemo() const { return AsString(); }
    void SetAsWideMemo(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    void SetAsSmallInt(int value);
    void SetAsWord(int value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    Currency AsBCD() const { return AsCurrency(); }
    void SetAsBCD(Currency value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    TDateTime AsDate() const { return AsDateTime(); }
    void SetAsDate(TDateTime value);
    TDateTime AsTime() const { return AsDateTime(); }
    void SetAsTime(TDateTime value);
    TDateTime AsSQLTimeStamp() const { return AsDateTime(); }
    void SetAsSQLTimeStamp(TDateTime value);
    // Bytes: the blob's bytes, or the text as UTF-8.
    QByteArray AsBytes() const;
    QByteArray AsBlob() const { return AsBytes(); }
    void SetAsBlob(const QByteArray& value);
    void SetAsBytes(const QByteArray& value);
    // Reads the rest of stream as the value, with blobType (ftBlob, ftMemo, ...).
    void LoadFromStream(QIODevice& stream, TFieldType blobType);

    // Takes the name, type and value of field.
    void AssignField(const TField& field);
    // Takes the type of field and value.
    void AssignFieldValue(const TField& field, const Variant& value);
    // Takes name, types, sizes and value of source.
    void Assign(const TParam& source);
    // The parameter as a statement binds it (see TDbParamValue): text for the string and memo
    // kinds, int or qlonglong, double, the Currency of ftCurrency and ftBCD (CurrencyToQVariant;
    // a value beyond its range raises EVariantError), bool, QDate/QTime/QDateTime, QByteArray for
    // blobs.
    TDbParamValue ToDbParamValue() const;

private:
    friend class TParams;
    void SetTyped(TFieldType type, const Variant& value);

    TParams* FCollection = nullptr;
    QString FName;
    TFieldType FDataType;
    TParamType FParamType;
    int FSize = 0;
    int FPrecision = 0;
    int FNumericScale = 0;
    bool FBound = false;
    Variant FValue;
    // Blob contents: kept apart from the Variant, which has no bytes of its own.
    QByteArray FBytes;
    bool FHasBytes = false;
};

// The parameters of a statement; names compared as AnsiSameText does.
class TParams : public TTrackedObject {
public:
    TParams();
    ~TParams();
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    int Count() const { return int(FList.size()); }
    // Parameter index; raises EListError "List index out of bounds (n)" outside 0..Count-1.
    TParam* operator[](int index) const;
    TParam* Items(int index) const { return (*this)[index]; }
    // Adds a parameter.
    TParam* CreateParam(TFieldType dataType, const QString& name, TParamType paramType = ptInput);
    // The parameter of that name, or nullptr.
    TParam* FindParam(const QString& name) const;
    // The parameter of that name; raises EDatabaseError "Parameter 'X' not found".
    TParam* ParamByName(const QString& name) const;
    // Removes and destroys param.
    void RemoveParam(TParam* param);
    void Clear();
    // The value of one parameter, or an array of several ("A;B").
    Variant ParamValues(const QString& names) const;
    void SetParamValues(const QString& names, const Variant& values);
    // Copies the values (and types) of the parameters of source that have a namesake here.
    void AssignValues(const TParams& source);
    // Makes this list a copy of source.
    void Assign(const TParams& source);
    // Reads the ":NAME" parameters of sql; with doCreate, the list becomes one parameter per
    // name in order of first use (values of names already here are kept). Returns sql with each
    // parameter replaced by "?".
    QString ParseSQL(const QString& sql, bool doCreate);
    // Makes the list one parameter per name, in the names' order: a parameter already here
    // under a name (without case) stays with its type and value, the others go, new names get
    // new parameters.
    void SyncNames(const QStringList& names);
    // Every parameter as a statement binds it, in order.
    QList<TDbParamValue> ToDbParamValues() const;

private:
    std::vector<std::unique_ptr<TParam>> FList;
};

// One ":NAME" in SQL text: the name (without the colon or quotes), where its colon stands and
// how many characters it takes.
struct TSqlParamRef {
    QString Name;
    int Position = 0;
    int Length = 0;
};

// The parameters of sql in order: ":" followed by letters, digits, "_", "$" or "#", or by a
// name in double quotes. String literals, quoted identifiers, "--" and "/* */" comments, "::"
// and ":=" are skipped.
QList<TSqlParamRef> FindSqlParams(const QString& sql);
// The distinct parameter names of sql in order of first use.
QStringList SqlParamNames(const QString& sql);

}  // namespace vt::db
