#pragma once
// The time filter: a time of day compared with the time part of a field. Linked to a date filter
// edit, it gives its time to that edit's condition and has none of its own. An empty time (1.0)
// filters nothing.

#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltreprops.h"
#include "vtlib/controls/vttimeedit.h"

namespace vt {

class TVtFiltreDateEdit;

class TVtFiltreTimeEdit : public TVtTimeEdit, public IFilterService, public TVtFiltreMomentProps {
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

    // The date filter this edit gives its time to (nullptr once it goes).
    TVtFiltreDateEdit* F_VtFltDateEdit() const;
    void SetF_VtFltDateEdit(TVtFiltreDateEdit* AValue);
    QWidget* F_VtFltDateEditWidget() const;
    void SetF_VtFltDateEditWidget(QWidget* AValue);
    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString&) {}

    QString GetTanim() const override;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs,
    // the field is blank or a date filter is linked.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;

private:
    QPointer<TVtFiltreDateEdit> FVtFiltreDateEdit;
};

}  // namespace vt
