#pragma once
// The controls' face of TVtGenelCmp: the component as the controls call it. The controls'
// library cannot name the component (this library links it), so it calls it through IVtGenel
// (vtlib/controls/ivtgenel.h); this family answers for the component and, when a component is
// made, plugs the component in there, together with the maker of form headers.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include "vtlib/controls/ivtgenel.h"

#include <memory>

namespace vt {

class TVtGenelCmp;

class TVtGenelCmpArayuz {
public:
    // The component as the controls call it (what a control's VtGenel link resolves to).
    IVtGenel& Servisler();

    // The services that need no component, answered by the component's own class-level
    // helpers; the others raise EVtException, as there is no component to ask.
    static IVtGenel& SinifServisleri();

protected:
    // Plugs the component's class into the controls' seams: the process-wide component, the
    // services of any component, the class-level services and the form header.
    TVtGenelCmpArayuz();
    ~TVtGenelCmpArayuz();
    TVtGenelCmpArayuz(const TVtGenelCmpArayuz&) = delete;
    TVtGenelCmpArayuz& operator=(const TVtGenelCmpArayuz&) = delete;

private:
    class TServisler;
    TVtGenelCmp& Cmp();

    std::unique_ptr<TServisler> FServisler;
};

}  // namespace vt
