#include "platform/script/srcpos.h"

#include <algorithm>

namespace vt::script {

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

// Only a row whose end is already known proves the column: a later row start could otherwise
// still come before the offset. The size of the module ends its last row.
CodePos SourceMap::PackElsewhere(const SrcPos& pos)
{
    if (pos.Module >= 0 && size_t(pos.Module) < FModules.size() && pos.Module != FHotIndex) {
        FHot = &FModules[size_t(pos.Module)];
        FHotIndex = pos.Module;
        return Pack(pos);  // comes back here only for a position the module cannot take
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
    // Positions asked for while compiling lie near the last row read: the search narrows from
    // the end, in steps that double.
    const std::vector<quint32>& lines = mod->Lines;
    size_t lo = 0;
    size_t hi = lines.size();
    for (size_t step = 1; step < hi; step *= 2) {
        if (lines[hi - step] <= off) {
            lo = hi - step;
            break;
        }
        hi -= step;
    }
    auto line = std::upper_bound(lines.begin() + qsizetype(lo), lines.begin() + qsizetype(hi), off);
    const qint32 row = qint32(line - mod->Lines.begin());
    return SrcPos{qint32(off), row, qint32(off - *(line - 1)) + 1, qint32(mod - FModules.begin())};
}

}  // namespace vt::script
