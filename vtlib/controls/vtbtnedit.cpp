/*
 * Keeps the edit's text free of CR and LF. Pasted text is cleaned before it is inserted. Any other
 * text change that brings a line break is set again without it. A typed Enter character is cleared
 * after the base has seen it.
 */
#include "vtlib/controls/vtbtnedit.h"

#include "platform/vcl/sskinmanager.h"

#include <QToolButton>

namespace vt {

TVtBtnEdit::TVtBtnEdit(QWidget* AParent) : vcl::TsComboEdit(AParent)
{
    Button()->setCursor(Qt::PointingHandCursor);
}

TVtBtnEdit::~TVtBtnEdit() = default;

QString TVtBtnEdit::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtBtnEdit\r\nVeltrosa Yazılım\r\n06.08.2004");
}

int TVtBtnEdit::ButtonWidth() const
{
    return ShowButton() && !Button()->isHidden() ? Button()->width() : 0;
}

QString TVtBtnEdit::StripCrLf(const QString& AText)
{
    QString text = AText;
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

void TVtBtnEdit::PasteText(const QString& AText)
{
    // Read-only or masked edits leave pasting entirely to the base.
    if (isReadOnly() || IsMasked()) {
        vcl::TsComboEdit::PasteText(AText);
        return;
    }
    const QString old = text();
    // The paste replaces the selection or, with none, goes in at the caret. For example, "ab|cd"
    // with "x\r\ny" pasted gives "abxycd", with the caret at 4.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(selectedText().size());
    const QString pasted = StripCrLf(AText);
    setText(StripCrLf(old.left(start)) + pasted + StripCrLf(old.mid(start + length)));
    setCursorPosition(start + int(pasted.size()));
}

void TVtBtnEdit::Change()
{
    const QString current = text();
    if (current.contains(u'\r') || current.contains(u'\n')) {
        setText(StripCrLf(current));  // comes back here once, clean
        return;
    }
    // A redraw is requested only while a skin manager is active.
    if (vcl::SkinManagerActive())
        update();
    vcl::TsComboEdit::Change();
}

void TVtBtnEdit::KeyPress(QChar& Key)
{
    vcl::TsComboEdit::KeyPress(Key);
    // The base handles the key first, so it still reacts to Enter before the character is cleared.
    if (Key == u'\r')
        Key = QChar();
}

}  // namespace vt
