#pragma once
// One input of the XML loader's fuzz target, shared with the unit test that replays the seed
// corpus (tests/data/xml) in every test run. Returns what went wrong, or an empty text.

#include "vtlib/vtrapor/vtxml.h"
#include "vtlib/vtrapor/vtxmlclass.h"
#include "vtlib/vtrapor/vtxmlnode.h"

#include "platform/xml/xmlnode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vt::fuzz {

inline QString FuzzXmlInput(const QByteArray& AData)
{
    const QString input = QString::fromUtf8(AData);
    TVtXMLClass tree;
    try {
        tree.LoadFromText(input);
    } catch (const EXMLDocError&) {
        return QString();
    }
    // The tree's own writer makes XML (a document type and its entities are not part of it).
    const QString text = tree.XMLText();
    if (!AData.contains("<!DOCTYPE")) {
        TVtXMLClass again;
        try {
            again.LoadFromText(text);
        } catch (const EXMLDocError& e) {
            return QStringLiteral("XMLText does not load (%1): %2").arg(e.Message(), text);
        }
    }

    // The path component reads, changes and writes the same document.
    TVtXML paths;
    paths.LoadFromText(input);
    QStringList path;
    for (TVtXMLNode* node = tree.RootNode(); !node->ChildNodes().isEmpty();) {
        node = node->ChildNodes().first();
        // Elements only: a CDATA section among other children is a node without a name.
        if ((node->NodeType() != ntElement && node->NodeType() != ntCData) || node->NodeName().isEmpty())
            break;
        const QString name = node->NodePrefix().isEmpty() ? node->NodeName() : node->NodePrefix() + u':' + node->NodeName();
        try {
            paths.GetValue(path, name);
            paths.SetValue(path, name, QStringLiteral("<&\"]]>"));
        } catch (const EXMLDocError&) {
            // an element that holds more than a text
        }
        path << name;
    }
    if (!paths.NodeExists(path))
        return QStringLiteral("the path of first elements is missing: ") + path.join(u'/');
    const QString added = QStringLiteral("vt-added");
    paths.AddNode(path, added, QStringLiteral("x<y"));
    const QString written = paths.XMLText();
    TVtXML reloaded;
    try {
        reloaded.LoadFromText(written);
    } catch (const EXMLDocError& e) {
        return QStringLiteral("the changed document does not load (%1): %2").arg(e.Message(), written);
    }
    // Unless the input had a node of that name already, the added one comes back first.
    if (!input.contains(added, Qt::CaseInsensitive) && reloaded.GetValue(path, added) != u"x<y")
        return QStringLiteral("the added node did not come back: ") + written;
    return QString();
}

}  // namespace vt::fuzz
