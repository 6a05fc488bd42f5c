#pragma once
// The class library's edit masks ("!99:99;1;_"): a fixed-width text of input places and literal
// characters, as a masked edit shows it. Qt's input masks read "9" as a required digit and have
// no blank character of their own, so the masked edits do their own key handling over this.
//
// A mask has up to three fields separated by ";": the characters, whether the literals are
// part of Text ("1", the default) or not ("0"), and the blank character shown in an empty
// input place ("_" by default). Among the characters, "0" is a required digit, "9" an optional
// digit, "\" makes the next character a literal, ":" and "/" stand for the time and date
// separators of the format settings, and "!" (which only changes how short texts are trimmed
// in the class library) is dropped. Every other character is a literal: the letter and
// any-character places of the class library are not supported.
//
// EditText is what the edit shows, every place filled (the blank character where nothing was
// typed); Text is the value, blanks read as spaces.

#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"

#include <QList>
#include <QString>

namespace vt::vcl {

// Delphi's EDBEditError: a required place of a mask is empty.
VT_DECLARE_EXCEPTION(EDBEditError, Exception);

class TEditMask {
public:
    // No mask: a plain edit.
    TEditMask() = default;
    // The mask AMask; ":" and "/" take AFormat's separators.
    explicit TEditMask(const QString& AMask, const TFormatSettings& AFormat = FormatSettings());

    // The mask text as given.
    const QString& Mask() const { return FMask; }
    bool IsMasked() const { return !FPlaces.isEmpty(); }
    // Characters of EditText.
    int Length() const { return int(FPlaces.size()); }
    QChar BlankChar() const { return FBlank; }
    bool SavesLiterals() const { return FSaveLiterals; }

    // Whether APos is an input place (false for literals and outside the mask).
    bool IsInputPlace(int APos) const;
    // Whether ACh may stand in the input place APos.
    bool Accepts(int APos, QChar ACh) const;
    // The first input place at or after APos, or -1.
    int NextInputPlace(int APos) const;
    // The last input place before APos, or -1.
    int PriorInputPlace(int APos) const;

    // Every input place blank.
    QString EmptyEditText() const;
    // AText put into the mask place by place (with the literals in it when they are saved, else
    // filling the input places in turn); a character that does not fit its place leaves it blank.
    QString EditTextOf(const QString& AText) const;
    // The value of an edit text: blanks as spaces, literals left out when they are not saved.
    QString TextOf(const QString& AEditText) const;

    // Puts ACh into AEditText at the caret: into the first input place at or after ACaret when it
    // fits there; otherwise, when ACh is one of the literals after the caret, the caret jumps
    // past that literal. ACaret ends before the next input place (or at the end). False when the
    // character was refused.
    bool InputChar(QString& AEditText, int& ACaret, QChar ACh) const;
    // Blanks the input places from AFrom up to, not including, ATo.
    void Clear(QString& AEditText, int AFrom, int ATo) const;
    // The position of the first required place left blank, or -1 when there is none.
    int FirstMissing(const QString& AEditText) const;
    // Raises EDBEditError when a required place is blank.
    void Validate(const QString& AEditText) const;

private:
    enum TPlace : char { pLiteral, pDigit, pOptionalDigit };
    struct TItem {
        TPlace Kind = pLiteral;
        QChar Literal;
    };

    QString FMask;
    QList<TItem> FPlaces;
    bool FSaveLiterals = true;
    QChar FBlank = u'_';
};

}  // namespace vt::vcl
