#pragma once
// A list report of a data set's records: the title at the top of the first page, the chosen
// fields' display labels heading their columns on every page, and one line per record with the
// fields' display texts. Each column is as wide as its field's DisplayWidth characters of the
// report's font (the average character width); a text that does not fit is cut at the column's
// edge. Drawn on Qt's print support: printed, written as PDF or shown in the print preview.

#include <QFont>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace vt {

namespace db {
class TDataSet;
class TField;
}  // namespace db

class TVtListReport {
public:
    // A report over ADataSet's fields named in AFieldNames (in that order; unknown names are left
    // out), titled ATitle, in the report's font at AFontSize points.
    TVtListReport(db::TDataSet& ADataSet, const QStringList& AFieldNames, const QString& ATitle, int AFontSize);

    // Draws every record from the first on APrinter's pages (the data set ends after its last
    // record); returns the number of pages drawn.
    int Print(QPrinter& APrinter);
    // Shows the report in the print preview, modally over AParent.
    void Preview(QWidget* AParent);

    // The report's font.
    const QFont& Font() const { return FFont; }

private:
    QList<db::TField*> FFields;
    db::TDataSet& FDataSet;
    QString FTitle;
    QFont FFont;
};

}  // namespace vt
