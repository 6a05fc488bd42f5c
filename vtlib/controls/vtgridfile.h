#pragma once
// The data grid's layout records of old: one 492-byte record per column (integers little-endian,
// short strings a length byte and that many characters of the system code page), which the grid
// converts into its INI layout when it finds such a file.

#include "platform/vcl/color.h"
#include "platform/vcl/font.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vt {

namespace vcl {
class TColumn;
}

struct TVtGridFile {
    static constexpr int Size = 492;

    QString TitleFontName;
    quint16 TitleFontSize = 8;
    vcl::TFontStyles TitleFontStyle;
    vcl::TColor TitleFontColor = vcl::clWindowText;
    vcl::TColor TitleColor = vcl::clBtnFace;
    QString TitleCaption;
    QString ColumnFontName;
    quint16 ColumnFontSize = 8;
    vcl::TColor ColumnFontColor = vcl::clWindowText;
    vcl::TFontStyles ColumnFontStyle;
    vcl::TColor ColumnColor = vcl::clWindow;
    qint32 ColumnWidth = 64;
    bool ColumnVisible = true;
    QString ColumnFieldName;
    bool ReadOnly = false;
    quint8 ButtonStyle = 0;
    QString PickList;

    // The record at the start of AData (at least Size bytes); a string longer than its place is
    // cut to the place.
    static TVtGridFile FromBytes(const QByteArray& AData);
    // The record's Size bytes (strings longer than their place cut, characters outside the code
    // page as "?").
    QByteArray ToBytes() const;
    // Gives AColumn the record's title font, title colour and caption, font, colour (0, black,
    // as the window colour), width, field name, visibility, read-only flag and button style; the
    // pick list is left.
    void ApplyTo(vcl::TColumn& AColumn) const;
};

// The records of a layout file of old: every whole record of the file, and nothing when it cannot
// be read. A part record at the end is not read.
std::optional<QList<TVtGridFile>> ReadVtGridFiles(const QString& AFileName);

}  // namespace vt
