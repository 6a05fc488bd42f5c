#include "installer/installerglobals.h"

namespace vt {

QString FormatText(const QString& AFormat, const QStringList& AArgs)
{
    // Translations come from a language file anyone can edit: a format string that does not
    // match its values must never cost more than a slightly odd message.
    QString result;
    result.reserve(AFormat.size() + 16 * AArgs.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat[i];
        if (c == u'%' && i + 1 < AFormat.size()) {
            const QChar kind = AFormat[i + 1];
            if (kind == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            if ((kind == u's' || kind == u'S') && next < AArgs.size()) {
                result += AArgs[next++];
                ++i;
                continue;
            }
        }
        result += c;
    }
    for (; next < AArgs.size(); ++next)
        result += QStringLiteral("\r\n") + AArgs[next];
    return result;
}

}  // namespace vt
