#pragma once
// The date filter: a date compared with a field, to the day, or to the second together with the
// time of a linked time filter edit. An empty date (0) filters nothing.

#include "platform/vcl/sdateedit.h"
#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltreprops.h"

namespace vt {

class TVtFiltreTimeEdit;

class TVtFiltreDateEdit : public vcl::TsDateEdit, public IFilterService, public TVtFiltreMomentProps {
    Q_OBJECT
    Q_INTERFACES(vt::IFilterService)
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
    Q_PROPERTY(int F_FilterType READ F_FilterType WRITE SetF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
    Q_PROPERTY(QWidget* F_VtFltTimeEdit READ F_VtFltTimeEditWidget WRITE SetF_VtFltTimeEditWidget)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
    Q_PROPERTY(int F_FieldType READ F_FieldType WRITE SetF_FieldType)
    Q_PROPERTY(QString F_VtRaporText READ F_VtRaporText WRITE SetF_VtRaporText)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // A date filter on a time stamp field.
    explicit TVtFiltreDateEdit(QWidget* AParent = nullptr);
    ~TVtFiltreDateEdit() override;

    // The time filter whose time completes the date (nullptr once it goes).
    TVtFiltreTimeEdit* F_VtFltTimeEdit() const;
    void SetF_VtFltTimeEdit(TVtFiltreTimeEdit* AValue);
    QWidget* F_VtFltTimeEditWidget() const;
    void SetF_VtFltTimeEditWidget(QWidget* AValue);
    // A caption the form keeps for reports; nothing here reads it.
    QString F_VtRaporText() const { return FVtRaporText; }
    void SetF_VtRaporText(const QString& AValue) { FVtRaporText = AValue; }
    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString&) {}

    // What the component is: three lines joined by CR LF.
    QString GetTanim() const;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;

private:
    QPointer<TVtFiltreTimeEdit> FVtFiltreTimeEdit;
    QString FVtRaporText;
};

}  // namespace vt
