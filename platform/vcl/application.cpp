/*
 * Puts the class library's application and screen objects on top of QApplication. Members either
 * forward to Qt's application, screen and focus state or keep their own value in the singleton:
 * the title, the work area override, the terminated flag and the current cursor number. The main
 * form and the cursor table are function-local statics, built on first use.
 */
#include "platform/vcl/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vt::vcl {

namespace {

// A QPointer, so MainForm reads nullptr once that form is destroyed, without SetMainForm being
// called again.
QPointer<QWidget>& MainFormSlot()
{
    static QPointer<QWidget> form;
    return form;
}

QHash<int, QCursor>& CursorTable()
{
    // Only crDefault and crHourGlass are registered at first; SetCursors adds others or replaces
    // these.
    static QHash<int, QCursor> table = {{crDefault, QCursor(Qt::ArrowCursor)},
                                        {crHourGlass, QCursor(Qt::WaitCursor)}};
    return table;
}

// The forms are laid out for Windows' Tahoma, which is narrower than DejaVu Sans, the face
// fontconfig falls back to: texts sized for it would be cut. DejaVu's condensed cut comes closest.
void SubstituteWindowsFonts()
{
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
}

}  // namespace

// Runs SubstituteWindowsFonts when the QCoreApplication is constructed, so the substitution is in
// place before forms set their fonts.
Q_COREAPP_STARTUP_FUNCTION(SubstituteWindowsFonts)

TApplication& TApplication::Instance()
{
    static TApplication application;
    return application;
}

TApplication& Application()
{
    return TApplication::Instance();
}

QString TApplication::Title() const
{
    // A null FTitle means never set; an empty string given to SetTitle is kept. completeBaseName
    // drops only the last suffix, e.g. "/opt/app/vt.bin" gives "vt".
    return FTitle.isNull() ? QFileInfo(ExeName()).completeBaseName() : FTitle;
}

void TApplication::SetTitle(const QString& AValue)
{
    // Kept here, not as Qt's application display name: Qt would append that to every window
    // title, and the titles must read as the forms set them.
    FTitle = AValue;
}

QString TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

QWidget* TApplication::MainForm() const
{
    return MainFormSlot().data();
}

void TApplication::SetMainForm(QWidget* AForm)
{
    MainFormSlot() = AForm;
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
    // Set before quit, so code still running in the current handler sees Terminated() as true;
    // quit only makes the main loop return once control gets back to it.
    FTerminated = true;
    QCoreApplication::quit();
}

QObject* TApplication::AsOwner() const
{
    return QCoreApplication::instance();
}

QWidget* TApplication::ActiveForm() const
{
    // A modal window wins even when another window holds the activation.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QWidget* TApplication::ActiveControl() const
{
    return QApplication::focusWidget();
}

int TApplication::ModalLevel() const
{
    int level = 0;
    // Counts the visible modal top-level windows; two open at once give 2.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isModal() && !window->isHidden())
            ++level;
    return level;
}

QRect TApplication::WorkArea() const
{
    // An empty override falls back to the primary screen; with no screen the result is an empty
    // QRect.
    if (!FWorkArea.isEmpty())
        return FWorkArea;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QCursor TApplication::Cursors(int AIndex) const
{
    // A number never registered gives crDefault's cursor.
    return CursorTable().value(AIndex, CursorTable().value(crDefault));
}

void TApplication::SetCursors(int AIndex, const QCursor& ACursor)
{
    CursorTable().insert(AIndex, ACursor);
}

void TApplication::SetCursor(int AIndex)
{
    // Setting the same number again pushes nothing, so each override pushed onto Qt's stack is
    // paired with exactly one restore.
    if (AIndex == FCursor)
        return;
    // At most one override is kept on Qt's stack: the previous one is popped before a new one is
    // pushed. E.g. crHourGlass then crDefault: the wait cursor is pushed, then restored, and
    // nothing new is pushed.
    if (FCursor != crDefault)
        QApplication::restoreOverrideCursor();
    FCursor = AIndex;
    if (AIndex != crDefault)
        QApplication::setOverrideCursor(Cursors(AIndex));
}

void PostCall(QObject* AContext, std::function<void()> ACall)
{
    if (!AContext || !ACall)
        return;
    // The queued connection runs the functor on AContext's thread; if AContext is deleted before
    // then, the call is dropped.
    QMetaObject::invokeMethod(AContext, std::move(ACall), Qt::QueuedConnection);
}

}  // namespace vt::vcl
