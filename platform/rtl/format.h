#pragma once
// Delphi's Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d u x (integers), e f g n m (floating point and Currency), p (pointer) and s (text).

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace vt {

class Variant;

// One argument of Format, as Delphi's array of const carried it. Booleans are refused at compile
// time: Delphi's Format has no conversion for them.
class FormatArg {
public:
    enum Kind { Integer, Int64, UInt64, Float, Money, String, Pointer, VariantValue, Boolean };

    FormatArg(int v) : FKind(Integer), FInt(v) {}
    FormatArg(short v) : FKind(Integer), FInt(v) {}
    FormatArg(unsigned short v) : FKind(Integer), FInt(v) {}
    FormatArg(signed char v) : FKind(Integer), FInt(v) {}
    FormatArg(unsigned char v) : FKind(Integer), FInt(v) {}
    FormatArg(unsigned int v) : FKind(Int64), FInt(qint64(v)) {}
    FormatArg(long v) : FKind(Int64), FInt(v) {}
    FormatArg(long long v) : FKind(Int64), FInt(v) {}
    FormatArg(unsigned long v) : FKind(UInt64), FUInt(v) {}
    FormatArg(unsigned long long v) : FKind(UInt64), FUInt(v) {}
    FormatArg(double v) : FKind(Float), FFloat(v) {}
    FormatArg(float v) : FKind(Float), FFloat(v) {}
    FormatArg(Currency v) : FKind(Money), FInt(v.Scaled()) {}
    FormatArg(const QString& v) : FKind(String), FString(v) {}
    FormatArg(QStringView v) : FKind(String), FString(v.toString()) {}
    FormatArg(QLatin1StringView v) : FKind(String), FString(v) {}
    FormatArg(const char* v) : FKind(String), FString(QString::fromUtf8(v)) {}
    FormatArg(const std::string& v) : FKind(String), FString(QString::fromStdString(v)) {}
    FormatArg(const char16_t* v) : FKind(String), FString(QString::fromUtf16(v)) {}
    FormatArg(char v) : FKind(String), FString(QChar::fromLatin1(v)) {}
    FormatArg(char16_t v) : FKind(String), FString(QChar(v)) {}
    FormatArg(QChar v) : FKind(String), FString(v) {}
    FormatArg(std::nullptr_t) : FKind(Pointer), FPointer(nullptr) {}
    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char> &&
                 !std::is_same_v<std::remove_cv_t<T>, char16_t>)
    FormatArg(T* v) : FKind(Pointer), FPointer(static_cast<const void*>(v))
    {
    }
    // Only %s takes a Variant, through VarToStr; the Variant must outlive the Format call.
    FormatArg(const Variant& v) : FKind(VariantValue), FVariant(&v) {}
    FormatArg(bool) = delete;
    // A Boolean that a script's array of const carries: it takes its place among the arguments,
    // and every specifier that reaches it raises the error, as Delphi's Format does.
    static FormatArg OfBoolean(bool v)
    {
        FormatArg a{qint64(v)};
        a.FKind = Boolean;
        return a;
    }

    Kind ArgKind() const { return FKind; }
    qint64 IntValue() const { return FInt; }
    quint64 UIntValue() const { return FUInt; }
    double FloatValue() const { return FFloat; }
    const QString& StringValue() const { return FString; }
    const void* PointerValue() const { return FPointer; }
    const Variant* VariantPointer() const { return FVariant; }

private:
    Kind FKind;
    union {
        qint64 FInt;
        quint64 FUInt;
        double FFloat;
        const void* FPointer;
        const Variant* FVariant;
    };
    QString FString;
};

// Formats args by fmt with the rules of Delphi's Format. A specifier whose argument has the
// wrong type, or a malformed specifier, raises EConvertError "Format '<fmt>' invalid or
// incompatible with argument"; one without an argument left raises EConvertError
// "No argument for format '<fmt>'" (fmt cut to 31 characters in both).
QString Format(const QString& fmt, std::initializer_list<FormatArg> args,
               const TFormatSettings& fs = FormatSettings());
// The same with an argument list built at run time.
QString Format(const QString& fmt, const QList<FormatArg>& args,
               const TFormatSettings& fs = FormatSettings());

}  // namespace vt
