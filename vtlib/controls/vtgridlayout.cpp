/*
 * Names, reads and writes the grid's layout files and its Enter-order file, and builds the SQL
 * condition of the selected rows. LoadVtGridLayout first hands an old-style ".ini" to
 * ConvertOldLayout, which applies its records and saves them through SaveVtGridLayout. It then
 * reads the ".agr" file that VtGridLayoutFile names and dresses each column through ApplySection.
 * SaveVtGridLayout writes the same keys that ApplySection reads, so a saved layout loads back into
 * the same columns.
 */
#include "vtlib/controls/vtgridlayout.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/column.h"
#include "platform/vcl/jvdbgrid.h"
#include "vtlib/controls/vtgridfile.h"
#include "vtlib/core/data/sqlmarkers.h"
#include "vtlib/core/log/logger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>

namespace vt {

namespace {

// The name of the section that holds the grid-wide settings, the fixed columns and the row height,
// rather than a column's.
const QString kSelfGrid = QStringLiteral("SELFGRID");

bool EndsInIni(const QString& AFileName)
{
    return AFileName.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

// A font set in pixels reports a point size of -1. QFontInfo then gives the point size the font
// resolves to, so the file gets a real size.
int PointSize(const QFont& AFont)
{
    return AFont.pointSize() > 0 ? AFont.pointSize() : QFontInfo(AFont).pointSize();
}

// The column of the first field named AFieldName exactly, or nullptr.
vcl::TColumn* ColumnOfField(const vcl::TDBGridColumns& AColumns, const QString& AFieldName)
{
    for (int i = 0; i < AColumns.Count(); ++i) {
        if (AColumns.Items(i)->FieldName() == AFieldName)
            return AColumns.Items(i);
    }
    return nullptr;
}

// A file of old with one record per column is applied to the columns in order and the layout then
// goes to the ".agr" file, which takes the old file's place. One that holds nothing to apply (it
// cannot be read, holds no record, or another count) never costs the user a layout: beside an
// ".agr" both files stay as they are; without one, a file of another count is dropped and the
// layout as it is becomes the ".agr".
void ConvertOldLayout(vcl::TJvDBGrid& AGrid, const QString& AFileName)
{
    vcl::TDBGridColumns* columns = AGrid.Columns();
    const std::optional<QList<TVtGridFile>> records = ReadVtGridFiles(AFileName);
    // Records apply by position only: record i dresses column i and also sets that column's field
    // name. A count that differs from the column count applies nothing.
    if (records && !records->isEmpty() && records->size() == columns->Count()) {
        columns->BeginUpdate();
        for (int i = 0; i < records->size(); ++i)
            (*records)[i].ApplyTo(*columns->Items(i));
        columns->EndUpdate();
        // Saving writes the ".agr" and then deletes the ".ini", so this conversion runs only once.
        SaveVtGridLayout(AGrid, AFileName);
        return;
    }
    if (QFileInfo::exists(VtGridLayoutFile(AFileName))) {
        TVtLogger::Instance()->Warning(
            QStringLiteral("LoadVtGridLayout -> %1 holds no layout for %2 columns; the layout in %3 is kept")
                .arg(AFileName)
                .arg(columns->Count())
                .arg(VtGridLayoutFile(AFileName)));
        return;
    }
    if (records)
        QFile::remove(AFileName);
    SaveVtGridLayout(AGrid, AFileName);
}

void ApplySection(TMemIniFile& AIni, const QString& ASection, int APosition, vcl::TColumn& AColumn)
{
    // INDEX falls back to the section's position in the file, so a section without INDEX moves its
    // column to that place. The column is moved only when the index differs.
    const int index = AIni.ReadInteger(ASection, QStringLiteral("INDEX"), APosition);
    if (index != AColumn.Index())
        AColumn.SetIndex(index);
    const vcl::TColor color = vcl::StringToColor(AIni.ReadString(ASection, QStringLiteral("COLOR"), QStringLiteral("clWindow")));
    AColumn.SetColor(color == vcl::clBlack ? vcl::clWindow : color);
    AColumn.SetVisible(AIni.ReadBool(ASection, QStringLiteral("VISIBLE"), true));
    AColumn.SetWidth(AIni.ReadInteger(ASection, QStringLiteral("WIDTH"), AColumn.Width()));
    QFont font = AColumn.Font();
    font.setFamily(AIni.ReadString(ASection, QStringLiteral("FONT_NAME"), QStringLiteral("MS Sans Serif")));
    font.setPointSize(std::max(AIni.ReadInteger(ASection, QStringLiteral("FONT_SIZE"), 8), 1));
    // A style is on only when its key reads as the integer 1; any other value, or no key at all,
    // leaves it off.
    const auto exactlyOne = [&](const char* AKey) { return AIni.ReadInteger(ASection, QLatin1String(AKey), 0) == 1; };
    font.setBold(exactlyOne("FONT_BOLD"));
    font.setItalic(exactlyOne("FONT_ITALIC"));
    font.setUnderline(exactlyOne("FONT_UNDERLINE"));
    font.setStrikeOut(exactlyOne("FONT_STRIKEOUT"));
    AColumn.SetFont(font);
    // The default is the window colour, as the layouts of old were read.
    AColumn.SetFontColor(vcl::StringToColor(AIni.ReadString(ASection, QStringLiteral("FONT_COLOR"), QStringLiteral("clWindow"))));
}

}  // namespace

QString VtGridFileName(const QString& AFolder, const QString& AOwnerClass, const QString& AGridName,
                       const QString& ASuffix, const QString& AEnd)
{
    // For example, folder "L/", owner "TForm1", grid "Grid1", no suffix and AEnd ".ini" give
    // "L/TForm1_Grid1.ini". No separator is added, so the folder must already end in one.
    return AFolder + AOwnerClass + u'_' + AGridName + ASuffix + AEnd;
}

QString VtGridDigestFileName(const QString& AFolder, const QString& AOwnerClass, const QString& ADigest,
                             const QString& AGridName, const QString& ASuffix)
{
    return AFolder + AOwnerClass + u'_' + ADigest + u'_' + AGridName + ASuffix + QStringLiteral(".ini");
}

QString VtGridColumnsMD5(const vcl::TDBGridColumns& AColumns)
{
    QString names;
    for (int i = 0; i < AColumns.Count(); ++i)
        names += AColumns.Items(i)->FieldName();
    return QString::fromLatin1(QCryptographicHash::hash(ToAnsi(names), QCryptographicHash::Md5).toHex()).toUpper();
}

QString VtGridLayoutFile(const QString& AFileName)
{
    return ChangeFileExt(AFileName, QStringLiteral(".agr"));
}

void LoadVtGridLayout(vcl::TJvDBGrid& AGrid, const QString& AFileName)
{
    if (EndsInIni(AFileName) && QFileInfo::exists(AFileName)) {
        try {
            ConvertOldLayout(AGrid, AFileName);
        } catch (const std::exception& error) {
            // The old file stays for the next time; the columns keep what was applied.
            TVtLogger::Instance()->Error(QStringLiteral("LoadVtGridLayout -> %1: %2")
                                             .arg(AFileName, ExceptionMessage(error)));
        }
    }
    const QString layout = VtGridLayoutFile(AFileName);
    if (QFileInfo(layout).isDir()) {
        TVtLogger::Instance()->Error(QStringLiteral("LoadVtGridLayout -> %1 is a folder, not a layout file").arg(layout));
        return;
    }
    vcl::TDBGridColumns* columns = AGrid.Columns();
    // BeginUpdate and EndUpdate bracket every move and change. EndUpdate runs after the catch, so
    // the update is closed even when reading fails part way.
    columns->BeginUpdate();
    try {
        TMemIniFile ini(layout);
        TStringList sections;
        ini.ReadSections(sections);
        // position is the section's place among all sections, with blank sections and SELFGRID
        // counted. It is where a section without INDEX moves its column.
        for (int position = 0; position < sections.Count(); ++position) {
            const QString section = sections[position];
            if (section.trimmed().isEmpty())
                continue;
            // A section whose field no column shows is skipped, and only the first column of a
            // field gets that section.
            if (vcl::TColumn* column = ColumnOfField(*columns, section))
                ApplySection(ini, section, position, *column);
        }
        if (ini.SectionExists(kSelfGrid)) {
            AGrid.SetFixedCols(ini.ReadInteger(kSelfGrid, QStringLiteral("FIXEDCOLS"), 0));
            const int height = ini.ReadInteger(kSelfGrid, QStringLiteral("ROWSHEIGHT"), 0);
            // A height of 0 or less, or the current height, leaves both the row height and
            // auto-sizing alone. Otherwise auto-sizing is turned off before the height is set.
            if (height > 0 && height != AGrid.RowsHeight()) {
                AGrid.SetAutoSizeRows(false);
                AGrid.SetRowsHeight(height);
            }
        }
    } catch (const std::exception& error) {
        // A layout that cannot be read leaves the columns as far as it got.
        TVtLogger::Instance()->Error(QStringLiteral("LoadVtGridLayout -> %1: %2").arg(layout, ExceptionMessage(error)));
    }
    columns->EndUpdate();
}

void SaveVtGridLayout(const vcl::TJvDBGrid& AGrid, const QString& AFileName)
{
    TMemIniFile ini(VtGridLayoutFile(AFileName), TEncoding::UTF8);
    try {
        const vcl::TDBGridColumns* columns = AGrid.Columns();
        for (int i = 0; i < columns->Count(); ++i) {
            const vcl::TColumn* column = columns->Items(i);
            const QString section = column->FieldName();
            if (section.trimmed().isEmpty())
                continue;
            const QFont font = column->Font();
            // Erasing first drops the keys of an earlier write, so the section holds exactly the
            // keys written below.
            ini.EraseSection(section);
            ini.WriteInteger(section, QStringLiteral("INDEX"), column->Index());
            ini.WriteString(section, QStringLiteral("COLOR"), vcl::ColorToString(column->Color()));
            ini.WriteBool(section, QStringLiteral("VISIBLE"), column->Visible());
            ini.WriteInteger(section, QStringLiteral("WIDTH"), column->Width());
            ini.WriteString(section, QStringLiteral("FONT_NAME"), font.family());
            ini.WriteString(section, QStringLiteral("FONT_COLOR"), vcl::ColorToString(column->FontColor()));
            ini.WriteInteger(section, QStringLiteral("FONT_SIZE"), PointSize(font));
            ini.WriteBool(section, QStringLiteral("FONT_BOLD"), font.bold());
            ini.WriteBool(section, QStringLiteral("FONT_ITALIC"), font.italic());
            ini.WriteBool(section, QStringLiteral("FONT_UNDERLINE"), font.underline());
            ini.WriteBool(section, QStringLiteral("FONT_STRIKEOUT"), font.strikeOut());
        }
        ini.EraseSection(kSelfGrid);
        ini.WriteInteger(kSelfGrid, QStringLiteral("FIXEDCOLS"), AGrid.FixedCols());
        ini.WriteInteger(kSelfGrid, QStringLiteral("ROWSHEIGHT"), AGrid.RowsHeight());
    } catch (const std::exception&) {
        // What was built is written.
    }
    // The write happens outside the try, so a failure to write is not caught here and reaches the
    // caller.
    ini.UpdateFile();
    // Only now: a layout that could not be written leaves the file of old in place.
    if (EndsInIni(AFileName))
        QFile::remove(AFileName);
}

bool VtGridStoredVisible(const QString& ALayoutFile, const QString& AFieldName)
{
    // An empty name, a missing file and a file that cannot be read all count as visible, so a
    // field is shown unless a layout hides it.
    if (ALayoutFile.isEmpty() || !QFileInfo::exists(ALayoutFile))
        return true;
    try {
        const TMemIniFile ini(ALayoutFile);
        return ini.ReadBool(AFieldName, QStringLiteral("VISIBLE"), true);
    } catch (const std::exception&) {
        return true;
    }
}

bool LoadVtTabOrder(const QString& AFileName, TStringList& AList)
{
    AList.Clear();
    if (AFileName.isEmpty() || !QFileInfo::exists(AFileName))
        return false;
    try {
        AList.LoadFromFile(AFileName);
    } catch (const std::exception& error) {
        AList.Clear();
        TVtLogger::Instance()->Error(QStringLiteral("LoadVtTabOrder -> %1").arg(ExceptionMessage(error)));
        return false;
    }
    if (AList.Count() == 0)
        return false;
    // Only a first line of exactly "1" turns the order on, and that line is then removed so AList
    // keeps just the field names. For example, the lines "1", "NAME", "CODE" return true and leave
    // NAME and CODE.
    const bool on = AList[0] == u"1";
    AList.Delete(0);
    return on;
}

void SaveVtTabOrder(const QString& AFileName, const TStringList& AList)
{
    TStringList lines;
    // Copies AList so the byte-order mark can be set without changing the caller's list.
    lines.Assign(AList);
    lines.SetWriteBOM(true);
    lines.SaveToFile(AFileName, TEncoding::UTF8);
}

QString VtSelectedRowsCondition(const QString& AOrigin, const QStringList& AValues, bool ANumeric,
                                TDatabaseType ADatabaseType)
{
    // The list starts with -1 so the IN list is never empty: no values give " AND X IN (-1)".
    // Numeric values "5" and "7" with origin T.ID give " AND T.ID IN (-1,5,7)".
    QString values = ANumeric ? QStringLiteral("-1") : QuotedStr(QStringLiteral("-1"));
    // SQL Server gets its own quoting; every other database type is quoted as Firebird.
    const db::TSqlQuoting server =
        ADatabaseType == dbtSQLServer ? db::TSqlQuoting::SqlServer : db::TSqlQuoting::Firebird;
    // A row's value is data: the query's marker step must not act on it.
    for (const QString& value : AValues)
        values += u',' + (ANumeric ? value : SqlQuotedValue(value, server));
    return QStringLiteral(" AND %1 IN (%2)").arg(AOrigin, values);
}

}  // namespace vt
