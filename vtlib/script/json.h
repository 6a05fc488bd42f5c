#pragma once
// TJSON: the small JSON tree that scripts read and write. A node is a value, an object or an
// array; every value is kept as the text it has in JSON (a text value exactly as written between
// its quotes, escapes included), so nothing is escaped or unescaped on the way in or out. Object
// keys are kept in lower case, and reading a missing key adds it. The parser is lenient and raises
// one error only: 'JSON parsing error "<rest of the text>" is a bullshit'.
//
// Scripts may call the readers, the value setters and Item on a nil node; the static forms of
// those take the node as a pointer and do what a nil node does when it is nullptr.

#include "platform/rtl/trackedobject.h"
#include <QString>

#include <memory>
#include <vector>

namespace vt {

enum JDType { dtValue, dtObject, dtArray, dtUnset };
enum JVType { vtText, vtNumber, vtBoolean, vtNull };

class TJSON;
// The class registry reaches these objects as themselves.
TJSON* RttiRootOf(const TJSON*);

class TJSON : public TTrackedObject {
public:
    // An empty text value without key or children.
    TJSON();
    // Frees the children.
    ~TJSON();
    TJSON(const TJSON&) = delete;
    TJSON& operator=(const TJSON&) = delete;

    // The member name in the parent object; empty for array elements and the root.
    QString Name() const { return fKey; }
    // The node's text with its key in front when it has one: "key":value.
    QString Code() const;
    // Frees the children and parses one value from AText into the node (its key stays); text after
    // the value is ignored. Raises the parsing error on anything else, and on a text that ends
    // inside a value.
    void SetCode(const QString& AText);
    // The member Key (lower-cased); a node that is not an object becomes one, and a missing member
    // is added as an empty text value.
    TJSON* Item(const QString& Key);
    // An object's child at Index (nullptr beyond the end); an array's, the array first extended to
    // Index + 1 elements; nullptr for a value node or a negative Index.
    TJSON* Value(int Index);
    // The key of Value(Index); empty when that is nullptr.
    QString Key(int Index);
    // True when a child's key equals the lower-cased Key.
    bool Has(const QString& Key) const;

    // Frees all children; type, value and key stay.
    void Clear();
    int Count() const { return int(fChild.size()); }
    // Frees child n and closes the gap; nothing when n is outside the children.
    void Remove(int n);
    // Changes the node's kind: to a value frees the children, from a value empties the text, an
    // array that becomes an object keys its elements "0", "1", ..., an object that becomes an
    // array drops its keys.
    void setType(JDType aType);
    // Makes the node an array of at least newLength elements (never shortens it).
    void setArray(int newLength);
    // A text value, stored as given (the caller supplies JSON-escaped text).
    void setStr(const QString& value);
    // A number value: the decimal text of the integer.
    void setInt(int value);
    void setInt64(qint64 value);
    // A number value: up to 15 significant digits, "." as decimal separator under any setting.
    void setNum(double value);
    // A Boolean value "true" or "false".
    void setBool(bool value);
    // The null value "null".
    void setNull();

    // The readers fall back to their default for a node that is not a value, and for text that
    // does not read as what they return.
    QString getStr(const QString& def) const;
    // "true" gives 1, "false" 0; numbers are cut to whole numbers; a number outside the range
    // gives the default.
    int getInt(int def) const;
    qint64 getInt64(qint64 def) const;
    double getNum(double def) const;
    // Also the default for an empty value; "true"/"false" in any case, else a number above 0.
    bool getBool(bool def) const;
    JDType getType(JDType def) const;
    // True when the value kind is null (also after the node became an object or array).
    bool isNull() const;
    // The node's text without its key.
    QString getJSON() const;

    // Frees the children, reads the file's lines trimmed at both ends and joined, as UTF-8 when
    // utf is set (a byte-order mark skipped), else in the ANSI code page, and parses the text.
    // Raises "JSON: Failed to load <file>" when the file cannot be opened.
    void LoadFromFile(const QString& filename, bool utf);
    // Writes Code() in the ANSI code page, a character it cannot hold as a \uXXXX escape, without
    // byte-order mark or line break. Raises "JSON: Failed to save <file>" on failure.
    void SaveToFile(const QString& filename) const;

    // The forms a script calls, which accept a nil node (nullptr): the readers give their
    // default (Code and getJSON two double quotes, isNull false), the setters do nothing, Item
    // gives nullptr.
    static QString Code(const TJSON* ANode);
    static TJSON* Item(TJSON* ANode, const QString& Key);
    static void setStr(TJSON* ANode, const QString& value);
    static void setInt(TJSON* ANode, int value);
    static void setInt64(TJSON* ANode, qint64 value);
    static void setNum(TJSON* ANode, double value);
    static void setBool(TJSON* ANode, bool value);
    static void setNull(TJSON* ANode);
    static void setType(TJSON* ANode, JDType aType);
    static QString getStr(const TJSON* ANode, const QString& def);
    static int getInt(const TJSON* ANode, int def);
    static qint64 getInt64(const TJSON* ANode, qint64 def);
    static double getNum(const TJSON* ANode, double def);
    static bool getBool(const TJSON* ANode, bool def);
    static JDType getType(const TJSON* ANode, JDType def);
    static bool isNull(const TJSON* ANode);
    static QString getJSON(const TJSON* ANode);

private:
    friend class TJSONParser;
    void Write(QString& AOut, bool AWithKey) const;
    TJSON* Append(const QString& AKey);
    void SetValue(JVType AValType, const QString& AValue);

    QString fKey;
    JDType fType = dtValue;
    JVType fValType = vtText;
    QString fValue;
    std::vector<std::unique_ptr<TJSON>> fChild;
};

}  // namespace vt
