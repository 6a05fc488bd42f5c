// A compiled program's nodes keep their types by number: every number reads as the type it was
// taken from, for as long as that type lives, whichever thread made it, and the numbers of types
// that are gone serve again.
#include "platform/script/types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace vt::script;

namespace {

std::vector<const Type*> TypesOf(const TypeStore& s)
{
    return {s.TVoid, s.TBoolean, s.TByte, s.TShortInt, s.TWord, s.TSmallInt, s.TCardinal, s.TInteger,
            s.TInt64, s.TUInt64, s.TChar, s.TAnsiChar, s.TSingle, s.TDouble, s.TExtended, s.TCurrency,
            s.TDateTime, s.TString, s.TAnsiString, s.TWideString, s.TVariant, s.TPointer, s.TNil, s.TEmptySet};
}

// Every type of the store read back through its number; false at the first that does not.
bool AllReadBack(const TypeStore& s)
{
    for (const Type* t : TypesOf(s))
        if (TypeRef(t).get() != t || TypeRef(t)->Kind != t->Kind)
            return false;
    return true;
}

quint32 HighestId(const TypeStore& s)
{
    quint32 top = 0;
    for (const Type* t : TypesOf(s))
        top = std::max(top, t->Id());
    return top;
}

}  // namespace

TEST(ScriptTypes, ARefReadsAsItsType)
{
    TypeStore s;
    EXPECT_TRUE(AllReadBack(s));
    EXPECT_EQ(TypeRef().get(), nullptr);
    EXPECT_EQ(TypeRef(nullptr).get(), nullptr);
    const Type* none = nullptr;
    EXPECT_EQ(TypeRef(none).get(), nullptr);
    EXPECT_FALSE(TypeRef(none));

    // A named copy of a type, as a type declaration "TMoment = TDateTime" makes, is a type of
    // its own: both keep their numbers, and assigning over a type keeps the number it has.
    Type* alias = s.New(TypeKind::Void);
    const quint32 aliasId = alias->Id();
    *alias = *s.TDateTime;
    alias->Name = QStringLiteral("TMoment");
    EXPECT_EQ(alias->Id(), aliasId);
    EXPECT_NE(alias->Id(), s.TDateTime->Id());
    EXPECT_EQ(TypeRef(alias).get(), alias);
    EXPECT_EQ(TypeRef(s.TDateTime).get(), s.TDateTime);
    EXPECT_EQ(TypeRef(alias)->Name, QStringLiteral("TMoment"));
    EXPECT_EQ(TypeRef(s.TDateTime)->Name, QStringLiteral("TDateTime"));

    const Type copy(*s.TString);
    EXPECT_NE(copy.Id(), s.TString->Id());
    EXPECT_EQ(TypeRef(&copy).get(), &copy);
    EXPECT_EQ(TypeRef(s.TString).get(), s.TString);
}

TEST(ScriptTypes, TensOfThousandsOfTypesAliveAtOnce)
{
    TypeStore s;
    std::vector<const Type*> made;
    for (int i = 0; i < 20000; ++i) {
        Type* t = s.New(TypeKind::Record, QStringLiteral("R%1").arg(i));
        t->Size = i;
        made.push_back(t);
    }
    int wrong = 0;
    for (int i = 0; i < int(made.size()); ++i)
        if (TypeRef(made[size_t(i)]).get() != made[size_t(i)] || TypeRef(made[size_t(i)])->Size != i)
            ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(AllReadBack(s));
}

TEST(ScriptTypes, NumbersOfTypesThatAreGoneServeAgain)
{
    quint32 first = 0;
    {
        TypeStore s;
        first = HighestId(s);
    }
    // A thousand compiles one after another take no more numbers than one of them.
    for (int i = 0; i < 1000; ++i) {
        TypeStore s;
        ASSERT_TRUE(AllReadBack(s)) << i;
        ASSERT_LE(HighestId(s), first) << i;
    }
}

TEST(ScriptTypes, StoresMadeOnManyThreadsAtOnceKeepTheirOwnTypes)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 300; ++i) {
                TypeStore a;
                TypeStore b;
                if (!AllReadBack(a) || !AllReadBack(b))
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
