#include "vtlib/vtrapor/xlsxbuf.h"

#include "vtlib/vtrapor/xlsxerror.h"
#include "platform/xml/xmlchars.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vt {

namespace {

void CheckFinite(double AValue)
{
    if (!std::isfinite(AValue)) {
        const char* name = std::isnan(AValue) ? "NaN" : (AValue > 0 ? "INF" : "-INF");
        throw EVtXlsxError(QStringLiteral("VtXlsxWriter: gecersiz sayi degeri (%1) yazilamaz")
                               .arg(QLatin1StringView(name)));
    }
}

bool IsWholeInt64(double AValue)
{
    return AValue >= -9.2e18 && AValue <= 9.2e18 && std::trunc(AValue) == AValue;
}

}  // namespace

int XlsxFormatFloat(double AValue, char* ABuffer)
{
    CheckFinite(AValue);
    char* const end = ABuffer + XlsxFloatTextMax;
    if (IsWholeInt64(AValue))
        return int(std::to_chars(ABuffer, end, static_cast<qint64>(AValue)).ptr - ABuffer);

    // The fewest digits that read back as the same double (a cut to 15 digits changes values:
    // the largest double would come back as infinity), laid out as the general notation does for
    // that many digits: plain from 1e-4 up to the last digit, else with an exponent.
    char buffer[XlsxFloatTextMax];
    const char* const sci = buffer;
    const char* const sciEnd = std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::scientific).ptr;
    const char* const e = std::find(sci, sciEnd, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), sciEnd, exponent);
    char* out = ABuffer;
    const char* digit = sci;
    if (*digit == '-')
        *out++ = *digit++;
    char digits[20];
    int count = 0;
    for (; digit != e; ++digit)
        if (*digit != '.')
            digits[count++] = *digit;
    if (exponent < -4 || exponent >= count) {
        out = std::copy(sci, sciEnd, ABuffer);
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        out = std::copy(digits, digits + count, out);
    } else {
        out = std::copy(digits, digits + exponent + 1, out);
        if (exponent + 1 < count) {
            *out++ = '.';
            out = std::copy(digits + exponent + 1, digits + count, out);
        }
    }
    return int(out - ABuffer);
}

int XlsxFloatDisplayLength(double AValue)
{
    CheckFinite(AValue);
    char text[XlsxFloatTextMax];
    std::to_chars_result r;
    if (IsWholeInt64(AValue))
        r = std::to_chars(text, text + sizeof text, static_cast<qint64>(AValue));
    else
        r = std::to_chars(text, text + sizeof text, AValue, std::chars_format::general, 15);
    return int(r.ptr - text);
}

TXlsxBuf::TXlsxBuf() : FBuf(new char[BlockSize]) {}

TXlsxBuf::~TXlsxBuf()
{
    try {
        Flush();
    } catch (...) {
        // The owner flushes explicitly where a failure matters; a destructor cannot report it.
    }
}

void TXlsxBuf::SetTarget(QIODevice* ATarget)
{
    Flush();
    FStream = ATarget;
}

void TXlsxBuf::WriteOut(const char* AData, qint64 ALength)
{
    const qint64 written = FStream->write(AData, ALength);
    if (written != ALength)
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(FStream->errorString()));
}

void TXlsxBuf::Flush()
{
    if (FUsed == 0 || !FStream)
        return;
    const qint32 used = FUsed;
    FUsed = 0;
    WriteOut(FBuf.get(), used);
}

void TXlsxBuf::AddRaw(const char* AData, qint64 ALength)
{
    if (ALength <= 0)
        return;
    if (ALength < BlockSize) {
        if (FUsed + ALength > BlockSize)
            Flush();
        std::memcpy(FBuf.get() + FUsed, AData, size_t(ALength));
        FUsed += qint32(ALength);
    } else {
        Flush();
        WriteOut(AData, ALength);
    }
    FTotal += ALength;
}

void TXlsxBuf::AddInt64(qint64 AValue)
{
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, AValue);
    AddRaw(text, r.ptr - text);
}

void TXlsxBuf::AddFloat(double AValue)
{
    char text[XlsxFloatTextMax];
    AddRaw(text, XlsxFormatFloat(AValue, text));
}

void TXlsxBuf::AddXml(QStringView AText)
{
    AddEscaped(AText, false);
}

void TXlsxBuf::AddCellText(const QString& AText)
{
    // What is left out goes first, so that no run reads as an escape only once it is gone.
    AddEscaped(XmlAllowedText(AText), true);
}

void TXlsxBuf::AddEscaped(QStringView AText, bool ACellText)
{
    // "_xHHHH_" in a cell's text stands for the character HHHH; a text that holds such a run
    // itself keeps it by writing its underscore so (Excel's rule, which LibreOffice and openpyxl
    // read as well).
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = AText[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case '"': AddA("&quot;"); break;
            case '&': AddA("&amp;"); break;
            case '\'': AddA("&apos;"); break;
            case '<': AddA("&lt;"); break;
            case '>': AddA("&gt;"); break;
            // A reader turns a carriage return written as it is into a line feed; a character
            // reference it gives back.
            case '\r':
                if (ACellText)
                    AddA("&#13;");
                else
                    Put(char(u));
                break;
            case '_':
                if (ACellText && IsXmlHexEscapeAt(AText, i, 4))
                    AddA("_x005F_");
                else
                    Put(char(u));
                break;
            case '\t': case '\n': Put(char(u)); break;
            default:
                if (IsXmlChar(u))
                    Put(char(u));
            }
        } else if (u < 0x800) {
            Put(char(0xC0 | (u >> 6)));
            Put(char(0x80 | (u & 0x3F)));
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < n && AText[i + 1].isLowSurrogate()) {
                const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) +
                                    (char32_t(AText[i + 1].unicode()) - 0xDC00);
                Put(char(0xF0 | (cp >> 18)));
                Put(char(0x80 | ((cp >> 12) & 0x3F)));
                Put(char(0x80 | ((cp >> 6) & 0x3F)));
                Put(char(0x80 | (cp & 0x3F)));
                ++i;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // A low surrogate without its high half is no character.
        } else if (IsXmlChar(u)) {  // not U+FFFE or U+FFFF, with which no reader takes the part
            Put(char(0xE0 | (u >> 12)));
            Put(char(0x80 | ((u >> 6) & 0x3F)));
            Put(char(0x80 | (u & 0x3F)));
        }
    }
}

}  // namespace vt
