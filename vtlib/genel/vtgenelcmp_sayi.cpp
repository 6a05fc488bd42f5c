// The numbers family of TVtGenelCmp: rounding, money and tax, overlaps, number checks, column
// letters and the value conversions.
#include "vtlib/genel/vtgenelcmp_sayi.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/helpers/utils.h"

#include "platform/db/dataset.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/properties.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// From 17 nines on the threshold reads as 0.5 whatever follows; the cap keeps an absurd number
// of decimals from building an absurd text.
constexpr int kEnCokDokuz = 30;

// Which of the overlap cases holds, tried in this order: 1 the second range starts before the
// first and ends inside it, 2 it lies inside, 3 it starts inside and ends after, 4 both are equal,
// 5 it holds the first; 0 no overlap.
template <typename T>
int KesisimDurumu(T s1, T e1, T s2, T e2)
{
    if (s2 <= s1 && s2 <= e1 && e2 >= s1 && e2 <= e1)
        return 1;
    if (s2 >= s1 && s2 <= e1 && e2 >= s1 && e2 <= e1)
        return 2;
    if (s2 >= s1 && s2 <= e1 && e2 >= s1 && e2 >= e1)
        return 3;
    if (s2 == s1 && e2 == e1)
        return 4;
    if (s2 <= s1 && s2 <= e1 && e2 >= s1 && e2 >= e1)
        return 5;
    return 0;
}

// The target's object takes over the source's object, as a persistent object's Assign does.
void NesneAta(QObject* ATarget, QObject* ASource, const QString& AProp)
{
    if (!ATarget)
        throw vcl::EPropertyError(u"Property %1 holds no object"_s.arg(AProp));
    const int method = ATarget->metaObject()->indexOfMethod("Assign(QObject*)");
    if (method < 0)
        throw EConvertError(u"Cannot assign a %1 to a %2"_s.arg(vcl::ClassName(ASource), vcl::ClassName(ATarget)));
    ATarget->metaObject()->method(method).invoke(ATarget, Qt::DirectConnection, Q_ARG(QObject*, ASource));
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSayi::TVtGenelCmpSayi() = default;

TVtGenelCmp& TVtGenelCmpSayi::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- numbers, money and tax ---------------------------------------------------------------------

long double TVtGenelCmpSayi::SayiYuvarla(long double GelSayi, long double Hassasiyet, TSayiYuvarlaDrmA YuvarlamaTuru)
{
    if (GelSayi == 0)
        return 0;
    const long double b = std::pow(10.0L, Hassasiyet);
    const long double x = GelSayi * b;
    const long double whole = std::trunc(x);
    const long double d = x - whole;
    switch (YuvarlamaTuru) {
    case sydAsagi:
        return whole / b;
    case sydYukari:
        // A negative fraction never passes the tolerance, so negative values go towards zero.
        return (whole + (d > 1e-12L ? 1 : 0)) / b;
    case sydOtomatik:
        break;
    }
    // The threshold is written as the locale writes 0.49 with nines appended and read back, so it
    // is the same number whatever the decimal separator.
    const long double decimals = std::isnan(Hassasiyet) ? 0 : std::clamp(Hassasiyet, -1.0L, static_cast<long double>(kEnCokDokuz));
    const int nines = int(std::nearbyint(decimals)) - 1;
    const long double c = StrToFloat(FloatToStr(0.49) + StringOfChar(u'9', nines));
    // Only a fraction above the threshold goes up. The value comes as a binary number (mostly a
    // double, from a field or a script) that holds a decimal such as 2.49 a few units of the last
    // place above or below it, and the threshold is no exact 0.49 either: a fraction that differs
    // from the threshold by no more than that noise is on it and stays down. The noise is capped
    // at half the way from the threshold to 0.5, so an exact half still goes up however large the
    // value.
    const long double noise = std::min(std::fabs(x) * 4 * std::numeric_limits<double>::epsilon(), (0.5L - c) / 2);
    long double e = 0.5L;
    if (d <= c + noise || d >= 0.5000000001L)
        e = d;
    return (whole + std::trunc(2 * e)) / b;
}

long double TVtGenelCmpSayi::VtABS(long double Value, int Ondalik)
{
    return SayiYuvarla(std::fabs(Value), Ondalik, sydOtomatik);
}

long double TVtGenelCmpSayi::VtFrac(long double Value)
{
    const long double moved = Value + (Value >= 0 ? 1e-10L : -1e-10L);
    const QString text = FloatToStr(double(moved));
    const qsizetype at = text.indexOf(FormatSettings().DecimalSeparator);
    if (at < 0)
        return 0;
    qsizetype end = at + 1;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    return StrToFloatDef(text.mid(at, end - at), 0);
}

long double TVtGenelCmpSayi::VtMin(long double Value1, long double Value2, bool ZeroCnt)
{
    if (ZeroCnt && (Value1 == 0 || Value2 == 0))
        return std::max(Value1, Value2);
    return std::min(Value1, Value2);
}

QString TVtGenelCmpSayi::NumaraUret(long double Numara, int BasSay)
{
    const QString text = FloatToStr(double(Numara));
    return StringOfChar(u'0', BasSay - int(text.size())) + text;
}

long double TVtGenelCmpSayi::KDVTutariHesapla(long double Matrah, long double KDVOrani, int Ondalik)
{
    return SayiYuvarla(Matrah / 100 * KDVOrani, Ondalik, sydOtomatik);
}

void TVtGenelCmpSayi::StringToTevkifat(const QString& Str, int& Tev1, int& Tev2)
{
    const qsizetype slash = Str.indexOf(u'/');
    if (slash < 0) {
        Tev1 = 0;
        Tev2 = StrToIntDef(Str, 0);
        return;
    }
    Tev1 = StrToIntDef(Str.left(slash), 0);
    Tev2 = StrToIntDef(Str.mid(slash + 1), 0);
}

long double TVtGenelCmpSayi::TevkifatHesaplaAlis(long double KDVTutari, int Tev1, int Tev2, int Ondalik)
{
    if (Tev2 <= 0)
        return 0;
    return SayiYuvarla(KDVTutari * (static_cast<long double>(Tev1) / Tev2), Ondalik, sydOtomatik);
}

long double TVtGenelCmpSayi::TevkifatHesaplaSatis(long double KDVTutari, int Tev1, int Tev2, int Ondalik)
{
    if (Tev2 <= 0)
        return 0;
    return SayiYuvarla(KDVTutari * (1 - static_cast<long double>(Tev1) / Tev2), Ondalik, sydOtomatik);
}

QString TVtGenelCmpSayi::BorcAlacakHesapla(long double Deg1, long double Deg2, int Ondalik, const QString& BorcStr,
                                           const QString& AlacakStr, const QString& SifirStr)
{
    const long double fark = SayiYuvarla(Deg1, Ondalik, sydOtomatik) - SayiYuvarla(Deg2, Ondalik, sydOtomatik);
    if (fark < 0)
        return AlacakStr.isEmpty() ? Cmp()._(u"Alacak"_s) : AlacakStr;
    if (fark > 0)
        return BorcStr.isEmpty() ? Cmp()._(u"Borç"_s) : BorcStr;
    return SifirStr.isEmpty() ? Cmp()._(u"Sıfır"_s) : SifirStr;
}

long double TVtGenelCmpSayi::KesisenSureExt(long double Baslangic1, long double Bitis1, long double Baslangic2,
                                            long double Bitis2)
{
    switch (KesisimDurumu(Baslangic1, Bitis1, Baslangic2, Bitis2)) {
    case 1: return std::fabs(Baslangic1 - Bitis2);
    case 2:
    case 4: return std::fabs(Baslangic2 - Bitis2);
    case 3: return std::fabs(Baslangic2 - Bitis1);
    case 5: return std::fabs(Baslangic1 - Bitis1);
    default: return 0;
    }
}

int TVtGenelCmpSayi::KesisenSureInt(double Baslangic1, double Bitis1, double Baslangic2, double Bitis2)
{
    double bas = 0;
    double son = 0;
    switch (KesisimDurumu(Baslangic1, Bitis1, Baslangic2, Bitis2)) {
    case 1: bas = Baslangic1; son = Bitis2; break;
    case 2:
    case 4: bas = Baslangic2; son = Bitis2; break;
    case 3: bas = Baslangic2; son = Bitis1; break;
    case 5: bas = Baslangic1; son = Bitis1; break;
    default: return 0;
    }
    // The extra millisecond keeps an end stored a hair below the full minute from losing it.
    const qint64 ms = std::llabs(TUtils::DateTimeToMilliseconds(son + 1.0 / MSecsPerDay)
                                 - TUtils::DateTimeToMilliseconds(bas));
    return int(ms / 1000 / 60);
}

bool TVtGenelCmpSayi::IsNumeric(const QString& AValue)
{
    qint64 value = 0;
    return TryStrToInt64(AValue, value);
}

QString TVtGenelCmpSayi::GridCollNameBul(int ACollIndex)
{
    // Bijective base 26: the letters A..Z are the digits 1..26, there is no zero.
    QString name;
    for (int n = ACollIndex; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// --- conversions --------------------------------------------------------------------------------

QString TVtGenelCmpSayi::BooleanToStr(bool Bool, const QString& TrueStr, const QString& FalseStr)
{
    return Bool ? TrueStr : FalseStr;
}

bool TVtGenelCmpSayi::StrToBoolean(const QString& Str, const QString& TrueStr, const QString& FalseStr, bool Default)
{
    if (Str == TrueStr)
        return true;
    if (Str == FalseStr)
        return false;
    return Default;
}

int TVtGenelCmpSayi::BooleanToInt(bool Bool, int TrueValue, int FalseValue)
{
    return Bool ? TrueValue : FalseValue;
}

bool TVtGenelCmpSayi::IntToBoolean(int Bool, int TrueValue, int FalseValue, bool Default)
{
    if (Bool == TrueValue)
        return true;
    if (Bool == FalseValue)
        return false;
    return Default;
}

Variant TVtGenelCmpSayi::VtIfThenV(bool AValue, const Variant& ATrue, const Variant& AFalse)
{
    return AValue ? ATrue : AFalse;
}

long double TVtGenelCmpSayi::VarToFloat(const Variant& Value, long double Default)
{
    if (VarIsNull(Value))
        return Default;
    try {
        return Value.ToDouble();
    } catch (const Exception&) {
        return Default;
    }
}

int TVtGenelCmpSayi::VarToInteger(const Variant& Value, int Default)
{
    if (VarIsNull(Value) || Trim(VarToStr(Value)).isEmpty())
        return Default;
    return Value.ToInteger();
}

qint64 TVtGenelCmpSayi::VarToLargeint(const Variant& Value, qint64 Default)
{
    if (VarIsNull(Value))
        return Default;
    return Value.ToInt64();
}

void TVtGenelCmpSayi::AssignObject(QObject* ASource, const QList<QObject*>& ATargets, const QStringList& AProps,
                                   bool AShowError)
{
    QString prop;
    try {
        for (QObject* target : ATargets) {
            for (const QString& name : AProps) {
                prop = name;
                if (!ASource || !target)
                    throw vcl::EPropertyError(u"Property %1 does not exist"_s.arg(name));
                const QVariant value = vcl::GetPropValue(ASource, name);
                if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
                    NesneAta(vcl::GetObjectProp(target, name), value.value<QObject*>(), name);
                else
                    vcl::SetPropValue(target, name, value);
            }
        }
    } catch (const Exception&) {
        if (AShowError)
            vcl::MessageBox(prop + u" property not found."_s, vcl::Application().Title(),
                            vcl::MB_OK | vcl::MB_ICONERROR);
    }
}

void TVtGenelCmpSayi::VtAbort(QWidget* Form, vcl::TActionList* ActionList, db::TDataSet* Ds)
{
    if (Form)
        Cmp().FFormFiltreBitir(Form, ActionList);
    if (Ds) {
        while (Ds->ControlsDisabled())
            Ds->EnableControls();
    }
    Abort();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sayi)
{
    using namespace vt;
    rtti::Enum<TSayiYuvarlaDrmA>(r, "TSayiYuvarlaDrmA", {"sydOtomatik", "sydAsagi", "sydYukari"});
    rtti::Extend<TVtGenelCmp>(r)
        .Method("SayiYuvarla", &TVtGenelCmp::SayiYuvarla, "GelSayi, Hassasiyet, YuvarlamaTuru").OfInstance()
        .Method("VtABS", &TVtGenelCmp::VtABS, "Value, Ondalik").OfInstance()
        .Method("VtFrac", &TVtGenelCmp::VtFrac, "Value").OfInstance()
        .Method("VtMin", &TVtGenelCmp::VtMin, "Value1, Value2, ZeroCnt").OfInstance()
        .Method("NumaraUret", &TVtGenelCmp::NumaraUret, "Numara, BasSay").OfInstance()
        .Method("KDVTutariHesapla", &TVtGenelCmp::KDVTutariHesapla, "Matrah, KDVOrani, Ondalik").OfInstance()
        .Method("StringToTevkifat", &TVtGenelCmp::StringToTevkifat, "Str, Tev1, Tev2").OfInstance()
        .Method("TevkifatHesaplaAlis", &TVtGenelCmp::TevkifatHesaplaAlis, "KDVTutari, Tev1, Tev2, Ondalik").OfInstance()
        .Method("TevkifatHesaplaSatis", &TVtGenelCmp::TevkifatHesaplaSatis,
                "KDVTutari, Tev1, Tev2, Ondalik").OfInstance()
        .Method("BorcAlacakHesapla", &TVtGenelCmp::BorcAlacakHesapla, "Deg1, Deg2, Ondalik, BorcStr, AlacakStr, SifirStr")
        .Method("KesisenSureExt", &TVtGenelCmp::KesisenSureExt, "Baslangic1, Bitis1, Baslangic2, Bitis2").OfInstance()
        .Method("KesisenSureInt", &TVtGenelCmp::KesisenSureInt,
                "Baslangic1: TDateTime, Bitis1: TDateTime, Baslangic2: TDateTime, Bitis2: TDateTime").OfInstance()
        .Method("IsNumeric", &TVtGenelCmp::IsNumeric, "AValue").OfInstance()
        .Method("GridCollNameBul", &TVtGenelCmp::GridCollNameBul, "ACollIndex").OfInstance()
        .Method("BooleanToStr", &TVtGenelCmp::BooleanToStr, "Bool, TrueStr, FalseStr").OfInstance()
        .Method("StrToBoolean", &TVtGenelCmp::StrToBoolean, "Str, TrueStr, FalseStr, Default").OfInstance()
        .Method("BooleanToInt", &TVtGenelCmp::BooleanToInt, "Bool, TrueValue, FalseValue").OfInstance()
        .Method("IntToBoolean", &TVtGenelCmp::IntToBoolean, "Bool, TrueValue, FalseValue, Default").OfInstance()
        .Method("VtIfThenV", &TVtGenelCmp::VtIfThenV, "AValue, ATrue, AFalse").OfInstance()
        .Method("VarToFloat", &TVtGenelCmp::VarToFloat, "Value, Default").OfInstance()
        .Method("VarToInteger", &TVtGenelCmp::VarToInteger, "Value, Default").OfInstance()
        .Method("VarToLargeint", &TVtGenelCmp::VarToLargeint, "Value, Default").OfInstance()
        .Method("AssignObject", &TVtGenelCmp::AssignObject, "ASource, ATargets, AProps, AShowError").OfInstance()
        .Method("VtAbort", &TVtGenelCmp::VtAbort, "Form, ActionList, Ds").AcceptsNil("Form, ActionList, Ds");
}
