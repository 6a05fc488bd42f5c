/*
 * Hands the condition for a filter group to the form's FilterEvent handler, which fills the string
 * it is given.
 */
#include "vtlib/controls/vtfiltrecustom.h"

#include "platform/vcl/component.h"

namespace vt {

TVtFiltreCustom::TVtFiltreCustom(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVtFiltreCustom::~TVtFiltreCustom() = default;

QString TVtFiltreCustom::GetFilterCode(const QString& AFiltreGrubu) const
{
    QString result;
    if (FilterEvent)
        FilterEvent(AFiltreGrubu, result);
    return result;
}

}  // namespace vt
