// The binary fields, the blob fields (memo and graphic among them) and the stream over a blob.

#include "platform/db/fieldclasses.h"

#include "platform/db/dataset.h"
#include "platform/db/fields_p.h"
#include "platform/rtl/exception.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace vt::db {

// --- TBinaryField ----------------------------------------------------------------------------

TBinaryField::TBinaryField(TFieldType dataType, int size) : TField(dataType)
{
    // Sets the size without the open check: a binary field is given its size when it is made,
    // before any data set holds it.
    InitSize(size);
}

TBytesField::TBytesField() : TBytesField(ftBytes) {}
// A bytes field starts with a Size of 16 bytes. SetAsBytes cuts longer values to that many bytes.
TBytesField::TBytesField(TFieldType dataType) : TBinaryField(dataType, 16) {}
// Differs from TBytesField only in its type, ftVarBytes; size and conversions are the same.
TVarBytesField::TVarBytesField() : TBytesField(ftVarBytes) {}

QString TBinaryField::AsString() const
{
    // The bytes are read as UTF-8. Sequences that are not valid UTF-8 come out as replacement
    // characters.
    return QString::fromUtf8(AsBytes());
}

void TBinaryField::SetAsString(const QString& value)
{
    // The UTF-8 form goes through SetAsBytes, so a text longer than Size in bytes is cut, possibly
    // inside a character.
    SetAsBytes(value.toUtf8());
}

Variant TBinaryField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : BytesToVariant(stored.toByteArray());
}

void TBinaryField::SetAsVariant(const Variant& value)
{
    // Null or Unassigned clears the field. Other values go through VariantToBytes, so text is kept
    // as its UTF-8 bytes.
    if (Empty(value))
        Clear();
    else
        SetAsBytes(VariantToBytes(value));
}

QByteArray TBinaryField::AsBytes() const
{
    // A null value converts to an empty array, so a null field reads as no bytes.
    return GetData().toByteArray();
}

void TBinaryField::SetAsBytes(const QByteArray& value)
{
    // Size 0 sets no limit. With Size 16, a 20-byte value keeps its first 16 bytes.
    SetData(Size() > 0 && value.size() > Size() ? value.left(Size()) : value);
}

QString TBinaryField::GetText(bool) const
{
    // Display and edit text are both the UTF-8 reading of the bytes; the flag is not used.
    return AsString();
}

QVariant TBinaryField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    // Driver text becomes its UTF-8 bytes; any other type goes through QVariant's conversion to
    // bytes.
    if (driverValue.typeId() == QMetaType::QString)
        return driverValue.toString().toUtf8();
    return driverValue.toByteArray();
}

QVariant TBinaryField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toByteArray());
}

namespace {

// The set a binary value's text is in: its data set's connection's.
TDbTextCodec BinaryCodec(const TField& field)
{
    // Without a data set, a default-constructed codec is used.
    return field.DataSet() ? field.DataSet()->BinaryTextCodec() : TDbTextCodec();
}

}  // namespace

// --- TBlobField ------------------------------------------------------------------------------

TBlobField::TBlobField() : TBlobField(ftBlob) {}
TBlobField::TBlobField(TFieldType dataType) : TField(dataType) {}
TMemoField::TMemoField() : TMemoField(ftMemo) {}
TMemoField::TMemoField(TFieldType dataType) : TBlobField(dataType) {}
TWideMemoField::TWideMemoField() : TMemoField(ftWideMemo) {}
TGraphicField::TGraphicField() : TBlobField(ftGraphic) {}

int TBlobField::BlobSize() const
{
    // Counts the bytes of AsBytes, so a memo counts UTF-8 bytes, not characters: "é" gives 2.
    return int(AsBytes().size());
}

QString TBlobField::AsString() const
{
    const QVariant v = GetData();
    // A memo keeps its value as a QString. Any other blob keeps bytes and decodes them with the
    // connection's codec.
    return IsTextBlob() ? v.toString() : BinaryCodec(*this).Decode(v.toByteArray());
}

void TBlobField::SetAsString(const QString& value)
{
    // An empty blob is a null one, as in Delphi.
    if (value.isEmpty())
        Clear();
    else if (IsTextBlob())
        SetData(value);
    else
        SetData(BinaryCodec(*this).Encode(value));
}

Variant TBlobField::ToVariant(const QVariant& stored) const
{
    if (stored.isNull())
        return Null();
    // A memo gives a text Variant, other blobs a byte array.
    return IsTextBlob() ? Variant(stored.toString()) : BytesToVariant(stored.toByteArray());
}

void TBlobField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else if (value.IsArray() || !IsTextBlob())
        SetAsBytes(VariantToBytes(value));
    else
        SetAsString(value.ToString());
}

QByteArray TBlobField::AsBytes() const
{
    const QVariant v = GetData();
    // A memo gives the UTF-8 bytes of its text.
    return IsTextBlob() ? v.toString().toUtf8() : v.toByteArray();
}

void TBlobField::SetAsBytes(const QByteArray& value)
{
    // No bytes means null, just as empty text does in SetAsString.
    if (value.isEmpty())
        Clear();
    else if (IsTextBlob())
        SetData(QString::fromUtf8(value));
    else
        SetData(value);
}

QString TBlobField::GetText(bool) const
{
    // Delphi's class tag: the class name without "T" and "Field", upper case when there is data.
    QString name = ClassName();
    if (name.startsWith(QLatin1Char('T')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1String("Field"), Qt::CaseInsensitive))
        name.chop(5);
    const QString tag = QLatin1Char('(') + name + QLatin1Char(')');
    // For TMemoField this gives "(Memo)" when null and "(MEMO)" when there is data.
    return IsNull() ? tag : tag.toUpper();
}

QVariant TBlobField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    if (IsTextBlob()) {
        // A memo reads driver bytes as UTF-8 text.
        return driverValue.typeId() == QMetaType::QByteArray
                   ? QVariant(QString::fromUtf8(driverValue.toByteArray()))
                   : QVariant(driverValue.toString());
    }
    if (driverValue.typeId() == QMetaType::QString)
        return driverValue.toString().toUtf8();
    return driverValue.toByteArray();
}

QVariant TBlobField::ToDriver(const QVariant& stored) const
{
    if (stored.isNull())
        return QVariant();
    return IsTextBlob() ? QVariant(stored.toString()) : QVariant(stored.toByteArray());
}

std::unique_ptr<TBlobStream> TBlobField::CreateBlobStream(TBlobStreamMode mode)
{
    // The stream writes its buffer back through this field's SetAsBytes when it is flushed, closed
    // or destroyed.
    return std::make_unique<TBlobStream>(*this, mode);
}

void TBlobField::SaveToStream(QIODevice& stream) const
{
    const QByteArray bytes = AsBytes();
    // A short write raises EWriteError.
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TBlobField::LoadFromStream(QIODevice& stream)
{
    // Takes everything from the stream's current position to its end; nothing read clears the
    // field.
    SetAsBytes(stream.readAll());
}

void TBlobField::SaveToFile(const QString& fileName) const
{
    QFile file(fileName);
    // Truncate: an existing file's content is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    SaveToStream(file);
}

void TBlobField::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    LoadFromStream(file);
}

// --- TBlobStream -----------------------------------------------------------------------------

TBlobStream::TBlobStream(TBlobField& field, TBlobStreamMode mode) : FField(field), FMode(mode)
{
    // bmWrite starts from an empty buffer, so the field's old bytes are replaced. The other modes
    // start from a copy of the field's bytes.
    if (mode != bmWrite)
        setData(field.AsBytes());
    // Only bmRead opens read-only; the other modes can write.
    open(mode == bmRead ? QIODevice::ReadOnly : QIODevice::ReadWrite);
}

TBlobStream::~TBlobStream()
{
    try {
        // Writes back edits that close has not already written.
        Flush();
    } catch (const std::exception&) {
        // A destructor cannot report it; close() does.
    }
}

qint64 TBlobStream::writeData(const char* data, qint64 length)
{
    // Marks the buffer as changed so that a read-write stream writes back in Flush.
    FWritten = true;
    return QBuffer::writeData(data, length);
}

void TBlobStream::close()
{
    Flush();
    QBuffer::close();
}

void TBlobStream::Flush()
{
    // Nothing is written for bmRead, or for a read-write stream that nobody wrote to. A bmWrite
    // stream writes back even with nothing written, which clears the field.
    if (FMode == bmRead || !(FWritten || FMode == bmWrite))
        return;
    FWritten = false;
    // Once written, a later close or the destructor does not write again.
    FMode = bmRead;
    // The whole buffer replaces the value; an empty buffer makes the field null.
    FField.SetAsBytes(data());
}

}  // namespace vt::db
