// TForm's keys: the form's OnShortCut before anything else, key preview, and the dialog keys.
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/shortcut.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace vt::vcl {

namespace {

// The form a control sits on: the nearest TForm, an MDI child before its frame.
TForm* FormOfControl(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    return nullptr;
}

bool CanPress(QAbstractButton* button, TForm* form)
{
    return FormOfControl(button) == form && button->isVisibleTo(form) && button->isEnabledTo(form);
}

// Offers every key pressed in a form to the forms' OnShortCut before anything else sees it: the
// menus' shortcuts, the MDI client area's Ctrl+Tab and the focused control. Qt asks for shortcuts
// with a ShortcutOverride event before the key press; a key a form takes there is kept from the
// shortcuts and its key press is swallowed.
class TShortCutDispatcher : public QObject {
public:
    static TShortCutDispatcher* Instance()
    {
        static QPointer<TShortCutDispatcher> dispatcher;
        if (!dispatcher && qApp) {
            dispatcher = new TShortCutDispatcher(qApp);
            qApp->installEventFilter(dispatcher);
        }
        return dispatcher;
    }

    // Application filters run last installed first: this one goes ahead of one just installed.
    static void RaiseAbove()
    {
        if (TShortCutDispatcher* dispatcher = Instance())
            qApp->installEventFilter(dispatcher);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress) {
            // The press of a key a form took: nobody else gets it.
            const bool taken = FTaken && key->key() == FTakenKey && key->timestamp() == FTakenTime;
            FTaken = false;
            return taken;
        }
        // The override travels up from the focus to the window: the key is offered once.
        QObject* first = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                                     : static_cast<QObject*>(QApplication::activeWindow());
        if (watched != first)
            return false;
        FTaken = false;
        const TShortCut shortCut = ShortCutOf(*key);
        if (shortCut == scNone)
            return false;
        // A handler that raised has had the key.
        bool taken = true;
        CallEventHandler([&] { taken = Offer(qobject_cast<QWidget*>(watched), shortCut); });
        if (!taken)
            return false;
        FTaken = true;
        FTakenKey = key->key();
        FTakenTime = key->timestamp();
        key->accept();
        return true;
    }

private:
    using QObject::QObject;

    // The control's form first, then the application's handler, then the main form (an MDI
    // child's frame) while no modal window blocks it.
    static bool Offer(QWidget* control, TShortCut shortCut)
    {
        QPointer<TForm> form = FormOfControl(control);
        if (!form)
            return false;
        bool handled = false;
        if (form->OnShortCut)
            form->OnShortCut(*form, shortCut, handled);
        if (handled || !form)
            return handled;
        if (const auto application = Application().OnShortCut) {
            TWMKey msg;
            msg.CharCode = shortCut & 0xFF;
            msg.Shift = (shortCut & scShift ? Qt::ShiftModifier : Qt::NoModifier) |
                        (shortCut & scCtrl ? Qt::ControlModifier : Qt::NoModifier) |
                        (shortCut & scAlt ? Qt::AltModifier : Qt::NoModifier);
            application(msg, handled);
            if (handled || !form)
                return handled;
        }
        TForm* next = qobject_cast<TForm*>(Application().MainForm());
        if (next && next != form && next->OnShortCut && !QApplication::activeModalWidget())
            next->OnShortCut(*next, shortCut, handled);
        return handled;
    }

    bool FTaken = false;
    int FTakenKey = 0;
    quint64 FTakenTime = 0;
};

}  // namespace

void TForm::WatchShortCuts()
{
    TShortCutDispatcher::RaiseAbove();
}

void TForm::SetKeyPreview(bool AValue)
{
    if (AValue == FKeyPreview)
        return;
    FKeyPreview = AValue;
    if (AValue) {
        qApp->installEventFilter(this);
        TShortCutDispatcher::RaiseAbove();
    } else {
        qApp->removeEventFilter(this);
    }
}

bool TForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FSubWindow) {
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange)
            KeepNormalBounds();
    }
    if (FKeyPreview && AEvent->type() == QEvent::KeyPress) {
        auto* target = qobject_cast<QWidget*>(AWatched);
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // A key the control did not take goes on to its parents: it is previewed once, when it
        // reaches the first of them.
        const bool passedOn = key == FPreviewed && key->timestamp() == FPreviewedTime && FPreviewedTarget &&
                              target && target != FPreviewedTarget && target->isAncestorOf(FPreviewedTarget);
        if (target && FormOfControl(target) == this && !passedOn) {
            FPreviewed = key;
            FPreviewedTime = key->timestamp();
            FPreviewedTarget = target;
            // A handler that raised has had the key.
            bool swallowed = true;
            CallEventHandler([&] { swallowed = PreviewKey(key); });
            return swallowed;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TForm::PreviewKey(QKeyEvent* AEvent)
{
    if (OnKeyDown) {
        if (int key = VirtualKeyOf(AEvent->key())) {
            OnKeyDown(*this, key, AEvent->modifiers());
            if (key == 0)
                return true;
        }
    }
    if (OnKeyPress && !AEvent->text().isEmpty()) {
        QChar ch = AEvent->text().at(0);
        OnKeyPress(*this, ch);
        if (ch.isNull())
            return true;
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* AEvent)
{
    const auto modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (AEvent->key() == Qt::Key_Escape) {
            for (QAbstractButton* button : findChildren<QAbstractButton*>())
                if (button->property("Cancel").toBool() && CanPress(button, this)) {
                    button->click();
                    return;
                }
            AEvent->ignore();
            return;
        }
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            if (focused && CanPress(focused, this)) {
                focused->click();
                return;
            }
            for (QAbstractButton* button : findChildren<QAbstractButton*>())
                if (button->property("Default").toBool() && CanPress(button, this)) {
                    button->click();
                    return;
                }
            AEvent->ignore();
            return;
        }
    }
    QWidget::keyPressEvent(AEvent);
}

}  // namespace vt::vcl
