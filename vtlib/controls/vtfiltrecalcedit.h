#pragma once
// The number filter: a number compared with a field. The value 0 filters nothing (dftEmpty
// filters for zero).

#include "platform/vcl/jvcalcedit.h"
#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltreprops.h"

namespace vt {

class TVtFiltreCalcEdit : public vcl::TJvCalcEdit, public IFilterService, public TVtFiltreProps<TDateFilterType> {
    Q_OBJECT
    Q_INTERFACES(vt::IFilterService)
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
    Q_PROPERTY(int F_FilterType READ F_FilterType WRITE SetF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TVtFiltreCalcEdit(QWidget* AParent = nullptr);
    ~TVtFiltreCalcEdit() override;

    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString&) {}

    // What the component is: three lines joined by CR LF.
    QString GetTanim() const;
    // The operator of F_FilterType followed by Value; empty for dftIsNull, dftIsNotNull and dftEmpty.
    QString FiltreKoduBul(const QString& Value) const;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;
};

}  // namespace vt
