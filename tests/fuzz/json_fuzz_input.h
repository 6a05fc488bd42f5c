#pragma once
// One input of the TJSON fuzz target, shared with the unit test that replays the seed corpus
// (tests/data/json) in every test run. Returns what went wrong, or an empty text.

#include "vtlib/script/json.h"

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>

namespace vt::fuzz {

// A member written without a key cannot be read back as one; such trees are not compared.
inline bool HasEmptyKey(TJSON& ANode)
{
    for (int i = 0; i < ANode.Count(); ++i) {
        TJSON* child = ANode.Value(i);
        if ((ANode.getType(dtValue) == dtObject && child->Name().isEmpty()) || HasEmptyKey(*child))
            return true;
    }
    return false;
}

inline QString FuzzJsonInput(const QByteArray& AData)
{
    TJSON json;
    try {
        json.SetCode(QString::fromUtf8(AData));
    } catch (const Exception& e) {
        if (e.ClassName() != u"Exception" || !e.Message().startsWith(u"JSON parsing error \"") ||
            !e.Message().endsWith(u"\" is a bullshit"))
            return QStringLiteral("unexpected error: ") + e.Message();
        return QString();
    }
    // What the writer makes, the parser reads back to the same text.
    const QString code = json.Code();
    if (HasEmptyKey(json))
        return QString();
    TJSON again;
    try {
        again.SetCode(code);
    } catch (const Exception& e) {
        return QStringLiteral("the written text does not parse: ") + code;
    }
    if (again.Code() != code)
        return QStringLiteral("the written text reads back as another: ") + code + QStringLiteral(" / ") + again.Code();
    return QString();
}

}  // namespace vt::fuzz
