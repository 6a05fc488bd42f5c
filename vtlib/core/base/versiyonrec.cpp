#include "vtlib/core/base/versiyonrec.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/core/base/str.h"

#include <cmath>

namespace vt {

namespace {

// The digit characters of a piece, read as a number: 0 when there are none or they do not fit
// a signed 32-bit integer.
quint32 DigitsValue(const QString& piece)
{
    return quint32(StrToIntDef(TStr(piece).RemoveNonNumbers().Value(), 0));
}

}  // namespace

void ClearVersiyon(TVersiyonRec& V)
{
    V.FURL.clear();
    V.FVersiyonInt = 0;
    V.Major = 0;
    V.Minor = 0;
    V.Release = 0;
    V.Beta = 0;
}

void ParseVersiyon(TVersiyonRec& V, const QString& AVersiyon)
{
    V.FVersiyonInt = 0;
    V.Major = 0;
    V.Minor = 0;
    V.Release = 0;
    V.Beta = 0;
    const QStringList pieces = TStr::Split(AVersiyon, QStringLiteral("."), true, true);
    if (pieces.size() < 3)
        return;
    QString joined;
    for (int i = 0; i < 3; ++i)
        joined += TStr(pieces.at(i)).RemoveNonNumbers().Value();
    V.Major = DigitsValue(pieces.at(0));
    V.Minor = DigitsValue(pieces.at(1));
    V.Release = DigitsValue(pieces.at(2));
    V.FVersiyonInt = quint32(StrToIntDef(joined, 0));
    if (pieces.size() > 3)
        V.Beta = DigitsValue(pieces.at(3));
}

void SetVersiyon(TVersiyonRec& V, const QString& AVersiyon, const QString& AURL)
{
    ClearVersiyon(V);
    V.FURL = AURL;
    ParseVersiyon(V, AVersiyon);
}

TVersiyonRec NewVersiyon(const QString& AVersiyon, const QString& AURL)
{
    TVersiyonRec V;
    SetVersiyon(V, AVersiyon, AURL);
    return V;
}

QString VersiyonToStr(const TVersiyonRec& V, const QString& APrefix)
{
    const QChar zero(u'0');
    QString s = APrefix + QString::number(V.Major) + u'.' + QString("%1").arg(V.Minor, 2, 10, zero)
                + u'.' + QString("%1").arg(V.Release, 2, 10, zero);
    if (V.Beta != 0)
        s += QStringLiteral(" (Beta-%1)").arg(V.Beta);
    return s;
}

QString VersiyonStr(const TVersiyonRec& V)
{
    return VersiyonToStr(V, QStringLiteral("s"));
}

double VersiyonToFloat(const TVersiyonRec& V)
{
    // One division of the exact whole number of hundredths gives the double nearest the
    // two-decimal value (260207.05), which adding Beta / 100 would miss by a unit in the last place.
    return double(quint64(V.FVersiyonInt) * 100 + V.Beta) / 100.0;
}

double StrToVersiyonFloat(const QString& AVersiyon)
{
    TVersiyonRec V;
    ParseVersiyon(V, AVersiyon);
    return VersiyonToFloat(V);
}

int CompareVersiyon(const TVersiyonRec& V, const QString& AVersiyon)
{
    const quint64 b = quint64(std::trunc(StrToVersiyonFloat(AVersiyon)));
    const quint64 a = V.FVersiyonInt;
    if (b < a)
        return -1;
    if (b > a)
        return 1;
    return 0;
}

bool IsBetaVersiyon(const TVersiyonRec& V)
{
    return V.Beta != 0;
}

}  // namespace vt
