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

size_t SymbolMap::HashOfName(const QString& name)
{
    size_t h = 1469598103934665603ULL;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 128)
            return HashOf(FoldName(name));
        h = (h ^ (u >= u'a' && u <= u'z' ? char16_t(u - 32) : u)) * 1099511628211ULL;
    }
    return h;
}

NameRef SymbolMap::value(QStringView key) const
{
    if (FCount == 0)
        return NameRef();
    const size_t h = HashOf(key);
    const quintptr tag = Tag(h);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const quintptr s = FSlots[i];
        if (!s)
            return NameRef();
        if ((FWide || (s & ~kAddressMask) == tag) && FoldsTo(At(s).Name(), key))
            return At(s);
    }
}

void SymbolMap::insert(QStringView key, NameRef n)
{
    if (!FWide && (n.Bits() & ~kAddressMask) != 0) {
        for (quintptr& s : FSlots)
            s &= kAddressMask;  // the hashes out of the slots, while they are still read as tagged
        FWide = true;
    }
    if ((FCount + 1) * 4 > FSlots.size() * 3)
        Grow();
    const size_t h = HashOf(key);
    const quintptr tag = Tag(h);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        quintptr& s = FSlots[i];
        if (!s) {
            s = n.Bits() | tag;
            ++FCount;
            return;
        }
        if ((FWide || (s & ~kAddressMask) == tag) && FoldsTo(At(s).Name(), key)) {
            s = n.Bits() | tag;
            return;
        }
    }
}

void SymbolMap::clear()
{
    if (FCount)
        std::fill(FSlots.begin(), FSlots.end(), quintptr(0));
    FCount = 0;
}

void SymbolMap::Grow()
{
    std::vector<quintptr> old(std::max<size_t>(16, FSlots.size() * 2), quintptr(0));
    old.swap(FSlots);
    const size_t mask = FSlots.size() - 1;
    for (const quintptr s : old) {
        if (!s)
            continue;
        size_t i = HashOfName(At(s).Name()) & mask;
        while (FSlots[i])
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

NameRef Checker::Lookup(const QString& name, Scope** where) const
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
        if (NameRef n = s->Map.value(key)) {
            if (where)
                *where = s;
            return n;
        }
    }
    return NameRef();
}

Symbol* Checker::Declare(Scope& s, const QString& name, Symbol::Kind k, const SrcPos& pos, bool allowRedeclare)
{
    const QString key = Key(name);
    if (NameRef old = s.Map.value(key)) {
        if (!allowRedeclare)
            Fail(pos, QStringLiteral("Duplicate identifier '%1'").arg(name));
        if (Symbol* sym = old.Sym()) {
            *sym = Symbol();
            sym->K = k;
            sym->Name = name;
            sym->Pos = pos;
            return sym;
        }
    }
    Symbol* p = &s.Owned.emplace_back();
    p->K = k;
    p->Name = name;
    p->Pos = pos;
    s.Map.insert(key, p);
    return p;
}

bool Checker::AddRoutineName(Scope& s, RoutineInfo* r, bool replaceSame)
{
    const QString key = Key(r->Name);
    const NameRef old = s.Map.value(key);
    if (!old) {
        s.Map.insert(key, NameRef(r));
        return false;
    }
    if (RoutineInfo* one = old.Routine()) {
        const bool replace = replaceSame && SameParams(*one->Sig, *r->Sig);
        if (replace && one->Name == r->Name) {
            s.Map.insert(key, NameRef(r));
            return true;
        }
        // A second routine of the name (an overload), or one that keeps the name as first
        // written: the name needs a symbol now.
        Symbol* p = &s.Owned.emplace_back();
        p->K = Symbol::RoutineSet;
        p->Name = one->Name;
        p->Pos = one->Pos;
        p->Routines = &s.RoutineLists.emplace_back();
        if (!replace)
            p->Routines->push_back(one);
        p->Routines->push_back(r);
        s.Map.insert(key, p);
        return replace;
    }
    Symbol* sym = old.Sym();
    if (sym->K != Symbol::RoutineSet)  // a name of another kind: the routine is not found by it
        return false;
    std::vector<RoutineInfo*>& list = *sym->Routines;
    if (replaceSame) {
        for (RoutineInfo*& o : list) {
            if (SameParams(*o->Sig, *r->Sig)) {
                o = r;
                return true;
            }
        }
    }
    list.push_back(r);
    return false;
}

}  // namespace vt::script
