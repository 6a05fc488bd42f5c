#pragma once
// Turns script text into tokens, running the small preprocessor on the way: {$I name} and
// {$INCLUDE name} read another text through the host's loader, {$DEFINE}, {$UNDEF}, {$IFDEF},
// {$IFNDEF}, {$ELSE} and {$ENDIF} choose the text that counts. A directive the preprocessor does
// not know is an error at its position. With the preprocessor off, directives are comments.

#include "platform/script/messages.h"
#include "platform/script/token.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

namespace vt::script {

// Reads an included text: the name as written in the directive and the module it appears in
// (its name is in the message list's Modules); false when there is no such text.
using TIncludeLoader = std::function<bool(const QString& AName, const QString& AFromModule, QString& AText)>;

struct LexerOptions {
    bool UsePreprocessor = true;
    QStringList Defines;
    TIncludeLoader LoadInclude;
};

class Lexer {
public:
    Lexer(MessageList& AMessages, const LexerOptions& AOptions);

    // Tokens of the text and its includes, ended by one Eof token; false after an error, which is
    // in the message list.
    bool Run(const QString& AText, std::vector<Token>& AOut);

private:
    struct Cond {
        bool Active;        // this branch's text counts
        bool ParentActive;  // the text around the directive counts
        bool SeenElse;
        SrcPos Pos;
    };

    MessageList& FMsgs;
    LexerOptions FOpt;
    QSet<QString> FDefines;
    std::vector<Cond> FConds;
    // One QString per distinct identifier: the tokens share it instead of each copying its text.
    struct ViewHash {
        size_t operator()(QStringView v) const noexcept
        {
            size_t h = 1469598103934665603ULL;
            for (QChar c : v)
                h = (h ^ c.unicode()) * 1099511628211ULL;
            return h;
        }
    };
    std::unordered_map<QStringView, QString, ViewHash> FNames;
    const QString& Intern(QStringView word);
    qint64 FTotalChars = 0;
    SrcPos FEnd{0, 1, 1, 0};  // just past the script's last character

    void ScanModule(const QString& text, int module, int depth, std::vector<Token>& out);
    bool Active() const { return FConds.empty() || FConds.back().Active; }
    void Directive(const QString& body, const SrcPos& pos, int depth, std::vector<Token>& out);
    [[noreturn]] void Fail(const SrcPos& pos, const QString& text);
};

}  // namespace vt::script
