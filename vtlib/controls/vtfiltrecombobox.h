#pragma once
// The combo filter: the chosen item's text compared with a field as the text filter edit does
// (always as text), or, with F_SQLCode, the SQL condition stored for the item in Values.

#include "platform/vcl/scombobox.h"
#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltreprops.h"

#include <memory>

namespace vt {

class TStringList;

class TVtFiltreComboBox : public vcl::TsComboBox, public IFilterService, public TVtFiltreTextProps {
    Q_OBJECT
    Q_INTERFACES(vt::IFilterService)
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
    Q_PROPERTY(int F_FilterType READ F_FilterType WRITE SetF_FilterType)
    Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE SetF_Ayirac)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
    Q_PROPERTY(QWidget* F_Label READ F_Label WRITE SetF_Label)
    Q_PROPERTY(QString F_Collate READ F_Collate WRITE SetF_Collate)
    Q_PROPERTY(bool F_SQLCode READ F_SQLCode WRITE SetF_SQLCode)
    Q_PROPERTY(QStringList Values READ ValuesStrings WRITE SetValues)
    Q_PROPERTY(int F_UpperType READ F_UpperType WRITE SetF_UpperType)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // Separator ",", no Values, case mode sutVTSART.
    explicit TVtFiltreComboBox(QWidget* AParent = nullptr);
    ~TVtFiltreComboBox() override;

    // True: each item's condition is the SQL text at the same index of Values.
    bool F_SQLCode() const { return FSQLCode; }
    void SetF_SQLCode(bool AValue) { FSQLCode = AValue; }
    // The SQL condition of each item (with F_SQLCode).
    TStringList* Values() const { return FValues.get(); }
    QStringList ValuesStrings() const;
    // Copies the lines.
    void SetValues(const QStringList& AValue);
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString&) {}

    // What the component is: three lines joined by CR LF.
    QString GetTanim() const;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    // With F_SQLCode, raises EStringListError when Values has no line for the chosen item.
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;

private:
    bool FSQLCode = false;
    std::unique_ptr<TStringList> FValues;
};

}  // namespace vt
