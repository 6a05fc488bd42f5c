#include "platform/win/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vt::win {

namespace {

const QString ValuesFileName = QStringLiteral("%values.json");
const QString LockFileName = QStringLiteral("registry.lock");
// Windows' own limit for one part of a key path.
constexpr int MaxKeyNameLength = 255;

struct TTypeName {
    TRegValueType Type;
    const char* Name;
};
constexpr TTypeName TypeNames[] = {
    {REG_SZ, "REG_SZ"},         {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},   {REG_MULTI_SZ, "REG_MULTI_SZ"},   {REG_QWORD, "REG_QWORD"},
};

// "%" and "/" cannot stand in a folder name as they are: "/" separates folders, and "%" marks
// the escapes, so that no key folder can ever be named like the values file.
QString EncodeKeyName(const QString& AName)
{
    QString out = AName;
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return out;
}

QString DecodeKeyName(const QString& AFolder)
{
    QString out;
    out.reserve(AFolder.size());
    for (qsizetype i = 0; i < AFolder.size(); ++i) {
        const QStringView rest = QStringView(AFolder).mid(i, 3);
        if (rest.compare(QLatin1String("%25")) == 0) {
            out += QLatin1Char('%');
            i += 2;
        } else if (rest.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('/');
            i += 2;
        } else {
            out += AFolder.at(i);
        }
    }
    return out;
}

// The parts of a key path, or nothing when it names no key. A leading "\" makes it absolute and
// one trailing "\" is allowed; "" is the key the path starts from.
std::optional<QStringList> SplitKeyPath(const QString& AKey, bool& AAbsolute)
{
    QString s = AKey;
    AAbsolute = s.startsWith(QLatin1Char('\\'));
    if (AAbsolute)
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    if (s.isEmpty())
        return QStringList();
    const QStringList parts = s.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        // "." and ".." would walk the folders instead of naming keys.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.size() > MaxKeyNameLength || part.contains(QChar(0)))
            return std::nullopt;
    }
    return parts;
}

// "" is the folder of a root key the store lacks: it holds nothing.
QStringList SubKeyFolders(const QString& ADir)
{
    if (ADir.isEmpty())
        return QStringList();
    return QDir(ADir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The folder of the sub-key AName of ADir, matched without case; "" when there is none.
QString FindSubKey(const QString& ADir, const QString& AName)
{
    const QString exact = ADir + QLatin1Char('/') + EncodeKeyName(AName);
    if (QFileInfo(exact).isDir())
        return exact;
    for (const QString& folder : SubKeyFolders(ADir)) {
        if (DecodeKeyName(folder).compare(AName, Qt::CaseInsensitive) == 0)
            return ADir + QLatin1Char('/') + folder;
    }
    return QString();
}

QString HiveDir(HKEY ARootKey)
{
    const QString name = RootKeyName(ARootKey);
    return name.isEmpty() ? QString() : RegistryRoot() + QLatin1Char('/') + name;
}

// Writers hold the store's lock from reading a values file to renaming its successor, so that
// two writers never build on the same old file and one of them lose its change. flock locks
// belong to the open file, so threads of one process exclude each other as well.
class TStoreLock {
public:
    TStoreLock()
    {
        const QString root = RegistryRoot();
        if (!QDir().mkpath(root))
            return;
        FFd = ::open(QFile::encodeName(root + QLatin1Char('/') + LockFileName).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (FFd < 0)
            return;
        int rc;
        do {
            rc = ::flock(FFd, LOCK_EX);
        } while (rc < 0 && errno == EINTR);
        if (rc < 0) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TStoreLock()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TStoreLock(const TStoreLock&) = delete;
    TStoreLock& operator=(const TStoreLock&) = delete;
    bool Held() const { return FFd >= 0; }

private:
    int FFd = -1;
};

struct TNamedValue {
    QString Name;
    TRegValue Value;
};

struct TValues {
    QList<TNamedValue> Items;
    // False when the file holds something this store cannot read: it is then never rewritten.
    bool Ok = true;

    qsizetype IndexOf(const QString& AName) const
    {
        for (qsizetype i = 0; i < Items.size(); ++i) {
            if (Items[i].Name.compare(AName, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

bool IsHex(const QString& AText)
{
    if (AText.size() % 2 != 0)
        return false;
    return std::all_of(AText.begin(), AText.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// A JSON number that is a whole number within [ALow, AHigh].
bool WholeNumber(const QJsonValue& AValue, double ALow, double AHigh, double& AOut)
{
    if (!AValue.isDouble())
        return false;
    const double d = AValue.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < ALow || d > AHigh)
        return false;
    AOut = d;
    return true;
}

std::optional<TRegValue> ValueFromJson(const QJsonValue& AJson)
{
    if (AJson.isString())
        return TRegValue::String(AJson.toString());
    if (!AJson.isObject())
        return std::nullopt;
    const QJsonObject o = AJson.toObject();
    const QString typeName = o.value(QLatin1String("type")).toString();
    const QJsonValue data = o.value(QLatin1String("data"));
    const auto type = std::find_if(std::begin(TypeNames), std::end(TypeNames), [&](const TTypeName& t) {
        return typeName.compare(QLatin1String(t.Name), Qt::CaseInsensitive) == 0;
    });
    if (type == std::end(TypeNames))
        return std::nullopt;
    switch (type->Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        if (!data.isString())
            return std::nullopt;
        return type->Type == REG_SZ ? TRegValue::String(data.toString())
                                    : TRegValue::ExpandString(data.toString());
    case REG_DWORD: {
        double d;
        if (WholeNumber(data, -2147483648.0, 4294967295.0, d))
            return TRegValue::Dword(d < 0 ? quint32(qint32(d)) : quint32(d));
        bool ok = false;
        const qint64 n = data.toString().toLongLong(&ok);
        if (data.isString() && ok && n >= -2147483648LL && n <= 4294967295LL)
            return TRegValue::Dword(quint32(n));
        return std::nullopt;
    }
    case REG_QWORD: {
        double d;
        if (WholeNumber(data, 0, 9007199254740992.0, d))
            return TRegValue::Qword(quint64(d));
        if (!data.isString())
            return std::nullopt;
        bool ok = false;
        const quint64 u = data.toString().toULongLong(&ok);
        if (ok)
            return TRegValue::Qword(u);
        const qint64 s = data.toString().toLongLong(&ok);
        return ok ? std::optional(TRegValue::Qword(quint64(s))) : std::nullopt;
    }
    case REG_BINARY:
        if (!data.isString() || !IsHex(data.toString()))
            return std::nullopt;
        return TRegValue::Binary(QByteArray::fromHex(data.toString().toLatin1()));
    case REG_MULTI_SZ: {
        if (!data.isArray())
            return std::nullopt;
        QStringList strings;
        for (const QJsonValue& item : data.toArray()) {
            if (!item.isString())
                return std::nullopt;
            strings << item.toString();
        }
        return TRegValue::MultiString(strings);
    }
    case REG_NONE:
        break;
    }
    return std::nullopt;
}

QJsonValue ValueToJson(const TRegValue& AValue)
{
    const auto typed = [&](const QJsonValue& data) {
        const auto type = std::find_if(std::begin(TypeNames), std::end(TypeNames),
                                       [&](const TTypeName& t) { return t.Type == AValue.Type; });
        return QJsonObject{{QStringLiteral("type"), QLatin1String(type->Name)},
                           {QStringLiteral("data"), data}};
    };
    switch (AValue.Type) {
    case REG_SZ:
        return AValue.Text;
    case REG_EXPAND_SZ:
        return typed(AValue.Text);
    case REG_DWORD:
        return typed(double(quint32(AValue.Number)));
    case REG_QWORD:
        return typed(QString::number(AValue.Number));
    case REG_BINARY:
        return typed(QString::fromLatin1(AValue.Bytes.toHex()));
    case REG_MULTI_SZ:
        return typed(QJsonArray::fromStringList(AValue.Strings));
    case REG_NONE:
        break;
    }
    return QJsonValue();
}

TValues LoadValues(const QString& ADir)
{
    TValues values;
    QFile file(ADir + QLatin1Char('/') + ValuesFileName);
    if (ADir.isEmpty() || !file.exists())
        return values;
    QJsonParseError error;
    const QJsonDocument doc = file.open(QIODevice::ReadOnly)
                                  ? QJsonDocument::fromJson(file.readAll(), &error)
                                  : QJsonDocument();
    if (!file.isOpen() || error.error != QJsonParseError::NoError || !doc.isObject()) {
        values.Ok = false;
        return values;
    }
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::optional<TRegValue> value = ValueFromJson(it.value());
        // A name twice in different case cannot be told apart: the first one counts.
        if (!value || values.IndexOf(it.key()) >= 0) {
            values.Ok = false;
            continue;
        }
        values.Items.append({it.key(), *value});
    }
    return values;
}

bool SaveValues(const QString& ADir, const TValues& AValues)
{
    const QString fileName = ADir + QLatin1Char('/') + ValuesFileName;
    if (AValues.Items.isEmpty())
        return !QFile::exists(fileName) || QFile::remove(fileName);
    QJsonObject o;
    for (const TNamedValue& item : AValues.Items)
        o.insert(item.Name, ValueToJson(item.Value));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
    return file.write(text) == text.size() && file.commit();
}

[[noreturn]] void SetDataFailed(const QString& AName)
{
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(AName));
}

}  // namespace

// --- values ------------------------------------------------------------------------------------

TRegValue TRegValue::String(const QString& AText)
{
    TRegValue v;
    v.Type = REG_SZ;
    v.Text = AText;
    return v;
}

TRegValue TRegValue::ExpandString(const QString& AText)
{
    TRegValue v;
    v.Type = REG_EXPAND_SZ;
    v.Text = AText;
    return v;
}

TRegValue TRegValue::Dword(quint32 ANumber)
{
    TRegValue v;
    v.Type = REG_DWORD;
    v.Number = ANumber;
    return v;
}

TRegValue TRegValue::Qword(quint64 ANumber)
{
    TRegValue v;
    v.Type = REG_QWORD;
    v.Number = ANumber;
    return v;
}

TRegValue TRegValue::Binary(const QByteArray& ABytes)
{
    TRegValue v;
    v.Type = REG_BINARY;
    v.Bytes = ABytes;
    return v;
}

TRegValue TRegValue::MultiString(const QStringList& AStrings)
{
    TRegValue v;
    v.Type = REG_MULTI_SZ;
    v.Strings = AStrings;
    return v;
}

// --- the store ---------------------------------------------------------------------------------

QString RegistryRoot()
{
    const QString env = qEnvironmentVariable("TAMRIX_REGISTRY_ROOT");
    if (!env.isEmpty())
        return QDir::cleanPath(QFileInfo(env).absoluteFilePath());
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tamrix/registry");
}

QString RootKeyName(HKEY ARootKey)
{
    switch (ARootKey) {
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return QString();
    }
}

// --- TRegistry ---------------------------------------------------------------------------------

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY Value)
{
    CloseKey();
    FRootKey = Value;
}

QString TRegistry::BaseDir() const
{
    return FOpen ? FCurrentDir : HiveDir(FRootKey);
}

std::optional<TRegistry::TResolved> TRegistry::Resolve(const QString& Key, bool ACreate) const
{
    bool absolute = false;
    const std::optional<QStringList> parts = SplitKeyPath(Key, absolute);
    const QString hive = HiveDir(FRootKey);
    if (!parts || hive.isEmpty())
        return std::nullopt;
    const bool fromRoot = absolute || !FOpen;
    TResolved at{fromRoot ? hive : FCurrentDir, fromRoot ? QString() : FCurrentPath};
    if (parts->isEmpty())
        return at;

    std::optional<TStoreLock> lock;
    if (ACreate) {
        lock.emplace();
        if (!lock->Held() || (at.Dir == hive && !QDir().mkpath(hive)))
            return std::nullopt;
    }
    for (const QString& part : *parts) {
        QString dir = FindSubKey(at.Dir, part);
        if (dir.isEmpty()) {
            if (!ACreate)
                return std::nullopt;
            dir = at.Dir + QLatin1Char('/') + EncodeKeyName(part);
            if (!QDir().mkdir(dir) && !QFileInfo(dir).isDir())
                return std::nullopt;
        }
        const QString name = DecodeKeyName(QFileInfo(dir).fileName());
        at.Path = at.Path.isEmpty() ? name : at.Path + QLatin1Char('\\') + name;
        at.Dir = dir;
    }
    return at;
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    const std::optional<TResolved> r = Resolve(Key, CanCreate);
    if (!r)
        return false;
    FOpen = true;
    FReadOnly = false;
    FCurrentDir = r->Dir;
    FCurrentPath = r->Path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
    if (!OpenKey(Key, false))
        return false;
    FReadOnly = true;
    return true;
}

bool TRegistry::KeyExists(const QString& Key) const
{
    return Resolve(Key, false).has_value();
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
    FCurrentDir.clear();
}

bool TRegistry::DeleteKey(const QString& Key)
{
    bool absolute = false;
    const std::optional<QStringList> parts = SplitKeyPath(Key, absolute);
    if (!parts || parts->isEmpty())
        return false;
    const std::optional<TResolved> r = Resolve(Key, false);
    if (!r)
        return false;
    TStoreLock lock;
    return lock.Held() && QDir(r->Dir).removeRecursively();
}

bool TRegistry::ValueExists(const QString& Name) const
{
    return LoadValues(BaseDir()).IndexOf(Name) >= 0;
}

std::optional<TRegValue> TRegistry::ReadValue(const QString& Name) const
{
    const TValues values = LoadValues(BaseDir());
    const qsizetype i = values.IndexOf(Name);
    if (i < 0)
        return std::nullopt;
    return values.Items[i].Value;
}

TRegValueType TRegistry::GetDataType(const QString& Name) const
{
    const std::optional<TRegValue> value = ReadValue(Name);
    return value ? value->Type : REG_NONE;
}

void TRegistry::WriteValue(const QString& Name, const TRegValue& Value)
{
    const QString dir = BaseDir();
    if (FReadOnly || Value.Type == REG_NONE || dir.isEmpty())
        SetDataFailed(Name);
    TStoreLock lock;
    if (!lock.Held())
        SetDataFailed(Name);
    // A root key's folder comes with its first value; a key's folder that is gone was deleted
    // while open, which Windows refuses to write to as well.
    if (!FOpen && !QDir().mkpath(dir))
        SetDataFailed(Name);
    if (!QFileInfo(dir).isDir())
        SetDataFailed(Name);
    TValues values = LoadValues(dir);
    if (!values.Ok)
        SetDataFailed(Name);
    const qsizetype i = values.IndexOf(Name);
    if (i >= 0)
        values.Items[i].Value = Value;
    else
        values.Items.append({Name, Value});
    if (!SaveValues(dir, values))
        SetDataFailed(Name);
}

bool TRegistry::DeleteValue(const QString& Name)
{
    const QString dir = BaseDir();
    if (FReadOnly || dir.isEmpty())
        return false;
    TStoreLock lock;
    if (!lock.Held())
        return false;
    TValues values = LoadValues(dir);
    const qsizetype i = values.IndexOf(Name);
    if (!values.Ok || i < 0)
        return false;
    values.Items.removeAt(i);
    return SaveValues(dir, values);
}

QString TRegistry::ReadString(const QString& Name) const
{
    const std::optional<TRegValue> value = ReadValue(Name);
    if (!value)
        return QString();
    if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name));
    return value->Text;
}

void TRegistry::WriteString(const QString& Name, const QString& Value)
{
    WriteValue(Name, TRegValue::String(Value));
}

void TRegistry::WriteExpandString(const QString& Name, const QString& Value)
{
    WriteValue(Name, TRegValue::ExpandString(Value));
}

int TRegistry::ReadInteger(const QString& Name) const
{
    const std::optional<TRegValue> value = ReadValue(Name);
    if (!value)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(Name));
    if (value->Type != REG_DWORD)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name));
    return qint32(quint32(value->Number));
}

void TRegistry::WriteInteger(const QString& Name, int Value)
{
    WriteValue(Name, TRegValue::Dword(quint32(Value)));
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    for (const QString& folder : SubKeyFolders(BaseDir()))
        names << DecodeKeyName(folder);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    for (const TNamedValue& item : LoadValues(BaseDir()).Items)
        names << item.Name;
    return names;
}

}  // namespace vt::win
