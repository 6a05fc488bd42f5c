#pragma once
// Where a piece of script text came from: module (0 the script itself, then each included file in
// the order it was read), 1-based row and column, and the 0-based character offset in its module.

#include <QtGlobal>

#include <deque>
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

// The rows of every module of one program, as the lexer read them, to turn a CodePos back into
// its SrcPos. Every module's characters have their own range in one sequence of numbers (the
// lexer bounds the total text well below 2^31); a position that is not where its row and column
// say (a text the host declared, a made-up one) is kept whole in a side list.
class SourceMap {
public:
    // The module's text starts being read: a module read for the first time (in order) has its
    // rows recorded, and the list to record them in is returned (null otherwise). The reader
    // adds the offset of each row after the first, and size + 1 once the text is read to its
    // end, so that the last row has a known end too.
    std::vector<quint32>* BeginModule(int module, qint64 size);
    CodePos Pack(const SrcPos& pos)
    {
        // Nodes are made in the order of the text, so nearly every position lies in the module
        // of the one before.
        if (pos.Module == FHotIndex && pos.Row >= 1 && pos.Col >= 1 && pos.Pos >= 0) {
            const std::vector<quint32>& lines = FHot->Lines;
            const size_t row = size_t(pos.Row);
            const quint32 off = quint32(pos.Pos);
            if (row < lines.size() && off <= FHot->Size && lines[row - 1] + quint32(pos.Col) - 1 == off && off < lines[row])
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
        std::vector<quint32> Lines;  // offsets where rows start; the first is 0
    };
    std::deque<Module> FModules;  // a module's row list stays put while later ones are added
    const Module* FHot = nullptr;
    int FHotIndex = -1;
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
