/*
 * Stores named expressions in a list searched from the front by upper-cased name, where the first
 * definition of a name is kept; the global environment is a static created on first use.
 */
#include "vtlib/vtrapor/qrevenvironment.h"

#include "platform/rtl/sysutils.h"

namespace vt {

// Adding "x" after "X" keeps X's expression unchanged.
void TQREvEnvironment::AddFunction(const QString& AName, const QString& AExpression)
{
    QString ignored;
    if (!Find(AName, ignored))
        FItems.append({UpperCase(AName), AExpression});
}

bool TQREvEnvironment::Find(const QString& AName, QString& AExpression) const
{
    const QString name = UpperCase(AName);
    for (const auto& [itemName, expression] : FItems)
        if (itemName == name) {
            AExpression = expression;
            return true;
        }
    return false;
}

TQREvEnvironment& QRGlobalEnvironment()
{
    static TQREvEnvironment environment;
    return environment;
}

}  // namespace vt
