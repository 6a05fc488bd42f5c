/*
 * Answers the modal windows that a test opens. An application-wide event filter notices each modal
 * top-level window being shown, and once the window's modal loop runs, Answer records what it
 * shows in FSeen and applies the next answer queued by Press or Handle. A window shown with no
 * answer queued is recorded as unexpected and then rejected or closed, so the test does not hang.
 * FHandled keeps a window that gets several Show events before its answer from being answered more
 * than once.
 */
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt::test {

namespace {

QString Plain(QString text)
{
    // Drops '&' mnemonic markers so that "&Save" matches "Save".
    return text.remove(QLatin1Char('&'));
}

}  // namespace

TModalDriver::TModalDriver()
{
    qApp->installEventFilter(this);
}

TModalDriver::~TModalDriver()
{
    qApp->removeEventFilter(this);
}

void TModalDriver::Press(const QString& AButton)
{
    FAnswers.append([AButton](QWidget* window) {
        // A missing button fails the test but still dismisses the window, so the modal loop ends
        // and the test goes on.
        if (!PressButton(window, AButton)) {
            ADD_FAILURE() << "the window \"" << window->windowTitle().toStdString() << "\" has no button \""
                          << AButton.toStdString() << "\"";
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    });
}

void TModalDriver::Handle(std::function<void(QWidget* AWindow)> AHandler)
{
    FAnswers.append(std::move(AHandler));
}

int TModalDriver::UnexpectedCount() const
{
    int n = 0;
    for (const TSeen& seen : FSeen)
        n += seen.Unexpected ? 1 : 0;
    return n;
}

QString TModalDriver::TextsOf(QWidget* AWindow)
{
    if (auto* box = qobject_cast<QMessageBox*>(AWindow))
        return box->text();
    QStringList texts;
    for (QLabel* label : AWindow->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts.join(QLatin1Char('\n'));
}

bool TModalDriver::PressButton(QWidget* AWindow, const QString& AButton)
{
    for (QAbstractButton* button : AWindow->findChildren<QAbstractButton*>()) {
        // The first button in findChildren order whose text without mnemonics, or whose object
        // name, matches is clicked.
        if (Plain(button->text()) == Plain(AButton) || button->objectName() == AButton) {
            button->click();
            return true;
        }
    }
    return false;
}

bool TModalDriver::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Show) {
        auto* window = qobject_cast<QWidget*>(AWatched);
        // Child widgets shown inside the window pass through the filter too; only modal top-level
        // windows are answered.
        if (window && window->isWindow() && window->isModal() && !FHandled.contains(window)) {
            FHandled.append(window);
            QPointer<QWidget> guard(window);
            // From the window's own modal loop, once it runs.
            QTimer::singleShot(0, this, [this, guard] {
                // If the window was destroyed before the timer fired, the guard reads null and
                // nothing is answered.
                if (guard)
                    Answer(guard);
            });
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void TModalDriver::Answer(QWidget* AWindow)
{
    // Drops the entries of windows that were destroyed meanwhile.
    FHandled.removeAll(QPointer<QWidget>());
    TSeen seen;
    seen.ClassName = QString::fromLatin1(AWindow->metaObject()->className());
    seen.ObjectName = AWindow->objectName();
    seen.Caption = AWindow->windowTitle();
    seen.Text = TextsOf(AWindow);
    for (QAbstractButton* button : AWindow->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            seen.Buttons.append(Plain(button->text()));
    seen.Unexpected = FAnswers.isEmpty();
    FSeen.append(seen);
    // The answer may delete the window, so afterwards it is reached only through the guard.
    const QPointer<QWidget> guard(AWindow);
    if (FAnswers.isEmpty()) {
        if (auto* dialog = qobject_cast<QDialog*>(AWindow))
            dialog->reject();
        else
            AWindow->close();
    } else {
        FAnswers.takeFirst()(AWindow);
    }
    // Once the window is removed, it is answered again the next time it is shown.
    if (guard)
        FHandled.removeAll(guard);
}

}  // namespace vt::test
