/*
 * Sets and reads the memo's text through the plain-text document, and forwards each textChanged
 * signal to OnChange by way of CallEventHandler.
 */
#include "platform/vcl/smemo.h"

#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TsMemo::TsMemo(QWidget* AParent) : QPlainTextEdit(AParent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange)
            CallEventHandler([this] { OnChange(*this); });
    });
}

void TsMemo::SetText(const QString& AValue)
{
    QString text = AValue;
    // CR LF is replaced before lone CR so each pair becomes one break; done the other way,
    // "a\r\nb" would become two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(text);
}

QStringList TsMemo::Lines() const
{
    const QString text = toPlainText();
    // An empty text gives no lines rather than one empty line, while "a\n" gives "a" and "".
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TsMemo::SetLines(const QStringList& AValue)
{
    SetText(AValue.join(QLatin1Char('\n')));
}

void TsMemo::SetWordWrap(bool AValue)
{
    setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

}  // namespace vt::vcl
