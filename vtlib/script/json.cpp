#include "vtlib/script/json.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <limits>

namespace vt {

namespace {

const QString EmptyText = QStringLiteral("\"\"");

// "." as decimal separator whatever the regional settings say.
const TFormatSettings& PointSettings()
{
    static const TFormatSettings fs = [] {
        TFormatSettings s = FormatSettings();
        s.DecimalSeparator = u'.';
        s.ThousandSeparator = u',';
        return s;
    }();
    return fs;
}

bool IsBlankChar(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A whole number of sign and digits only, read exactly.
bool ReadWholeNumber(const QString& AText, qint64& AValue)
{
    qsizetype i = (AText.startsWith(u'-') || AText.startsWith(u'+')) ? 1 : 0;
    if (i == AText.size())
        return false;
    for (; i < AText.size(); ++i)
        if (!IsDigit(AText[i]))
            return false;
    bool ok = false;
    AValue = AText.toLongLong(&ok);
    return ok;
}

// The value's number cut to a whole number of type T; false when it is none or out of T's range.
template <typename T>
bool ReadWhole(const QString& AValue, T& AResult)
{
    if (AValue == u"true") {
        AResult = 1;
        return true;
    }
    if (AValue == u"false") {
        AResult = 0;
        return true;
    }
    qint64 whole = 0;
    if (ReadWholeNumber(AValue, whole)) {
        if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max())
            return false;
        AResult = T(whole);
        return true;
    }
    double number = 0;
    if (!TryStrToFloat(AValue, number, PointSettings()))
        return false;
    number = std::trunc(number);
    // The bounds are exact doubles: -2^31 and 2^31, or -2^63 and 2^63.
    if (!(number >= double(std::numeric_limits<T>::min()) && number < -double(std::numeric_limits<T>::min())))
        return false;
    AResult = T(number);
    return true;
}

// The line from AFrom to ATo without blanks and control characters at either end.
QByteArrayView TrimBytes(const QByteArray& AText, qsizetype AFrom, qsizetype ATo)
{
    while (AFrom < ATo && quint8(AText[AFrom]) <= ' ')
        ++AFrom;
    while (ATo > AFrom && quint8(AText[ATo - 1]) <= ' ')
        --ATo;
    return QByteArrayView(AText.constData() + AFrom, ATo - AFrom);
}

}  // namespace

// The parser of SetCode. Each value starts at its first character; a text that ends inside an
// array or an object raises the error with the text from the innermost one's start, one that ends
// inside any other value with the text from that value's start.
class TJSONParser {
public:
    explicit TJSONParser(const QString& AText) : S(AText) {}

    void Parse(TJSON& ARoot)
    {
        // The open arrays and objects are kept here rather than on the machine stack: the writer
        // puts out a tree of any depth, and what it writes reads back.
        std::vector<Open> open;
        TJSON* target = &ARoot;
        while (target) {
            bool afterValue = !ParseValue(*target, open);
            target = nullptr;
            while (!target && !open.empty()) {
                Open& top = open.back();
                if (afterValue) {
                    SkipBlanks();
                    while (Cur() == u',') {
                        ++top.Index;  // counts the slots of an array; an object's commas just go
                        ++P;
                        SkipBlanks();
                    }
                }
                SkipBlanks();
                if (AtEnd())
                    Fail(top.Start);
                if (Cur() == (top.Array ? u']' : u'}')) {
                    ++P;
                    open.pop_back();
                    afterValue = true;
                    continue;
                }
                target = top.Array ? Slot(top) : Member(top);
            }
        }
    }

private:
    // What TJSON::Item does for the members of the object being read, through an index of the
    // keys once the object is no longer small, so that reading an object takes time in
    // proportion to its members rather than to their square.
    class Members {
    public:
        TJSON* Item(TJSON& AObject, const QString& AKey)
        {
            constexpr size_t Small = 16;
            if (FIndex.isEmpty() && AObject.fChild.size() < Small)
                return AObject.Item(AKey);
            if (FIndex.isEmpty()) {
                FIndex.reserve(qsizetype(AObject.fChild.size() * 2));
                for (const auto& child : AObject.fChild) {
                    const QString key = LowerCase(child->fKey);
                    if (!FIndex.contains(key))  // the first of equal keys
                        FIndex.insert(key, child.get());
                }
            }
            const QString key = LowerCase(AKey);
            TJSON*& found = FIndex[key];
            if (!found)
                found = AObject.Append(key);
            return found;
        }

    private:
        QHash<QString, TJSON*> FIndex;
    };

    // An array or object whose end is still to come.
    struct Open {
        TJSON* Node;
        qsizetype Start;  // where its "[" or "{" stands
        bool Array;
        size_t Index = 0;  // an array's slot for the next value
        Members Keys;      // an object's members
    };

    QChar Cur() const { return P < S.size() ? S[P] : QChar(); }
    bool AtEnd() const { return P >= S.size(); }
    void SkipBlanks()
    {
        while (P < S.size() && IsBlankChar(S[P]))
            ++P;
    }
    [[noreturn]] void Fail(qsizetype AFrom) const
    {
        throw Exception(QStringLiteral("JSON parsing error \"%1\" is a bullshit").arg(S.mid(AFrom)));
    }
    // The word AWord at P in any letter case.
    bool At(QStringView AWord) const { return SameText(S.mid(P, AWord.size()), AWord.toString()); }

    // Reads one value into ANode. An array or object is only begun: it goes on AOpen and true is
    // returned; its contents are read by Parse.
    bool ParseValue(TJSON& ANode, std::vector<Open>& AOpen)
    {
        SkipBlanks();
        const qsizetype start = P;
        if (AtEnd())
            Fail(start);
        const QChar c = S[P];
        if (c == u'"') {
            ++P;
            while (P < S.size() && S[P] != u'"')
                P += S[P] == u'\\' ? 2 : 1;
            if (P >= S.size())
                Fail(start);
            ANode.SetValue(vtText, S.mid(start + 1, P - start - 1));
            ++P;
        } else if (c == u'+' || c == u'-' || IsDigit(c)) {
            if (!IsDigit(c))
                ++P;
            while (IsDigit(Cur()))
                ++P;
            if (Cur() == u'.') {
                ++P;
                while (IsDigit(Cur()))
                    ++P;
            }
            ANode.SetValue(vtNumber, S.mid(start, P - start));
        } else if (c == u't' || c == u'T' || c == u'f' || c == u'F') {
            if (At(u"true")) {
                ANode.SetValue(vtBoolean, QStringLiteral("true"));
                P += 4;
            } else if (At(u"false")) {
                ANode.SetValue(vtBoolean, QStringLiteral("false"));
                P += 5;
            } else {
                Fail(start);
            }
        } else if (c == u'n' || c == u'N') {
            if (!At(u"null"))
                Fail(start);
            ANode.SetValue(vtNull, QStringLiteral("null"));
            P += 4;
        } else if (c == u'[' || c == u'{') {
            const bool array = c == u'[';
            ANode.setType(array ? dtArray : dtObject);
            ++P;
            AOpen.push_back(Open{&ANode, start, array, 0, {}});
            return true;
        } else {
            Fail(start);
        }
        return false;
    }

    // The array's element at its slot for the next value, the array extended as needed.
    static TJSON* Slot(Open& AArray)
    {
        TJSON& node = *AArray.Node;
        while (node.fChild.size() <= AArray.Index)
            node.Append(QString());
        return node.fChild[AArray.Index].get();
    }

    // The member whose key starts at P, its colon consumed.
    TJSON* Member(Open& AObject)
    {
        // The key runs from the character after the member's first one to the one before the
        // colon: a quoted name directly followed by ":".
        const qsizetype colon = S.indexOf(u':', P + 1);
        if (colon < 0)
            Fail(AObject.Start);
        const QString key = colon - 1 > P + 1 ? S.mid(P + 1, colon - 1 - (P + 1)) : QString();
        TJSON* child = AObject.Keys.Item(*AObject.Node, key);
        P = colon + 1;
        return child;
    }

    const QString& S;
    qsizetype P = 0;
};

TJSON::TJSON() = default;

TJSON::~TJSON()
{
    // The subtree is taken apart from a worklist rather than through the children's destructors:
    // a tree built by a script can be nested deeper than the machine stack goes.
    std::vector<std::unique_ptr<TJSON>> pending = std::move(fChild);
    while (!pending.empty()) {
        std::unique_ptr<TJSON> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->fChild)
            pending.push_back(std::move(child));
        node->fChild.clear();
    }
}

QString TJSON::Code() const
{
    QString out;
    Write(out, true);
    return out;
}

void TJSON::SetCode(const QString& AText)
{
    Clear();
    TJSONParser(AText).Parse(*this);
}

void TJSON::Write(QString& AOut, bool AWithKey) const
{
    // The open objects and arrays and how many of their children are written, kept here rather
    // than on the machine stack: a tree built by a script can be nested any depth.
    struct Open {
        const TJSON* Node;
        size_t Next;
    };
    std::vector<Open> open;
    const auto begin = [&](const TJSON& ANode, bool AKey) {
        if (AKey && !ANode.fKey.isEmpty())
            AOut += u'"' + ANode.fKey + QStringLiteral("\":");
        switch (ANode.fType) {
        case dtObject:
        case dtArray:
            AOut += ANode.fType == dtObject ? u'{' : u'[';
            open.push_back({&ANode, 0});
            break;
        case dtValue:
            if (ANode.fValType == vtText)
                AOut += u'"' + ANode.fValue + u'"';
            else
                AOut += ANode.fValue;
            break;
        case dtUnset:
            AOut += EmptyText;
            break;
        }
    };
    begin(*this, AWithKey);
    while (!open.empty()) {
        const TJSON& node = *open.back().Node;
        const size_t next = open.back().Next++;
        if (next == node.fChild.size()) {
            AOut += node.fType == dtObject ? u'}' : u']';
            open.pop_back();
            continue;
        }
        if (next > 0)
            AOut += u',';
        begin(*node.fChild[next], node.fType == dtObject);
    }
}

TJSON* TJSON::Append(const QString& AKey)
{
    fChild.push_back(std::make_unique<TJSON>());
    fChild.back()->fKey = AKey;
    return fChild.back().get();
}

void TJSON::SetValue(JVType AValType, const QString& AValue)
{
    setType(dtValue);
    fValType = AValType;
    fValue = AValue;
}

TJSON* TJSON::Item(const QString& Key)
{
    if (fType != dtObject)
        setType(dtObject);
    const QString key = LowerCase(Key);
    for (const auto& child : fChild)
        if (SameText(child->fKey, key))
            return child.get();
    return Append(key);
}

TJSON* TJSON::Value(int Index)
{
    if (Index < 0 || fType == dtValue)
        return nullptr;
    if (fType == dtArray)
        setArray(Index + 1);
    return size_t(Index) < fChild.size() ? fChild[size_t(Index)].get() : nullptr;
}

QString TJSON::Key(int Index)
{
    const TJSON* child = Value(Index);
    return child ? child->fKey : QString();
}

bool TJSON::Has(const QString& Key) const
{
    const QString key = LowerCase(Key);
    for (const auto& child : fChild)
        if (child->fKey == key)
            return true;
    return false;
}

void TJSON::Clear()
{
    fChild.clear();
}

void TJSON::Remove(int n)
{
    if (n >= 0 && size_t(n) < fChild.size())
        fChild.erase(fChild.begin() + n);
}

void TJSON::setType(JDType aType)
{
    if (aType == dtValue && fType != dtValue) {
        fChild.clear();
        fValType = vtText;
    } else if (aType != dtValue && fType == dtValue) {
        fValue.clear();
    }
    if (fType == dtArray && aType == dtObject) {
        for (size_t i = 0; i < fChild.size(); ++i)
            fChild[i]->fKey = QString::number(i);
    } else if (fType == dtObject && aType == dtArray) {
        for (const auto& child : fChild)
            child->fKey.clear();
    }
    fType = aType;
}

void TJSON::setArray(int newLength)
{
    setType(dtArray);
    while (fChild.size() < size_t(std::max(newLength, 0)))
        Append(QString());
}

void TJSON::setStr(const QString& value)
{
    SetValue(vtText, value);
}

void TJSON::setInt(int value)
{
    SetValue(vtNumber, IntToStr(value));
}

void TJSON::setInt64(qint64 value)
{
    SetValue(vtNumber, IntToStr(value));
}

void TJSON::setNum(double value)
{
    SetValue(vtNumber, FloatToStr(value, PointSettings()));
}

void TJSON::setBool(bool value)
{
    SetValue(vtBoolean, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TJSON::setNull()
{
    SetValue(vtNull, QStringLiteral("null"));
}

QString TJSON::getStr(const QString& def) const
{
    return fType == dtValue ? fValue : def;
}

int TJSON::getInt(int def) const
{
    int result = 0;
    return fType == dtValue && ReadWhole(fValue, result) ? result : def;
}

qint64 TJSON::getInt64(qint64 def) const
{
    qint64 result = 0;
    return fType == dtValue && ReadWhole(fValue, result) ? result : def;
}

double TJSON::getNum(double def) const
{
    if (fType != dtValue)
        return def;
    if (fValue == u"true")
        return 1;
    if (fValue == u"false")
        return 0;
    return StrToFloatDef(fValue, def, PointSettings());
}

bool TJSON::getBool(bool def) const
{
    if (fType != dtValue || fValue.isEmpty())
        return def;
    if (SameText(fValue, QStringLiteral("true")))
        return true;
    if (SameText(fValue, QStringLiteral("false")))
        return false;
    return StrToFloatDef(fValue, def ? 1 : 0, PointSettings()) > 0;
}

JDType TJSON::getType(JDType def) const
{
    return fType;
}

bool TJSON::isNull() const
{
    return fValType == vtNull;
}

QString TJSON::getJSON() const
{
    QString out;
    Write(out, false);
    return out;
}

void TJSON::LoadFromFile(const QString& filename, bool utf)
{
    Clear();
    QFile file(filename);
    if (QFileInfo(filename).isDir() || !file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("JSON: Failed to load %1").arg(filename));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("I/O error %1").arg(100), 100);
    // Files written by other tools often start with the mark; it is no part of the text.
    if (utf && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QByteArray joined;
    joined.reserve(bytes.size());
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = bytes.indexOf('\n', from);
        if (to < 0)
            to = bytes.size();
        joined += TrimBytes(bytes, from, to);  // a CR before the LF goes with the trimming
        from = to + 1;
    }
    SetCode(utf ? QString::fromUtf8(joined) : FromAnsi(joined));
}

void TJSON::SaveToFile(const QString& filename) const
{
    // A character the code page has no byte for is written as its escape rather than lost.
    const QString code = Code();
    QString text;
    text.reserve(code.size());
    for (QChar c : code) {
        if (c.unicode() < 0x80 || IsAnsiRepresentable(QString(c)))
            text += c;
        else
            text += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    const QByteArray bytes = ToAnsi(text);
    try {
        SaveFileReplacing(filename, bytes);
    } catch (const EStreamError&) {
        throw Exception(QStringLiteral("JSON: Failed to save %1").arg(filename));
    }
}

QString TJSON::Code(const TJSON* ANode)
{
    return ANode ? ANode->Code() : EmptyText;
}

TJSON* TJSON::Item(TJSON* ANode, const QString& Key)
{
    return ANode ? ANode->Item(Key) : nullptr;
}

void TJSON::setStr(TJSON* ANode, const QString& value)
{
    if (ANode)
        ANode->setStr(value);
}

void TJSON::setInt(TJSON* ANode, int value)
{
    if (ANode)
        ANode->setInt(value);
}

void TJSON::setInt64(TJSON* ANode, qint64 value)
{
    if (ANode)
        ANode->setInt64(value);
}

void TJSON::setNum(TJSON* ANode, double value)
{
    if (ANode)
        ANode->setNum(value);
}

void TJSON::setBool(TJSON* ANode, bool value)
{
    if (ANode)
        ANode->setBool(value);
}

void TJSON::setNull(TJSON* ANode)
{
    if (ANode)
        ANode->setNull();
}

void TJSON::setType(TJSON* ANode, JDType aType)
{
    if (ANode)
        ANode->setType(aType);
}

QString TJSON::getStr(const TJSON* ANode, const QString& def)
{
    return ANode ? ANode->getStr(def) : def;
}

int TJSON::getInt(const TJSON* ANode, int def)
{
    return ANode ? ANode->getInt(def) : def;
}

qint64 TJSON::getInt64(const TJSON* ANode, qint64 def)
{
    return ANode ? ANode->getInt64(def) : def;
}

double TJSON::getNum(const TJSON* ANode, double def)
{
    return ANode ? ANode->getNum(def) : def;
}

bool TJSON::getBool(const TJSON* ANode, bool def)
{
    return ANode ? ANode->getBool(def) : def;
}

JDType TJSON::getType(const TJSON* ANode, JDType def)
{
    return ANode ? ANode->getType(def) : def;
}

bool TJSON::isNull(const TJSON* ANode)
{
    return ANode && ANode->isNull();
}

QString TJSON::getJSON(const TJSON* ANode)
{
    return ANode ? ANode->getJSON() : EmptyText;
}

}  // namespace vt
