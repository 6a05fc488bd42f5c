// The names of a scope: how names are folded into keys, the table of a scope's symbols keyed by
// each symbol's own name, the blocks that hold the symbols, and lookup and declaration through them.
#include "platform/script/checker.h"

#include <algorithm>
#include <memory>

namespace vt::script {

namespace {

// Whether name folds to key (Checker::Key(name) == key) without folding it into a new string:
// the ASCII characters before the first other one fold one to one.
bool FoldsTo(const QString& name, QStringView key)
{
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 128)
            return FoldName(name) == key;
        if (i >= key.size() || (c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != key[i].unicode()) {
            for (qsizetype j = i + 1; j < n; ++j)
                if (name[j].unicode() >= 128)
                    return FoldName(name) == key;
            return false;
        }
    }
    return n == key.size();
}

}  // namespace

size_t SymbolMap::HashOf(QStringView key)
{
    size_t h = 1469598103934665603ULL;
    for (QChar c : key)
        h = (h ^ c.unicode()) * 1099511628211ULL;
    return h;
}

Symbol* SymbolMap::value(QStringView key) const
{
    if (FCount == 0)
        return nullptr;
    const size_t h = HashOf(key);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = FSlots[i];
        if (!s.S)
            return nullptr;
        if (s.Hash == h && FoldsTo(s.S->Name, key))
            return s.S;
    }
}

void SymbolMap::insert(QStringView key, Symbol* sym)
{
    if ((FCount + 1) * 4 > FSlots.size() * 3)
        Grow();
    const size_t h = HashOf(key);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& s = FSlots[i];
        if (!s.S) {
            s = Slot{sym, h};
            ++FCount;
            return;
        }
        if (s.Hash == h && FoldsTo(s.S->Name, key)) {
            s.S = sym;
            return;
        }
    }
}

void SymbolMap::clear()
{
    if (FCount)
        std::fill(FSlots.begin(), FSlots.end(), Slot{nullptr, 0});
    FCount = 0;
}

void SymbolMap::Grow()
{
    std::vector<Slot> old(std::max<size_t>(16, FSlots.size() * 2), Slot{nullptr, 0});
    old.swap(FSlots);
    const size_t mask = FSlots.size() - 1;
    for (const Slot& s : old) {
        if (!s.S)
            continue;
        size_t i = s.Hash & mask;
        while (FSlots[i].S)
            i = (i + 1) & mask;
        FSlots[i] = s;
    }
}

Symbol& SymbolStore::emplace_back()
{
    if (FUsed == FBlocks.size() * kBlock)
        FBlocks.push_back(std::make_unique<Symbol[]>(kBlock));
    Symbol& s = FBlocks[FUsed / kBlock][FUsed % kBlock];
    ++FUsed;
    return s;
}

void SymbolStore::clear()
{
    for (size_t i = 0; i < FUsed; ++i)
        FBlocks[i / kBlock][i % kBlock] = Symbol();
    FUsed = 0;
}

QString Checker::Key(const QString& name)
{
    return FoldName(name);
}

QString FoldName(const QString& name)
{
    // Names are nearly always ASCII: fold those without Unicode's tables. One written in capitals
    // already is its own key, and shares the name's text.
    qsizetype first = 0;
    while (first < name.size()) {
        const char16_t c = name[first].unicode();
        if (c >= 128 || (c >= u'a' && c <= u'z'))
            break;
        ++first;
    }
    if (first == name.size())
        return name;
    QString key(name.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 128)
            return name.toUpper();
        out[i] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    return key;
}

Symbol* Checker::Lookup(const QString& name, Scope** where) const
{
    // Short ASCII names (nearly all) are folded into a buffer on the stack.
    char16_t buf[64];
    QString folded;
    QStringView key;
    if (name.size() <= qsizetype(std::size(buf))) {
        qsizetype i = 0;
        for (; i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            if (c >= 128)
                break;
            buf[i] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        }
        if (i == name.size())
            key = QStringView(buf, i);
    }
    if (key.isNull() && !name.isEmpty()) {
        folded = Key(name);
        key = folded;
    }
    for (Scope* s = FScope; s; s = s->Parent) {
        if (Symbol* sym = s->Map.value(key)) {
            if (where)
                *where = s;
            return sym;
        }
    }
    return nullptr;
}

Symbol* Checker::Declare(Scope& s, const QString& name, Symbol::Kind k, const SrcPos& pos, bool allowRedeclare)
{
    const QString key = Key(name);
    if (Symbol* old = s.Map.value(key)) {
        if (!allowRedeclare)
            Fail(pos, QStringLiteral("Duplicate identifier '%1'").arg(name));
        *old = Symbol();
        old->K = k;
        old->Name = name;
        old->Pos = pos;
        return old;
    }
    Symbol* p = &s.Owned.emplace_back();
    p->K = k;
    p->Name = name;
    p->Pos = pos;
    s.Map.insert(key, p);
    return p;
}

}  // namespace vt::script
