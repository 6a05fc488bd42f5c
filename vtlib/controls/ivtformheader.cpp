/*
 * Holds one process-wide form-header maker, replaced by SetFormHeaderFactory; CreateFormHeader
 * passes owner and parent to it and raises while it is empty.
 */
#include "vtlib/controls/ivtformheader.h"

#include "vtlib/core/base/vtexception.h"

namespace vt {

namespace {

TFormHeaderFactory& FormHeaderFactory()
{
    // A function-local static, built on its first use.
    static TFormHeaderFactory factory;
    return factory;
}

}  // namespace

void SetFormHeaderFactory(TFormHeaderFactory AFactory)
{
    FormHeaderFactory() = std::move(AFactory);
}

IVTFormHeader* CreateFormHeader(QObject* AOwner, QWidget* AParent)
{
    if (!FormHeaderFactory())
        throw EVtException(QStringLiteral("No form header can be made: the general helper component is not available"));
    return FormHeaderFactory()(AOwner, AParent);
}

}  // namespace vt
