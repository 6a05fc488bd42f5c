// The text family of TVtGenelCmp: phone and identity numbers, e-mail, case mapping, parts of
// texts, tagged blocks, the search score, URL and base64 codings, the barcode picture and text
// measurement.
#include "vtlib/genel/vtgenelcmp_metin.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/systemlocale.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/font.h"
#include "platform/vcl/stbarcode.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QWidget>

#include <algorithm>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Windows maps case one character to one character: where the locale's full mapping would
// change the length (ß to SS, İ to i and a combining dot), the character takes the simple mapping
// that Windows' own case functions apply.
QString MapCase(const QString& AValue, bool AUpper)
{
    if (AValue.isEmpty())
        return AValue;
    const QLocale locale = SystemDefaultLocale();
    const QString whole = AUpper ? locale.toUpper(AValue) : locale.toLower(AValue);
    if (whole.size() == AValue.size())
        return whole;
    QString result;
    result.reserve(AValue.size());
    for (const char32_t code : AValue.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        const QString mapped = AUpper ? locale.toUpper(one) : locale.toLower(one);
        result += mapped.size() == one.size() ? mapped : AUpper ? AnsiUpperCase(one) : AnsiLowerCase(one);
    }
    return result;
}

// The digits 0-9 of the text.
QString Rakamlar(const QString& AText)
{
    QString digits;
    for (const QChar c : AText)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

bool AsciiHarfVeyaRakam(uchar AChar)
{
    return (AChar >= 'A' && AChar <= 'Z') || (AChar >= 'a' && AChar <= 'z') || (AChar >= '0' && AChar <= '9');
}

int HexDegeri(uchar AChar)
{
    if (AChar >= '0' && AChar <= '9')
        return AChar - '0';
    if (AChar >= 'a' && AChar <= 'f')
        return AChar - 'a' + 10;
    if (AChar >= 'A' && AChar <= 'F')
        return AChar - 'A' + 10;
    return -1;
}

// The byte of a "%" escape at AAt, or -1 when two hexadecimal digits do not follow it.
int Kacis(const QByteArray& AText, qsizetype AAt)
{
    if (AAt + 2 >= AText.size())
        return -1;
    const int high = HexDegeri(uchar(AText[AAt + 1]));
    const int low = HexDegeri(uchar(AText[AAt + 2]));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Where a tagged block stands in the lines: its start and end tag lines, or -1 when it is absent.
struct TBlok {
    int Bas = -1;
    int Son = -1;
};

TBlok BlokBul(const TStringList& ALines, const QString& ABlockName)
{
    const int bas = ALines.IndexOf(u"<["_s + ABlockName + u"]>"_s);
    if (bas < 0)
        return {};
    const QString son = u"</["_s + ABlockName + u"]>"_s;
    for (int i = bas + 1; i < ALines.Count(); ++i)
        if (AnsiSameText(ALines[i], son))
            return {bas, i};
    return {};
}

}  // namespace

namespace genel {

QString CepTelDuzenle(const QString& CepTel, bool ATurkce)
{
    const QString gecersiz = QString::fromUtf16(CepTelGecersiz);
    if (Trim(CepTel).isEmpty())
        return gecersiz;
    QString digits = Rakamlar(CepTel);
    if (!ATurkce)
        return digits.isEmpty() ? gecersiz : digits;
    if (digits.size() > 5 && digits.startsWith(u'5'))
        digits.prepend(u'0');
    if (digits.size() == 11 && digits.startsWith(u"05")) {
        digits.insert(4, u'-');
        digits.insert(1, u'-');
        return u'9' + digits;
    }
    if (digits.size() == 12 && digits.startsWith(u"905")) {
        digits.insert(5, u'-');
        digits.insert(2, u'-');
        return digits;
    }
    return gecersiz;
}

}  // namespace genel

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpMetin::TVtGenelCmpMetin() = default;

TVtGenelCmp& TVtGenelCmpMetin::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- phone numbers, identity numbers, e-mail ----------------------------------------------------

QString TVtGenelCmpMetin::CepTelHarfDuzelt(const QString& AStr)
{
    if (AStr.isEmpty())
        return AStr;
    QString result = AStr;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case u'\t': case u'"': case u'\'': case u'<': case u'>': c = u' '; break;
        case u'Ç': c = u'C'; break;
        case u'Ö': c = u'O'; break;
        case u'Ü': c = u'U'; break;
        case u'Ğ': c = u'G'; break;
        case u'İ': c = u'I'; break;
        case u'Ş': c = u'S'; break;
        case u'ç': c = u'c'; break;
        case u'ö': c = u'o'; break;
        case u'ü': c = u'u'; break;
        case u'ğ': c = u'g'; break;
        case u'ı': c = u'i'; break;
        case u'ş': c = u's'; break;
        default: break;
        }
    }
    // References already written stay single.
    result.replace(u"&#38;"_s, u"^AMP"_s);
    result.replace(u"&"_s, u"&#38;"_s);
    result.replace(u"^AMP"_s, u"&#38;"_s);
    return result;
}

QString TVtGenelCmpMetin::CepTelKontrol(const QString& CepTel)
{
    return genel::CepTelDuzenle(CepTel, Cmp().TurkceAraYuz());
}

QString TVtGenelCmpMetin::CepTelKontrolInt(const QString& aCepTel, const QString& aUlkeKodu)
{
    if (Trim(aCepTel).isEmpty())
        return aCepTel;
    QString digits = Rakamlar(aCepTel);
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return aUlkeKodu + digits;
}

bool TVtGenelCmpMetin::CheckTCNoA(const QString& TCNo)
{
    double number = 0;
    if (TCNo.size() != 11 || !TryStrToFloat(TCNo, number))
        return false;
    // A blank that the number conversion let through counts 0.
    std::array<int, 11> d{};
    for (int i = 0; i < 11; ++i)
        d[size_t(i)] = TCNo[i] >= u'0' && TCNo[i] <= u'9' ? TCNo[i].unicode() - u'0' : 0;
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The remainder keeps the dividend's sign, so a negative one never matches a digit.
    if (d[9] != (7 * odd - even) % 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[size_t(i)];
    return d[10] == sum % 10;
}

void TVtGenelCmpMetin::CheckTCNoB(const QString& TCNo, QWidget* Control)
{
    if (Trim(TCNo).isEmpty() || CheckTCNoA(TCNo) || !Cmp().TurkceAraYuz())
        return;
    Cmp().SetFocus(Control);
    Cmp().MesajBilgi(Cmp()._(u"Girilen TC No geçerli değildir.^M(Bu kontrol internet üzerinde yapılmamıştır.)"_s),
                     Cmp().MesajTipi(), Control);
}

bool TVtGenelCmpMetin::ValidateEMail(const QString& aMail)
{
    static const QString forbidden = u" äöüßşç[]():ğ"_s;
    TStringList lines;
    lines.SetText(StringReplace(aMail, u";"_s, u"\r\n"_s, rfReplaceAll));
    if (lines.Count() == 0)
        return false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        if (Trim(line).isEmpty())
            return false;
        const QString lower = AnsiLowerCase(line);
        if (std::any_of(forbidden.begin(), forbidden.end(), [&](QChar c) { return lower.contains(c); })
            || line.contains(u'ı'))
            return false;
        const qsizetype at = line.indexOf(u'@');
        if (at <= 0 || at == line.size() - 1)
            return false;
        const QString domain = line.mid(at + 1);
        if (domain.contains(u'@') || domain.size() < 2)
            return false;
        const qsizetype dot = domain.indexOf(u'.');
        if (dot <= 0 || dot == domain.size() - 1)
            return false;
    }
    return true;
}

// --- case and characters ------------------------------------------------------------------------

QString TVtGenelCmpMetin::VtUpperCase(const QString& Value)
{
    return MapCase(Value, true);
}

QString TVtGenelCmpMetin::VtLowerCase(const QString& Value)
{
    return MapCase(Value, false);
}

QChar TVtGenelCmpMetin::CharFUpEng(QChar AStr)
{
    const char16_t c = AStr.unicode();
    if (c >= u'a' && c <= u'z')
        return QChar(char16_t(c - u'a' + u'A'));
    switch (c) {
    case u'Ç': case u'ç': return u'C';
    case u'Ö': case u'ö': return u'O';
    case u'Ü': case u'ü': return u'U';
    case u'Ğ': case u'ğ': return u'G';
    case u'İ': case u'ı': return u'I';
    case u'Ş': case u'ş': return u'S';
    case u'\'': return QChar(0);
    default: return AStr;
    }
}

QString TVtGenelCmpMetin::FUPEng(const QString& AStr)
{
    QString result = AStr;
    for (QChar& c : result)
        c = CharFUpEng(c);
    return result;
}

QString TVtGenelCmpMetin::GetOrigin(const QString& Origin)
{
    return QString(Origin).remove(u'"');
}

QString TVtGenelCmpMetin::ColorToHTML(int aColor)
{
    // The value holds blue, green and red from the left; HTML wants them the other way round.
    const QString digits = IntToHex(aColor, 6);
    return u'#' + digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

QString TVtGenelCmpMetin::BytesToString(const QByteArray& AValue, const TEncoding& AByteEncoding)
{
    return AByteEncoding.GetString(AValue);
}

QString TVtGenelCmpMetin::GenerateRandomString()
{
    const TDateTime now = Now();
    QRandomGenerator generator{quint32(QDateTime::currentMSecsSinceEpoch())};
    const QString text = FormatDateTime(u"hhmmyyyyhhmmsszzz"_s, now) + IntToStr(generator.bounded(5000));
    return QString::fromLatin1(crypto::Md5(ToAnsi(text)).toHex().toUpper());
}

// --- splitting and parts ------------------------------------------------------------------------

QStringList TVtGenelCmpMetin::SplitString(const QString& S, const QString& Delimiters)
{
    if (S.isEmpty())
        return {};
    QStringList parts;
    QString part;
    for (const QChar c : S) {
        if (Delimiters.contains(c)) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

bool TVtGenelCmpMetin::StringEmpty(const QString& Text)
{
    return Trim(Text).isEmpty();
}

QString TVtGenelCmpMetin::GetValueItems(const QString& AValue, int ItemIndex, const QString& AAyrac)
{
    if (ItemIndex < 1)
        return QString();
    const QStringList items = AAyrac.size() == 1 ? AValue.split(AAyrac[0]) : QStringList{AValue};
    return ItemIndex <= items.size() ? Trim(items[ItemIndex - 1]) : QString();
}

QString TVtGenelCmpMetin::AdSoyadAyir(const QString& Str, qint16 DonusTipi)
{
    const qsizetype blank = Str.lastIndexOf(u' ');
    if (blank < 0)
        return QString();
    return DonusTipi == 1 ? Str.left(blank) : Str.mid(blank + 1);
}

bool TVtGenelCmpMetin::VtIn(const QString& AValue, const QStringList& AValues)
{
    return AValues.contains(AValue, Qt::CaseSensitive);
}

void TVtGenelCmpMetin::SetStringArrayYuz(std::array<QString, 100>& AArray, const QStringList& AValues, bool AClear)
{
    if (AClear)
        AArray.fill(QString());
    auto slot = AArray.begin();
    for (const QString& value : AValues) {
        slot = std::find_if(slot, AArray.end(), [](const QString& s) { return s.isEmpty(); });
        if (slot == AArray.end())
            return;
        *slot = value;
    }
}

QString TVtGenelCmpMetin::StringGetPart(const QString& Value, const QString& BlockName)
{
    TStringList lines;
    lines.SetText(Value);
    const TBlok blok = BlokBul(lines, BlockName);
    QStringList content;
    for (int i = blok.Bas + 1; blok.Bas >= 0 && i < blok.Son; ++i)
        content.append(lines[i]);
    return content.join(u"\r\n"_s);
}

QString TVtGenelCmpMetin::StringDeletePart(const QString& Value, const QString& BlockName)
{
    TStringList lines;
    lines.SetText(Value);
    const TBlok blok = BlokBul(lines, BlockName);
    for (int i = blok.Son; blok.Bas >= 0 && i >= blok.Bas; --i)
        lines.Delete(i);
    return lines.Text();
}

QString TVtGenelCmpMetin::StringSetPart(const QString& OldValue, const QString& BlockName, const QString& BlockValue)
{
    TStringList lines;
    lines.SetText(StringDeletePart(OldValue, BlockName));
    lines.Add(u"<["_s + BlockName + u"]>"_s);
    lines.Add(BlockValue);
    lines.Add(u"</["_s + BlockName + u"]>"_s);
    return lines.Text();
}

void TVtGenelCmpMetin::StringListExtendedSort(TStringList* SList)
{
    if (!SList)
        return;
    // Every line is read once before the sort, so that a line that is no number leaves the list
    // as it was.
    for (int i = 0; i < SList->Count(); ++i)
        StrToFloat(SList->Strings(i));
    SList->CustomSort([](TStringList* AList, int AIndex1, int AIndex2) {
        const double a = StrToFloat(AList->Strings(AIndex1));
        const double b = StrToFloat(AList->Strings(AIndex2));
        return a < b ? -1 : a > b ? 1 : 0;
    });
}

long double TVtGenelCmpMetin::StringSearchScoreBase(const QString& aSourceStr, const QString& aSearchStr)
{
    if (aSearchStr.isEmpty())
        return 100;
    // 1-based positions: a is where the search goes on in the source, b the previous match.
    qsizetype a = 1;
    qsizetype b = 0;
    long double sum = 0;
    for (qsizetype i = 1; i <= aSearchStr.size(); ++i) {
        const QChar q = aSearchStr[i - 1];
        const qsizetype found = aSourceStr.indexOf(q, a - 1);
        if (found < 0)
            continue;
        const qsizetype j = found + 1;
        if (b == 0)
            b = j - 1;
        sum += q == u' ' ? 1.0L : 1.0L / (j - b);
        // Matches at the start of a word weigh more.
        if ((i > 1 && aSearchStr[i - 2] == u' ') || (j > 1 && aSourceStr[j - 2] == u' ') || (i == 1 && j == 1))
            sum += 1;
        a = j + 1;
        b = j;
    }
    return sum * 100 / aSearchStr.size();
}

void TVtGenelCmpMetin::StringSearchScoreList(TStringList* aSourceList, TStringList* aDestList,
                                             const QString& aSearchSt, long double aMinScore, int aFirstLine)
{
    if (!aSourceList || !aDestList)
        return;
    struct TSatir {
        QString Line;
        void* Object;
        long double Score;
    };
    const QString search = VtUpperCase(aSearchSt);
    QList<TSatir> rows;
    long double best = 0;
    for (int i = 0; i < aSourceList->Count(); ++i) {
        const QString line = aSourceList->Strings(i);
        const long double score = StringSearchScoreBase(VtUpperCase(line), search);
        rows.append({line, aSourceList->Objects(i), score});
        best = std::max(best, score);
    }
    // Read before the destination is cleared: the two may be one list.
    aDestList->Clear();
    if (aMinScore > 0) {
        const long double limit = aMinScore * std::max(best, 100.0L) / 100;
        rows.removeIf([limit](const TSatir& ARow) { return ARow.Score < limit; });
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TSatir& x, const TSatir& y) { return x.Score > y.Score; });
    if (aFirstLine > 0 && rows.size() > aFirstLine)
        rows.resize(aFirstLine);
    // The ranked lines were written "index_line=score", and cutting at the first "=" takes the
    // part of a line after its own "=" as well.
    for (const TSatir& row : rows)
        aDestList->AddObject(row.Line.left(row.Line.indexOf(u'=')), row.Object);
}

// --- encodings ----------------------------------------------------------------------------------

QString TVtGenelCmpMetin::HttpEncode(const QString& Text)
{
    static const QByteArray kept = "@!$'()*-._";
    QString result;
    for (const char c : ToAnsi(Text)) {
        const uchar b = uchar(c);
        if (AsciiHarfVeyaRakam(b) || kept.contains(c))
            result += QChar(b);
        else if (b == ' ')
            result += u'+';
        else
            result += u'%' + QString::number(b, 16).rightJustified(2, u'0');
    }
    return result;
}

QString TVtGenelCmpMetin::HttpDecode(const QString& Text)
{
    const QByteArray text = ToAnsi(Text);
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            bytes += ' ';
        } else if (text[i] == '%') {
            const int b = Kacis(text, i);
            if (b < 0)
                throw EConvertError(u"Error decoding URL style (%XX) encoded string at position %1"_s.arg(i));
            bytes += char(b);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return FromAnsi(bytes);
}

QString TVtGenelCmpMetin::UrlEncode(const QString& Text)
{
    QString result;
    for (const char c : Text.toUtf8()) {
        const uchar b = uchar(c);
        if (AsciiHarfVeyaRakam(b) || b == '.')
            result += QChar(b);
        else
            result += u'%' + QString::number(b, 16).toUpper().rightJustified(2, u'0');
    }
    return result;
}

QString TVtGenelCmpMetin::UrlDecode(const QString& Text)
{
    const QByteArray text = Text.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            bytes += ' ';
        } else if (const int b = text[i] == '%' ? Kacis(text, i) : -1; b >= 0) {
            bytes += char(b);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? FromAnsi(bytes) : decoded;
}

QString TVtGenelCmpMetin::StreamToBase64(QIODevice& AStream)
{
    constexpr qsizetype kBlock = 5700;  // a multiple of 57, so every line holds 76 characters
    constexpr qsizetype kLine = 57;
    QByteArray result;
    for (;;) {
        const QByteArray block = AStream.read(kBlock);
        for (qsizetype at = 0; at < block.size(); at += kLine) {
            const QByteArray line = block.mid(at, kLine);
            result += crypto::Base64Encode(line);
            if (line.size() == kLine)
                result += "\r\n";
        }
        if (block.size() < kBlock)
            break;
    }
    return QString::fromLatin1(result);
}

std::unique_ptr<QBuffer> TVtGenelCmpMetin::Base64ToDecodeStream(const QByteArray& Base64)
{
    auto stream = std::make_unique<QBuffer>();
    stream->setData(crypto::Base64DecodeMime(Base64));
    stream->open(QIODevice::ReadWrite);
    return stream;
}

void TVtGenelCmpMetin::Base64ToDecodeFile(const QByteArray& Base64, const QString& AFileName)
{
    const QByteArray bytes = crypto::Base64DecodeMime(Base64);
    SaveFileReplacing(AFileName, bytes);
}

QString TVtGenelCmpMetin::StBarCodeToBase64(vcl::TStBarCode* AStBarCode)
{
    if (!AStBarCode || AStBarCode->width() <= 0 || AStBarCode->height() <= 0)
        return QString();
    QImage image(AStBarCode->size(), QImage::Format_RGB32);
    image.fill(AStBarCode->SpaceColor());
    AStBarCode->render(&image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(crypto::Base64EncodeMime(png));
}

// --- measurement --------------------------------------------------------------------------------

int TVtGenelCmpMetin::GetTextWidth(QWidget* Form, const QString& Str)
{
    return Form ? QFontMetrics(Form->font()).horizontalAdvance(Str) : 0;
}

QString TVtGenelCmpMetin::GetEllipsisString(const QFont& Font, const QString& Text, int Width)
{
    const QFontMetrics metrics(Font);
    const int room = Width - 1;
    const auto fits = [&](const QString& ACandidate) { return metrics.horizontalAdvance(ACandidate) <= room; };
    if (fits(Text))
        return Text;
    static const QString ellipsis = u"..."_s;
    const qsizetype slash = Text.lastIndexOf(u'\\');
    const QString head = slash >= 0 ? Text.left(slash) : QString();
    const QString tail = slash >= 0 ? Text.mid(slash) : Text;
    for (qsizetype keep = head.size() - 1; keep >= 0; --keep)
        if (const QString candidate = head.left(keep) + ellipsis + tail; fits(candidate))
            return candidate;
    for (qsizetype keep = tail.size() - 1; keep > 0; --keep)
        if (const QString candidate = ellipsis + tail.right(keep); fits(candidate))
            return candidate;
    return ellipsis;
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_metin)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("CepTelHarfDuzelt", &TVtGenelCmp::CepTelHarfDuzelt, "AStr").OfInstance()
        .Method("CepTelKontrol", &TVtGenelCmp::CepTelKontrol, "CepTel")
        .Method("CepTelKontrolInt", &TVtGenelCmp::CepTelKontrolInt, "aCepTel, aUlkeKodu").OfInstance()
        .Method("CheckTCNoA", &TVtGenelCmp::CheckTCNoA, "TCNo").OfInstance()
        .Method("CheckTCNoB", &TVtGenelCmp::CheckTCNoB, "TCNo, Control").AcceptsNil("Control")
        .Method("ValidateEMail", &TVtGenelCmp::ValidateEMail, "aMail").OfInstance()
        .Method("VtUpperCase", &TVtGenelCmp::VtUpperCase, "Value")
        .Method("VtLowerCase", &TVtGenelCmp::VtLowerCase, "Value").OfInstance()
        .Method("CharFUpEng", &TVtGenelCmp::CharFUpEng, "AStr").OfInstance()
        .Method("FUPEng", &TVtGenelCmp::FUPEng, "AStr")
        .Method("GetOrigin", &TVtGenelCmp::GetOrigin, "Origin").OfInstance()
        .Method("ColorToHTML", &TVtGenelCmp::ColorToHTML, "aColor: TColor").OfInstance()
        .Method("GenerateRandomString", &TVtGenelCmp::GenerateRandomString).OfInstance()
        .Method("SplitString", &TVtGenelCmp::SplitString, "S, Delimiters").OfInstance()
        .Method("StringEmpty", &TVtGenelCmp::StringEmpty, "Text").OfInstance()
        .Method("GetValueItems", &TVtGenelCmp::GetValueItems, "AValue, ItemIndex, AAyrac").OfInstance()
        .Method("AdSoyadAyir", &TVtGenelCmp::AdSoyadAyir, "Str, DonusTipi").OfInstance()
        .Method("VtIn", &TVtGenelCmp::VtIn, "Value, InValue").OfInstance()
        .Method("StringGetPart", &TVtGenelCmp::StringGetPart, "Value, BlockName").OfInstance()
        .Method("StringDeletePart", &TVtGenelCmp::StringDeletePart, "Value, BlockName").OfInstance()
        .Method("StringSetPart", &TVtGenelCmp::StringSetPart, "OldValue, BlockName, BlockValue").OfInstance()
        .Method("StringListExtendedSort", &TVtGenelCmp::StringListExtendedSort, "SList").OfInstance()
        .Method("StringSearchScoreBase", &TVtGenelCmp::StringSearchScoreBase, "aSourceStr, aSearchStr").OfInstance()
        .Method("StringSearchScoreList", &TVtGenelCmp::StringSearchScoreList,
                "aSourceList, aDestList, aSearchSt, aMinScore, aFirstLine").OfInstance()
        .Method("HttpEncode", &TVtGenelCmp::HttpEncode, "Text").OfInstance()
        .Method("HttpDecode", &TVtGenelCmp::HttpDecode, "Text").OfInstance()
        .Method("UrlEncode", &TVtGenelCmp::UrlEncode, "Text").OfInstance()
        .Method("UrlDecode", &TVtGenelCmp::UrlDecode, "Text").OfInstance()
        .Method("StreamToBase64", &TVtGenelCmp::StreamToBase64, "AStream").OfInstance()
        .Method("Base64ToDecodeStream",
                +[](const QString& ABase64) { return TVtGenelCmp::Base64ToDecodeStream(ABase64.toLatin1()).release(); },
                "Base64").OfInstance()
        .Method("Base64ToDecodeFile",
                +[](const QString& ABase64, const QString& AFileName) {
                    TVtGenelCmp::Base64ToDecodeFile(ABase64.toLatin1(), AFileName);
                },
                "Base64, AFileName").OfInstance()
        .Method("StBarCodeToBase64", &TVtGenelCmp::StBarCodeToBase64, "AStBarCode").OfInstance()
        .Method("GetTextWidth", &TVtGenelCmp::GetTextWidth, "Form, Str").OfInstance()
        .Method("GetEllipsisString",
                +[](vcl::TFont* AFont, const QString& AText, int AWidth) {
                    return TVtGenelCmp::GetEllipsisString(AFont ? AFont->Font() : QFont(), AText, AWidth);
                },
                "Font, Text, Width").OfInstance();
}
