#include "platform/script/program.h"

#include "platform/script/classes.h"

namespace vt::script {

int FrameLayout::Add(const Type* t)
{
    const int a = std::max(1, t->Align);
    const int off = (Size + a - 1) / a * a;
    Size = off + std::max(t->Size, 1);
    if (t->Managed)
        Managed.emplace_back(off, t);
    return off;
}

int FrameLayout::AddPointer()
{
    const int a = int(alignof(void*));
    const int off = (Size + a - 1) / a * a;
    Size = off + int(sizeof(void*));
    return off;
}

PassKind PassKindOf(const ParamInfo& p)
{
    if (p.T && p.T->Kind == TypeKind::OpenArray)
        return PassKind::OpenArray;  // a view of the caller's elements, whatever the mode
    if (p.Mode == ParamMode::Var || p.Mode == ParamMode::Out)
        return PassKind::Pointer;
    if (p.Mode == ParamMode::Const && p.T && (p.T->Kind == TypeKind::Record || p.T->Kind == TypeKind::StaticArray))
        return PassKind::Pointer;
    return PassKind::Value;
}

FrameLayout LayoutFor(const Signature& sig)
{
    FrameLayout l;
    for (const ParamInfo& p : sig.Params) {
        switch (PassKindOf(p)) {
        case PassKind::Pointer: l.ParamOffsets.push_back(l.AddPointer()); break;
        default: l.ParamOffsets.push_back(l.Add(p.T)); break;
        }
    }
    if (sig.Result)
        l.ResultOffset = l.Add(sig.Result);
    return l;
}

Program::Program() : Types(std::make_shared<TypeStore>()) {}

Program::~Program()
{
    // Nodes go before the types they point at.
    Main.reset();
    Init.clear();
    Routines.clear();
}

const RoutineInfo* Program::FindRoutine(const QString& name) const
{
    for (const auto& r : Routines)
        if (r->K == RoutineInfo::Script && r->Defined && r->Name.compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

const GlobalVar* Program::FindVar(const QString& name) const
{
    for (const GlobalVar& v : Vars)
        if (v.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const TPSCompileTimeClass* Program::FindClass(const QString& name) const
{
    if (FClassIndex.isEmpty())
        for (const auto& c : Types->Classes)
            FClassIndex.insert(c->Name.toUpper(), c.get());
    return FClassIndex.value(name.toUpper());
}

}  // namespace vt::script
