#include "platform/script/srcpos.h"

#include <algorithm>

namespace vt::script {

void RowTable::AddGroup(quint32 start)
{
    const quint32 g = FCount / kGroup;
    if (g % kBlock == 0) {
        // The first block grows with the text, so that a short one stays small; later blocks
        // take their full size at once.
        FBlocks.emplace_back();
        if (g != 0)
            FBlocks.back().reserve(kBlock);
    }
    Group& n = FBlocks.back().emplace_back();
    n.Start = start;
    n.Long = quint32(FLong.size());
    FLast = start;
    ++FCount;
}

void RowTable::AddLong(quint32 j, quint32 d)
{
    FBlocks.back().back().D[j - 1] = 0;
    FLong.push_back(d);
}

bool RowTable::EndOf(quint32 index, quint32 start, quint32& lng, quint32& end) const
{
    if (index + 1 < FCount) {
        const quint32 j = index % kGroup;
        if (j == kGroup - 1) {
            end = At(index / kGroup + 1).Start;
        } else {
            const quint8 d = At(index / kGroup).D[j];
            end = start + (d != 0 ? d : FLong[lng++]);
        }
        return true;
    }
    if (index + 1 == FCount && FFinished) {
        end = FEnd;
        return true;
    }
    return false;
}

bool RowTable::Seek(Cursor& c, quint32 row) const
{
    if (row == 0 || row > FCount)
        return false;
    const quint32 index = row - 1;
    const Group& g = At(index / kGroup);
    quint32 start = g.Start;
    quint32 lng = g.Long;
    for (quint32 k = 0; k < index % kGroup; ++k)
        start += g.D[k] != 0 ? g.D[k] : FLong[lng++];
    quint32 end = 0;
    if (!EndOf(index, start, lng, end))
        return false;
    c = Cursor{row, start, end, lng};
    return true;
}

bool RowTable::Step(Cursor& c) const
{
    if (c.Row == 0)
        return Seek(c, 1);
    quint32 lng = c.Long;
    quint32 end = 0;
    if (!EndOf(c.Row, c.End, lng, end))
        return false;
    c = Cursor{c.Row + 1, c.End, end, lng};
    return true;
}

std::pair<quint32, quint32> RowTable::Find(quint32 offset) const
{
    // The group whose first row is the last at or before the offset. Positions asked for while
    // compiling lie near the last row read: the search narrows from the end, in steps that
    // double.
    quint32 lo = 0;
    quint32 hi = (FCount + kGroup - 1) / kGroup;
    for (quint32 step = 1; step < hi; step *= 2) {
        if (At(hi - step).Start <= offset) {
            lo = hi - step;
            break;
        }
        hi -= step;
    }
    while (hi - lo > 1) {
        const quint32 mid = lo + (hi - lo) / 2;
        if (At(mid).Start <= offset)
            lo = mid;
        else
            hi = mid;
    }
    // Then the rows of the group, one distance at a time.
    const Group& g = At(lo);
    const quint32 rows = std::min(kGroup, FCount - lo * kGroup);
    quint32 start = g.Start;
    quint32 lng = g.Long;
    quint32 k = 0;
    for (; k + 1 < rows; ++k) {
        const quint32 d = g.D[k] != 0 ? g.D[k] : FLong[lng++];
        if (start + d > offset)
            break;
        start += d;
    }
    return {lo * kGroup + k + 1, start};
}

RowTable* SourceMap::BeginModule(int module, qint64 size)
{
    if (module != int(FModules.size()) || size < 0 || qint64(FNextBase) + size + 1 >= qint64(kOther))
        return nullptr;
    Module& m = FModules.emplace_back();
    m.Base = FNextBase;
    m.Size = quint32(size);
    m.Rows.Add(0);
    // One past the end belongs to the module too (the position after its last character).
    FNextBase += quint32(size) + 1;
    return &m.Rows;
}

// Only a row whose end is already known proves the column: a later row start could otherwise
// still come before the offset. The size of the module ends its last row.
CodePos SourceMap::PackElsewhere(const SrcPos& pos)
{
    if (pos.Module >= 0 && size_t(pos.Module) < FModules.size() && pos.Module != FHotIndex) {
        FHot = &FModules[size_t(pos.Module)];
        FHotIndex = pos.Module;
        FRow = RowTable::Cursor();
    }
    if (pos.Module == FHotIndex && pos.Row >= 1 && quint32(pos.Row) != FRow.Row) {
        // A few rows on is a few steps; a row further on, or one before, is found from its
        // group's start.
        const quint32 row = quint32(pos.Row);
        RowTable::Cursor c = FRow;
        bool moved = false;
        if (row > c.Row && row - c.Row <= 8) {
            while (c.Row < row && FHot->Rows.Step(c)) {
            }
            moved = c.Row == row;
        } else {
            moved = FHot->Rows.Seek(c, row);
        }
        if (moved) {
            FRow = c;
            return Pack(pos);  // comes back here only for a position the row cannot take
        }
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
    // The compile asks for positions in the row it packs into. (The row changes only while a
    // compile packs, on its own thread; a program that runs has its map complete.)
    if (&*mod == FHot && off >= FRow.Start && off < FRow.End)
        return SrcPos{qint32(off), qint32(FRow.Row), qint32(off - FRow.Start) + 1, FHotIndex};
    const auto [row, start] = mod->Rows.Find(off);
    return SrcPos{qint32(off), qint32(row), qint32(off - start) + 1, qint32(mod - FModules.begin())};
}

}  // namespace vt::script
