#pragma once
// The time filter: a time of day compared with the time part of a field. Linked to a date filter
// edit, it gives its time to that edit's condition and has none of its own. An empty time (1.0)
// filters nothing.

#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltretypes.h"
#include "vtlib/controls/vttimeedit.h"

#include <QPointer>

namespace vt {

class TVtFiltreDateEdit;

class TVtFiltreTimeEdit : public TVtTimeEdit, public IFilterService {
    Q_OBJECT
    Q_INTERFACES(vt::IFilterService)
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
    Q_PROPERTY(int F_FilterType READ F_FilterType WRITE SetF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
    Q_PROPERTY(QWidget* F_VtFltDateEdit READ F_VtFltDateEditWidget WRITE SetF_VtFltDateEditWidget)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
    Q_PROPERTY(int F_FieldType READ F_FieldType WRITE SetF_FieldType)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TVtFiltreTimeEdit(QWidget* AParent = nullptr);
    ~TVtFiltreTimeEdit() override;

    QString F_FieldName() const { return FFieldName; }
    void SetF_FieldName(const QString& AValue) { FFieldName = AValue; }
    int F_FilterType() const { return FFilterType; }
    void SetF_FilterType(int AValue) { FFilterType = TDateFilterType(AValue); }
    bool F_Customized() const { return FCustomized; }
    void SetF_Customized(bool AValue) { FCustomized = AValue; }
    // The date filter this edit gives its time to (nullptr once it goes).
    TVtFiltreDateEdit* F_VtFltDateEdit() const;
    void SetF_VtFltDateEdit(TVtFiltreDateEdit* AValue);
    QWidget* F_VtFltDateEditWidget() const;
    void SetF_VtFltDateEditWidget(QWidget* AValue);
    QString F_FiltreGrubu() const { return FFiltreGrubu; }
    void SetF_FiltreGrubu(const QString& AValue) { FFiltreGrubu = AValue; }
    // dtTimeStamp: the field's time part is compared ("#005" around it).
    int F_FieldType() const { return FFieldType; }
    void SetF_FieldType(int AValue) { FFieldType = TFiltreDateType(AValue); }
    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString&) {}

    // The database kind: 0 Firebird, 1 SQL Server.
    qint16 DatabaseType = 0;

    QString GetTanim() const override;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs,
    // the field is blank or a date filter is linked.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;

private:
    QString FFieldName;
    TDateFilterType FFilterType = dftEsit;
    bool FCustomized = false;
    QPointer<TVtFiltreDateEdit> FVtFiltreDateEdit;
    QString FFiltreGrubu;
    TFiltreDateType FFieldType = dtTimeStamp;
};

}  // namespace vt
