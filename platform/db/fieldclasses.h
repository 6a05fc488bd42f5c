#pragma once
// The field classes with Delphi's class names and conversion rules: TStringField, TIntegerField,
// TFloatField, TDateTimeField, TBlobField and their kin. Code that only reads and writes fields
// through TField needs fields.h alone.

#include "platform/db/fields.h"

#include <QBuffer>

class QIODevice;

namespace vt::db {

// Delphi's TBlobStreamMode.
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

#define VT_FIELD_CLASS(Name)                                              \
public:                                                                   \
    static const TFieldClassInfo ClassInfo;                               \
    TFieldClass FieldClass() const override { return &ClassInfo; }

// Delphi's TStringField: text of at most Size characters (longer text is cut, as in Delphi).
class TStringField : public TField {
    VT_FIELD_CLASS(TStringField)
public:
    TStringField();
    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    // True when the text starts with T, t, Y or y; setting writes "T" or "F".
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

protected:
    explicit TStringField(TFieldType dataType, int size);
    int DefaultWidth() const override { return Size(); }
    bool PublishesSize() const override { return true; }
    void CheckSize(int size) const override;
};

// Delphi's TWideStringField.
class TWideStringField : public TStringField {
    VT_FIELD_CLASS(TWideStringField)
public:
    TWideStringField();
};

// Delphi's TGuidField: a GUID as text of 38 characters.
class TGuidField : public TStringField {
    VT_FIELD_CLASS(TGuidField)
public:
    TGuidField();

protected:
    void CheckSize(int size) const override;
};

// Delphi's TNumericField: DisplayFormat and EditFormat (FormatFloat's formats), right-aligned.
class TNumericField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& format);
    void AssignProperties(const TField& source) override;

protected:
    explicit TNumericField(TFieldType dataType);
    // DisplayFormat for the display text, EditFormat (or DisplayFormat when it is empty) for
    // the edit text, as Delphi picks them.
    const QString& FormatFor(bool displayText) const;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

// What the integer field classes share, whatever their width: a whole number within the kind's
// range, or within MinValue..MaxValue while either is not 0, kept as a 64-bit integer. A kind whose
// range fits 32 bits reads text as a 32-bit integer, as Delphi's Longint fields do; a wider kind
// reads 64-bit text and refuses AsInteger for a value beyond 32 bits.
class TIntegerFieldBase : public TNumericField {
public:
    qint64 MinValue() const { return FMinValue; }
    void SetMinValue(qint64 value) { FMinValue = value; }
    qint64 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint64 value) { FMaxValue = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    // Exact for every whole amount Currency holds; a value beyond its range raises EConvertError.
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    // Takes MinValue and MaxValue from any integer field as well.
    void AssignProperties(const TField& source) override;

protected:
    TIntegerFieldBase(TFieldType dataType, qint64 low, qint64 high);
    QString DefaultValidChars() const override;
    // Checks the range and stores.
    void StoreInteger(qint64 value);
    // The Variant kind the class gives (varInteger, varSmallint, varInt64, ...).
    virtual Variant MakeVariant(qint64 value) const = 0;

private:
    // The kind's range passes 32 bits.
    bool Wide() const;

    qint64 FLow;
    qint64 FHigh;
    qint64 FMinValue = 0;
    qint64 FMaxValue = 0;
};

// Delphi's TIntegerField and its narrower kinds: a 32-bit integer.
class TIntegerField : public TIntegerFieldBase {
    VT_FIELD_CLASS(TIntegerField)
public:
    TIntegerField();

protected:
    TIntegerField(TFieldType dataType, qint64 low, qint64 high);
    int DefaultWidth() const override { return 11; }
    Variant MakeVariant(qint64 value) const override { return Variant(int(value)); }
};

class TSmallintField : public TIntegerField {
    VT_FIELD_CLASS(TSmallintField)
public:
    TSmallintField();

protected:
    int DefaultWidth() const override { return 6; }
    Variant MakeVariant(qint64 value) const override { return Variant(qint16(value)); }
};

class TShortintField : public TIntegerField {
    VT_FIELD_CLASS(TShortintField)
public:
    TShortintField();

protected:
    int DefaultWidth() const override { return 4; }
    Variant MakeVariant(qint64 value) const override { return Variant(qint8(value)); }
};

class TByteField : public TIntegerField {
    VT_FIELD_CLASS(TByteField)
public:
    TByteField();

protected:
    int DefaultWidth() const override { return 3; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint8(value)); }
};

class TWordField : public TIntegerField {
    VT_FIELD_CLASS(TWordField)
public:
    TWordField();

protected:
    int DefaultWidth() const override { return 6; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint16(value)); }
};

class TAutoIncField : public TIntegerField {
    VT_FIELD_CLASS(TAutoIncField)
public:
    TAutoIncField();
};

// Delphi's TLargeintField: a 64-bit integer.
class TLargeintField : public TIntegerFieldBase {
    VT_FIELD_CLASS(TLargeintField)
public:
    TLargeintField();

protected:
    TLargeintField(TFieldType dataType, qint64 low, qint64 high);
    int DefaultWidth() const override { return 15; }
    Variant MakeVariant(qint64 value) const override { return Variant(value); }
};

// Delphi's TLongWordField: 0 .. 4294967295.
class TLongWordField : public TLargeintField {
    VT_FIELD_CLASS(TLongWordField)
public:
    TLongWordField();

protected:
    int DefaultWidth() const override { return 10; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint32(value)); }
};

// Delphi's TFloatField: a double shown with Precision significant digits (15), or in the
// currency form when Currency is set; MinValue..MaxValue checked when either is not 0.
class TFloatField : public TNumericField {
    VT_FIELD_CLASS(TFloatField)
public:
    TFloatField();
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    TFloatField(TFieldType dataType, int precision);
    QString DefaultValidChars() const override;
    // The value as the class keeps it (TSingleField rounds to single precision).
    virtual double Normalize(double value) const { return value; }

private:
    bool FCurrency = false;
    int FPrecision;
    double FMinValue = 0;
    double FMaxValue = 0;
};

// Delphi's TCurrencyField: a TFloatField with Currency set.
class TCurrencyField : public TFloatField {
    VT_FIELD_CLASS(TCurrencyField)
public:
    TCurrencyField();
};

// Delphi's TExtendedField (kept as a double here, 18 digits shown).
class TExtendedField : public TFloatField {
    VT_FIELD_CLASS(TExtendedField)
public:
    TExtendedField();
};

// Delphi's TSingleField: a single-precision float.
class TSingleField : public TFloatField {
    VT_FIELD_CLASS(TSingleField)
public:
    TSingleField();

protected:
    double Normalize(double value) const override { return double(float(value)); }
};

// Delphi's TBCDField: an exact Currency value (four decimals); Size is the number of decimals
// and Precision the number of digits the column holds. It reaches drivers and comes from them as
// the Currency itself (CurrencyToQVariant), never through a double.
class TBCDField : public TNumericField {
    VT_FIELD_CLASS(TBCDField)
public:
    TBCDField();
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    explicit TBCDField(TFieldType dataType);
    QString DefaultValidChars() const override;
    bool PublishesSize() const override { return true; }
    void CheckSize(int size) const override;

private:
    bool FCurrency = false;
    int FPrecision = 0;
};

// Delphi's TFMTBCDField: a decimal with Size decimals, for columns Currency cannot hold; kept as
// a double here (15 significant digits). By class name it derives from TNumericField, as in Delphi.
class TFMTBCDField : public TFloatField {
    VT_FIELD_CLASS(TFMTBCDField)
public:
    TFMTBCDField();

protected:
    bool PublishesSize() const override { return true; }
};

// Delphi's TBooleanField; DisplayValues "Yes;No" names the two texts ("True;False" when empty).
class TBooleanField : public TField {
    VT_FIELD_CLASS(TBooleanField)
public:
    TBooleanField();
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& values);

    QString AsString() const override;
    // Empty text clears (or sets the value whose text is empty); otherwise the text must start
    // one of the two texts, without regard to case.
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    int DefaultWidth() const override { return 5; }

private:
    QString FDisplayValues;
    QString FTexts[2];  // false, true
};

// Delphi's TDateTimeField and its date and time kinds: a TDateTime shown by DisplayFormat
// (FormatDateTime), else by the short date (TDateField), the long time (TTimeField) or "c".
// TDateField keeps only the date part, TTimeField only the time part.
class TDateTimeField : public TField {
    VT_FIELD_CLASS(TDateTimeField)
public:
    TDateTimeField();
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    explicit TDateTimeField(TFieldType dataType);
    int DefaultWidth() const override
    {
        return DataType() == ftDate || DataType() == ftTime ? 10 : 18;
    }
    // The value as the class keeps it (date or time part).
    TDateTime Normalize(TDateTime value) const;

private:
    QString FDisplayFormat;
};

class TDateField : public TDateTimeField {
    VT_FIELD_CLASS(TDateField)
public:
    TDateField();
};

class TTimeField : public TDateTimeField {
    VT_FIELD_CLASS(TTimeField)
public:
    TTimeField();
};

// Delphi's TSQLTimeStampField (a TDateTime here), with DisplayFormat as the date-time field. It
// shares the date-time field's code, but by class name it derives from TField, as in Delphi.
class TSQLTimeStampField : public TDateTimeField {
    VT_FIELD_CLASS(TSQLTimeStampField)
public:
    TSQLTimeStampField();

protected:
    explicit TSQLTimeStampField(TFieldType dataType);
};

// Delphi's TSQLTimeStampOffsetField (the offset is not kept).
class TSQLTimeStampOffsetField : public TSQLTimeStampField {
    VT_FIELD_CLASS(TSQLTimeStampOffsetField)
public:
    TSQLTimeStampOffsetField();
};

// Delphi's TBinaryField: bytes; Value is a byte array, AsString the bytes as UTF-8.
class TBinaryField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

protected:
    TBinaryField(TFieldType dataType, int size);
    bool IsBlob() const override { return true; }
    bool PublishesSize() const override { return true; }
};

// Delphi's TBytesField: at most Size bytes.
class TBytesField : public TBinaryField {
    VT_FIELD_CLASS(TBytesField)
public:
    TBytesField();

protected:
    explicit TBytesField(TFieldType dataType);
};

class TVarBytesField : public TBytesField {
    VT_FIELD_CLASS(TVarBytesField)
public:
    TVarBytesField();
};

class TBlobField;

// The stream of a blob field (Delphi's CreateBlobStream): a QBuffer over a copy of the contents;
// in bmWrite (which starts empty) and bmReadWrite the written contents go into the field when the
// stream is closed or destroyed, which needs the data set in edit or insert.
class TBlobStream : public QBuffer {
public:
    TBlobStream(TBlobField& field, TBlobStreamMode mode);
    ~TBlobStream() override;
    // Writes what was written back into the field (in a writing mode) and closes; raises
    // EDatabaseError when the data set is not in edit or insert. The destructor does the same
    // but cannot report a failure.
    void close() override;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    void Flush();
    TBlobField& FField;
    TBlobStreamMode FMode;
    bool FWritten = false;
};

// Delphi's TBlobField and its text and graphic kinds. A blob keeps bytes; a memo keeps text
// (its bytes and streams are UTF-8). DisplayText is the class's tag, "(BLOB)", "(MEMO)",
// "(WIDEMEMO)" or "(GRAPHIC)", in lower case when empty.
class TBlobField : public TField {
    VT_FIELD_CLASS(TBlobField)
public:
    TBlobField();
    // Size of the contents in bytes.
    int BlobSize() const;

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

    // A stream over the contents (see TBlobStream).
    std::unique_ptr<TBlobStream> CreateBlobStream(TBlobStreamMode mode);
    // Writes the contents to stream / replaces them with what is left in stream.
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);
    // Raises EFCreateError / EFOpenError when the file cannot be written / read.
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

protected:
    explicit TBlobField(TFieldType dataType);
    bool IsBlob() const override { return true; }
    bool IsTextBlob() const override
    {
        return DataType() == ftMemo || DataType() == ftWideMemo || DataType() == ftFmtMemo;
    }
    bool PublishesSize() const override { return true; }
};

class TMemoField : public TBlobField {
    VT_FIELD_CLASS(TMemoField)
public:
    TMemoField();

protected:
    explicit TMemoField(TFieldType dataType);
};

class TWideMemoField : public TMemoField {
    VT_FIELD_CLASS(TWideMemoField)
public:
    TWideMemoField();
};

class TGraphicField : public TBlobField {
    VT_FIELD_CLASS(TGraphicField)
public:
    TGraphicField();
};

// Delphi's TVariantField: any value, kept as the driver gave it.
class TVariantField : public TField {
    VT_FIELD_CLASS(TVariantField)
public:
    TVariantField();
    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
};

// Delphi's object and interface field classes; they carry no value of their own here and are
// known so that code naming them (by class name) finds them.
class TObjectField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

protected:
    explicit TObjectField(TFieldType dataType) : TField(dataType) {}
};

class TADTField : public TObjectField {
    VT_FIELD_CLASS(TADTField)
public:
    TADTField() : TObjectField(ftADT) {}
};

class TArrayField : public TObjectField {
    VT_FIELD_CLASS(TArrayField)
public:
    TArrayField() : TObjectField(ftArray) {}
};

class TDataSetField : public TObjectField {
    VT_FIELD_CLASS(TDataSetField)
public:
    TDataSetField() : TObjectField(ftDataSet) {}

protected:
    explicit TDataSetField(TFieldType dataType) : TObjectField(dataType) {}
};

class TReferenceField : public TDataSetField {
    VT_FIELD_CLASS(TReferenceField)
public:
    TReferenceField() : TDataSetField(ftReference) {}
};

class TInterfaceField : public TField {
    VT_FIELD_CLASS(TInterfaceField)
public:
    TInterfaceField() : TField(ftInterface) {}

protected:
    explicit TInterfaceField(TFieldType dataType) : TField(dataType) {}
};

class TIDispatchField : public TInterfaceField {
    VT_FIELD_CLASS(TIDispatchField)
public:
    TIDispatchField() : TInterfaceField(ftIDispatch) {}
};

#undef VT_FIELD_CLASS

}  // namespace vt::db
