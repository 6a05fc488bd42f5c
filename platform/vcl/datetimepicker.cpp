#include "platform/vcl/datetimepicker.h"

#include "platform/rtl/formatsettings.h"

#include <QDate>
#include <QDateEdit>

namespace vt::vcl {

QDateEdit* NewDateTimePicker()
{
    auto* picker = new QDateEdit(QDate::currentDate());
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QtDateDisplayFormat(FormatSettings().ShortDateFormat, FormatSettings()));
    return picker;
}

QString QtDateDisplayFormat(const QString& format, const TFormatSettings& fs)
{
    QString result;
    // Text between the fields goes in one pair of single quotes, where Qt takes it as it stands
    // ('' for a quote), so that two quoted runs of the format side by side do not make a quote of
    // their own. Qt reads '' at the start of a quoted run as a quote of its own, so the quotes the
    // text starts with go before the run.
    QString text;
    const auto flush = [&] {
        qsizetype leading = 0;
        while (leading < text.size() && text.at(leading) == u'\'')
            ++leading;
        result += QString(leading * 2, u'\'');
        text.remove(0, leading);
        if (text.isEmpty())
            return;
        text.replace(u'\'', QLatin1String("''"));
        result += u'\'' + text + u'\'';
        text.clear();
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            text += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (lower == u'd' || lower == u'm' || lower == u'y') {
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run).toLower() == lower)
                ++run;
            flush();
            if (lower == u'd')
                result += QString(std::min<qsizetype>(run, 4), u'd');
            else if (lower == u'm')
                result += QString(std::min<qsizetype>(run, 4), u'M');
            else
                result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            i += run;
            continue;
        }
        text += c == u'/' ? fs.DateSeparator : c;
        ++i;
    }
    flush();
    return result;
}

}  // namespace vt::vcl
