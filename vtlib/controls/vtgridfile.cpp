/*
 * Reads and writes the grid's fixed-size column layout records of old and puts one onto a grid
 * column. FromBytes picks each field from its fixed offset, ToBytes writes the fields back at the
 * same offsets into a zeroed buffer of Size bytes, and ApplyTo turns them into the column's fonts,
 * colours and flags. ReadVtGridFiles cuts a whole file into consecutive records and passes each
 * one to FromBytes.
 */
#include "vtlib/controls/vtgridfile.h"

#include "platform/rtl/ansi.h"
#include "platform/vcl/column.h"

#include <QFile>
#include <QtEndian>

namespace vt {

namespace {

// Offsets and places of the record's fields.
enum : int {
    kTitleFontName = 0, kTitleFontNamePlace = 52, kTitleFontSize = 52, kTitleFontStyle = 54, kTitleFontColor = 56,
    kTitleColor = 60, kTitleCaption = 64, kTitleCaptionPlace = 51, kColumnFontName = 115, kColumnFontNamePlace = 51,
    kColumnFontSize = 166, kColumnFontColor = 168, kColumnFontStyle = 172, kColumnColor = 176, kColumnWidth = 180,
    kColumnVisible = 184, kColumnFieldName = 185, kColumnFieldNamePlace = 51, kReadOnly = 236, kButtonStyle = 237,
    kPickList = 238, kPickListPlace = 254
};

// Reads a short string whose length byte stands at AOffset, with its characters right after it.
// APlace counts the length byte too, so at most APlace - 1 characters are taken: with a place of
// 51 and a length byte of 60, 50 characters are read.
QString ShortString(const QByteArray& AData, int AOffset, int APlace)
{
    const int length = std::min(int(quint8(AData[AOffset])), APlace - 1);
    return FromAnsi(AData.mid(AOffset + 1, length));
}

void PutShortString(QByteArray& AData, int AOffset, int APlace, const QString& AText)
{
    // The text is cut to the place less its length byte, and never past 255, the most one length
    // byte can hold. The bytes after the written characters stay zero, as ToBytes gives them.
    const QByteArray bytes = ToAnsi(AText).left(std::min(APlace - 1, 255));
    AData[AOffset] = char(bytes.size());
    AData.replace(AOffset + 1, bytes.size(), bytes);
}

qint32 Int32(const QByteArray& AData, int AOffset)
{
    return qFromLittleEndian<qint32>(AData.constData() + AOffset);
}

void PutInt32(QByteArray& AData, int AOffset, qint32 AValue)
{
    qToLittleEndian<qint32>(AValue, AData.data() + AOffset);
}

// Builds the font of a stored name, size and style. A stored size of 0 or less becomes 1 point,
// because QFont ignores a point size below 1.
QFont FontOf(const QString& AName, int ASize, vcl::TFontStyles AStyle)
{
    QFont font(AName);
    font.setPointSize(std::max(ASize, 1));
    font.setBold(AStyle.testFlag(vcl::fsBold));
    font.setItalic(AStyle.testFlag(vcl::fsItalic));
    font.setUnderline(AStyle.testFlag(vcl::fsUnderline));
    font.setStrikeOut(AStyle.testFlag(vcl::fsStrikeOut));
    return font;
}

}  // namespace

TVtGridFile TVtGridFile::FromBytes(const QByteArray& AData)
{
    TVtGridFile r;
    r.TitleFontName = ShortString(AData, kTitleFontName, kTitleFontNamePlace);
    r.TitleFontSize = qFromLittleEndian<quint16>(AData.constData() + kTitleFontSize);
    // Only the low four bits of the style byte are taken as style flags; the higher bits are
    // dropped.
    r.TitleFontStyle = vcl::TFontStyles::fromInt(quint8(AData[kTitleFontStyle]) & 0xF);
    r.TitleFontColor = Int32(AData, kTitleFontColor);
    r.TitleColor = Int32(AData, kTitleColor);
    r.TitleCaption = ShortString(AData, kTitleCaption, kTitleCaptionPlace);
    r.ColumnFontName = ShortString(AData, kColumnFontName, kColumnFontNamePlace);
    r.ColumnFontSize = qFromLittleEndian<quint16>(AData.constData() + kColumnFontSize);
    r.ColumnFontColor = Int32(AData, kColumnFontColor);
    r.ColumnFontStyle = vcl::TFontStyles::fromInt(quint8(AData[kColumnFontStyle]) & 0xF);
    r.ColumnColor = Int32(AData, kColumnColor);
    r.ColumnWidth = Int32(AData, kColumnWidth);
    r.ColumnVisible = AData[kColumnVisible] != 0;
    r.ColumnFieldName = ShortString(AData, kColumnFieldName, kColumnFieldNamePlace);
    r.ReadOnly = AData[kReadOnly] != 0;
    r.ButtonStyle = quint8(AData[kButtonStyle]);
    r.PickList = ShortString(AData, kPickList, kPickListPlace);
    return r;
}

QByteArray TVtGridFile::ToBytes() const
{
    // Starts from Size zero bytes, so every byte a field leaves unused, string tails included, is
    // zero.
    QByteArray data(Size, '\0');
    PutShortString(data, kTitleFontName, kTitleFontNamePlace, TitleFontName);
    qToLittleEndian<quint16>(TitleFontSize, data.data() + kTitleFontSize);
    data[kTitleFontStyle] = char(TitleFontStyle.toInt());
    PutInt32(data, kTitleFontColor, TitleFontColor);
    PutInt32(data, kTitleColor, TitleColor);
    PutShortString(data, kTitleCaption, kTitleCaptionPlace, TitleCaption);
    PutShortString(data, kColumnFontName, kColumnFontNamePlace, ColumnFontName);
    qToLittleEndian<quint16>(ColumnFontSize, data.data() + kColumnFontSize);
    PutInt32(data, kColumnFontColor, ColumnFontColor);
    data[kColumnFontStyle] = char(ColumnFontStyle.toInt());
    PutInt32(data, kColumnColor, ColumnColor);
    PutInt32(data, kColumnWidth, ColumnWidth);
    data[kColumnVisible] = char(ColumnVisible ? 1 : 0);
    PutShortString(data, kColumnFieldName, kColumnFieldNamePlace, ColumnFieldName);
    data[kReadOnly] = char(ReadOnly ? 1 : 0);
    data[kButtonStyle] = char(ButtonStyle);
    PutShortString(data, kPickList, kPickListPlace, PickList);
    return data;
}

void TVtGridFile::ApplyTo(vcl::TColumn& AColumn) const
{
    vcl::TColumnTitle* title = AColumn.Title();
    title->SetFont(FontOf(TitleFontName, TitleFontSize, TitleFontStyle));
    title->SetFontColor(TitleFontColor);
    title->SetColor(TitleColor);
    title->SetCaption(TitleCaption);
    AColumn.SetFont(FontOf(ColumnFontName, ColumnFontSize, ColumnFontStyle));
    AColumn.SetFontColor(ColumnFontColor);
    AColumn.SetColor(ColumnColor == vcl::clBlack ? vcl::clWindow : ColumnColor);
    AColumn.SetWidth(ColumnWidth);
    AColumn.SetFieldName(ColumnFieldName);
    AColumn.SetVisible(ColumnVisible);
    AColumn.SetReadOnly(ReadOnly);
    // A stored button style past cbsNone is held at cbsNone.
    AColumn.SetButtonStyle(std::min<int>(ButtonStyle, vcl::cbsNone));
}

std::optional<QList<TVtGridFile>> ReadVtGridFiles(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    QList<TVtGridFile> records;
    // Steps through the data in whole records: a 1,000-byte file gives records at 0 and 492, and
    // its last 16 bytes are not read. An empty file gives an empty list, not nullopt; only a file
    // that cannot be opened gives nullopt.
    for (qsizetype at = 0; at + TVtGridFile::Size <= data.size(); at += TVtGridFile::Size)
        records.append(TVtGridFile::FromBytes(data.mid(at, TVtGridFile::Size)));
    return records;
}

}  // namespace vt
