#include "vtlib/vtrapor/qrevyaziilefunction.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "platform/rtl/sysutils.h"

#include <exception>

namespace vt {

namespace {

// The string argument at AIndex, or ADefault when it is missing or of another kind.
QString StringArg(const QList<TQREvResult>& AArgs, qsizetype AIndex, const QString& ADefault)
{
    return AIndex < AArgs.size() && AArgs[AIndex].Kind == resString ? AArgs[AIndex].strResult : ADefault;
}

// The amount of the first argument; false for a kind that holds none or a text that is no number.
bool Amount(const TQREvResult& AArg, double& AValue)
{
    switch (AArg.Kind) {
    case resInt:
        AValue = double(AArg.intResult);
        return true;
    case resDouble:
        AValue = AArg.dblResult;
        return true;
    case resString: {
        // Turkish notation: "." groups thousands, "," separates the decimals.
        const QString text = QString(AArg.strResult).remove(u'.').replace(u',', u'.');
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = u'.';
        return TryStrToFloat(text, AValue, fs);
    }
    default:
        return false;
    }
}

}  // namespace

TQREvResult TQREvYaziIleFunction::Calculate(const QList<TQREvResult>& ArgList)
{
    if (ArgList.isEmpty())
        return TQREvResult::Error();
    const QString paraSimge = StringArg(ArgList, 1, QStringLiteral("TL"));
    const QString kurusSimge = StringArg(ArgList, 2, QStringLiteral("Kr"));
    const QString dil = StringArg(ArgList, 3, QStringLiteral("TR"));
    double amount = 0;
    // The words come from the process-wide helper component: no report designer window exists
    // to lend one.
    TVtGenelCmp* genel = DefaultGenelCmp();
    if (!Amount(ArgList[0], amount) || !genel)
        return TQREvResult::Error();
    try {
        if (dil == u"TR")
            return TQREvResult::String(genel->SayiyiYaziyaCevir(amount, 2, paraSimge, kurusSimge));
        if (dil == u"AZR")
            return TQREvResult::String(genel->SayiyiYaziyaCevirAzr(amount, 2, paraSimge, kurusSimge));
        return TQREvResult::String(genel->SayiyiYaziyaCevirEng(amount, 2, paraSimge, kurusSimge));
    } catch (const std::exception&) {
        return TQREvResult::Error();
    }
}

}  // namespace vt
