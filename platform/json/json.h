#pragma once
// The JSON layer: one value class, vt::json::TJson, over nlohmann's ordered_json, so that object
// members keep the order in which they were read or added.
//
// A TJson is a value (copies are deep). Besides the seven JSON kinds it has a "nil" state that
// stands for "no value": a failed parse, a missing member, a path that leads nowhere. Nothing in
// this API throws: bad text gives nil with an error text, reads of missing or mismatched values
// give the caller's default, writes that cannot be done return false.
//
// Paths are member names joined by "." ("a.b.c"); a name may be followed by array indexes
// ("items[2].name", "m[0][1]"). A member whose name holds "." or "[" is reached with Member and
// SetMember, which take the name literally.

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace vt::json {

enum TJsonType { jtNil, jtNull, jtBoolean, jtInteger, jtDouble, jtString, jtArray, jtObject };

// How a serialiser writes the document out.
enum TJsonLayout {
    jlCompact,   // no blanks, no line breaks: {"a":1,"b":[1,2]}
    jlIndented,  // two blanks per level, LF line breaks, ": " after names
};

// Escapes a serialiser adds to the standard ones (quote, backslash, \b \f \n \r \t, and \u00xx
// for the other characters below 32).
enum TJsonEscape {
    jeNone = 0,
    jeSlash = 0x1,     // "/" as "\/"
    jeNonAscii = 0x2,  // every character above 127 as \uxxxx (lower-case hex, surrogate pairs)
};
Q_DECLARE_FLAGS(TJsonEscapes, TJsonEscape)
Q_DECLARE_OPERATORS_FOR_FLAGS(TJsonEscapes)

// The escaped form of the superobject library that the settings files are written in: pure
// ASCII, with "/" escaped.
inline constexpr TJsonEscapes SuperObjectEscapes = TJsonEscapes(jeSlash | jeNonAscii);

struct TJsonMember;

class TJson {
public:
    // Nil: no value.
    TJson();
    // JSON null.
    TJson(std::nullptr_t);
    // A value of the matching kind: Boolean, integer, double or string.
    TJson(bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TJson(T value)
        : TJson(std::is_unsigned_v<T> ? FromUnsigned(quint64(value)) : FromSigned(qint64(value)))
    {
    }
    TJson(double value);
    TJson(const QString& value);
    TJson(const char* value);
    // Copies are deep: changing one never changes the other.
    TJson(const TJson& other);
    TJson(TJson&& other) noexcept;
    TJson& operator=(const TJson& other);
    TJson& operator=(TJson&& other) noexcept;
    ~TJson();

    // An empty object.
    static TJson Object();
    // An empty array.
    static TJson Array();

    // Reads one JSON value from UTF-8 text (a UTF-8 byte-order mark is skipped). On bad text the
    // result is nil and AError, when given, gets a message with the line and column.
    static TJson Parse(const QByteArray& AUtf8, QString* AError = nullptr);
    // The same for text.
    static TJson Parse(const QString& AText, QString* AError = nullptr);

    TJsonType Type() const;
    bool IsNil() const { return !FValue; }
    bool IsNull() const { return Type() == jtNull; }
    bool IsBoolean() const { return Type() == jtBoolean; }
    // An integer (signed or unsigned).
    bool IsInteger() const { return Type() == jtInteger; }
    bool IsDouble() const { return Type() == jtDouble; }
    // An integer or a double.
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return Type() == jtString; }
    bool IsArray() const { return Type() == jtArray; }
    bool IsObject() const { return Type() == jtObject; }

    // The value as text: a string as it is, numbers and Booleans as their JSON text, arrays and
    // objects as compact JSON; "" for null and nil.
    QString AsString() const;
    // The value as an integer: integers as they are (unsigned ones beyond the range saturate),
    // doubles truncated when in range, Booleans 1 or 0, strings holding a whole number read as
    // such; ADefault for anything else.
    qint64 AsInteger(qint64 ADefault = 0) const;
    // The value as a double: numbers, Booleans 1 or 0, strings holding a JSON number; ADefault
    // for anything else.
    double AsDouble(double ADefault = 0) const;
    // The value as a Boolean: Booleans, numbers (not zero is true), strings "true"/"false"
    // without regard to case; ADefault for anything else.
    bool AsBoolean(bool ADefault = false) const;

    // The value at the path; nil when any step is missing or of the wrong kind. An empty path
    // is this value.
    TJson Find(const QString& APath) const;
    // A value (null included) exists at the path.
    bool Contains(const QString& APath) const;
    // The typed reads of Find(APath); ADefault when the path is missing or holds null.
    QString GetString(const QString& APath, const QString& ADefault = QString()) const;
    int GetInt(const QString& APath, int ADefault = 0) const;
    qint64 GetInt64(const QString& APath, qint64 ADefault = 0) const;
    double GetDouble(const QString& APath, double ADefault = 0) const;
    bool GetBool(const QString& APath, bool ADefault = false) const;
    // The path holds JSON null.
    bool IsNullAt(const QString& APath) const;

    // Stores AValue at the path (nil is stored as null). Missing or null members on the way
    // become objects, as does a nil or null value itself. Array steps must name an existing item. False, with nothing changed, when a step crosses a value that is neither
    // object nor array, an index is out of range, or the path cannot be read.
    bool Set(const QString& APath, const TJson& AValue);
    // Removes the member or array item at the path; false when there is none.
    bool Remove(const QString& APath);

    // The member named exactly AName of an object; nil when absent or not an object.
    TJson Member(const QString& AName) const;
    // Adds or replaces the member named exactly AName (a new member goes last). A nil or null
    // value becomes an object first; false when this is another kind.
    bool SetMember(const QString& AName, const TJson& AValue);
    // Removes the member named exactly AName; false when there is none.
    bool RemoveMember(const QString& AName);

    // Members of an object, items of an array; 0 for the other kinds.
    int Count() const;
    // The names of an object's members in order; empty for the other kinds.
    QStringList Keys() const;
    // The members of an object in order; empty for the other kinds.
    QList<TJsonMember> Members() const;
    // Calls AProc for each member of an object, in order; nothing for the other kinds.
    void ForEach(const std::function<void(const QString& AName, const TJson& AValue)>& AProc) const;
    // Item AIndex of an array; nil when out of range or not an array.
    TJson Item(int AIndex) const;
    // Appends to an array (nil is appended as null). A nil or null value becomes an array first;
    // false when this is another kind.
    bool Append(const TJson& AValue);

    // The JSON text; nil writes as "" (it is no JSON value). A lone surrogate in a string is
    // written as "?", as QString::toUtf8 turns it.
    QString ToString(TJsonLayout ALayout = jlCompact, TJsonEscapes AEscapes = jeNone) const;
    // The same as UTF-8 bytes.
    QByteArray ToUtf8(TJsonLayout ALayout = jlCompact, TJsonEscapes AEscapes = jeNone) const;

    // Same kind and value, members in the same order; numbers compare by value (1 equals 1.0).
    friend bool operator==(const TJson& a, const TJson& b);

    // The underlying value, for code that needs the library itself; nullptr for nil.
    const nlohmann::ordered_json* Native() const { return FValue.get(); }
    // Wraps a copy of a library value.
    static TJson FromNative(const nlohmann::ordered_json& AValue);

private:
    static TJson FromSigned(qint64 value);
    static TJson FromUnsigned(quint64 value);
    explicit TJson(std::unique_ptr<nlohmann::ordered_json> value);

    std::unique_ptr<nlohmann::ordered_json> FValue;
};

// One member of an object: its name and value.
struct TJsonMember {
    QString Name;
    TJson Value;
};

}  // namespace vt::json
