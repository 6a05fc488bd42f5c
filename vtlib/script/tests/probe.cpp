#include "probe.h"

#include "vtlib/script/scriptclassregistry.h"

#include "platform/rtti/classbuilder.h"

namespace vt::test {

TScriptProbe::TScriptProbe(QObject* AOwner) : QObject(AOwner) {}

// A class whose first own property is protected: the generator keeps none of its properties.
struct THiddenProbe {
    int Secret = 0;
    int Shown = 0;
};
THiddenProbe* RttiRootOf(const THiddenProbe*);

namespace {

void Describe(rtti::TRegistrar& r)
{
    const rtti::TTypeInfo* mode = rtti::Enum<TProbeMode>(r, "TProbeMode", {"pmFirst", "pmSecond", "pmThird"});
    rtti::SetOf<TProbeModes>(r, "TProbeModes", "TProbeMode");
    r.Alias(rtti::TTypeInfo::MakeEnumSubrange(QStringLiteral("TProbeRange"), mode, 1, 2));
    r.Alias(rtti::TTypeInfo::MakeInteger(QStringLiteral("TProbeNumber"), 0, 1000));
    using AddOne = int (TScriptProbe::*)(int);
    using AddTwo = int (TScriptProbe::*)(int, int);
    rtti::Class<TScriptProbe>(r, "TScriptProbe", "ProbeU")
        .Property("Next", [](TScriptProbe& p) { return p.Next; }, [](TScriptProbe& p, TScriptProbe* v) { p.Next = v; })
        .Property("Count", [](TScriptProbe& p) { return p.Count; }, [](TScriptProbe& p, quint32 v) { p.Count = v; })
        .Property("Size", [](TScriptProbe& p) { return p.Size; }, [](TScriptProbe& p, int v) { p.Size = v; })
        .Property("Number", [](TScriptProbe& p) { return p.Number; }, [](TScriptProbe& p, int v) { p.Number = v; })
        .Type("TProbeNumber")
        .Property("Range", [](TScriptProbe& p) { return p.Range; }, [](TScriptProbe& p, int v) { p.Range = v; })
        .Type("TProbeRange")
        .Property("Mode", [](TScriptProbe& p) { return p.Mode; }, [](TScriptProbe& p, TProbeMode v) { p.Mode = v; })
        .Property("Modes", [](TScriptProbe& p) { return p.Modes; }, [](TScriptProbe& p, TProbeModes v) { p.Modes = v; })
        .Event("OnChange", &TScriptProbe::OnChange, "TNotifyEvent", "Sender")
        .Event("OnAsk", &TScriptProbe::OnAsk, "TProbeAskEvent", "Sender, Text, Allow")
        .Field("Label", &TScriptProbe::Label)
        .Property("Bumps", [](TScriptProbe& p) { return p.Bumps; }).Public()
        .Property("Ratio", [](TScriptProbe& p) { return p.Ratio; },
                  [](TScriptProbe& p, double v) {
                      if (v < 0)
                          throw EConvertError(QStringLiteral("negatif oran"));
                      p.Ratio = v;
                  })
        .Public()
        .Method("Add", static_cast<AddOne>(&TScriptProbe::Add), "A")
        .Method("Add", static_cast<AddTwo>(&TScriptProbe::Add), "A, B")
        .Method("Bump", &TScriptProbe::Bump)
        .Method("Adopt", &TScriptProbe::Adopt, "A").AcceptsNil("A")
        .Method("Change", &TScriptProbe::Change);
    r.Family(typeid(THiddenProbe)).Free = [](void* p) { delete static_cast<THiddenProbe*>(p); };
    rtti::TRttiClass& hidden =
        rtti::Class<THiddenProbe>(r, "THiddenProbe", "ProbeU")
            .Property("Secret", [](THiddenProbe& p) { return p.Secret; })
            .Property("Shown", [](THiddenProbe& p) { return p.Shown; })
            .Class();
    rtti::TRegistrar::SetPropertyVisibility(*r.DeclaredProperty(hidden, QStringLiteral("Secret")), rtti::mvProtected);
}

}  // namespace

void EnsureProbeClasses()
{
    static const bool done = [] {
        // The model takes every class described so far as global; the probes come after.
        InitScriptClassModel();
        rtti::RegisterBlock(&Describe);
        RegisterScriptClasses({rtti::FindRttiClass(u"TScriptProbe")}, true);
        RegisterScriptClasses({rtti::FindRttiClass(u"THiddenProbe")}, false);
        return true;
    }();
    Q_UNUSED(done);
}

}  // namespace vt::test

