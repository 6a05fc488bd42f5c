#pragma once
// One input of the TJSON fuzz target, shared with the unit test that replays the seed corpus
// (tests/data/json) in every test run. Returns what went wrong, or an empty text.

#include "vtlib/script/json.h"

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vt::fuzz {

// A member written without a key cannot be read back as one; such trees are not compared. The
// walk keeps its own list of nodes to visit: a tree read from the input can be nested any depth.
inline bool HasEmptyKey(TJSON& ARoot)
{
    std::vector<TJSON*> pending{&ARoot};
    while (!pending.empty()) {
        TJSON& node = *pending.back();
        pending.pop_back();
        const bool object = node.getType(dtValue) == dtObject;
        for (int i = 0; i < node.Count(); ++i) {
            TJSON* child = node.Value(i);
            if (object && child->Name().isEmpty())
                return true;
            pending.push_back(child);
        }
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
