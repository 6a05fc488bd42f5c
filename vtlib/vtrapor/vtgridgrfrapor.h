#pragma once
// The grid chart report: groups the rows behind a grid by one field (by value, by a period of a
// date, by hour or by weekday), sums or counts chosen value fields per group into a memory table
// and shows it on the chart form. A query of the data-access layer is grouped by the database
// with a generated statement; other data sets, and a statement that fails, are grouped in memory.
// Named reports live in a definition file, one line each in its section "":
//   Name=Name=GroupField,Field=Operation=Colour,...,,[ANALIZGUN]=Type

#include "platform/vcl/color.h"
#include "vtlib/controls/ivtgeneltypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace vt {

class TStringList;
class TVTRXDBGrid;
class TVtGenelCmp;
class TVtGrafikF;
namespace db {
class TDataSet;
class TField;
class TMemTable;
}  // namespace db

// A value field of a report.
class TVeri {
public:
    db::TField* SourceField = nullptr;
    db::TField* DescField = nullptr;
    QString FieldName;
    qint16 Islem_Turu = 1;  // 1 sum, 2 count
    vcl::TColor Color = vcl::clRed;
};

// A report named in the definition file.
class TRapor {
public:
    QString RaporAdi;
};

// The group field of a report.
class TGroupField {
public:
    db::TField* SourceField = nullptr;
    db::TField* DescField = nullptr;
    QString GrupFieldName;
    QString GrupFieldTitle;
};

// A value field given by program code, with its title.
struct TGrfStnList {
    QString Title;
    db::TField* Field = nullptr;
    qint16 Islem_Turu = 1;
    vcl::TColor Color = vcl::clRed;
};

using TGraphForm = std::function<void(TVtGrafikF* VtGrafikF)>;

// The part of a stored field name after its first "." (the whole name without one).
QString GrfStrip(const QString& AStoredName);
// The statement that groups AFrom (the source's tables and conditions) by AGroup for the analysis
// type on the server: see the table of statements in vtgridgrfrapor.cpp. ASelect is the joined
// list of sums and counts.
QString GrfGroupStatement(int AAnalizTipi, TDatabaseType ADatabaseType, const QString& AGroup,
                          const QString& ASelect, const QString& AFrom);
// The label of a weekday 1 Monday ... 7 Sunday; empty for another value.
QString GrfWeekdayLabel(int ADay);

class TVtGridGrfRapor : public QObject {
    Q_OBJECT
public:
    // AnalizTipi -1, not embedded, GrfShowing and Sort on.
    explicit TVtGridGrfRapor(QObject* AOwner = nullptr);
    // Closes a chart form still there (its CloseEvent) and frees it and the result.
    ~TVtGridGrfRapor() override;

    // Stores the four and reads the report names from the definition file.
    void SetComponent(TVtGenelCmp* AVtGenel, db::TDataSet* ADataSet, TVTRXDBGrid* AVtGrid,
                      const QString& AIniFilename);
    // AStrings emptied and filled with the report names in file order, then sorted.
    void RaporStringsYukle(TStringList* AStrings);
    // Loads the report of that name (nothing more when the file or its line is missing).
    void IniFileYukle(const QString& ARaporAdi);
    // Deletes the report's line from the definition file.
    void RaporSil(const QString& ARaporAdi);
    // Builds the result table and fills the chart form with it.
    void Filtrele();
    // The preview: a modal chart window, or with AParentControl the chart inside that control.
    void Onizleme(QWidget* AParentControl);
    // The preview for program code: grouped by AGroupField (of its data set) with the values of
    // AList.
    void Onizleme(const QString& ARaporAdi, qint8 AAnalizTipi, db::TField* AGroupField, const QString& AGroupTitle,
                  const QList<TGrfStnList>& AList, QWidget* AParentControl);

    // The field a stored name names: the last of SourceDS whose name is the part before the
    // first "." or whose origin is the whole name; nullptr for none.
    db::TField* FieldOfStored(const QString& AStoredName) const;
    // The name a field is stored by: its origin when that is set and SourceDS has a field named
    // as its part after the first ".", else its field name.
    QString StoredName(const db::TField* AField) const;
    // The title of the first grid column of the field, else the field name translated.
    QString Caption(const db::TField* AField) const;
    // The result of grouping (Filtrele's first steps): a new memory table.
    std::unique_ptr<db::TMemTable> BuildResult();
    // The text of a group value in the result.
    QString GroupLabel(const db::TField& AField) const;

    QPointer<TVTRXDBGrid> VtGrid;
    QPointer<db::TDataSet> SourceDS;
    QPointer<TVtGenelCmp> VtGenel;
    QPointer<TVtGenelCmp> SetVtGenel;
    QString FIniFilename;
    QString RaporAdi;
    QList<TRapor> RaporlarList;
    QList<TVeri> VerilerList;
    TGroupField GroupField;
    int AnalizTipi = -1;
    QList<TGrfStnList> FGrfSutunList;
    std::unique_ptr<db::TMemTable> FDescDs;
    QPointer<TVtGrafikF> VtGrafikF;
    bool FParentKontrol = false;
    bool GrfShowing = true;
    bool Sort = true;
    bool FooterShow = false;
    QStringList Values;
    QStringList Titles;
    QStringList VFormats;
    QList<vcl::TColor> AColor;
    TGraphForm FAfterGrfForm;

private:
    // The grouping query, or nullptr when the source is grouped in memory.
    db::TDataSet* GroupQuery();
    // Sums or counts the source's rows into AResult, one row per group; rows without a group value
    // (an undated row of a period report) are one group of their own.
    void GroupInMemory(db::TMemTable& AResult);
    void CopyGrouped(db::TDataSet& AQuery, db::TMemTable& AResult);
    // The result row's key of an input field by the analysis type.
    QVariant Key(const db::TField& AField) const;
    QString Tr(const QString& AText) const;
};

}  // namespace vt
