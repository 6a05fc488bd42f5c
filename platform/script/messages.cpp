/*
 * Formats single messages and keeps the list's error count equal to the number of error-kind items
 * through Add, TakeLast, KeepFirst and Clear; module numbers become names when a message is added.
 */
#include "platform/script/messages.h"

namespace vt::script {

QString TPSPascalCompilerMessage::ErrorType() const
{
    // Any kind other than hint or warning reads as Error.
    switch (Kind) {
    case mkHint:
        return QStringLiteral("Hint");
    case mkWarning:
        return QStringLiteral("Warning");
    case mkError:
        break;
    }
    return QStringLiteral("Error");
}

QString TPSPascalCompilerMessage::MessageToString() const
{
    return QStringLiteral("[%1] %2(%3:%4): %5")
        .arg(ErrorType(), ModuleName, QString::number(Row), QString::number(Col), Text);
}

void MessageList::Add(TPSMessageKind kind, const SrcPos& pos, const QString& text)
{
    TPSPascalCompilerMessage m;
    m.Kind = kind;
    m.Text = text;
    // A module number outside the list gives an empty name, the same as the script's.
    m.ModuleName = pos.Module >= 0 && pos.Module < Modules.size() ? Modules[pos.Module] : QString();
    m.Row = quint32(pos.Row);
    m.Col = quint32(pos.Col);
    m.Pos = quint32(pos.Pos);
    FItems.append(m);
    if (kind == mkError)
        ++FErrors;
}

TPSPascalCompilerMessage MessageList::TakeLast()
{
    TPSPascalCompilerMessage m = FItems.takeLast();
    if (m.Kind == mkError)
        --FErrors;
    return m;
}

void MessageList::KeepFirst(qsizetype count, bool keepLast)
{
    // For example, with 10 items, count 3 and keepLast, 6 are dropped, leaving items 0 to 2 and
    // the last one; the errors are then recounted.
    const qsizetype drop = FItems.size() - count - (keepLast ? 1 : 0);
    if (drop <= 0)
        return;
    FItems.remove(count, drop);
    FErrors = 0;
    for (const TPSPascalCompilerMessage& m : FItems)
        if (m.Kind == mkError)
            ++FErrors;
}

void MessageList::Clear()
{
    FItems.clear();
    FErrors = 0;
    // Leaves the script's empty entry at index 0, where positions in module 0 look up their name.
    Modules = QStringList{QString()};
}

}  // namespace vt::script
