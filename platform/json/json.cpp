#include "platform/json/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vt::json {

using NJson = nlohmann::ordered_json;

namespace {

// Values nested deeper than this are refused when read: the library copies and compares values
// recursively, and a hostile reply of a million "[" would otherwise overflow the stack later.
constexpr int MaxDepth = 512;

std::string ToStd(const QString& s)
{
    return s.toStdString();
}

QString FromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

struct TStep {
    bool IsIndex = false;
    std::string Name;
    std::size_t Index = 0;
};

// Splits "a.b[2].c" into steps; nullopt when the path cannot be read ("a..b", "a[x]", "a[1").
std::optional<std::vector<TStep>> ParsePath(const QString& APath)
{
    std::vector<TStep> steps;
    if (APath.isEmpty())
        return steps;
    for (const QString& part : APath.split(u'.')) {
        const qsizetype bracket = part.indexOf(u'[');
        const QString name = bracket < 0 ? part : part.left(bracket);
        if (!name.isEmpty())
            steps.push_back({false, ToStd(name), 0});
        else if (bracket != 0)
            return std::nullopt;  // an empty part
        qsizetype i = bracket;
        while (i >= 0 && i < part.size()) {
            if (part[i] != u'[')
                return std::nullopt;
            const qsizetype close = part.indexOf(u']', i);
            if (close < 0 || close == i + 1)
                return std::nullopt;
            const QStringView digits = QStringView(part).mid(i + 1, close - i - 1);
            for (QChar c : digits)
                if (c < u'0' || c > u'9')
                    return std::nullopt;
            bool ok = false;
            const qulonglong index = digits.toULongLong(&ok);
            if (!ok)
                return std::nullopt;
            steps.push_back({true, std::string(), std::size_t(index)});
            i = close + 1;
        }
    }
    return steps;
}

// The child of v that a step names, or nullptr.
const NJson* StepInto(const NJson& v, const TStep& step)
{
    if (step.IsIndex) {
        if (!v.is_array() || step.Index >= v.size())
            return nullptr;
        return &v[step.Index];
    }
    if (!v.is_object())
        return nullptr;
    const auto it = v.find(step.Name);
    return it == v.end() ? nullptr : &*it;
}

const NJson* FindNative(const NJson* root, const QString& APath)
{
    const auto steps = ParsePath(APath);
    if (!root || !steps)
        return nullptr;
    const NJson* v = root;
    for (const TStep& step : *steps) {
        v = StepInto(*v, step);
        if (!v)
            return nullptr;
    }
    return v;
}

// The deepest nesting of arrays and objects in JSON text, scanning past strings.
int NestingDepth(const QByteArray& text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
QString CleanMessage(const char* what)
{
    QString message = QString::fromUtf8(what);
    if (message.startsWith(u'[')) {
        const qsizetype close = message.indexOf(QLatin1String("] "));
        if (close > 0)
            message = message.mid(close + 2);
    }
    return message;
}

// Applies the optional escapes to the library's output. The library never escapes "/" and, when
// asked for ASCII, escapes DEL (127) as well, which the superobject form writes as it is.
QByteArray ApplyEscapes(const std::string& text, TJsonEscapes escapes)
{
    QByteArray out;
    out.reserve(qsizetype(text.size()) + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            if ((escapes & jeNonAscii) && text.compare(i + 1, 5, "u007f") == 0) {
                out.append('\x7f');
                i += 5;
            } else {
                out.append(c);
                out.append(text[++i]);
            }
        } else if (c == '/' && (escapes & jeSlash)) {
            out.append("\\/");
        } else {
            out.append(c);
        }
    }
    return out;
}

// Builds the value the text describes, as the library's own parser does, but finds an object's
// members through an index of its keys once it is no longer small: the ordered object looks a
// name up by walking its members, which made reading an object take the square of its size.
// A repeated name keeps its first place and takes the last value, as with the library's parser.
class TBuilder final : public nlohmann::json_sax<NJson> {
public:
    explicit TBuilder(NJson& ARoot) : FRoot(ARoot) {}

    QString Error;

    bool null() override { return Put(NJson(nullptr)); }
    bool boolean(bool AValue) override { return Put(NJson(AValue)); }
    bool number_integer(number_integer_t AValue) override { return Put(NJson(AValue)); }
    bool number_unsigned(number_unsigned_t AValue) override { return Put(NJson(AValue)); }
    bool number_float(number_float_t AValue, const string_t&) override { return Put(NJson(AValue)); }
    bool string(string_t& AValue) override { return Put(NJson(std::move(AValue))); }
    bool binary(binary_t& AValue) override { return Put(NJson::binary(std::move(AValue))); }
    bool start_object(std::size_t) override
    {
        FOpen.push_back({Place(NJson::object()), nullptr, {}});
        return true;
    }
    bool key(string_t& AName) override
    {
        TOpen& o = FOpen.back();
        auto& members = static_cast<NJson::object_t::Container&>(o.Value->get_ref<NJson::object_t&>());
        constexpr std::size_t Small = 16;
        if (o.Index.empty() && members.size() < Small) {
            for (auto& member : members)
                if (member.first == AName) {
                    o.Slot = &member.second;
                    return true;
                }
        } else {
            if (o.Index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    o.Index.emplace(members[i].first, i);
            const auto [it, added] = o.Index.emplace(AName, members.size());
            if (!added) {
                o.Slot = &members[it->second].second;
                return true;
            }
        }
        members.emplace_back(std::move(AName), NJson());
        o.Slot = &members.back().second;
        return true;
    }
    bool end_object() override
    {
        FOpen.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        FOpen.push_back({Place(NJson::array()), nullptr, {}});
        return true;
    }
    bool end_array() override
    {
        FOpen.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& AError) override
    {
        Error = CleanMessage(AError.what());
        return false;
    }

private:
    struct TOpen {
        NJson* Value;
        NJson* Slot;  // where an object's next member value goes
        std::unordered_map<std::string, std::size_t> Index;
    };

    // Stores a value where the text has it and returns where it went.
    NJson* Place(NJson&& AValue)
    {
        if (FOpen.empty()) {
            FRoot = std::move(AValue);
            return &FRoot;
        }
        TOpen& o = FOpen.back();
        if (o.Value->is_array()) {
            auto& items = o.Value->get_ref<NJson::array_t&>();
            items.push_back(std::move(AValue));
            return &items.back();
        }
        *o.Slot = std::move(AValue);
        return o.Slot;
    }
    bool Put(NJson&& AValue)
    {
        Place(std::move(AValue));
        return true;
    }

    NJson& FRoot;
    std::vector<TOpen> FOpen;
};

// The library's text of a value, written from a list of the open arrays and objects rather than
// by recursion, so that no depth of nesting runs the machine stack out. Single values, names and
// empty arrays and objects are the library's own output, and so is the layout around them.
std::string Serialise(const NJson& AValue, int AIndent, bool AAscii)
{
    std::string out;
    nlohmann::detail::serializer<NJson> single(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                                               nlohmann::json::error_handler_t::replace);
    const bool pretty = AIndent >= 0;
    const unsigned step = pretty ? unsigned(AIndent) : 0;
    struct TOpen {
        const NJson* Value;
        std::size_t Next;
    };
    std::vector<TOpen> open;
    const auto begin = [&](const NJson& v) {
        if ((v.is_object() || v.is_array()) && !v.empty()) {
            out += v.is_object() ? '{' : '[';
            if (pretty)
                out += '\n';
            open.push_back({&v, 0});
        } else {
            single.dump(v, pretty, AAscii, step);
        }
    };
    begin(AValue);
    while (!open.empty()) {
        TOpen& o = open.back();
        const NJson& v = *o.Value;
        const std::size_t i = o.Next++;
        if (i == v.size()) {
            if (pretty) {
                out += '\n';
                out.append((open.size() - 1) * step, ' ');
            }
            out += v.is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (i > 0)
            out += pretty ? ",\n" : ",";
        out.append(open.size() * step, ' ');
        if (v.is_object()) {
            const auto& member = *(v.get_ref<const NJson::object_t&>().begin() + std::ptrdiff_t(i));
            single.dump(NJson(member.first), false, AAscii, 0);
            out += pretty ? ": " : ":";
            begin(member.second);  // o may move from here on
        } else {
            begin(v[i]);
        }
    }
    return out;
}

}  // namespace

// --- construction --------------------------------------------------------------------------

TJson::TJson() = default;

TJson::TJson(std::nullptr_t) : FValue(std::make_unique<NJson>(nullptr)) {}

TJson::TJson(bool value) : FValue(std::make_unique<NJson>(value)) {}

TJson::TJson(double value) : FValue(std::make_unique<NJson>(value)) {}

TJson::TJson(const QString& value) : FValue(std::make_unique<NJson>(ToStd(value))) {}

TJson::TJson(const char* value)
    : FValue(std::make_unique<NJson>(value ? std::string(value) : std::string()))
{
}

TJson::TJson(std::unique_ptr<NJson> value) : FValue(std::move(value)) {}

TJson::TJson(const TJson& other)
    : FValue(other.FValue ? std::make_unique<NJson>(*other.FValue) : nullptr)
{
}

TJson::TJson(TJson&& other) noexcept = default;

TJson& TJson::operator=(const TJson& other)
{
    if (this != &other)
        FValue = other.FValue ? std::make_unique<NJson>(*other.FValue) : nullptr;
    return *this;
}

TJson& TJson::operator=(TJson&& other) noexcept = default;

TJson::~TJson() = default;

TJson TJson::FromSigned(qint64 value)
{
    return TJson(std::make_unique<NJson>(std::int64_t(value)));
}

TJson TJson::FromUnsigned(quint64 value)
{
    return TJson(std::make_unique<NJson>(std::uint64_t(value)));
}

TJson TJson::Object()
{
    return TJson(std::make_unique<NJson>(NJson::object()));
}

TJson TJson::Array()
{
    return TJson(std::make_unique<NJson>(NJson::array()));
}

TJson TJson::FromNative(const nlohmann::ordered_json& AValue)
{
    if (AValue.is_discarded())
        return TJson();
    return TJson(std::make_unique<NJson>(AValue));
}

TJson TJson::Parse(const QByteArray& AUtf8, QString* AError)
{
    if (AError)
        AError->clear();
    if (NestingDepth(AUtf8) > MaxDepth) {
        if (AError)
            *AError = QStringLiteral("JSON nested deeper than %1 levels").arg(MaxDepth);
        return TJson();
    }
    try {
        // The library skips a UTF-8 byte-order mark itself.
        auto value = std::make_unique<NJson>();
        TBuilder builder(*value);
        if (NJson::sax_parse(AUtf8.cbegin(), AUtf8.cend(), &builder))
            return TJson(std::move(value));
        if (AError)
            *AError = builder.Error;
    } catch (const std::exception& e) {
        if (AError)
            *AError = CleanMessage(e.what());
    }
    return TJson();
}

TJson TJson::Parse(const QString& AText, QString* AError)
{
    return Parse(AText.toUtf8(), AError);
}

// --- kinds and conversions -----------------------------------------------------------------

TJsonType TJson::Type() const
{
    if (!FValue)
        return jtNil;
    switch (FValue->type()) {
    case nlohmann::json::value_t::null: return jtNull;
    case nlohmann::json::value_t::boolean: return jtBoolean;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return jtInteger;
    case nlohmann::json::value_t::number_float: return jtDouble;
    case nlohmann::json::value_t::string: return jtString;
    case nlohmann::json::value_t::array: return jtArray;
    case nlohmann::json::value_t::object: return jtObject;
    default: return jtNil;
    }
}

QString TJson::AsString() const
{
    switch (Type()) {
    case jtNil:
    case jtNull: return QString();
    case jtString: return FromStd(FValue->get_ref<const std::string&>());
    default: return ToString();
    }
}

qint64 TJson::AsInteger(qint64 ADefault) const
{
    switch (Type()) {
    case jtBoolean: return FValue->get<bool>() ? 1 : 0;
    case jtInteger:
        if (FValue->is_number_unsigned()) {
            const auto u = FValue->get<std::uint64_t>();
            return u > std::uint64_t(std::numeric_limits<qint64>::max())
                       ? std::numeric_limits<qint64>::max()
                       : qint64(u);
        }
        return FValue->get<std::int64_t>();
    case jtDouble: {
        const double d = FValue->get<double>();
        // 2^63 is the first double beyond the range.
        if (std::isfinite(d) && d > -9223372036854775808.0 - 1 && d < 9223372036854775808.0)
            return qint64(std::trunc(d));
        return ADefault;
    }
    case jtString: {
        bool ok = false;
        const qint64 v = AsString().trimmed().toLongLong(&ok);
        return ok ? v : ADefault;
    }
    default: return ADefault;
    }
}

double TJson::AsDouble(double ADefault) const
{
    switch (Type()) {
    case jtBoolean: return FValue->get<bool>() ? 1 : 0;
    case jtInteger:
        return FValue->is_number_unsigned() ? double(FValue->get<std::uint64_t>())
                                            : double(FValue->get<std::int64_t>());
    case jtDouble: return FValue->get<double>();
    case jtString: {
        bool ok = false;
        const double v = AsString().trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? v : ADefault;
    }
    default: return ADefault;
    }
}

bool TJson::AsBoolean(bool ADefault) const
{
    switch (Type()) {
    case jtBoolean: return FValue->get<bool>();
    case jtInteger:
    case jtDouble: return AsDouble() != 0;
    case jtString: {
        const QString s = AsString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return ADefault;
    }
    default: return ADefault;
    }
}

// --- paths ---------------------------------------------------------------------------------

TJson TJson::Find(const QString& APath) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    return v ? FromNative(*v) : TJson();
}

bool TJson::Contains(const QString& APath) const
{
    return FindNative(FValue.get(), APath) != nullptr;
}

QString TJson::GetString(const QString& APath, const QString& ADefault) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    if (!v || v->is_null())
        return ADefault;
    if (v->is_string())
        return FromStd(v->get_ref<const std::string&>());
    return FromNative(*v).AsString();
}

int TJson::GetInt(const QString& APath, int ADefault) const
{
    const qint64 v = GetInt64(APath, ADefault);
    return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? ADefault
                                                                                      : int(v);
}

qint64 TJson::GetInt64(const QString& APath, qint64 ADefault) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    return v ? FromNative(*v).AsInteger(ADefault) : ADefault;
}

double TJson::GetDouble(const QString& APath, double ADefault) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    return v ? FromNative(*v).AsDouble(ADefault) : ADefault;
}

bool TJson::GetBool(const QString& APath, bool ADefault) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    return v ? FromNative(*v).AsBoolean(ADefault) : ADefault;
}

bool TJson::IsNullAt(const QString& APath) const
{
    const NJson* v = FindNative(FValue.get(), APath);
    return v && v->is_null();
}

bool TJson::Set(const QString& APath, const TJson& AValue)
{
    const auto steps = ParsePath(APath);
    if (!steps)
        return false;
    const NJson value = AValue.FValue ? *AValue.FValue : NJson(nullptr);
    if (steps->empty()) {
        FValue = std::make_unique<NJson>(value);
        return true;
    }
    // Work on a copy so that a step that fails half-way leaves the document as it was.
    NJson root = FValue ? *FValue : NJson(nullptr);
    NJson* v = &root;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const TStep& step = (*steps)[i];
        const bool last = i + 1 == steps->size();
        if (step.IsIndex) {
            if (!v->is_array() || step.Index >= v->size())
                return false;
            v = &(*v)[step.Index];
        } else {
            if (v->is_null())
                *v = NJson::object();
            if (!v->is_object())
                return false;
            v = &(*v)[step.Name];  // adds a null member when missing
        }
        if (last)
            *v = value;
    }
    FValue = std::make_unique<NJson>(std::move(root));
    return true;
}

bool TJson::Remove(const QString& APath)
{
    auto steps = ParsePath(APath);
    if (!FValue || !steps || steps->empty())
        return false;
    const TStep last = steps->back();
    steps->pop_back();
    NJson* parent = FValue.get();
    for (const TStep& step : *steps) {
        parent = const_cast<NJson*>(StepInto(*parent, step));
        if (!parent)
            return false;
    }
    if (last.IsIndex) {
        if (!parent->is_array() || last.Index >= parent->size())
            return false;
        parent->erase(last.Index);
        return true;
    }
    return parent->is_object() && parent->erase(last.Name) > 0;
}

// --- members and items ---------------------------------------------------------------------

TJson TJson::Member(const QString& AName) const
{
    if (!IsObject())
        return TJson();
    const auto it = FValue->find(ToStd(AName));
    return it == FValue->end() ? TJson() : FromNative(*it);
}

bool TJson::SetMember(const QString& AName, const TJson& AValue)
{
    if (!FValue || FValue->is_null())
        FValue = std::make_unique<NJson>(NJson::object());
    if (!FValue->is_object())
        return false;
    (*FValue)[ToStd(AName)] = AValue.FValue ? *AValue.FValue : NJson(nullptr);
    return true;
}

bool TJson::RemoveMember(const QString& AName)
{
    return IsObject() && FValue->erase(ToStd(AName)) > 0;
}

int TJson::Count() const
{
    return IsObject() || IsArray() ? int(FValue->size()) : 0;
}

QStringList TJson::Keys() const
{
    QStringList keys;
    if (IsObject())
        for (const auto& item : FValue->items())
            keys.append(FromStd(item.key()));
    return keys;
}

QList<TJsonMember> TJson::Members() const
{
    QList<TJsonMember> members;
    ForEach([&](const QString& name, const TJson& value) { members.append({name, value}); });
    return members;
}

void TJson::ForEach(const std::function<void(const QString&, const TJson&)>& AProc) const
{
    if (!IsObject() || !AProc)
        return;
    for (const auto& item : FValue->items())
        AProc(FromStd(item.key()), FromNative(item.value()));
}

TJson TJson::Item(int AIndex) const
{
    if (!IsArray() || AIndex < 0 || std::size_t(AIndex) >= FValue->size())
        return TJson();
    return FromNative((*FValue)[std::size_t(AIndex)]);
}

bool TJson::Append(const TJson& AValue)
{
    if (!FValue || FValue->is_null())
        FValue = std::make_unique<NJson>(NJson::array());
    if (!FValue->is_array())
        return false;
    FValue->push_back(AValue.FValue ? *AValue.FValue : NJson(nullptr));
    return true;
}

// --- serialisation -------------------------------------------------------------------------

QByteArray TJson::ToUtf8(TJsonLayout ALayout, TJsonEscapes AEscapes) const
{
    if (!FValue)
        return QByteArray();
    const std::string text = Serialise(*FValue, ALayout == jlIndented ? 2 : -1, AEscapes.testFlag(jeNonAscii));
    return ApplyEscapes(text, AEscapes);
}

QString TJson::ToString(TJsonLayout ALayout, TJsonEscapes AEscapes) const
{
    return QString::fromUtf8(ToUtf8(ALayout, AEscapes));
}

bool operator==(const TJson& a, const TJson& b)
{
    if (!a.FValue || !b.FValue)
        return !a.FValue && !b.FValue;
    return *a.FValue == *b.FValue;
}

}  // namespace vt::json
