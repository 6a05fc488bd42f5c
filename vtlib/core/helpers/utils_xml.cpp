#include "vtlib/core/helpers/utils_xml.h"

#include "platform/rtl/stringlist.h"

#include <QDomDocument>
#include <QDomImplementation>
#include <QFile>
#include <QXmlStreamReader>

namespace vt {

namespace {

// The first child of AParent with that node name, or a null node.
QDomNode ChildByName(const QDomNode& AParent, const QString& AName)
{
    for (QDomNode child = AParent.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.nodeName() == AName)
            return child;
    return QDomNode();
}

}  // namespace

bool LoadXmlKeepingWhiteSpace(const QByteArray& AData, QDomDocument& ADoc, QString* AError)
{
    // A default QDomDocument is null and creates nothing; a made one starts with a root element,
    // which goes at once.
    QDomDocument doc = QDomImplementation().createDocument(QString(), QStringLiteral("x"),
                                                           QDomDocumentType());
    doc.removeChild(doc.documentElement());
    QXmlStreamReader reader(AData);
    reader.setNamespaceProcessing(false);
    QDomNode current = doc;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty()) {
                QString data = QStringLiteral("version=\"%1\"").arg(reader.documentVersion());
                if (!reader.documentEncoding().isEmpty())
                    data += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
                if (reader.isStandaloneDocument())
                    data += QStringLiteral(" standalone=\"yes\"");
                doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), data));
            }
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = doc.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(),
                                     attribute.value().toString());
            current.appendChild(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (current.isDocument())
                break;  // a document holds no text of its own
            if (reader.isCDATA())
                current.appendChild(doc.createCDATASection(reader.text().toString()));
            else
                current.appendChild(doc.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            current.appendChild(doc.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            current.appendChild(doc.createProcessingInstruction(
                reader.processingInstructionTarget().toString(),
                reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            current.appendChild(doc.createEntityReference(reader.name().toString()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || doc.documentElement().isNull()) {
        if (AError) {
            *AError = reader.hasError()
                          ? QStringLiteral("%1 (line %2, column %3)")
                                .arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                          : QStringLiteral("No root element");
        }
        ADoc = QDomDocument();
        return false;
    }
    if (AError)
        AError->clear();
    ADoc = doc;
    return true;
}

bool LoadXmlFileKeepingWhiteSpace(const QString& AFileName, QDomDocument& ADoc, QString* AError)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (AError)
            *AError = QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString());
        ADoc = QDomDocument();
        return false;
    }
    return LoadXmlKeepingWhiteSpace(file.readAll(), ADoc, AError);
}

namespace TUtils {

bool XmlFindNode(const QDomDocument& XMLDoc, const QString& APath, QDomNode& ANode)
{
    ANode.clear();
    if (XMLDoc.isNull())
        return false;
    TStringList parts;
    parts.SetDelimiter(u'\\');
    parts.SetStrictDelimiter(true);
    parts.SetDelimitedText(APath);
    if (parts.Count() == 0)
        return false;
    QDomNode node = ChildByName(XMLDoc, parts[0]);
    // A part that is missing ends the walk: the node stays null to the end of the path.
    for (int i = 1; i < parts.Count() && !node.isNull(); ++i)
        node = ChildByName(node, parts[i]);
    ANode = node;
    return true;
}

bool XmlForEach(const QDomDocument& XMLDoc, const QString& APath,
                const std::function<void(const QDomNode& ANode)>& AProc)
{
    QDomNode node;
    if (!XmlFindNode(XMLDoc, APath, node) || node.isNull())
        return false;
    if (!AProc)
        return true;
    if (!node.hasChildNodes()) {
        AProc(node);
        return true;
    }
    // Two steps: past the white-space text node to the next element at this level.
    while (!node.isNull()) {
        AProc(node);
        node = node.nextSibling().nextSibling();
    }
    return true;
}

bool XmlForEach(const QString& XmlFile, const QString& APath,
                const std::function<void(const QDomNode& ANode)>& AProc)
{
    QDomDocument doc;
    if (!LoadXmlFileKeepingWhiteSpace(XmlFile, doc))
        return false;
    return XmlForEach(doc, APath, AProc);
}

}  // namespace TUtils

}  // namespace vt
