// The administrator family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_admin.h"

#include "vtlib/genel/vtadminuser.h"
#include "vtlib/genel/vtgenelcmp.h"

namespace vt {

TVtGenelCmpAdmin::TVtGenelCmpAdmin()
{
    // The administrator component lives beside the helper component, so its wiring is there
    // whenever a helper component is; a step put in place by the program stays.
    if (!GenelWiring().AdminUser)
        GenelWiring().AdminUser = &TVtGenelCmpAdmin::AdminUserBagla;
}

void TVtGenelCmpAdmin::AdminUserBagla(TVtGenelCmp& AVtGenel)
{
    TVtAdminUser* admin = AVtGenel.VtAdminUser;
    if (!admin)
        return;
    admin->SetFileName(AVtGenel.IniDizini() + QStringLiteral("AdminUser") + QStringLiteral(".vtf"));
    admin->Add(QStringLiteral("FORMCREATE_TIMESTEP"), QStringLiteral("Form Açılış Zamanlarını Hesapla"),
               &static_cast<TVtGenelCmpAdmin&>(AVtGenel).AU_FormCreateTimeStep, auVtBoolean, false);
}

}  // namespace vt
