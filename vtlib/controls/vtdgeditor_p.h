#pragma once
// What the data grid's in-cell editors share: giving the focus and a key back to their grid,
// and the messages they post to themselves to leave the cell as the Tab key asks.

#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vt::dgeditor {

// The grid takes the focus and then the key AQtKey, as if it had been pressed there.
inline void KeyToGrid(QWidget* AGrid, int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    if (!AGrid)
        return;
    AGrid->setFocus(Qt::OtherFocusReason);
    QKeyEvent key(QEvent::KeyPress, AQtKey, AModifiers);
    QCoreApplication::sendEvent(AGrid, &key);
}

// Tab in an editor: first what the editor holds is written (CM_EXIT), then Enter hands the cell
// back to the grid, which goes on as for Tab.
inline void PostTabSteps(QObject* AEditor, bool AWithExit)
{
    if (AWithExit)
        vcl::PostWindowMessage(AEditor, vcl::CM_EXIT);
    QCoreApplication::postEvent(AEditor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

// Whether AEvent is the Tab (or Shift+Tab) key, which the editors take before Qt moves the focus.
inline bool IsTabKey(const QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(AEvent);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Shift+Tab comes from Qt as its own key: the editors take both as the Tab key.
inline QKeyEvent TabKeyOf(const QEvent* AEvent)
{
    return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, static_cast<const QKeyEvent*>(AEvent)->modifiers());
}

// The editors' own messages: the Tab key, which they take before Qt moves the focus on, and the
// CM_EXIT they post themselves. True when AEvent was one of them and went to AKeyPress or AExit.
template <class TKeyPress, class TExit>
bool EditorEvent(QEvent* AEvent, TKeyPress AKeyPress, TExit AExit)
{
    if (IsTabKey(AEvent)) {
        QKeyEvent tab = TabKeyOf(AEvent);
        AKeyPress(&tab);
        return true;
    }
    if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        message && message->Msg() == vcl::CM_EXIT) {
        AExit();
        return true;
    }
    return false;
}

// Whether AControl can take the focus now: enabled and not hidden, up to its window.
inline bool CanFocus(const QWidget* AControl)
{
    return AControl && AControl->isEnabled() && AControl->isVisibleTo(AControl->window()) &&
           AControl->focusPolicy() != Qt::NoFocus;
}

}  // namespace vt::dgeditor
