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
#include <memory>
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
    // Where the rows of the modules read are recorded; none when null.
    SourceMap* Map = nullptr;
};

class Lexer {
public:
    Lexer(MessageList& AMessages, const LexerOptions& AOptions);

    // Tokens of the text and its includes, ended by one Eof token; false after an error, which is
    // in the message list.
    bool Run(const QString& AText, std::vector<Token>& AOut);

    // The same tokens one at a time, so that a large script never has all of them in memory.
    // The text must outlive the lexer. Next gives Eof at the end (and again after it); after an
    // error, which is in the message list, it throws CompileAbort.
    void Start(const QString& AText);
    void Next(Token& AToken);
    // Reads what is left of the text; false after an error.
    bool Drain();
    bool Failed() const { return FFailed; }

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
    static constexpr size_t kMaxNames = 4096;
    const QString& Intern(QStringView word);
    qint64 FTotalChars = 0;
    SrcPos FEnd{0, 1, 1, 0};  // just past the script's last character
    bool FFailed = false;
    bool FEnded = false;

    // A module being read: the script, or an included text (which the frame owns).
    struct Frame {
        QString Own;
        const QChar* S = nullptr;
        int Size = 0;
        int Module = 0;
        int Depth = 0;
        int I = 0;
        int Row = 1;
        int Col = 1;
        RowTable* Rows = nullptr;  // the module's rows, while they are recorded

        bool AtEnd() const { return I >= Size; }
        QChar Peek(int ahead = 0) const { return I + ahead < Size ? S[I + ahead] : QChar(); }
        SrcPos Here() const { return SrcPos{I, Row, Col, Module}; }
        void Next()
        {
            const QChar c = S[I++];
            if (c == u'\n' || (c == u'\r' && Peek() != u'\n')) {
                ++Row;
                Col = 1;
                if (Rows)
                    Rows->Add(quint32(I));
            } else if (c != u'\r') {
                ++Col;
            }
        }
    };
    std::vector<std::unique_ptr<Frame>> FStack;

    void Push(const QString* text, QString own, int module, int depth);
    // One token of the innermost module into t; false for text that makes none (blanks,
    // comments, directives).
    bool Scan(Frame& f, Token& t);
    bool Active() const { return FConds.empty() || FConds.back().Active; }
    void Directive(const QString& body, const SrcPos& pos, int depth);
    [[noreturn]] void Fail(const SrcPos& pos, const QString& text);
};

}  // namespace vt::script
