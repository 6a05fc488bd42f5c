#include "platform/rtl/format.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <cstdint>

namespace vt {

namespace {

// Widths and precisions beyond this come from a broken (often translated) format string; they
// would only make a huge allocation.
constexpr int kMaxField = 1 << 20;

enum ErrorKind { InvalidFormat, ArgumentMissing };

class Formatter {
public:
    Formatter(const QString& fmt, const FormatArg* args, qsizetype count, const TFormatSettings& fs)
        : Fmt(fmt), Args(args), Count(count), FS(fs)
    {
    }

    QString Run()
    {
        QString out;
        out.reserve(Fmt.size() + 16 * Count);
        const qsizetype n = Fmt.size();
        while (I < n) {
            const qsizetype pct = Fmt.indexOf(u'%', I);
            if (pct < 0) {
                out += QStringView(Fmt).mid(I);
                break;
            }
            out += QStringView(Fmt).mid(I, pct - I);
            I = pct + 1;
            if (I >= n)
                Error(InvalidFormat);
            if (Fmt.at(I) == u'%') {
                out += u'%';
                ++I;
                continue;
            }
            out += Specifier();
        }
        return out;
    }

private:
    [[noreturn]] void Error(ErrorKind kind) const
    {
        QString shown = Fmt.left(31);
        if (shown.size() == 31 && shown.back().isHighSurrogate())
            shown.chop(1);
        if (kind == ArgumentMissing)
            throw EConvertError(QStringLiteral("No argument for format '") + shown + u'\'');
        throw EConvertError(QStringLiteral("Format '") + shown +
                            QStringLiteral("' invalid or incompatible with argument"));
    }

    const FormatArg& NextArg()
    {
        if (ArgIndex < 0 || ArgIndex >= Count)
            Error(ArgumentMissing);
        return Args[ArgIndex++];
    }

    // A number or "*" (taken from the arguments) at I; false when there is neither.
    bool ReadNumber(int& value)
    {
        const qsizetype n = Fmt.size();
        if (I < n && Fmt.at(I) == u'*') {
            ++I;
            const FormatArg& a = NextArg();
            if (a.ArgKind() != FormatArg::Integer)
                Error(InvalidFormat);
            value = int(a.IntValue());
            if (value > kMaxField)
                Error(InvalidFormat);
            return true;
        }
        if (I >= n || Fmt.at(I).unicode() < '0' || Fmt.at(I).unicode() > '9')
            return false;
        qint64 v = 0;
        while (I < n && Fmt.at(I).unicode() >= '0' && Fmt.at(I).unicode() <= '9') {
            v = v * 10 + (Fmt.at(I).unicode() - '0');
            if (v > kMaxField)
                Error(InvalidFormat);
            ++I;
        }
        value = int(v);
        return true;
    }

    QString Specifier()
    {
        const qsizetype n = Fmt.size();
        bool left = false;
        int width = -1;
        int precision = -1;
        int number = 0;
        bool have = ReadNumber(number);
        if (I < n && Fmt.at(I) == u':') {
            // "%:s" names no index: it is index 0.
            ArgIndex = have ? number : 0;
            ++I;
            have = false;
        }
        if (!have) {
            if (I < n && Fmt.at(I) == u'-') {
                left = true;
                ++I;
            }
            have = ReadNumber(number);
        }
        if (have)
            width = number;
        // A negative width from "*" asks for the value on the left.
        if (width < 0 && have) {
            if (width < -kMaxField)
                Error(InvalidFormat);
            left = true;
            width = -width;
        }
        if (I < n && Fmt.at(I) == u'.') {
            ++I;
            if (!ReadNumber(precision))
                precision = 0;
        }
        if (I >= n)
            Error(InvalidFormat);
        const char16_t type = Fmt.at(I).toUpper().unicode();
        ++I;
        QString text = Convert(type, NextArg(), precision);
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    static QString ZeroPadded(QString digits, int precision)
    {
        if (precision > digits.size())
            digits = QString(precision - digits.size(), u'0') + digits;
        return digits;
    }

    QString Convert(char16_t type, const FormatArg& a, int precision)
    {
        const FormatArg::Kind kind = a.ArgKind();
        const bool integral = kind == FormatArg::Integer || kind == FormatArg::Int64 ||
                              kind == FormatArg::UInt64;
        switch (type) {
        case 'D': {
            if (!integral)
                Error(InvalidFormat);
            if (kind == FormatArg::UInt64)
                return ZeroPadded(QString::number(a.UIntValue()), precision);
            const qint64 v = a.IntValue();
            const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
            const QString digits = ZeroPadded(QString::number(magnitude), precision);
            return v < 0 ? u'-' + digits : digits;
        }
        case 'U':
        case 'X': {
            if (!integral)
                Error(InvalidFormat);
            quint64 bits = 0;
            if (kind == FormatArg::Integer)
                bits = quint32(qint32(a.IntValue()));
            else if (kind == FormatArg::Int64)
                bits = quint64(a.IntValue());
            else
                bits = a.UIntValue();
            if (type == 'U')
                return ZeroPadded(QString::number(bits), precision);
            return ZeroPadded(QString::number(bits, 16).toUpper(), precision);
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M':
            return Float(type, a, precision);
        case 'P': {
            if (kind != FormatArg::Pointer)
                Error(InvalidFormat);
            return QString::number(quintptr(a.PointerValue()), 16)
                .toUpper()
                .rightJustified(int(2 * sizeof(void*)), u'0');
        }
        case 'S': {
            QString s;
            if (kind == FormatArg::String)
                s = a.StringValue();
            else if (kind == FormatArg::VariantValue)
                s = VarToStr(*a.VariantPointer());
            else
                Error(InvalidFormat);
            if (precision >= 0 && precision < s.size())
                s.truncate(precision);
            return s;
        }
        default:
            Error(InvalidFormat);
        }
    }

    QString Float(char16_t type, const FormatArg& a, int precision)
    {
        const bool money = a.ArgKind() == FormatArg::Money;
        if (a.ArgKind() != FormatArg::Float && !money)
            Error(InvalidFormat);
        const Currency c = Currency::FromScaled(a.IntValue());
        const double d = money ? c.ToDouble() : a.FloatValue();
        switch (type) {
        case 'E':
            return FloatToStrF(d, ffExponent, precision < 0 ? 15 : precision, 3, FS);
        case 'G':
            return FloatToStrF(d, ffGeneral, precision < 0 ? 15 : precision, 0, FS);
        default: {
            const TFloatFormat format = type == 'F' ? ffFixed : (type == 'N' ? ffNumber : ffCurrency);
            int digits = precision;
            if (digits < 0)
                digits = type == 'M' ? FS.CurrencyDecimals : 2;
            return money ? CurrToStrF(c, format, digits, FS) : FloatToStrF(d, format, 18, digits, FS);
        }
        }
    }

    const QString& Fmt;
    const FormatArg* Args;
    qsizetype Count;
    const TFormatSettings& FS;
    qsizetype I = 0;
    qsizetype ArgIndex = 0;
};

}  // namespace

QString Format(const QString& fmt, std::initializer_list<FormatArg> args, const TFormatSettings& fs)
{
    return Formatter(fmt, args.begin(), qsizetype(args.size()), fs).Run();
}

QString Format(const QString& fmt, const QList<FormatArg>& args, const TFormatSettings& fs)
{
    return Formatter(fmt, args.constData(), args.size(), fs).Run();
}

}  // namespace vt
