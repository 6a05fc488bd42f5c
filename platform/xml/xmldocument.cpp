#include "platform/xml/xmldocument.h"

#include "platform/rtl/files.h"
#include "platform/xml/xmlchars.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vt {

namespace {

// Deeper documents are refused: the walks over a tree recurse, and nesting without bound would
// exhaust the stack. No document of the system comes near it.
constexpr int MaxElementDepth = 256;

[[noreturn]] void RaiseParseError(const QXmlStreamReader& AReader)
{
    throw EXMLDocError(QStringLiteral("%1 (line %2, column %3)")
                           .arg(AReader.errorString())
                           .arg(AReader.lineNumber())
                           .arg(AReader.columnNumber()));
}

bool IsXmlSpace(QChar AChar)
{
    return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n';
}

bool IsXmlWhiteSpace(const QString& AText)
{
    for (QChar c : AText)
        if (!IsXmlSpace(c))
            return false;
    return true;
}

// The name a document type declaration gives, as written: what follows "<!DOCTYPE" and its
// blanks, up to a blank, "[" or ">". Qt's reader hands only the part after a colon, and lets the
// name hold characters no name may hold.
QString DocTypeName(const QXmlStreamReader& AReader)
{
    const QStringView text = AReader.text();
    const QStringView keyword = u"<!DOCTYPE";
    if (!text.startsWith(keyword))
        return AReader.dtdName().toString();
    qsizetype i = keyword.size();
    while (i < text.size() && IsXmlSpace(text[i]))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && !IsXmlSpace(text[i]) && text[i] != u'[' && text[i] != u'>')
        ++i;
    return text.mid(start, i - start).toString();
}

[[noreturn]] void RaiseInvalidName(const QXmlStreamReader& AReader)
{
    throw EXMLDocError(QStringLiteral("Invalid XML name. (line %1, column %2)")
                           .arg(AReader.lineNumber())
                           .arg(AReader.columnNumber()));
}

// The encoding named by the declaration at the start of ABytes; empty without one.
QByteArray DeclaredEncoding(const QByteArray& ABytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^?>]*encoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(ABytes.left(256)));
    return m.hasMatch() ? m.captured(2).toLatin1() : QByteArray();
}

// The text of an XML file: a byte-order mark decides, else the declared encoding, else UTF-8.
QString DecodeXmlBytes(const QByteArray& ABytes)
{
    QStringDecoder decoder;
    const auto detected = QStringConverter::encodingForData(ABytes, u'<');
    if (detected && (*detected != QStringConverter::Utf8 || ABytes.startsWith("\xEF\xBB\xBF"))) {
        decoder = QStringDecoder(*detected);
    } else {
        const QByteArray name = DeclaredEncoding(ABytes);
        decoder = name.isEmpty() ? QStringDecoder(QStringConverter::Utf8) : QStringDecoder(name.constData());
        if (!decoder.isValid())
            throw EXMLDocError(QStringLiteral("Unsupported encoding \"%1\"").arg(QString::fromLatin1(name)));
    }
    QString text = decoder(ABytes);
    if (decoder.hasError())
        throw EXMLDocError(QStringLiteral("The text is not valid %1").arg(QString::fromLatin1(decoder.name())));
    return text;
}

// Values set by callers may hold characters XML does not allow; they are left out, as no
// parser would take the text back with them.
QString AllowedValue(const TXMLNode& ANode)
{
    return XmlAllowedText(ANode.NodeValue());
}

void WriteNode(QXmlStreamWriter& AWriter, const TXMLNode& ANode)
{
    switch (ANode.NodeType()) {
    case ntElement:
        AWriter.writeStartElement(ANode.NodeName());
        for (int i = 0; i < ANode.AttributeCount(); ++i)
            AWriter.writeAttribute(ANode.Attribute(i)->NodeName(), AllowedValue(*ANode.Attribute(i)));
        for (int i = 0; i < ANode.ChildCount(); ++i)
            WriteNode(AWriter, *ANode.Child(i));
        AWriter.writeEndElement();
        break;
    case ntText:
        AWriter.writeCharacters(AllowedValue(ANode));
        break;
    case ntCData:
        AWriter.writeCDATA(AllowedValue(ANode));
        break;
    case ntComment:
        AWriter.writeComment(AllowedValue(ANode));
        break;
    case ntProcessingInstr:
        AWriter.writeProcessingInstruction(ANode.LocalName(), AllowedValue(ANode));
        break;
    case ntEntityRef:
        AWriter.writeEntityReference(ANode.LocalName());
        break;
    case ntDocType:
        AWriter.writeDTD(AllowedValue(ANode));
        break;
    default:
        break;
    }
}

}  // namespace

TXMLDocument::TXMLDocument() = default;

TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::SetActive(bool AValue)
{
    if (AValue == FActive)
        return;
    if (AValue) {
        Parse();
        FActive = true;
        FModified = false;
        return;
    }
    if (FModified)
        FText = Write();
    FNodes.clear();
    FDocumentElement = nullptr;
    FVersion.clear();
    FEncoding.clear();
    FActive = false;
    FModified = false;
}

QString TXMLDocument::XML()
{
    if (FActive && FModified) {
        FText = Write();
        FEncoding = QStringLiteral("UTF-8");
        FModified = false;
    }
    return FText;
}

void TXMLDocument::SetXML(const QString& AText)
{
    SetActive(false);
    FText = AText;
}

void TXMLDocument::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (QFileInfo(AFileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Stream read error"));
    SetXML(DecodeXmlBytes(bytes));
    SetActive(true);
}

void TXMLDocument::SaveToFile(const QString& AFileName)
{
    CheckActive();
    const QString text = XML();
    QStringEncoder encoder = FEncoding.isEmpty() ? QStringEncoder(QStringConverter::Utf8)
                                                 : QStringEncoder(FEncoding.toLatin1().constData());
    if (!encoder.isValid())
        throw EXMLDocError(QStringLiteral("Unsupported encoding \"%1\"").arg(FEncoding));
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        throw EXMLDocError(QStringLiteral("The text cannot be written in %1").arg(FEncoding));
    SaveFileReplacing(AFileName, bytes);
}

TXMLNode* TXMLDocument::DocumentElement() const
{
    CheckActive();
    return FDocumentElement;
}

void TXMLDocument::CheckActive() const
{
    if (!FActive)
        throw EXMLDocError(QStringLiteral("No active document"));
}

void TXMLDocument::Parse()
{
    // The tree is built without namespace processing, which is what keeps namespace declarations
    // among the attributes in their order; a first pass with it rejects undeclared prefixes.
    {
        QXmlStreamReader checker(FText);
        while (!checker.atEnd())
            checker.readNext();
        if (checker.hasError())
            RaiseParseError(checker);
    }

    QXmlStreamReader reader(FText);
    reader.setNamespaceProcessing(false);
    std::vector<std::unique_ptr<TXMLNode>> nodes;
    TXMLNode* root = nullptr;
    TXMLNode* current = nullptr;
    QString version, encoding;
    QString text;  // text tokens are joined into one node, as a DOM holds them
    int depth = 0;

    const auto add = [&](std::unique_ptr<TXMLNode> node) -> TXMLNode* {
        if (current)
            return current->AppendChild(std::move(node));
        nodes.push_back(std::move(node));
        return nodes.back().get();
    };
    const auto flushText = [&] {
        if (current && !IsXmlWhiteSpace(text))
            current->AppendChild(std::make_unique<TXMLNode>(ntText, QString(), QString(), text));
        text.clear();
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            version = reader.documentVersion().toString();
            encoding = reader.documentEncoding().toString();
            break;
        case QXmlStreamReader::StartElement: {
            flushText();
            if (++depth > MaxElementDepth)
                throw EXMLDocError(QStringLiteral("Elements are nested deeper than %1 levels (line %2, column %3)")
                                       .arg(MaxElementDepth)
                                       .arg(reader.lineNumber())
                                       .arg(reader.columnNumber()));
            auto element = std::make_unique<TXMLNode>(ntElement, reader.prefix().toString(), reader.name().toString());
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                // Qt's reader checks the names of elements but lets an attribute's name hold
                // characters no name may hold, control characters among them: other parsers
                // refuse such a document, and the name could not be written back.
                if (!IsValidXmlName(a.qualifiedName().toString()))
                    RaiseInvalidName(reader);
                element->AppendAttribute(std::make_unique<TXMLNode>(ntAttribute, a.prefix().toString(),
                                                                    a.name().toString(), a.value().toString()));
            }
            const bool first = !current;
            current = add(std::move(element));
            if (first)
                root = current;
            break;
        }
        case QXmlStreamReader::EndElement:
            flushText();
            --depth;
            current = current->ParentNode();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                flushText();
                if (current)
                    current->AppendChild(std::make_unique<TXMLNode>(ntCData, QString(), QString(), reader.text().toString()));
            } else {
                text += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            flushText();
            add(std::make_unique<TXMLNode>(ntComment, QString(), QString(), reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            flushText();
            add(std::make_unique<TXMLNode>(ntProcessingInstr, QString(),
                                           reader.processingInstructionTarget().toString(),
                                           reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            flushText();
            add(std::make_unique<TXMLNode>(ntEntityRef, QString(), reader.name().toString()));
            break;
        case QXmlStreamReader::DTD:
            // The same holds for the document type's name: it names the root element's type,
            // and a name with a character dropped on writing would not load again.
            if (!IsValidXmlName(DocTypeName(reader)))
                RaiseInvalidName(reader);
            add(std::make_unique<TXMLNode>(ntDocType, QString(), reader.dtdName().toString(), reader.text().toString()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        RaiseParseError(reader);

    FNodes = std::move(nodes);
    for (const auto& node : FNodes)
        node->FDocument = this;
    FDocumentElement = root;
    FVersion = version;
    FEncoding = encoding;
}

QString TXMLDocument::Write() const
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(FVersion.isEmpty() ? QStringLiteral("1.0") : FVersion);
    for (const auto& node : FNodes)
        WriteNode(writer, *node);
    writer.writeEndDocument();
    return QString::fromUtf8(out);
}

}  // namespace vt
