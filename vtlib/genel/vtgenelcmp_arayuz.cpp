/*
 * Puts TVtGenelCmp behind the controls' IVtGenel interface. TServisler is an adapter that forwards
 * each interface call either to its component's methods or to TVtGenelCmp's class-level helpers.
 * Each component builds one adapter lazily in Servisler, and one more adapter with no component
 * serves as the class-level object. The constructor registers a provider that maps the default
 * component, any QObject or the class itself to one of these adapters. It also registers the form
 * header factory and a skin hook for message 5144.
 */
#include "vtlib/genel/vtgenelcmp_arayuz.h"

#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/sskinmanagervt.h"
#include "vtlib/core/base/vtexception.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QComboBox>

namespace vt {

// The component's answers to the controls. A service that needs a component raises EVtException
// naming it when there is none (the class-level object).
class TVtGenelCmpArayuz::TServisler : public IVtGenel {
public:
    // AComponent is null only for the class-level object made in SinifServisleri; every
    // component-bound service then throws instead of dereferencing it.
    explicit TServisler(TVtGenelCmp* AComponent) : FComponent(AComponent) {}

    QObject* Component() override { return FComponent; }

    // Each forwarder passes its own service name to Cmp, so a call without a component reports
    // which service was asked, e.g. "TVtGenelCmp.GridDizini needs a general helper component".
    QString GridDizini() override { return Cmp(u"GridDizini").GridDizini(); }
    QString IniDizini() override { return Cmp(u"IniDizini").IniDizini(); }
    QString TempDizini() override { return Cmp(u"TempDizini").TempDizini(); }
    QString KisayolDizini() override { return Cmp(u"KisayolDizini").KisayolDizini(); }
    QString ProgramDizini() override { return Cmp(u"ProgramDizini").ProgramDizini(); }

    QString _(const QString& Value) override { return Cmp(u"_")._(Value); }
    void MesajBilgi(const QString& Mesaj, quint16 MesajTipiA, QWidget* Control) override
    {
        Cmp(u"MesajBilgi").MesajBilgi(Mesaj, MesajTipiA, Control);
    }
    void ControlDilYukle(QWidget* Control) override { Cmp(u"ControlDilYukle").ControlDilYukle(Control); }
    void ControlsEnabled(QWidget* ParentControl, bool Enabled) override
    {
        Cmp(u"ControlsEnabled").ControlsEnabled(ParentControl, Enabled);
    }
    void ComboDropDown(QComboBox* Sender) override { Cmp(u"ComboDropDown").ComboDropDown(Sender); }
    int PanelFormGoster(QWidget* Panel, const QString& Title, bool OldWH, bool FormHeaderVisible, bool AInvaliDate) override
    {
        return Cmp(u"PanelFormGoster").PanelFormGoster(Panel, Title, OldWH, FormHeaderVisible, AInvaliDate);
    }
    // ShellExec and the string and machine helpers below call TVtGenelCmp's static functions, so
    // they answer even on the class-level object with no component.
    bool ShellExec(const QString& FileName, const QString& Params) override
    {
        return TVtGenelCmp::ShellExec(FileName, Params);
    }
    double ExecuteMathScript(const QString& AScript, double ADefault) override
    {
        return double(Cmp(u"ExecuteMathScript").ExecuteMathScript(AScript, ADefault));
    }

    QString VtUpperCase(const QString& Value) override { return TVtGenelCmp::VtUpperCase(Value); }
    QString FUPEng(const QString& AStr) override { return TVtGenelCmp::FUPEng(AStr); }
    QString AccellTemizle(const QString& MenuCaption) override { return TVtGenelCmp::AccellTemizle(MenuCaption); }
    QString MadSifrele(const QString& DataStr, const QString& PasswordStr) override
    {
        return TVtGenelCmp::MadSifrele(DataStr, PasswordStr);
    }
    QString GetMachine() override { return TVtGenelCmp::GetMachine(); }

    TDatabaseType DatabaseType() override { return Cmp(u"DatabaseType").DatabaseType(); }
    TVtFormGosterimTipi FormGosterimTipi() override { return Cmp(u"FormGosterimTipi").FormGosterimTipi; }
    TJvBalloonHint* BalloonHint() override { return Cmp(u"BalloonHint").BalloonHint(); }

private:
    // Guards every component-bound service; the name is UTF-16 text and is converted for the
    // message.
    TVtGenelCmp& Cmp(const char16_t* AService)
    {
        if (!FComponent)
            throw EVtException(QStringLiteral("TVtGenelCmp.%1 needs a general helper component")
                                   .arg(QString::fromUtf16(AService)));
        return *FComponent;
    }

    TVtGenelCmp* FComponent;
};

TVtGenelCmpArayuz::TVtGenelCmpArayuz()
{
    TVtGenelProvider provider;
    // Resolves to whatever DefaultGenelCmp returns at call time, not at registration, so a default
    // component made later is still found; with none, the controls get nullptr.
    provider.Default = []() -> IVtGenel* {
        TVtGenelCmp* component = DefaultGenelCmp();
        return component ? &component->Servisler() : nullptr;
    };
    // qobject_cast yields null for any object that is not a TVtGenelCmp, so Of returns nullptr
    // rather than a wrong adapter.
    provider.Of = [](QObject* AComponent) -> IVtGenel* {
        auto* component = qobject_cast<TVtGenelCmp*>(AComponent);
        return component ? &component->Servisler() : nullptr;
    };
    // The class-level adapter is a function-local static, so this pointer stays valid for the
    // whole program.
    provider.Class = &SinifServisleri();
    SetVtGenelProvider(std::move(provider));
    // Headers are created with the owner and parent the control supplies; the caller receives them
    // through the IVTFormHeader interface.
    SetFormHeaderFactory([](QObject* AOwner, QWidget* AParent) -> IVTFormHeader* {
        return new TVTFormHeader(AOwner, AParent);
    });
    // Message 5144 names a skin manager by its address; only a live one is opened.
    if (!GenelWiring().SkinCustomize)
        GenelWiring().SkinCustomize = [](TVtGenelCmp&, quintptr AWParam) {
            // The hook is installed only when none is set, so a hook assigned earlier by other
            // code is kept.
            if (TsSkinManagerVT* manager = TsSkinManagerVT::FromMessageParam(AWParam))
                manager->Customize();
        };
}

TVtGenelCmpArayuz::~TVtGenelCmpArayuz() = default;

TVtGenelCmp& TVtGenelCmpArayuz::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

IVtGenel& TVtGenelCmpArayuz::Servisler()
{
    // Made on first use: the component is whole by then.
    if (!FServisler)
        FServisler = std::make_unique<TServisler>(&Cmp());
    return *FServisler;
}

IVtGenel& TVtGenelCmpArayuz::SinifServisleri()
{
    // Built once on first call and shared by every caller; since FComponent is null, only the
    // static-helper services work on it.
    static TServisler services(nullptr);
    return services;
}

}  // namespace vt
