#pragma once
// The skin library's masked edit over QLineEdit, the base of the framework's time, date and
// button edits. Without an EditMask it is a plain one-line edit; with one it shows a fixed-width
// text (see editmask.h) and types over it: a digit fills the next input place, a literal
// character jumps past that literal, Backspace and Delete blank places without moving the rest.
//
// Keys go through the class library's steps, which the framework's edits override: KeyDown with
// the virtual-key code, then KeyPress with the character Windows would send (Ctrl+V is 22,
// Ctrl+X 24, Ctrl+C 3, Backspace 8, Enter 13); either may swallow the key by clearing it, and
// only then does the edit act on it. Every road that pastes (Ctrl+V, Shift+Insert, the context
// menu, the middle mouse button) hands the text to PasteText; text is never dropped onto it.
//
// Enter and Exit are the class library's: the focus moving from one control of a form to
// another, not the window losing or getting the activation. Leaving a masked edit checks that
// every required place is filled; when not, the error is shown and the focus comes back.

#include "platform/vcl/editmask.h"

#include <QLineEdit>
#include <functional>

namespace vt::vcl {

class TsMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomMaskEdit TCustomEdit TWinControl TControl")
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    explicit TsMaskEdit(QWidget* AParent = nullptr);
    ~TsMaskEdit() override;

    QString EditMask() const { return FMask.Mask(); }
    // A new mask; the text so far is put into it place by place.
    void SetEditMask(const QString& AValue);
    const TEditMask& Mask() const { return FMask; }
    bool IsMasked() const { return FMask.IsMasked(); }
    // The value: with a mask, blanks read as spaces (see TEditMask::TextOf).
    QString Text() const;
    // With a mask, AValue is put into it place by place; the caret stays where it was.
    void SetText(const QString& AValue);
    // What the edit shows.
    QString EditText() const { return text(); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool AValue) { setReadOnly(AValue); }
    // Entering the edit by keyboard selects its whole text (the default).
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }

    // Raises EDBEditError when a required place of the mask is blank.
    void ValidateEdit();
    // Moves the caret onto the next input place (or to the end) when it stands on a literal.
    void CheckCursor();
    // The clipboard's text through PasteText.
    void PasteFromClipboard();
    // Copies the selection and blanks it (a plain edit removes it); nothing while read-only.
    void CutToClipboard();

    std::function<void(TsMaskEdit& Sender)> OnChange;
    std::function<void(TsMaskEdit& Sender)> OnEnter;
    std::function<void(TsMaskEdit& Sender)> OnExit;
    // Key is the virtual-key code; 0 swallows the key.
    std::function<void(TsMaskEdit& Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // Key is the character; a null character swallows it.
    std::function<void(TsMaskEdit& Sender, QChar& Key)> OnKeyPress;

protected:
    // The class library's steps; the defaults fire the events of the same name.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void KeyPress(QChar& Key);
    // Any change of the text, typed or set.
    virtual void Change();
    virtual void DoEnter();
    virtual void DoExit();
    // The focus came from another control of the form: DoEnter.
    virtual void CMEnter();
    // The focus goes to another control of the form: ValidateEdit, then DoExit.
    virtual void CMExit();
    // Puts pasted text in (nothing while read-only): with a mask each character as typed from the
    // selection's start, else in place of the selection. The caret ends after what went in.
    virtual void PasteText(const QString& AText);

    // Puts AEditText (a whole masked text) into the edit with the caret at ACaret.
    void SetMaskedText(const QString& AEditText, int ACaret);
    // Selects all, takes the focus back once the focus change under way is over, and shows
    // AError: what an edit does when leaving it failed.
    void ExitFailed(const std::exception& AError);

    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;

private:
    // The edit's own handling of a key that passed KeyDown and KeyPress.
    void EditKey(QKeyEvent* AEvent, int AKey, QChar ACh);
    void TypeChar(QChar ACh);
    void DeleteKey(bool ABackward);

    TEditMask FMask;
    bool FAutoSelect = true;
};

}  // namespace vt::vcl
