#include "vtlib/core/settings/cachevariant.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "vtlib/core/log/logger.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace vt {

using json::TJson;

namespace {

// Dotted paths are split on "." alone: cache keys are plain names, and "[" in one is no index.
TJson FindDotted(const TJson& ARoot, const QString& APath)
{
    TJson node = ARoot;
    const QStringList parts = APath.split(u'.');
    for (const QString& part : parts) {
        node = node.Member(part);
        if (node.IsNil())
            break;
    }
    return node;
}

// Stores AValue at the dotted path below ANode, making objects on the way. A value that is no
// object on the way is replaced by one, as the nested form has no other place for the leaf;
// with AKeepValues it stays, and the rest of the path becomes one member name ("a.b") in the
// last object on the way. Cache keys come in sorted order, so a key that holds a value ("a") is
// placed before the keys it starts ("a.b"), and such a member loads back into the same key. A
// null on the way loads as nothing and is replaced either way.
void SetDotted(TJson& ANode, const QStringList& AParts, int AIndex, const TJson& AValue, bool AKeepValues)
{
    const QString& name = AParts.at(AIndex);
    if (AIndex == AParts.size() - 1) {
        ANode.SetMember(name, AValue);
        return;
    }
    TJson child = ANode.Member(name);
    if (AKeepValues && !child.IsNil() && !child.IsObject() && !child.IsNull()) {
        ANode.SetMember(AParts.mid(AIndex).join(u'.'), AValue);
        return;
    }
    if (!child.IsObject())
        child = TJson::Object();
    SetDotted(child, AParts, AIndex + 1, AValue, AKeepValues);
    ANode.SetMember(name, child);
}

void SetDotted(TJson& ANode, const QString& APath, const TJson& AValue, bool AKeepValues = false)
{
    SetDotted(ANode, APath.split(u'.'), 0, AValue, AKeepValues);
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
        TJson object = TJson::Object();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const TJson value = CacheValueToJson(it.value());
            if (form == cfJson)
                object.SetMember(it.key(), value);
            else
                SetDotted(object, it.key(), value, true);
        }

        TJson document;
        if (APath.isEmpty()) {
            document = std::move(object);
        } else {
            if (FileExists(AFileName))
                document = TJson::Parse(ReadWholeFile(AFileName));
            if (!document.IsObject())
                document = TJson::Object();
            SetDotted(document, APath, object);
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
