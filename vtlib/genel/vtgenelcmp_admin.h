#pragma once
// The administrator family of TVtGenelCmp: the form-timing switch that the hidden administrator
// setting FORMCREATE_TIMESTEP turns on, and the wiring of the application's administrator
// component (GenelWiring().AdminUser), which the first component fills in.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

namespace vt {

class TVtGenelCmp;

class TVtGenelCmpAdmin {
public:
    // Gives AVtGenel's VtAdminUser its store file, IniDizini + "AdminUser.vtf", and registers the
    // setting "FORMCREATE_TIMESTEP" ("Form Açılış Zamanlarını Hesapla", Boolean, not stored) bound
    // to the form-timing switch. Nothing without a VtAdminUser.
    static void AdminUserBagla(TVtGenelCmp& AVtGenel);

    // The form display times the creation of forms while this is on.
    bool AU_FormCreateTimeStep = false;

protected:
    // Fills GenelWiring().AdminUser with AdminUserBagla when it is empty.
    TVtGenelCmpAdmin();
    ~TVtGenelCmpAdmin() = default;
    TVtGenelCmpAdmin(const TVtGenelCmpAdmin&) = delete;
    TVtGenelCmpAdmin& operator=(const TVtGenelCmpAdmin&) = delete;
};

}  // namespace vt
