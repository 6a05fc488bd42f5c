#pragma once
// The statements a Firebird attachment keeps prepared, by their text. A query that runs its text
// again, a prepared loop of ExecSQL, the helper component's one-value statements and IBX's
// transactions of one database run what was prepared, described and bound by described type the
// first time, as a new statement of the text would be. A statement goes when its text is let go
// (a query's SQL changes, Unprepare), when more texts than the cache holds have run since it last
// ran, when the attachment detaches, and after DDL: DDL run in this process lets go every idle
// statement of the process's connections, which the engine would otherwise describe as before the
// change and which would keep the changed table, view or procedure in use. Not part of the public
// face.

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
#include <thread>

namespace vt::db {

class TFbAttachment;

// One prepared statement and what each of its runs uses again.
struct TFbPrepared {
    explicit TFbPrepared(TFbAttachment& attachment) : Statement(attachment), Binder(attachment) {}

    TFbStatement Statement;
    TFbParamBinder Binder;
    // The text as given and whether parameters came with it (the key), and the "?" form sent
    // when they did.
    QString Text;
    bool WithParams = false;
    TPositionalForm Form;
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
    static constexpr int kCapacity = 64;

    TFbStatementCache();
    // Frees every statement.
    ~TFbStatementCache();
    TFbStatementCache(const TFbStatementCache&) = delete;
    TFbStatementCache& operator=(const TFbStatementCache&) = delete;

    // The statement kept for text run with (or without) parameters, made the most recently used;
    // null when none is kept.
    TFbPrepared* Find(const QString& text, bool withParams);
    // Keeps prepared (its Text and WithParams set) and returns it; the least recently used idle
    // statement goes when the cache is full.
    TFbPrepared* Keep(std::unique_ptr<TFbPrepared> prepared);
    // Lets go the statements of text (with parameters and without).
    void Release(const QString& text);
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

    // What the statements read may have changed (DDL ran): every cache of the process lets go
    // its statements and metadata, those of this thread at once, the others at their next use.
    static void MetadataChanged();
    // Catches up with a MetadataChanged of another thread; called before each use.
    void Sync();

    // The statements kept (a measure for tests).
    int Count() const { return int(FList.size()); }

private:
    struct TKey {
        QString Text;
        bool WithParams = false;
        bool operator==(const TKey& other) const { return WithParams == other.WithParams && Text == other.Text; }
    };
    friend size_t qHash(const TKey& key, size_t seed) { return qHash(key.Text, seed) ^ size_t(key.WithParams); }
    using TList = std::list<std::unique_ptr<TFbPrepared>>;

    // Frees the statement at it, or marks it obsolete while it is in use.
    void Drop(TList::iterator it);
    // Frees an obsolete statement whose run ended.
    void Done(TFbPrepared& prepared);

    // Most recently used first.
    TList FList;
    QHash<TKey, TList::iterator> FIndex;
    // Statements let go while in use, freed when their run ends.
    std::list<std::unique_ptr<TFbPrepared>> FObsolete;
    TFirebirdMetadata FMeta;
    std::thread::id FThread;
    quint64 FGeneration = 0;
};

}  // namespace vt::db
