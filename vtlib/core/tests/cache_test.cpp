// The settings caches: entries and handlers, the JSON file forms, persistence, the process-wide
// caches and concurrent use.
#include "vtlib/core/settings/caches.h"

#include "platform/rtl/exception.h"
#include "platform/threads/thread.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/helpers/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vt {
namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// The file as a settings cache writes it: BOM, one line of JSON, CR LF.
QByteArray SettingsFile(const char* json)
{
    return Bom + QByteArray(json) + "\r\n";
}

class CacheTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        FOldLogFile = TVtLogger::Instance()->DefaultLogFile();
        TVtLogger::Instance()->SetDefaultLogFile(Path("test.log"));
    }
    void TearDown() override
    {
        TVtLogger::Instance()->Flush();
        TVtLogger::Instance()->SetDefaultLogFile(FOldLogFile);
    }
    QString LogText()
    {
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return QString::fromUtf8(ReadFile(Path("test.log")));
    }
    std::shared_ptr<TCacheVariant> MakeCache(bool save, const QString& file = "cache.json")
    {
        auto cache = TCacheVariant::Create(save);
        cache->SetConfigFile(Path(file));
        return cache;
    }
    QByteArray Bytes(const QString& file = "cache.json") const { return ReadFile(Path(file)); }

    QString FOldLogFile;
};

// --- entries and handlers -------------------------------------------------------------------

TEST(Cache, EntriesReadsAndConditionalWrites)
{
    auto cache = TCacheVariant::Create(false);
    cache->AddOrSet("a", 1)->AddOrSet("b", "text");

    EXPECT_EQ(cache->Count(), 2);
    EXPECT_EQ(cache->Get("a", 0).ToInteger(), 1);
    EXPECT_EQ(cache->Get("missing", "dflt").ToString(), "dflt");

    Variant value = "stale";
    EXPECT_FALSE(cache->TryGetValue("missing", value));
    EXPECT_TRUE(value.IsEmpty()) << "cleared first";

    EXPECT_FALSE(cache->TryAdd("a", 2));
    EXPECT_EQ(cache->Get("a").ToInteger(), 1);
    EXPECT_TRUE(cache->TryAdd("c", 3));
    EXPECT_EQ(cache->GetOrAdd("c", 99).ToInteger(), 3);
    EXPECT_EQ(cache->GetOrAdd("d", 4).ToInteger(), 4);
    EXPECT_EQ(cache->Get("d").ToInteger(), 4);

    // Text that is no number against a number: different, not an error.
    EXPECT_TRUE(cache->ContainsValue("text"));
    EXPECT_TRUE(cache->ContainsValue(3));
    EXPECT_FALSE(cache->ContainsValue(42));

    auto pair = cache->ExtractPair("b");
    EXPECT_EQ(pair.first, "b");
    EXPECT_EQ(pair.second.ToString(), "text");
    EXPECT_FALSE(cache->ContainsKey("b"));
    pair = cache->ExtractPair("b");
    EXPECT_EQ(pair.first, "b");
    EXPECT_TRUE(pair.second.IsEmpty());

    cache->Remove("absent")->Remove("a");
    EXPECT_FALSE(cache->ContainsKey("a"));
    cache->Clear();
    EXPECT_EQ(cache->Count(), 0);
}

TEST(Cache, HandlersRunOncePerChangeOfTheirKeyBeforeTheValueIsStored)
{
    auto cache = TCacheVariant::Create(false);
    QStringList calls;
    cache->AddOrSet("k", "old");
    cache->RegisterEvent("first", "k", [&](const Variant& v) {
        calls << "first:" + v.ToString() + " stored:" + cache->Get("k").ToString();
    });
    cache->RegisterEvent("second", "k", [&](const Variant& v) { calls << "second:" + v.ToString(); });
    cache->RegisterEvent("other", "x", [&](const Variant& v) { calls << "other"; });

    cache->AddOrSet("k", "new");
    EXPECT_EQ(calls, QStringList({"first:new stored:old", "second:new"}));

    // A handler of the same name replaces the earlier one.
    calls.clear();
    cache->RegisterEvent("second", "k", [&](const Variant& v) { calls << "second again"; });
    cache->AddOrSet("k", "newer");
    EXPECT_EQ(calls, QStringList({"first:newer stored:new", "second again"}));

    // No handler for TryAdd, Remove, Clear or other keys.
    calls.clear();
    cache->Remove("k");
    cache->TryAdd("k", "added");
    cache->AddOrSet("y", 1);
    cache->Clear();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

TEST(Cache, ObjectCacheRunsCallbacksInsideItsLock)
{
    auto cache = TCacheObject::Create(false);
    int object = 7;
    cache->AddOrSet("_sys0", &object);
    const quint32 me = GetCurrentThreadId();

    int seen = 0;
    cache->ExecRead("_sys0", [&](void* o) {
        seen += *static_cast<int*>(o);
        EXPECT_EQ(cache->Safe()->ActiveReaders(), 1);
    });
    cache->ExecWrite("_sys0", [&](void* o) {
        seen += *static_cast<int*>(o);
        EXPECT_EQ(cache->Safe()->WriterThreadID(), me);
    });
    cache->ExecWrite("absent", [&](void*) { seen = -1000; });
    EXPECT_EQ(seen, 14);
    EXPECT_EQ(cache->Safe()->WriterThreadID(), 0u);

    EXPECT_THROW(cache->LoadFile(), EAbstractError);
    auto plain = TCacheBase<QString, int>::New();
    EXPECT_THROW(plain->SaveFile("x.json", ""), EAbstractError);
}

TEST(Cache, EightThreadsReadAndWriteTheirKeys)
{
    auto cache = TCacheVariant::Create(false);
    std::atomic<int> handled{0};
    for (int t = 0; t < 8; ++t)
        cache->RegisterEvent("count", QStringLiteral("t%1.k0").arg(t), [&](const Variant&) { ++handled; });

    constexpr int Rounds = 400;
    std::atomic<int> wrongReads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < Rounds; ++i) {
                const QString key = QStringLiteral("t%1.k%2").arg(t).arg(i % 4);
                cache->AddOrSet(key, i);
                if (cache->Get(key, -1).ToInteger() != i)
                    ++wrongReads;
                const QString other = QStringLiteral("t%1.k0").arg((t + 1) % 8);
                Variant v;
                cache->TryGetValue(other, v);
                cache->ContainsValue(i);
                if (i % 50 == 0) {
                    cache->Remove(QStringLiteral("t%1.k3").arg(t));
                    cache->TryAdd(QStringLiteral("t%1.k3").arg(t), i);
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();

    EXPECT_EQ(wrongReads.load(), 0);
    EXPECT_EQ(handled.load(), 8 * Rounds / 4);
    EXPECT_EQ(cache->Count(), 8 * 4);
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(cache->Get(QStringLiteral("t%1.k2").arg(t)).ToInteger(), Rounds - 2);
}

// --- JSON forms ---------------------------------------------------------------------------

TEST_F(CacheTest, SavesFlatAndNestedFormsInTheEscapedForm)
{
    struct Row {
        const char* name;
        TConfigFileType form;
        const char* json;
    };
    const Row rows[] = {
        {"flat", cfJson,
         R"({"a.b":1,"a.c":true,"n":null,"t":"http:\/\/x\/\u015f\u00e7\"\\\t","x":1.5})"},
        {"nested", cfJsonHuman,
         R"({"a":{"b":1,"c":true},"n":null,"t":"http:\/\/x\/\u015f\u00e7\"\\\t","x":1.5})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto cache = MakeCache(false);
        cache->SetFileType(row.form);
        cache->AddOrSet("a.b", 1)
            ->AddOrSet("a.c", true)
            ->AddOrSet("n", Null())
            ->AddOrSet("t", QStringLiteral("http://x/şç\"\\\t"))
            ->AddOrSet("x", 1.5);
        cache->SaveFile();
        EXPECT_EQ(Bytes(), SettingsFile(row.json));
    }
}

// A key that holds a value and also starts longer keys ("a" and "a.b") keeps every value in the
// nested form: the longer keys keep the rest of their path as one member name.
TEST_F(CacheTest, NestedFormKeepsAValueWhoseKeyStartsOtherKeys)
{
    auto cache = MakeCache(false);
    cache->SetFileType(cfJsonHuman);
    cache->AddOrSet("a.b", 2)
        ->AddOrSet("a", 1)
        ->AddOrSet("a.b.c", 3)
        ->AddOrSet("a.x", 4)
        ->AddOrSet("b", Null())
        ->AddOrSet("b.c", 5)
        ->AddOrSet("p.q.r", 7)
        ->AddOrSet("p.q", 6);
    cache->SaveFile();
    EXPECT_EQ(Bytes(),
              SettingsFile(R"({"a":1,"a.b":2,"a.b.c":3,"a.x":4,"b":{"c":5},"p":{"q":6,"q.r":7}})"));

    auto back = MakeCache(false);
    EXPECT_TRUE(back->LoadFile());
    EXPECT_EQ(back->Count(), 7);
    for (const auto& [key, value] : {std::pair("a", 1), std::pair("a.b", 2), std::pair("a.b.c", 3),
                                     std::pair("a.x", 4), std::pair("b.c", 5), std::pair("p.q", 6),
                                     std::pair("p.q.r", 7)})
        EXPECT_EQ(back->Get(QString::fromLatin1(key)).ToInteger(), value) << key;
}

TEST_F(CacheTest, LoadsLeavesOfFlatAndNestedFilesIntoTheSameKeys)
{
    struct Row {
        const char* name;
        const char* json;
    };
    const Row rows[] = {
        {"nested", R"({"a":{"b":true},"c":[1,2],"d":null,"e":1.5,"f":7,"s":"\u015fi\/r"})"},
        {"flat", R"({"a.b":true,"c":[1,2],"d":null,"e":1.5,"f":7,"s":"şi/r"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile("in.json", Bom + row.json);
        auto cache = MakeCache(false, "in.json");
        cache->AddOrSet("kept", 1)->AddOrSet("f", "replaced");
        EXPECT_TRUE(cache->LoadFile());

        EXPECT_EQ(cache->Count(), 5);
        EXPECT_EQ(cache->Get("a.b").VarType(), varBoolean);
        EXPECT_TRUE(cache->Get("a.b").ToBoolean());
        EXPECT_EQ(cache->Get("e").VarType(), varDouble);
        EXPECT_EQ(cache->Get("e").ToDouble(), 1.5);
        EXPECT_EQ(cache->Get("f").VarType(), varInt64);
        EXPECT_EQ(cache->Get("f").ToInt64(), 7);
        EXPECT_EQ(cache->Get("s").ToString(), QStringLiteral("şi/r"));
        EXPECT_FALSE(cache->ContainsKey("c"));
        EXPECT_FALSE(cache->ContainsKey("d"));
        EXPECT_TRUE(cache->ContainsKey("kept"));
    }
}

TEST_F(CacheTest, PathNameKeepsTheRestOfTheFile)
{
    WriteFile("doc.json", R"({"other":{"x":1},"app":{"cache":{"old":2},"keep":3}})");
    auto cache = MakeCache(false, "doc.json");
    cache->SetPathName("app.cache");
    cache->AddOrSet("k", "v");
    cache->SaveFile();
    EXPECT_EQ(Bytes("doc.json"),
              SettingsFile(R"({"other":{"x":1},"app":{"cache":{"k":"v"},"keep":3}})"));

    auto again = MakeCache(false, "doc.json");
    again->SetPathName("app.cache");
    EXPECT_TRUE(again->LoadFile());
    EXPECT_EQ(again->Count(), 1);
    EXPECT_EQ(again->Get("k").ToString(), "v");

    // A file that holds no JSON object gives way to a new document; it is kept beside it.
    WriteFile("doc.json", "not json");
    cache->SaveFile();
    EXPECT_EQ(Bytes("doc.json"), SettingsFile(R"({"app":{"cache":{"k":"v"}}})"));
    const QStringList kept = QDir(Path()).entryList({"doc.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(Bytes(kept.first()), "not json");
}

TEST_F(CacheTest, DamagedSharedFileIsKeptBesideTheNewOne)
{
    const QByteArray whole = SettingsFile(R"({"other":{"x":1},"app":{"cache":{"old":2},"keep":3}})");
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"LastBytesCut", whole.left(whole.size() - 6)},
        {"OneControlByte", QByteArray(whole).insert(12, '\x01')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& name : QDir(Path()).entryList({"doc.json*"}, QDir::Files))
            QFile::remove(Path(name));
        WriteFile("doc.json", row.bytes);
        auto cache = MakeCache(false, "doc.json");
        cache->SetPathName("app.cache");
        EXPECT_FALSE(cache->LoadFile());
        cache->AddOrSet("k", "v");
        cache->SaveFile();

        EXPECT_EQ(Bytes("doc.json"), SettingsFile(R"({"app":{"cache":{"k":"v"}}})"));
        const QStringList kept = QDir(Path()).entryList({"doc.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(QRegularExpression("^doc\\.json\\.damaged-\\d{8}-\\d{6}$").match(kept.first()).hasMatch())
            << kept.first().toStdString();
        EXPECT_EQ(Bytes(kept.first()), row.bytes);
        EXPECT_TRUE(LogText().contains(QStringLiteral("%1 holds no JSON object; kept as %2")
                                           .arg(Path("doc.json"), Path(kept.first()))))
            << LogText().toStdString();
    }

    // An empty file holds nothing to keep; a sound one is never copied.
    for (const QString& name : QDir(Path()).entryList({"doc.json*"}, QDir::Files))
        QFile::remove(Path(name));
    for (const QByteArray& bytes : {Bom, whole}) {
        WriteFile("doc.json", bytes);
        auto cache = MakeCache(false, "doc.json");
        cache->SetPathName("app.cache");
        cache->AddOrSet("k", "v");
        cache->SaveFile();
        EXPECT_TRUE(QDir(Path()).entryList({"doc.json.damaged-*"}, QDir::Files).isEmpty());
    }
    EXPECT_EQ(Bytes("doc.json"), SettingsFile(R"({"other":{"x":1},"app":{"cache":{"k":"v"},"keep":3}})"));
}

TEST_F(CacheTest, KeysOfAHundredThousandPartsSaveNestedAndLoadBack)
{
    QStringList parts;
    for (int i = 0; i < 100000; ++i)
        parts << QStringLiteral("p%1").arg(i);
    const QString key = parts.join(u'.');
    auto cache = MakeCache(false);
    cache->SetFileType(cfJsonHuman);
    cache->AddOrSet(key, 7)->AddOrSet("p0.p1.x", 8);
    cache->SaveFile();

    auto back = MakeCache(false);
    EXPECT_TRUE(back->LoadFile());
    EXPECT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Get(key).ToInteger(), 7);
    EXPECT_EQ(back->Get("p0.p1.x").ToInteger(), 8);

    // The same key under a path inside a shared file.
    WriteFile("doc.json", R"({"other":1})");
    auto shared = MakeCache(false, "doc.json");
    shared->SetFileType(cfJsonHuman);
    shared->SetPathName("app.cache");
    shared->AddOrSet(key, 9);
    shared->SaveFile();
    auto sharedBack = MakeCache(false, "doc.json");
    sharedBack->SetPathName("app.cache");
    EXPECT_TRUE(sharedBack->LoadFile());
    EXPECT_EQ(sharedBack->Get(key).ToInteger(), 9);
    EXPECT_TRUE(Bytes("doc.json").startsWith(Bom + R"({"other":1,"app":{"cache":{"p0":{"p1":{)"));
}

// --- persistence --------------------------------------------------------------------------

TEST_F(CacheTest, AutoSavingCacheRoundTripsThroughItsFile)
{
    {
        auto cache = MakeCache(true, "sub/dir/settings.json");
        cache->AddOrSet("ABK.FINServer", QStringLiteral("https://ş.example/"))
            ->AddOrSet("debug", true)
            ->AddOrSet("count", 42)
            ->AddOrSet("ratio", 0.25);
        EXPECT_FALSE(QFile::exists(Path("sub/dir/settings.json"))) << "saved only when freed";
    }
    ASSERT_TRUE(QFile::exists(Path("sub/dir/settings.json")));
    // Only the file itself: the temporary file it was written through is gone.
    EXPECT_EQ(QDir(Path("sub/dir")).entryList(QDir::Files), QStringList({"settings.json"}));

    auto loaded = MakeCache(false, "sub/dir/settings.json");
    EXPECT_TRUE(loaded->LoadFile());
    EXPECT_EQ(loaded->Count(), 4);
    EXPECT_EQ(loaded->Get("ABK.FINServer").ToString(), QStringLiteral("https://ş.example/"));
    EXPECT_TRUE(loaded->Get("debug").ToBoolean());
    EXPECT_EQ(loaded->Get("count").VarType(), varInt64) << "a 32-bit integer comes back as 64-bit";
    EXPECT_EQ(loaded->Get("count").ToInt64(), 42);
    EXPECT_EQ(loaded->Get("ratio").ToDouble(), 0.25);
}

TEST_F(CacheTest, SavesThatWriteNothing)
{
    const QByteArray before = SettingsFile(R"({"old":1})");
    WriteFile("cache.json", before);

    auto empty = MakeCache(false);
    empty->SaveFile();
    EXPECT_EQ(Bytes(), before) << "an empty cache leaves the file as it was";

    auto ini = MakeCache(false);
    ini->AddOrSet("k", 1);
    ini->SetFileType(cfIni);
    ini->SaveFile();
    EXPECT_EQ(Bytes(), before) << "only the JSON forms are written";

    auto dated = MakeCache(false);
    dated->AddOrSet("k", 1)->AddOrSet("when", Variant::FromDate(45000.5));
    EXPECT_THROW(dated->SaveFile(), EVariantError);
    EXPECT_EQ(Bytes(), before) << "a value with no JSON form writes no file";

    {
        auto neverSaved = MakeCache(false);
        neverSaved->AddOrSet("k", 2);
        neverSaved->Clear();
        neverSaved->AddOrSet("k", 3);
    }
    EXPECT_EQ(Bytes(), before) << "a cache made without saving never writes, not even on Clear";
}

TEST_F(CacheTest, EmptiedCacheLeavesNoStaleEntriesOnDisk)
{
    WriteFile("cache.json", SettingsFile(R"({"old":1,"older":2})"));
    {
        auto cache = MakeCache(true);
        cache->LoadFile();
        ASSERT_EQ(cache->Count(), 2);
        cache->Clear();
        EXPECT_EQ(Bytes(), SettingsFile("{}")) << "Clear saves the empty cache";
    }
    auto reloaded = MakeCache(false);
    reloaded->LoadFile();
    EXPECT_EQ(reloaded->Count(), 0);

    // Removing the last entries one by one is the same change.
    WriteFile("cache.json", SettingsFile(R"({"old":1})"));
    {
        auto cache = MakeCache(true);
        cache->LoadFile();
        cache->ExtractPair("old");
    }
    EXPECT_EQ(Bytes(), SettingsFile("{}"));
}

TEST_F(CacheTest, MissingFileNameAndUnreadableFiles)
{
    auto cache = MakeCache(false);
    cache->SetConfigFile("");
    try {
        cache->SaveFile();
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dosya Adı Belirlenmemiş."));
    }
    EXPECT_FALSE(cache->LoadFile());

    {
        // Freed with its name cleared: the failure is logged, nothing escapes the destructor.
        auto autoSaving = MakeCache(true);
        autoSaving->AddOrSet("k", 1);
        autoSaving->SetConfigFile("");
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("TCacheBase.Destroy -> : EInvalidOperation: Dosya Ad")))
        << LogText().toStdString();

    WriteFile("broken.json", "{\"a\":");
    auto kept = MakeCache(false, "broken.json");
    kept->AddOrSet("k", 1);
    EXPECT_FALSE(kept->LoadFile());
    EXPECT_EQ(kept->Count(), 1);

    // A folder in the way of the file: the write fails and raises.
    QDir().mkpath(Path("taken.json"));
    auto blocked = MakeCache(false, "taken.json");
    blocked->AddOrSet("k", 1);
    EXPECT_THROW(blocked->SaveFile(), Exception);
}

// --- the process-wide caches ------------------------------------------------------------------

TEST_F(CacheTest, ProcessWideCachesAndTheirRelease)
{
    SetExeVersionProvider([](int) { return QStringLiteral("26.02.07"); });
    ReleaseCaches();
    const Variant version = RuntimeCache()->Get("sys.ExeVersion");
    SetExeVersionProvider({});
    EXPECT_EQ(version.VarType(), varInteger);
    EXPECT_EQ(version.ToInteger(), 260207);
    EXPECT_EQ(RuntimeCache(), RuntimeCache());
    EXPECT_FALSE(RuntimeCache()->AutoSave());
    EXPECT_FALSE(ObjectCache()->AutoSave());

    std::shared_ptr<ICacheVariant> global = GlobalCache();
    EXPECT_TRUE(global->AutoSave());
    EXPECT_EQ(global->ConfigFile(), QCoreApplication::applicationFilePath() + ".json");
    global->SetConfigFile(Path("global.json"));
    global->AddOrSet("debug", true);

    // Another reference keeps it alive past the release; it saves when the last one goes.
    ReleaseCaches();
    EXPECT_FALSE(QFile::exists(Path("global.json")));
    EXPECT_NE(GlobalCache(), global);
    global.reset();
    EXPECT_EQ(Bytes("global.json"), SettingsFile(R"({"debug":true})"));
    ReleaseCaches();
}

}  // namespace
}  // namespace vt
