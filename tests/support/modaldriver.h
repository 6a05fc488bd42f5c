#pragma once
// Answers the modal windows a test makes the code under test show: each modal window that comes
// up is read (caption, texts, buttons) and answered by the next answer given, from the window's
// own modal loop. A window that comes up with no answer left is closed (rejected) and recorded as
// unexpected, so that a test never hangs on a window nobody expected.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vt::test {

class TModalDriver : public QObject {
public:
    // What the driver saw of one modal window.
    struct TSeen {
        QString ClassName;   // the Qt class
        QString ObjectName;
        QString Caption;     // window title
        QString Text;        // a message box's text, else the texts of its labels joined by "\n"
        QStringList Buttons; // button texts, accelerator marks removed, in tab order
        bool Unexpected = false;
    };

    // Starts watching the application's windows.
    TModalDriver();
    ~TModalDriver() override;

    // The next modal window gets its button of that text (accelerator marks ignored) or object
    // name pressed.
    void Press(const QString& AButton);
    // The next modal window is handed to AHandler, which must close it.
    void Handle(std::function<void(QWidget* AWindow)> AHandler);
    // Answers not used yet.
    int Pending() const { return int(FAnswers.size()); }
    // Every modal window seen, in order.
    const QList<TSeen>& Seen() const { return FSeen; }
    // Windows that came up with no answer left.
    int UnexpectedCount() const;

    // The texts of a window's labels (and a message box's text), joined by "\n".
    static QString TextsOf(QWidget* AWindow);
    // Presses the window's button of that text or name; false when there is none.
    static bool PressButton(QWidget* AWindow, const QString& AButton);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Answer(QWidget* AWindow);

    QList<std::function<void(QWidget*)>> FAnswers;
    QList<TSeen> FSeen;
    QList<QPointer<QWidget>> FHandled;
};

}  // namespace vt::test
