#pragma once
// The compiler's messages: errors stop the compile, warnings and hints do not. Each carries the
// module (empty for the script itself, else the included file's name), row, column and offset of
// the text it is about.

#include "platform/script/srcpos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vt::script {

enum TPSMessageKind { mkHint, mkWarning, mkError };

class TPSPascalCompilerMessage {
public:
    TPSMessageKind Kind = mkError;
    QString Text;
    QString ModuleName;
    quint32 Row = 0;
    quint32 Col = 0;
    quint32 Pos = 0;

    // "Error", "Warning" or "Hint".
    QString ErrorType() const;
    // The full text: "[Error] Module(Row:Col): Text".
    QString MessageToString() const;
};

// Collects messages while a compile runs; positions are turned into module names here.
class MessageList {
public:
    // The names of the modules, index 0 being the script itself (empty name).
    QStringList Modules{QString()};

    void Add(TPSMessageKind kind, const SrcPos& pos, const QString& text);
    int ErrorCount() const { return FErrors; }
    const QList<TPSPascalCompilerMessage>& Items() const { return FItems; }
    void Clear();
    // Takes back the last message (a host declaration's failure is reported to the host instead).
    TPSPascalCompilerMessage TakeLast();
    // Keeps the first count messages (and the last one when keepLast), dropping the others.
    void KeepFirst(qsizetype count, bool keepLast);

private:
    QList<TPSPascalCompilerMessage> FItems;
    int FErrors = 0;
};

// Thrown inside the compiler to stop at an error already added to the list.
struct CompileAbort {};

}  // namespace vt::script
