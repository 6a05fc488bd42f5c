#pragma once
// Where a piece of script text came from: module (0 the script itself, then each included file in
// the order it was read), 1-based row and column, and the 0-based character offset in its module.

#include <QtGlobal>

#include <deque>
#include <utility>
#include <vector>

namespace vt::script {

struct SrcPos {
    qint32 Pos = 0;
    qint32 Row = 0;
    qint32 Col = 0;
    qint32 Module = 0;
};

// A position as the compiled program keeps it: a large script is hundreds of thousands of nodes,
// each with a position, so a node holds four bytes and the program's SourceMap gives the row and
// column back when an error is reported. Made from a SrcPos during a compile; unpacking gives the
// same SrcPos back.
class CodePos {
public:
    CodePos() = default;
    CodePos(const SrcPos& pos);  // packs into the map of the compile; nowhere outside one
    static CodePos FromRaw(quint32 raw)
    {
        CodePos p;
        p.V = raw;
        return p;
    }
    quint32 Raw() const { return V; }
    bool IsNowhere() const { return V == kNowhere; }

    static constexpr quint32 kNowhere = 0xFFFFFFFFu;

private:
    quint32 V = kNowhere;
};

// The offsets where the rows of one module start, in the order the reader finds them. A large
// script is hundreds of thousands of rows, nearly all short: rows come in groups of 64, each
// group keeps the offset of its first row whole and the distance from each row to the next in
// a byte; a longer distance is written as 0 and kept whole in a list of its own. The groups fill
// blocks of a fixed size, so that no more than one block's room is ever unused.
class RowTable {
public:
    // A row whose start and end are known, to step on from row by row.
    struct Cursor {
        quint32 Row = 0;    // 1-based; 0 for none
        quint32 Start = 0;
        quint32 End = 0;    // the next row's start, or the end of the text for the last row
        quint32 Long = 0;   // the long distance the next step takes, if it takes one
    };

    // The next row starts at this offset (the first at 0, each after the one before).
    void Add(quint32 start)
    {
        const quint32 j = FCount % kGroup;
        if (j == 0) {
            AddGroup(start);
            return;
        }
        const quint32 d = start - FLast;
        FLast = start;
        ++FCount;
        if (d <= 0xFFu)
            FBlocks.back().back().D[j - 1] = quint8(d);
        else
            AddLong(j, d);
    }
    // The text is read to its end; the last row ends at this offset.
    void Finish(quint32 end)
    {
        FEnd = end;
        FFinished = true;
    }

    // Puts the cursor on a row (1-based); false, and the cursor as it was, when the table does
    // not hold the row or its end yet.
    bool Seek(Cursor& c, quint32 row) const;
    // Moves the cursor to the row after it; false, and the cursor as it was, when that row's
    // end is not known yet.
    bool Step(Cursor& c) const;
    // The row (1-based) that holds the offset and the offset of its start.
    std::pair<quint32, quint32> Find(quint32 offset) const;

private:
    static constexpr quint32 kGroup = 64;
    static constexpr quint32 kBlock = 64;  // groups in a block
    struct Group {
        quint32 Start = 0;     // of the group's first row
        quint32 Long = 0;      // index of the group's first long distance
        quint8 D[kGroup - 1];  // from each row to the next; 0 for a long distance
    };
    std::vector<std::vector<Group>> FBlocks;
    std::vector<quint32> FLong;
    quint32 FCount = 0;
    quint32 FLast = 0;
    quint32 FEnd = 0;
    bool FFinished = false;

    void AddGroup(quint32 start);
    void AddLong(quint32 j, quint32 d);
    const Group& At(quint32 g) const { return FBlocks[g / kBlock][g % kBlock]; }
    // The end of row `index` (0-based), which starts at `start`; `lng` is the long distance
    // it takes, moved on when it takes it. False when the end is not known yet.
    bool EndOf(quint32 index, quint32 start, quint32& lng, quint32& end) const;
};

// The rows of every module of one program, as the lexer read them, to turn a CodePos back into
// its SrcPos. Every module's characters have their own range in one sequence of numbers (the
// lexer bounds the total text well below 2^31); a position that is not where its row and column
// say (a text the host declared, a made-up one) is kept whole in a side list.
class SourceMap {
public:
    // The module's text starts being read: a module read for the first time (in order) has its
    // rows recorded, and the table to record them in is returned (null otherwise). The reader
    // adds the offset of each row after the first, and finishes the table with size + 1 once
    // the text is read to its end, so that the last row has a known end too.
    RowTable* BeginModule(int module, qint64 size);
    CodePos Pack(const SrcPos& pos)
    {
        // Nodes are made in the order of the text, so nearly every position lies in the row of
        // the one before, or in a row soon after it.
        if (pos.Module == FHotIndex && quint32(pos.Row) == FRow.Row && pos.Col >= 1 && pos.Pos >= 0) {
            const quint32 off = quint32(pos.Pos);
            if (FRow.Start + quint32(pos.Col) - 1 == off && off < FRow.End)
                return CodePos::FromRaw(FHot->Base + off);
        }
        return PackElsewhere(pos);
    }
    SrcPos Unpack(CodePos pos) const;

    // The map positions are packed into on this thread (the compile in progress), and the one
    // they are read from (that compile's, or the program's that runs); null when none.
    static SourceMap*& Packing()
    {
        thread_local SourceMap* map = nullptr;
        return map;
    }
    static const SourceMap*& Reading()
    {
        thread_local const SourceMap* map = nullptr;
        return map;
    }

private:
    static constexpr quint32 kOther = 0x80000000u;
    struct Module {
        quint32 Base = 0;
        quint32 Size = 0;
        RowTable Rows;
    };
    std::deque<Module> FModules;  // a module's row table stays put while later ones are added
    const Module* FHot = nullptr;
    int FHotIndex = -1;
    RowTable::Cursor FRow;  // the hot module's row last packed into; no row has End 0
    quint32 FNextBase = 0;
    std::vector<SrcPos> FOther;

    CodePos PackElsewhere(const SrcPos& pos);
};

inline CodePos::CodePos(const SrcPos& pos)
{
    if (SourceMap* map = SourceMap::Packing())
        *this = map->Pack(pos);
}

// Makes a map the one of the compile for a scope (positions are packed into it and read from
// it), and the previous ones again after it.
class SourceMapScope {
public:
    explicit SourceMapScope(SourceMap& map) : FPack(SourceMap::Packing()), FRead(SourceMap::Reading())
    {
        SourceMap::Packing() = &map;
        SourceMap::Reading() = &map;
    }
    ~SourceMapScope()
    {
        SourceMap::Packing() = FPack;
        SourceMap::Reading() = FRead;
    }
    SourceMapScope(const SourceMapScope&) = delete;
    SourceMapScope& operator=(const SourceMapScope&) = delete;

private:
    SourceMap* FPack;
    const SourceMap* FRead;
};

// Makes the map of the program that runs the one positions are read from, for a scope.
class SourceReadScope {
public:
    explicit SourceReadScope(const SourceMap& map) : FRead(SourceMap::Reading()) { SourceMap::Reading() = &map; }
    ~SourceReadScope() { SourceMap::Reading() = FRead; }
    SourceReadScope(const SourceReadScope&) = delete;
    SourceReadScope& operator=(const SourceReadScope&) = delete;

private:
    const SourceMap* FRead;
};

}  // namespace vt::script
