#include "platform/script/srcpos.h"

#include <algorithm>

namespace vt::script {

CodePos::CodePos(const SrcPos& pos)
{
    if (SourceMap* map = SourceMap::Packing())
        *this = map->Pack(pos);
}

SourceMap*& SourceMap::Packing()
{
    thread_local SourceMap* map = nullptr;
    return map;
}

const SourceMap*& SourceMap::Reading()
{
    thread_local const SourceMap* map = nullptr;
    return map;
}

std::vector<quint32>* SourceMap::BeginModule(int module, qint64 size)
{
    if (module != int(FModules.size()) || size < 0 || qint64(FNextBase) + size + 1 >= qint64(kOther))
        return nullptr;
    Module& m = FModules.emplace_back();
    m.Base = FNextBase;
    m.Size = quint32(size);
    m.Lines.push_back(0);
    // One past the end belongs to the module too (the position after its last character).
    FNextBase += quint32(size) + 1;
    return &m.Lines;
}

CodePos SourceMap::Pack(const SrcPos& pos)
{
    if (pos.Module >= 0 && size_t(pos.Module) < FModules.size() && pos.Row >= 1 && pos.Col >= 1 && pos.Pos >= 0) {
        const Module& m = FModules[size_t(pos.Module)];
        const size_t row = size_t(pos.Row);
        // Only a row whose end is already known proves the column: a later row start could
        // otherwise still come before the offset.
        if (row < m.Lines.size() && quint32(pos.Pos) <= m.Size && m.Lines[row - 1] + quint32(pos.Col) - 1 == quint32(pos.Pos) &&
            quint32(pos.Pos) < m.Lines[row])
            return CodePos::FromRaw(m.Base + quint32(pos.Pos));
    }
    if (pos.Pos == 0 && pos.Row == 0 && pos.Col == 0 && pos.Module == 0)
        return CodePos();
    if (FOther.size() >= size_t(kOther - 1))
        return CodePos();
    FOther.push_back(pos);
    return CodePos::FromRaw(kOther | quint32(FOther.size() - 1));
}

SrcPos SourceMap::Unpack(CodePos pos) const
{
    const quint32 v = pos.Raw();
    if (pos.IsNowhere())
        return SrcPos();
    if (v & kOther) {
        const size_t i = v & ~kOther;
        return i < FOther.size() ? FOther[i] : SrcPos();
    }
    // The module whose range holds the number, then the row whose start is the last at or
    // before the offset.
    auto mod = std::upper_bound(FModules.begin(), FModules.end(), v, [](quint32 x, const Module& m) { return x < m.Base; });
    if (mod == FModules.begin())
        return SrcPos();
    --mod;
    const quint32 off = v - mod->Base;
    auto line = std::upper_bound(mod->Lines.begin(), mod->Lines.end(), off);
    const qint32 row = qint32(line - mod->Lines.begin());
    return SrcPos{qint32(off), row, qint32(off - *(line - 1)) + 1, qint32(mod - FModules.begin())};
}

}  // namespace vt::script
