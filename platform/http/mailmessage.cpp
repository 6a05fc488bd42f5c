#include "platform/http/mailmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace vt::http {

namespace {

constexpr int kLineLimit = 78;       // the line length RFC 5322 asks writers to keep to
constexpr int kLineMax = 998;        // the length no line may pass, its line end not counted
constexpr int kWordBytes = 39;       // bytes per encoded word: 52 base64 characters, 64 in all
constexpr int kBase64Line = 76;

// AMark and the byte's two upper-case hexadecimal digits.
QByteArray Escaped(char AMark, unsigned char AByte)
{
    static const char hex[] = "0123456789ABCDEF";
    const char out[] = {AMark, hex[AByte >> 4], hex[AByte & 0xF]};
    return QByteArray(out, 3);
}

bool IsPrintableAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

bool IsPlainText(const QString& AText)
{
    return std::all_of(AText.cbegin(), AText.cend(), IsPrintableAscii)
           && !AText.contains(QLatin1String("=?"));
}

// RFC 2047 encoded words ("=?utf-8?B?...?=") of at most 75 characters, on lines of their own.
QByteArray EncodedWords(const QString& AText)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < AText.size();) {
        // One character, a surrogate pair whole: an encoded word never splits a character.
        const qsizetype len = AText[i].isHighSurrogate() && i + 1 < AText.size() ? 2 : 1;
        const QByteArray bytes = AText.mid(i, len).toUtf8();
        if (chunk.size() + bytes.size() > kWordBytes) {
            words << "=?utf-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
        i += len;
    }
    if (!chunk.isEmpty())
        words << "=?utf-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

// RFC 5322 atext and blank: a display name of these needs no quotes.
bool IsAtomChar(QChar c)
{
    if (c.isLetterOrNumber() && c.unicode() < 0x80)
        return true;
    return c == u' ' || QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

// RFC 2045 tspecials, blanks and controls: a parameter value holding one is quoted.
bool IsToken(const QByteArray& AValue)
{
    if (AValue.isEmpty())
        return false;
    for (char c : AValue) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || std::strchr("()<>@,;:\\\"/[]?=", c))
            return false;
    }
    return true;
}

QByteArray QuotedString(const QByteArray& AValue)
{
    QByteArray out = "\"";
    for (char c : AValue) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray ParamValue(const QByteArray& AValue)
{
    return IsToken(AValue) ? AValue : QuotedString(AValue);
}

// RFC 2231: name*=utf-8''value with every byte but attr-chars as %XX.
QByteArray ExtendedParam(const QByteArray& AName, const QString& AValue)
{
    QByteArray out = AName + "*=utf-8''";
    for (char ch : AValue.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || (c != 0 && std::strchr("!#$&+-.^_`|~", ch)))
            out += ch;
        else
            out += Escaped('%', c);
    }
    return out;
}

// A header of several items: the items joined by ASeparator and a blank, an item that would
// pass the line limit going onto a folded line of its own.
QByteArray HeaderLine(const QByteArray& AName, const QList<QByteArray>& AItems, const char* ASeparator)
{
    QByteArray out = AName + ':';
    qsizetype lineLen = out.size();
    for (qsizetype i = 0; i < AItems.size(); ++i) {
        const QByteArray& item = AItems[i];
        if (i > 0) {
            out += ASeparator;
            lineLen += qstrlen(ASeparator);
            const qsizetype firstLine = item.contains('\r') ? item.indexOf('\r') : item.size();
            if (lineLen + 1 + firstLine > kLineLimit) {
                out += "\r\n";
                lineLen = 0;
            }
        }
        out += ' ' + item;
        const qsizetype lastBreak = item.lastIndexOf('\n');
        lineLen = lastBreak >= 0 ? item.size() - lastBreak - 1 : lineLen + 1 + item.size();
    }
    return out + "\r\n";
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The longest run of AText without a blank: what no folding can split.
qsizetype LongestRun(const QByteArray& AText)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (char c : AText) {
        run = IsBlank(c) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// One line of a header field, folded before blanks so that each piece keeps to kLineLimit where
// the blanks allow: before the last blank that keeps it within, else before the first one past
// it. A fold needs text of the field's body before it (a reader drops the blanks that start the
// body, not those after a fold) and text after it (no line of blanks alone).
QByteArray FoldLine(const QByteArray& ALine, qsizetype ABodyStart)
{
    QByteArray out;
    qsizetype start = 0;
    bool first = true;
    while (ALine.size() - start > kLineLimit) {
        const qsizetype from = first ? ABodyStart : start;
        qsizetype textAt = from;  // the first character of text a fold may follow
        while (textAt < ALine.size() && IsBlank(ALine[textAt]))
            ++textAt;
        qsizetype lastText = ALine.size() - 1;  // after the last fold there must be text
        while (lastText > textAt && IsBlank(ALine[lastText]))
            --lastText;
        qsizetype fold = -1;
        for (qsizetype i = textAt + 1; i < lastText; ++i) {
            if (!IsBlank(ALine[i]) || IsBlank(ALine[i - 1]))
                continue;
            if (i - start <= kLineLimit || fold < 0)
                fold = i;
            if (i - start >= kLineLimit)
                break;
        }
        if (fold < 0)
            break;
        out += ALine.mid(start, fold - start) + "\r\n";
        start = fold;
        first = false;
    }
    return out + ALine.mid(start);
}

// A header field ("Name: value", lines perhaps folded already) with every line that passes
// kLineLimit folded at its blanks; ends in CR LF.
QByteArray Folded(const QByteArray& AField)
{
    QList<QByteArray> lines = AField.endsWith("\r\n") ? AField.chopped(2).split('\n') : AField.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        out += FoldLine(line, i == 0 ? line.indexOf(':') + 1 : 0) + "\r\n";
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& AData)
{
    const QByteArray b64 = AData.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / kBase64Line * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += kBase64Line)
        out += b64.mid(i, kBase64Line) + "\r\n";
    return out;
}

QByteArray RandomHex(int AWords)
{
    QByteArray out;
    for (int i = 0; i < AWords; ++i)
        out += QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return out;
}

// A mailbox of a header named AName. A display name with a run no fold can split and no line
// can hold (the header's name, a blank and a comma around it) goes as encoded words instead.
QByteArray MailboxItem(const QByteArray& AName, const TMailAddress& AAddress)
{
    const QByteArray item = AAddress.ToHeader();
    if (AAddress.Name.trimmed().isEmpty() || !IsPlainText(AAddress.Name)
        || LongestRun(item) + AName.size() + 3 <= kLineMax)
        return item;
    return EncodedWords(AAddress.Name) + " <" + AAddress.Address.toUtf8() + '>';
}

QByteArray AddressHeader(const QByteArray& AName, const QList<TMailAddress>& AList)
{
    QList<QByteArray> items;
    for (const TMailAddress& a : AList)
        items << MailboxItem(AName, a);
    return Folded(HeaderLine(AName, items, ","));
}

// An unstructured header: plain text folded at its blanks, or as encoded words when it is not
// plain or holds a run too long for any line.
QByteArray TextHeader(const QByteArray& AName, const QString& AText)
{
    if (IsPlainText(AText) && LongestRun(AText.toLatin1()) + AName.size() + 2 <= kLineMax)
        return Folded(AName + ": " + AText.toLatin1());
    return AName + ": " + EncodedWords(AText) + "\r\n";
}

// The head and body of a part; multiparts take boundaries "=_vt<random>_<n>", which no
// quoted-printable or base64 text can hold.
QByteArray WritePart(const TMimePart& APart, const QByteArray& ABoundaryStem, int& ACounter)
{
    QList<QByteArray> type{APart.MediaType};
    for (const auto& p : APart.Params)
        type << p.first + '=' + ParamValue(p.second);
    QByteArray boundary;
    if (APart.IsMultipart()) {
        boundary = ABoundaryStem + '_' + QByteArray::number(++ACounter);
        type << "boundary=" + QuotedString(boundary);
    } else if (!APart.FileName.isEmpty()) {
        type << "name=" + (IsPlainText(APart.FileName) ? QuotedString(APart.FileName.toLatin1())
                                                       : '"' + EncodeHeaderText(APart.FileName) + '"');
    }
    QByteArray out = HeaderLine("Content-Type", type, ";");
    if (!APart.IsMultipart()) {
        out += APart.Transfer == mtQuotedPrintable ? "Content-Transfer-Encoding: quoted-printable\r\n"
                                                   : "Content-Transfer-Encoding: base64\r\n";
        if (!APart.FileName.isEmpty()) {
            const bool plain = IsPlainText(APart.FileName) && !APart.FileName.contains(u'"')
                               && !APart.FileName.contains(u'\\');
            out += HeaderLine("Content-Disposition",
                              {"attachment", plain ? "filename=" + QuotedString(APart.FileName.toLatin1())
                                                   : ExtendedParam("filename", APart.FileName)},
                              ";");
        }
        out += "\r\n";
        if (APart.Transfer == mtBase64)
            return out + Base64Lines(APart.Content);
        out += QuotedPrintableEncode(APart.Content);
        // Every part ends with a line end, which a message must: a soft break adds none to the text.
        if (!out.endsWith("\r\n"))
            out += "=\r\n";
        return out;
    }
    out += "\r\n";
    for (const TMimePart& child : APart.Parts)
        out += "--" + boundary + "\r\n" + WritePart(child, ABoundaryStem, ACounter) + "\r\n";
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace

// --- addresses ----------------------------------------------------------------------------

bool TMailAddress::IsValid() const
{
    const qsizetype at = Address.indexOf(u'@');
    if (at <= 0 || at == Address.size() - 1 || Address.indexOf(u'@', at + 1) >= 0)
        return false;
    for (QChar c : Address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control
            || QStringView(u"<>,;\"").contains(c))
            return false;
    }
    return true;
}

QByteArray TMailAddress::ToHeader() const
{
    const QByteArray address = Address.toUtf8();
    if (Name.trimmed().isEmpty())
        return address;
    QByteArray name;
    if (!IsPlainText(Name))
        name = EncodeHeaderText(Name);
    else if (std::all_of(Name.cbegin(), Name.cend(), IsAtomChar))
        name = Name.toLatin1();
    else
        name = QuotedString(Name.toLatin1());
    return name + " <" + address + '>';
}

TMailAddress ParseMailAddress(const QString& AText)
{
    const QString text = AText.trimmed();
    TMailAddress result;
    const qsizetype open = text.lastIndexOf(u'<');
    if (text.endsWith(u'>') && open >= 0) {
        result.Address = text.mid(open + 1, text.size() - open - 2).trimmed();
        QString name = text.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
            QString unquoted;
            for (qsizetype i = 1; i + 1 < name.size(); ++i) {
                if (name[i] == u'\\' && i + 2 < name.size())
                    ++i;
                unquoted += name[i];
            }
            name = unquoted;
        }
        result.Name = name;
    } else {
        result.Address = text;
    }
    return result;
}

QList<TMailAddress> ParseMailAddressList(const QString& AText)
{
    QList<TMailAddress> result;
    QString item;
    bool quoted = false;
    bool angled = false;
    auto flush = [&] {
        if (!item.trimmed().isEmpty())
            result << ParseMailAddress(item);
        item.clear();
    };
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (quoted && c == u'\\' && i + 1 < AText.size()) {
            item += c;
            item += AText[++i];
            continue;
        }
        if (c == u'"' && !angled)
            quoted = !quoted;
        else if (c == u'<' && !quoted)
            angled = true;
        else if (c == u'>' && !quoted)
            angled = false;
        else if ((c == u',' || c == u';') && !quoted && !angled) {
            flush();
            continue;
        }
        item += c;
    }
    flush();
    return result;
}

// --- parts --------------------------------------------------------------------------------

TMimePart TMimePart::Text(const QByteArray& AMediaType, const QString& AText)
{
    TMimePart part;
    part.MediaType = AMediaType;
    part.Params = {{"charset", "utf-8"}};
    part.Content = AText.toUtf8();
    part.Transfer = mtQuotedPrintable;
    return part;
}

TMimePart TMimePart::Multipart(const QByteArray& ASubtype)
{
    TMimePart part;
    part.MediaType = "multipart/" + ASubtype;
    return part;
}

bool TMimePart::Attachment(const QString& AFileName, TMimePart* APart, QString* AError)
{
    QFile file(AFileName);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (AError)
            *AError = QStringLiteral("%1: %2").arg(AFileName, file.errorString());
        return false;
    }
    TMimePart part;
    part.FileName = QFileInfo(AFileName).fileName();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(part.FileName, QMimeDatabase::MatchExtension);
    part.MediaType = type.isDefault() ? QByteArray("application/octet-stream") : type.name().toLatin1();
    part.Content = data;
    part.Transfer = mtBase64;
    *APart = std::move(part);
    return true;
}

// --- the message --------------------------------------------------------------------------

TMailMessage::TMailMessage() : FBoundaryStem("=_vt" + RandomHex(2)), FIdStem(RandomHex(4)) {}

QList<QString> TMailMessage::Recipients() const
{
    QList<QString> result;
    for (const QList<TMailAddress>* list : {&To, &Cc, &Bcc}) {
        for (const TMailAddress& a : *list)
            result << a.Address;
    }
    return result;
}

bool TMailMessage::AddressesValid(QString* AInvalid) const
{
    QList<TMailAddress> all{From};
    all << ReplyTo << To << Cc << Bcc;
    for (const TMailAddress& a : all) {
        if (!a.IsValid()) {
            if (AInvalid)
                *AInvalid = a.Name.isEmpty() ? a.Address : a.Name + QStringLiteral(" <") + a.Address + u'>';
            return false;
        }
    }
    return true;
}

QByteArray TMailMessage::ToBytes() const
{
    const QDateTime date = Date.isValid() ? Date : QDateTime::currentDateTime();
    const int offset = date.offsetFromUtc() / 60;
    const QByteArray zone = QByteArray(offset < 0 ? "-" : "+")
                            + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
                            + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    QByteArray id = MessageId;
    if (id.isEmpty()) {
        QString domain = From.Address.section(u'@', 1);
        if (domain.isEmpty() || !std::all_of(domain.cbegin(), domain.cend(), [](QChar c) {
                return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'-');
            }))
            domain = QStringLiteral("localhost");
        id = '<' + FIdStem + '@' + domain.toLatin1() + '>';
    }

    QByteArray out;
    out += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + zone + "\r\n";
    out += AddressHeader("From", {From});
    if (!ReplyTo.isEmpty())
        out += AddressHeader("Reply-To", ReplyTo);
    if (!To.isEmpty())
        out += AddressHeader("To", To);
    if (!Cc.isEmpty())
        out += AddressHeader("Cc", Cc);
    out += TextHeader("Subject", Subject);
    out += "Message-ID: " + id + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    int counter = 0;
    out += WritePart(Body, FBoundaryStem, counter);
    return out;
}

// --- codings ------------------------------------------------------------------------------

QByteArray EncodeHeaderText(const QString& AText)
{
    return IsPlainText(AText) ? AText.toLatin1() : EncodedWords(AText);
}

QByteArray QuotedPrintableEncode(const QByteArray& AData)
{
    QByteArray out;
    int lineLen = 0;
    const qsizetype n = AData.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = AData[i];
        if (ch == '\r' && i + 1 < n && AData[i + 1] == '\n') {
            out += "\r\n";
            lineLen = 0;
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(ch);
        const bool lineEnds = i + 1 == n || (AData[i + 1] == '\r' && i + 2 < n && AData[i + 2] == '\n');
        QByteArray token;
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds))
            token = QByteArray(1, ch);
        else
            token = Escaped('=', c);
        if (lineLen + token.size() > kBase64Line - 1) {
            out += "=\r\n";
            lineLen = 0;
        }
        out += token;
        lineLen += int(token.size());
    }
    return out;
}

}  // namespace vt::http
