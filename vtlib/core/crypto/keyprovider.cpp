/*
 * Builds the framework's built-in keys from masked pieces, enciphers each under a password made
 * from a per-process prefix and its index, and hands them back deciphered by index. All changing
 * state sits in one never-destroyed TProviderState guarded by its mutex. The connected callbacks
 * (store functions and setting reader) are copied out under the lock and called after it is
 * released, so a callback that calls back into the provider does not block on the non-recursive
 * mutex. The prefix must exist before a key is stored or read: the build routines make it through
 * EnsurePrefix, while KeyByIndex gives "" until then. Entries go to the connected store, or to the
 * in-process table when none is connected.
 */
#include "vtlib/core/crypto/keyprovider.h"

#include "platform/crypto/digest.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/crypto/cryptoutils.h"

#include <QHash>

#include <array>
#include <mutex>

namespace vt {

namespace {

// Pieces are kept masked so that no key text sits in the program as a string.
constexpr unsigned char MaskAt(std::size_t i)
{
    // Each position gets its own mask byte, wrapping modulo 256 through the cast; XOR with the
    // same byte is its own inverse, so Unmask undoes the constructor.
    return static_cast<unsigned char>(0xA5 + 7 * i);
}

template <std::size_t N>
struct TMaskedPiece {
    // N - 1 drops the literal's terminating zero, so a piece holds only its characters.
    std::array<unsigned char, N - 1> Bytes{};
    // The constructor is constexpr and the pieces below are constexpr variables, so the masking is
    // done at compile time and only the masked bytes are kept.
    constexpr explicit TMaskedPiece(const char (&text)[N])
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            Bytes[i] = static_cast<unsigned char>(text[i]) ^ MaskAt(i);
    }
    // Makes a fresh array on each call; the clear bytes exist only in the returned copy.
    QByteArray Unmask() const
    {
        QByteArray out(int(Bytes.size()), Qt::Uninitialized);
        for (std::size_t i = 0; i < Bytes.size(); ++i)
            out[int(i)] = char(Bytes[i] ^ MaskAt(i));
        return out;
    }
};

constexpr TMaskedPiece SigA("Qv7Tm2Xa9K");  // the fixed 10-byte first part of the record
constexpr TMaskedPiece SigB("r4Ws");
constexpr TMaskedPiece SigC("8Jd3");
constexpr TMaskedPiece SigD("pY6h");
// Each key is its head followed by its tail, joined only when the key is built.
constexpr TMaskedPiece Key1Head("7d1E9a3C-4b8F-");
constexpr TMaskedPiece Key1Tail("42e6-9A0c-5F2b71De8C34");
constexpr TMaskedPiece Key2Head("c03F8e2A-91Bd-");
constexpr TMaskedPiece Key2Tail("4f7C-a6E5-2D9b04F1e87A");
constexpr TMaskedPiece Key3Head("Vt$Kp3#q8");
constexpr TMaskedPiece Key3Tail("Lm!2zR7wX");
constexpr TMaskedPiece PrefixHead("vtK");

// Appended to key 3 after deciphering: the stored text could not keep it, deciphering trims.
constexpr QChar Key3Tag = QChar(0x1F);

// Sig, Random and Prefix are the key material; Store and SettingReader are the connected
// callbacks; LocalEntries stands in for the store while none is connected.
struct TProviderState {
    std::mutex Lock;
    Rec_Sig Sig;
    QByteArray Random;
    QString Prefix;
    TKeyStore Store;
    TKeySettingReader SettingReader;
    QHash<QString, QString> LocalEntries;
};

TProviderState& State()
{
    // Never destroyed: keys may be asked for while the process exits.
    static TProviderState* state = new TProviderState;
    return *state;
}

// The caller must hold s.Lock. The record is reset so that only part A is filled; parts B to D are
// added later by BuildKeys0And3. The prefix is PrefixHead followed by the first 8 hex digits of
// the MD5 of Random, upper-cased, so it follows the random value.
void InitKeyMaterialLocked(TProviderState& s, const QByteArray& ARandom)
{
    s.Sig = Rec_Sig{};
    s.Sig.A = SigA.Unmask();
    s.Random = ARandom.isEmpty() ? GuidToText(NewGuid()).toUtf8() : ARandom;
    s.Prefix = QString::fromLatin1(PrefixHead.Unmask())
               + QString::fromLatin1(crypto::Md5(s.Random).toHex().left(8)).toUpper();
}

// The prefix, making the key material first when it is missing.
QString EnsurePrefix()
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    // The material is made under the lock, so two callers that find the prefix missing still end
    // up with the same material.
    if (s.Prefix.isEmpty())
        InitKeyMaterialLocked(s, QByteArray());
    return s.Prefix;
}

QString EntryName(const QString& APrefix, int AIndex)
{
    // Index 2 gives the prefix followed by "002".
    return APrefix + QString::asprintf("%.3d", AIndex);
}

QString EntryPassword(const QString& APrefix, int AIndex)
{
    // The asterisk keeps the password apart from the entry name it protects.
    return APrefix + QString::asprintf("*%.3d", AIndex);
}

// The replacement of a built-in value, or "" when none is set.
QString Replacement(int AIndex)
{
    // The environment variable wins over the persistent setting; both are trimmed, so a blank
    // value counts as none.
    const QString env = Trim(qEnvironmentVariable(qPrintable(QStringLiteral("TAMRIX_KEY_%1").arg(AIndex))));
    if (!env.isEmpty())
        return env;
    TKeySettingReader reader;
    {
        TProviderState& s = State();
        std::lock_guard guard(s.Lock);
        // The reader is copied here and called after the lock is released, so a reader that
        // reaches back into the provider does not deadlock.
        reader = s.SettingReader;
    }
    return reader ? Trim(reader(QStringLiteral("Key%1").arg(AIndex))) : QString();
}

void StoreEntry(const QString& AName, const QString& AValue)
{
    TProviderState& s = State();
    std::function<void(const QString&, const QString&)> set;
    {
        std::lock_guard guard(s.Lock);
        // Without a connected store the entry stays in the in-process table, and a later
        // SetKeyStore does not move it.
        if (!s.Store.Set) {
            s.LocalEntries.insert(AName, AValue);
            return;
        }
        set = s.Store.Set;
    }
    set(AName, AValue);
}

QString ReadEntry(const QString& AName)
{
    TProviderState& s = State();
    std::function<QString(const QString&)> get;
    {
        std::lock_guard guard(s.Lock);
        // QHash::value gives "" for a name that was never stored, which matches the Get rule of
        // TKeyStore.
        if (!s.Store.Get)
            return s.LocalEntries.value(AName);
        get = s.Store.Get;
    }
    return get(AName);
}

void StoreKey(int AIndex, const QString& ABuiltIn)
{
    const QString prefix = EnsurePrefix();
    const QString replacement = Replacement(AIndex);
    // A replacement takes the place of the built-in text entirely. It is read only here, so a
    // later change of the setting counts only from the next build.
    const QString text = replacement.isEmpty() ? ABuiltIn : replacement;
    // The stored value is the hex cipher text under the index's own password, so the key text
    // never reaches the store in the clear.
    StoreEntry(EntryName(prefix, AIndex), EncryptTextToHex(text, EntryPassword(prefix, AIndex)));
}

}  // namespace

void SetKeyStore(TKeyStore AStore)
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    // Both functions are required. A half-filled store is replaced by an empty one, which sends
    // later reads and writes to LocalEntries.
    if (AStore.Get && AStore.Set)
        s.Store = std::move(AStore);
    else
        s.Store = TKeyStore{};
}

void SetKeySettingReader(TKeySettingReader AReader)
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    s.SettingReader = std::move(AReader);
}

void InitKeyMaterial(const QByteArray& ARandom)
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    InitKeyMaterialLocked(s, ARandom);
}

Rec_Sig KeyMaterial()
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    return s.Sig;
}

QByteArray KeyMaterialRandom()
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    return s.Random;
}

void ClearKeyMaterial()
{
    TProviderState& s = State();
    std::lock_guard guard(s.Lock);
    // Entries in the store are not removed; KeyByIndex gives "" until the material is made again.
    s.Sig = Rec_Sig{};
    s.Random.clear();
    s.Prefix.clear();
}

void BuildKey1()
{
    StoreKey(1, QString::fromLatin1(Key1Head.Unmask() + Key1Tail.Unmask()));
}

void BuildKey2()
{
    StoreKey(2, QString::fromLatin1(Key2Head.Unmask() + Key2Tail.Unmask()));
}

void BuildKeys0And3()
{
    // This must come before parts B to D are set, because making the material resets the record
    // and would wipe them.
    EnsurePrefix();
    Rec_Sig sig;
    {
        TProviderState& s = State();
        std::lock_guard guard(s.Lock);
        s.Sig.B = SigB.Unmask();
        s.Sig.C = SigC.Unmask();
        s.Sig.D = SigD.Unmask();
        // A copy is taken so that CombineSig and StoreKey run without the lock, which StoreKey
        // takes again through its own calls.
        sig = s.Sig;
    }
    StoreKey(0, QString::fromLatin1(CombineSig(sig)));
    StoreKey(3, QString::fromLatin1(Key3Head.Unmask() + Key3Tail.Unmask()));
}

void BuildBuiltInKeys()
{
    BuildKey1();
    BuildKey2();
    BuildKeys0And3();
}

QString KeyByIndex(int AIndex)
{
    // -1 is another name for key 1; every other negative index fails the range check.
    if (AIndex == -1)
        AIndex = 1;
    if (AIndex < 0 || AIndex > 3)
        return {};
    QString prefix;
    {
        TProviderState& s = State();
        std::lock_guard guard(s.Lock);
        prefix = s.Prefix;
    }
    // Reading never makes the material, so before a build or after ClearKeyMaterial every index
    // gives "".
    if (prefix.isEmpty())
        return {};
    const QString entry = ReadEntry(EntryName(prefix, AIndex));
    if (entry.isEmpty())
        return {};
    // The key is deciphered on every call, and the clear text is not cached.
    QString key = DecryptTextFromHex(entry, EntryPassword(prefix, AIndex));
    // An empty result stays empty, so a missing or undecipherable key never comes back as the tag
    // alone.
    if (AIndex == 3 && !key.isEmpty())
        key += Key3Tag;
    return key;
}

QString CacheKey()
{
    return KeyByIndex(2);
}

}  // namespace vt
