#pragma once
// The statements a Firebird connection keeps prepared for the components that run them (see
// TDbStatementOwner): a query that runs its text again, a prepared loop of ExecSQL, an IBX data
// set's writes, run what was prepared, described and bound by described type the first time, as a
// new statement of the text would be. A statement goes when its owner lets it go (its text
// changed, Unprepare, it goes), when more statements than the cache holds have run since it last
// ran, when the attachment detaches, and after DDL: DDL in this process makes every kept statement
// of the process go at its next use (the engine describes what they read as it was and keeps it
// in use), and those no run is using go at once. Not part of the public face.

#include "platform/db/dbtypes.h"
#include "platform/db/firebird/fbbind_p.h"
#include "platform/db/firebird/fbmetadata_p.h"
#include "platform/db/firebird/fbstatement_p.h"
#include "platform/db/firebird/firebirdrows_p.h"
#include "platform/db/sqltext.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <mutex>

namespace vt::db {

class TFbAttachment;

// One prepared statement and what each of its runs uses again.
struct TFbPrepared {
    explicit TFbPrepared(TFbAttachment& attachment) : Statement(attachment), Binder(attachment) {}

    TFbStatement Statement;
    TFbParamBinder Binder;
    // Whose it is (0: nobody's, freed after its run), the text as given and whether parameters
    // came with it (the key), and the "?" form sent when they did.
    quint64 Owner = 0;
    QString Text;
    bool WithParams = false;
    TPositionalForm Form;
    // TFbStatementCache::Generation() when it was prepared.
    quint64 Generation = 0;
    // The output columns as the data-access layer describes them, and the reader of the rows into
    // whose buffers the output points; made at the first run that reads rows.
    bool Described = false;
    QList<TDbColumn> Columns;
    std::unique_ptr<TFbRowReader> Reader;
    // A run is under way (a sink of its rows may run the same text again: that run prepares a
    // statement of its own).
    bool InUse = false;
    // Let go while in use: freed when the run ends.
    bool Obsolete = false;
};

class TFbStatementCache {
public:
    // At most this many statements are kept.
    static constexpr int kCapacity = 256;

    TFbStatementCache();
    // Frees every statement.
    ~TFbStatementCache();
    TFbStatementCache(const TFbStatementCache&) = delete;
    TFbStatementCache& operator=(const TFbStatementCache&) = delete;

    // Held by every use of the cache and its statements: the connection's thread runs them, and
    // DDL on another thread frees the idle ones under it.
    std::recursive_mutex& Lock() { return FLock; }

    // The statement kept for owner's text run with (or without) parameters, made the most
    // recently used; null when none is kept, or when DDL ran since it was prepared (it is then
    // let go).
    TFbPrepared* Find(quint64 owner, const QString& text, bool withParams);
    // Keeps prepared (its Owner, Text, WithParams and Generation set) and returns it; the least
    // recently used idle statement goes when the cache is full.
    TFbPrepared* Keep(std::unique_ptr<TFbPrepared> prepared);
    // Lets go the statements of owner.
    void Release(quint64 owner);
    // Lets go every statement, and forgets the tables' metadata.
    void Clear();

    // Marks prepared in use until the object goes; then an obsolete one is freed.
    class TUse {
    public:
        TUse(TFbStatementCache& cache, TFbPrepared& prepared);
        // Closes the statement's cursor.
        ~TUse();
        TUse(const TUse&) = delete;
        TUse& operator=(const TUse&) = delete;

    private:
        TFbStatementCache& FCache;
        TFbPrepared& FPrepared;
    };

    // The tables' metadata that describes the statements' columns, forgotten with them.
    TFirebirdMetadata& Metadata() { return FMeta; }

    // What the statements read may have changed (DDL ran or was committed): every statement of
    // the process prepared before goes at its next use, and every cache whose lock is free (or
    // held by this thread) lets its idle statements and its metadata go at once.
    static void MetadataChanged();
    // The count of MetadataChanged calls of the process.
    static quint64 Generation();
    // Catches up with a MetadataChanged that could not clear this cache at once; called under
    // Lock before each use.
    void Sync();

    // The statements kept (a measure for tests).
    int Count() const { return int(FList.size()); }

private:
    struct TKey {
        quint64 Owner = 0;
        QString Text;
        bool WithParams = false;
        bool operator==(const TKey& other) const
        {
            return Owner == other.Owner && WithParams == other.WithParams && Text == other.Text;
        }
    };
    friend size_t qHash(const TKey& key, size_t seed)
    {
        return qHash(key.Text, seed) ^ qHash(key.Owner, seed) ^ size_t(key.WithParams);
    }
    using TList = std::list<std::unique_ptr<TFbPrepared>>;

    static TKey KeyOf(const TFbPrepared& prepared) { return TKey{prepared.Owner, prepared.Text, prepared.WithParams}; }
    // Frees the statement at it, or marks it obsolete while it is in use.
    void Drop(TList::iterator it);
    // Frees an obsolete statement whose run ended.
    void Done(TFbPrepared& prepared);

    std::recursive_mutex FLock;
    // Most recently used first.
    TList FList;
    QHash<TKey, TList::iterator> FIndex;
    // Statements let go while in use, freed when their run ends.
    std::list<std::unique_ptr<TFbPrepared>> FObsolete;
    TFirebirdMetadata FMeta;
    // Generation() when the metadata was last forgotten.
    quint64 FGeneration = 0;
};

}  // namespace vt::db
