#include "vtlib/core/settings/cachevariant.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "vtlib/core/log/logger.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vt {

using json::TJson;

namespace {

using NJson = nlohmann::ordered_json;

// How many parts of a dotted name become nested objects at most; the rest of the name stays one
// member name in the deepest of them, which loads back into the same key. The JSON reader refuses
// text nested deeper than 512 levels, and the entries' objects sit below the cache's own path,
// which is held to the same count: a file this cache writes can always be read again.
constexpr qsizetype kNestedParts = 128;

// Dotted paths are split on "." alone: cache keys are plain names, and "[" in one is no index.
TJson FindDotted(const TJson& ARoot, const QString& APath)
{
    const QStringList parts = APath.split(u'.');
    const NJson* node = ARoot.Native();
    for (qsizetype i = 0; node && i < parts.size(); ++i) {
        if (!node->is_object())
            return TJson();
        const bool rest = i == kNestedParts - 1 && parts.size() > kNestedParts;
        const auto it = node->find(rest ? parts.mid(i).join(u'.').toStdString() : parts.at(i).toStdString());
        if (it == node->end())
            return TJson();
        node = &it.value();
        if (rest)
            break;
    }
    return node ? TJson::FromNative(*node) : TJson();
}

// Stores AValue at the dotted path below ARoot (an object), making objects on the way. A value
// that is no object on the way is replaced by one, as the nested form has no other place for the
// leaf; with AKeepValues it stays, and the rest of the path becomes one member name ("a.b") in
// the last object on the way. Cache keys come in sorted order, so a key that holds a value ("a")
// is placed before the keys it starts ("a.b"), and such a member loads back into the same key. A
// null on the way loads as nothing and is replaced either way. The walk is a loop over the parts,
// so a name of any length costs time in step with its length and no stack.
void SetDotted(NJson& ARoot, const QStringList& AParts, NJson AValue, bool AKeepValues)
{
    NJson* node = &ARoot;
    const qsizetype last = std::min(AParts.size(), kNestedParts) - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const std::string name = AParts.at(i).toStdString();
        auto it = node->find(name);
        if (it == node->end()) {
            node = &((*node)[name] = NJson::object());
            continue;
        }
        NJson& child = it.value();
        if (AKeepValues && !child.is_object() && !child.is_null()) {
            (*node)[AParts.mid(i).join(u'.').toStdString()] = std::move(AValue);
            return;
        }
        if (!child.is_object())
            child = NJson::object();
        node = &child;
    }
    (*node)[AParts.mid(last).join(u'.').toStdString()] = std::move(AValue);
}

void SetDotted(NJson& ARoot, const QString& APath, const TJson& AValue, bool AKeepValues = false)
{
    SetDotted(ARoot, APath.split(u'.'), AValue.IsNil() ? NJson() : *AValue.Native(), AKeepValues);
}

QByteArray ReadWholeFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    return file.readAll();
}

// Writes the bytes in place of the file only once all of them are on disk, so that a crash or a
// full disk never leaves half a settings file behind.
void WriteWholeFile(const QString& AFileName, const QByteArray& ABytes)
{
    ForceDirectories(ExtractFilePath(AFileName));
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
    if (file.write(ABytes) != ABytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
    if (!file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
}

// Keeps a settings file that holds something but no JSON object (a cut, a stray byte) beside it
// as "<name>.damaged-<yyyyMMdd-HHmmss>", and logs it, before a save puts a new file in its place:
// whatever the user and the other programs had in it can still be got back by hand.
void KeepDamagedFile(const QString& AFileName, const QByteArray& ABytes)
{
    QByteArray content = ABytes;
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    if (content.trimmed().isEmpty())
        return;
    const QString base = AFileName + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = base + u'-' + QString::number(n);
    if (!QFile::copy(AFileName, kept))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". The damaged settings file could not be kept").arg(kept));
    TVtLogger::Instance()->Error(QStringLiteral("TCacheVariant.SaveFile -> %1 holds no JSON object; kept as %2")
                                     .arg(AFileName, kept));
}

// The JSON object of a settings file that a save is about to replace; nil when the file is
// missing or holds none (a damaged one is kept first).
TJson ReadReplacedFile(const QString& AFileName)
{
    if (!FileExists(AFileName))
        return TJson();
    const QByteArray bytes = ReadWholeFile(AFileName);
    TJson document = TJson::Parse(bytes);
    if (document.IsObject())
        return document;
    KeepDamagedFile(AFileName, bytes);
    return TJson();
}

}  // namespace

TJson CacheValueToJson(const Variant& AValue)
{
    switch (AValue.VarType()) {
    case varEmpty:
    case varNull:
        return TJson(nullptr);
    case varBoolean:
        return TJson(AValue.ToBoolean());
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
        return TJson(AValue.ToInt64());
    case varUInt64:
        return TJson(AValue.ToQVariant().toULongLong());
    case varSingle:
    case varDouble:
        return TJson(AValue.ToDouble());
    case varCurrency:
        return TJson(AValue.ToCurrency().ToDouble());
    case varString:
    case varUString:
    case varOleStr:
        return TJson(AValue.ToString());
    default:
        throw EVariantError(QStringLiteral("Unsupported variant data type: %1")
                                .arg(VarTypeAsText(AValue.VarType())));
    }
}

void FlattenJsonToCache(const QString& APrefix, const TJson& AObject, ICacheVariant& ACache)
{
    const QString prefix = APrefix.isEmpty() ? QString() : APrefix + u'.';
    AObject.ForEach([&](const QString& AName, const TJson& AValue) {
        const QString key = prefix + AName;
        switch (AValue.Type()) {
        case json::jtObject:
            FlattenJsonToCache(key, AValue, ACache);
            break;
        case json::jtBoolean:
            ACache.AddOrSet(key, Variant(AValue.AsBoolean()));
            break;
        case json::jtDouble:
            ACache.AddOrSet(key, Variant(AValue.AsDouble()));
            break;
        case json::jtInteger:
            ACache.AddOrSet(key, Variant(static_cast<long long>(AValue.AsInteger())));
            break;
        case json::jtString:
            ACache.AddOrSet(key, Variant(AValue.AsString()));
            break;
        default:
            break;
        }
    });
}

TCacheVariant::TCacheVariant(bool ASave) : TCacheBase(ASave) {}

TCacheVariant::~TCacheVariant()
{
    // The base destructor cannot reach this class's save any more.
    if (FAutoSave)
        SaveOnDestroy();
    FAutoSave = false;
}

std::shared_ptr<TCacheVariant> TCacheVariant::Create(bool ASave)
{
    return std::make_shared<TCacheVariant>(ASave);
}

void TCacheVariant::SaveFile(const QString& AFileName, const QString& APath)
{
    const TConfigFileType form = FFileType;
    if (form != cfJson && form != cfJsonHuman)
        return;

    TDictionary entries;
    bool removed;
    {
        TReadGuard guard(*this);
        entries = FDic;
        removed = FEntriesRemoved.exchange(false);
    }
    // An empty cache that lost nothing (say, a file that could not be read at start) must not
    // wipe the file. One that was emptied writes an empty object rather than deleting the file:
    // with a PathName the file holds other content that must survive.
    if (entries.isEmpty() && !removed)
        return;

    try {
        NJson object = NJson::object();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const TJson value = CacheValueToJson(it.value());
            if (form == cfJson)
                object[it.key().toStdString()] = *value.Native();
            else
                SetDotted(object, it.key(), value, true);
        }

        TJson document;
        if (APath.isEmpty()) {
            // The file is the cache's alone, so one that cannot be read is only replaced.
            try {
                ReadReplacedFile(AFileName);
            } catch (const EFOpenError&) {
            }
            document = TJson::FromNative(object);
        } else {
            document = ReadReplacedFile(AFileName);
            NJson root = document.IsObject() ? *document.Native() : NJson::object();
            SetDotted(root, APath.split(u'.'), std::move(object), false);
            document = TJson::FromNative(root);
        }

        QByteArray bytes("\xEF\xBB\xBF");
        bytes += document.ToUtf8(json::jlCompact, json::SuperObjectEscapes);
        bytes += "\r\n";
        WriteWholeFile(AFileName, bytes);
    } catch (...) {
        if (removed)
            FEntriesRemoved = true;
        throw;
    }
}

bool TCacheVariant::LoadFile(const QString& AFileName, const QString& APath)
{
    if (!FileExists(AFileName))
        return false;
    try {
        TJson document = TJson::Parse(ReadWholeFile(AFileName));
        if (!APath.isEmpty())
            document = FindDotted(document, APath);
        if (!document.IsObject())
            return false;
        FlattenJsonToCache(QString(), document, *this);
        return true;
    } catch (const std::exception&) {
        TVtLogger::Instance()->Exception(QStringLiteral("TCacheVariant.LoadFile -> ") + AFileName);
        return false;
    }
}

}  // namespace vt
