#include "vtlib/controls/ivtformheader.h"

#include "vtlib/core/base/vtexception.h"

namespace vt {

namespace {

TFormHeaderFactory& Factory()
{
    static TFormHeaderFactory factory;
    return factory;
}

}  // namespace

void SetFormHeaderFactory(TFormHeaderFactory AFactory)
{
    Factory() = std::move(AFactory);
}

IVTFormHeader* CreateFormHeader(QObject* AOwner, QWidget* AParent)
{
    if (!Factory())
        throw EVtException(QStringLiteral("No form header can be made: the general helper component is not available"));
    return Factory()(AOwner, AParent);
}

}  // namespace vt
