// The web family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_web.h"

#include "vtlib/core/log/logger.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/exception.h"
#include "platform/rtti/classbuilder.h"
#include "platform/win/shellopen.h"

namespace vt {

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpWeb::TVtGenelCmpWeb() = default;

TVtGenelCmp& TVtGenelCmpWeb::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpWeb::WebTo(const QString& Adress)
{
    try {
        win::ShellOpen(Adress);
    } catch (const std::exception& e) {
        TVtLogger::Instance()->Error(QStringLiteral("Adres açılamadı (") + Adress + QStringLiteral("): ")
                                     + ExceptionMessage(e));
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_web)
{
    vt::rtti::Extend<vt::TVtGenelCmp>(r).Method("WebTo", &vt::TVtGenelCmp::WebTo, "Adress");
}
