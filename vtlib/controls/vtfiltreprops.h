#pragma once
// The properties the filter edits share, held once beside each edit's widget base: every filter
// has a field, an operator, a filter group and the customised mark; the text and combo filters
// add the separator, label, collation and case mode; the date and time filters add the kind of
// their field and the database kind. An edit adds only what is its own, and its condition.

#include "vtlib/controls/vtfiltretypes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vt {

// TOperator: TFilterType for the text and combo filters, TDateFilterType for the others.
template <typename TOperator>
class TVtFiltreProps {
public:
    QString F_FieldName() const { return FFieldName; }
    void SetF_FieldName(const QString& AValue) { FFieldName = AValue; }
    int F_FilterType() const { return FFilterType; }
    void SetF_FilterType(int AValue) { FFilterType = TOperator(AValue); }
    // Marks an edit the helper component added or customised; nothing here reads it.
    bool F_Customized() const { return FCustomized; }
    void SetF_Customized(bool AValue) { FCustomized = AValue; }
    QString F_FiltreGrubu() const { return FFiltreGrubu; }
    void SetF_FiltreGrubu(const QString& AValue) { FFiltreGrubu = AValue; }

protected:
    TVtFiltreProps() = default;
    ~TVtFiltreProps() = default;

    // A condition is given only for the edit's own group, compared exactly.
    bool InGroup(const QString& AGroup) const { return FFiltreGrubu == AGroup; }
    // The field of a condition: the caller's, or F_FieldName when the caller names none.
    QString FieldFor(const QString& AFieldName) const { return AFieldName.isEmpty() ? FFieldName : AFieldName; }

    QString FFieldName;
    // ftEsit or dftEsit.
    TOperator FFilterType = TOperator(0);
    bool FCustomized = false;
    QString FFiltreGrubu;
};

// The text and combo filters: several values in one text, compared as text.
class TVtFiltreTextProps : public TVtFiltreProps<TFilterType> {
public:
    QChar F_Ayirac() const { return FAyirac; }
    void SetF_Ayirac(QChar AValue) { FAyirac = AValue; }
    // The edit's caption label; nothing here reads it.
    QWidget* F_Label() const { return FLabel; }
    void SetF_Label(QWidget* AValue) { FLabel = AValue; }
    QString F_Collate() const { return FCollate; }
    void SetF_Collate(const QString& AValue) { FCollate = AValue; }
    int F_UpperType() const { return FUpperType; }
    void SetF_UpperType(int AValue) { FUpperType = TVTFSQLUpperType(AValue); }

protected:
    TVtFiltreTextProps() = default;
    ~TVtFiltreTextProps() = default;

    QChar FAyirac = u',';
    QPointer<QWidget> FLabel;
    QString FCollate;
    TVTFSQLUpperType FUpperType = sutVTSART;
};

// The date and time filters: a moment compared with a time stamp, or with a date or time column.
class TVtFiltreMomentProps : public TVtFiltreProps<TDateFilterType> {
public:
    // dtTimeStamp: the date filter cuts the field to its day before a date alone is compared, and
    // the time filter compares the field's time part ("#005" around it).
    int F_FieldType() const { return FFieldType; }
    void SetF_FieldType(int AValue) { FFieldType = TFiltreDateType(AValue); }

    // The database kind: 0 Firebird, 1 SQL Server.
    qint16 DatabaseType = 0;

protected:
    TVtFiltreMomentProps() = default;
    ~TVtFiltreMomentProps() = default;

    TFiltreDateType FFieldType = dtTimeStamp;
};

}  // namespace vt
