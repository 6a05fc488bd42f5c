// The function library's routines on forms, controls and window messages.
#include "vtlib/script/scriptlibrary_p.h"

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typinfo.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/list.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/windowhandle.h"
#include "platform/vcl/windowmessage.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <limits>

namespace vt::scriptlib {

namespace {

constexpr quint32 WM_CLOSE = 16;

// The class library's parent of a control: none for a form that is a window of its own or a
// child window of the MDI frame.
QWidget* VclParent(QWidget* AControl)
{
    QWidget* parent = AControl->parentWidget();
    // An embedded form that is neither its own window nor inside an MDI sub-window still reports
    // its parent, so ParentFormOf can climb past it.
    if (vcl::IsForm(AControl) && (AControl->isWindow() || qobject_cast<QMdiSubWindow*>(parent)))
        return nullptr;
    return parent;
}

// The screen's forms: the active one first, then every window and every form inside one.
QList<QWidget*> ScreenForms()
{
    QList<QWidget*> forms;
    // The contains check drops repeats, so the active form, added first, keeps its front place
    // even when the loop meets it again.
    const auto add = [&forms](QWidget* AForm) {
        if (AForm && vcl::IsForm(AForm) && !forms.contains(AForm))
            forms.append(AForm);
    };
    add(vcl::Application().ActiveForm());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        add(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            if (vcl::InheritsFrom(child, QStringLiteral("TCustomForm")))
                add(child);
    }
    return forms;
}

// A window message as Windows delivers it to a window: the receiver's handler, then for WM_CLOSE
// the default of closing the window (a form asks its OnCloseQuery first). Qt takes every custom
// event as handled, so the default cannot wait for a handler to pass the message on.
qint64 Deliver(QObject* AReceiver, quint32 AMsg, qint64 AWParam, qint64 ALParam)
{
    vcl::TWindowMessageEvent message(AMsg, quintptr(AWParam), qintptr(ALParam));
    // sendEvent runs the handler at once, so its result is set before the close and before Result
    // is read; a WM_CLOSE to a widget that is not a window reaches only its handler.
    QCoreApplication::sendEvent(AReceiver, &message);
    if (AMsg == WM_CLOSE)
        if (auto* window = qobject_cast<QWidget*>(AReceiver); window && window->isWindow())
            window->close();
    return message.Result();
}

void PostTo(QObject* AReceiver, quint32 AMsg, qint64 AWParam, qint64 ALParam)
{
    QPointer<QObject> receiver(AReceiver);
    // The QPointer turns a receiver destroyed before the queued call runs into a silent drop
    // instead of a call on freed memory.
    vcl::PostCall(AReceiver, [receiver, AMsg, AWParam, ALParam] {
        if (receiver)
            Deliver(receiver, AMsg, AWParam, ALParam);
    });
}

}  // namespace

QWidget* ParentFormOf(QWidget* AControl, bool ATopForm)
{
    if (!AControl)
        return nullptr;
    QWidget* control = AControl;
    // Without ATopForm the climb stops at the first form; with it, it climbs to the root and then
    // checks that the root is a form. A control whose root is no form gives nullptr.
    while ((ATopForm || !vcl::IsForm(control)) && VclParent(control))
        control = VclParent(control);
    return vcl::IsForm(control) ? control : nullptr;
}

QWidget* FindForm(const QString& AClassName, int AFormDurumKodu)
{
    for (QWidget* form : ScreenForms()) {
        // Forms are tried in ScreenForms order, so the active form wins among equal matches. When
        // AFormDurumKodu is 0 or more, forms lacking the published property are passed over.
        if (vcl::ClassName(form).compare(AClassName, Qt::CaseInsensitive) != 0)
            continue;
        if (AFormDurumKodu < 0)
            return form;
        const rtti::TObjectRef ref = rtti::TObjectRef::Of(form);
        if (rtti::IsPublishedProp(ref, QStringLiteral("FormDurumKodu")) &&
            rtti::GetPropValue(ref, QStringLiteral("FormDurumKodu")).ToInteger() == AFormDurumKodu)
            return form;
    }
    return nullptr;
}

int ActiveMonitorNumber()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QPoint cursor = QCursor::pos();
    int nearest = 0;
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect area = screens[i]->geometry();
        if (area.contains(cursor))
            return i;
        // Zero along an axis where the cursor lies inside the screen's span. Example: a screen
        // spanning x 0 to 1919 and a cursor at x 2000 gives dx 81; the strict less-than keeps the
        // earlier screen on a tie, and no screens at all gives 0.
        const qint64 dx = qMax(qMax(area.left() - cursor.x(), cursor.x() - area.right()), 0);
        const qint64 dy = qMax(qMax(area.top() - cursor.y(), cursor.y() - area.bottom()), 0);
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = i;
        }
    }
    return nearest;
}

TScriptRef ComponentsOfClass(QObject* AComponent, const QString& AClassName)
{
    const rtti::TRttiClass* cls = rtti::FindClass(AClassName);
    // A new list is made even for a null AComponent, which then comes back empty.
    auto* list = new vcl::TList;
    if (AComponent)
        for (QObject* component : vcl::Components(AComponent)) {
            const rtti::TObjectRef ref = rtti::TObjectRef::Of(component);
            if (ref.Class() && ref.Class()->InheritsFrom(cls))
                list->Add(ref);
        }
    return ScriptObject(list);
}

bool FindWindowMessage(const QString& AWindowTitle, quint32 AMsg)
{
    QWidget* target = nullptr;
    if (AWindowTitle.trimmed().isEmpty()) {
        // A blank title targets whatever window is active, which may be one of the program's own
        // forms.
        target = QApplication::activeWindow();
    } else {
        // The system's dialogs (message boxes, file dialogs), not the program's own forms.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(window) && !qobject_cast<vcl::TForm*>(window) &&
                window->windowTitle() == AWindowTitle) {
                target = window;
                break;
            }
    }
    if (!target)
        return false;
    // True means only that the message was queued; the target handles it later, with both
    // parameters 0.
    PostTo(target, AMsg, 0, 0);
    return true;
}

qint64 SendHandleMessage(quint32 AHandle, quint32 AMsg, qint64 AWParam, qint64 ALParam)
{
    QObject* receiver = vcl::FindHWnd(AHandle);
    // A handle that names nothing returns 0 without sending, which a script cannot tell from a
    // receiver that answered 0.
    return receiver ? Deliver(receiver, AMsg, AWParam, ALParam) : 0;
}

qint64 PostHandleMessage(quint32 AHandle, quint32 AMsg, qint64 AWParam, qint64 ALParam)
{
    QObject* receiver = vcl::FindHWnd(AHandle);
    if (!receiver)
        return 0;
    PostTo(receiver, AMsg, AWParam, ALParam);
    return 1;
}

QObject* ToolButtonAdd(TVtPascalScript& AHost, QObject* AToolBar, const QString& AMethod, const QString& ACaption)
{
    auto* bar = qobject_cast<vcl::TToolBar*>(AToolBar);
    if (!bar)
        return nullptr;
    auto* button = new vcl::TToolButton(bar);
    vcl::SetOwner(button, bar);
    button->SetCaption(ACaption);
    if (!AMethod.trimmed().isEmpty())
        AHost.SetEventMethod(rtti::TObjectRef::Of(button), QStringLiteral("OnClick"), AMethod);
    // Called because a child added to a widget that is already visible stays hidden until shown.
    button->show();
    return button;
}

void PaintControlToImage(QWidget* AControl, QWidget* AImage)
{
    auto* image = qobject_cast<vcl::TImage*>(AImage);
    if (!AControl || !image)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // Example: a 200x100 control into a 100x100 client area scales by 0.5 and 1.0, stretching
    // without keeping the aspect ratio; an empty size on either side leaves the picture as it was.
    const QSize client = image->contentsRect().size();
    const QSize source = AControl->size();
    if (client.isEmpty() || source.isEmpty())
        return;
    QImage canvas(client, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.scale(double(client.width()) / source.width(), double(client.height()) / source.height());
    AControl->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    vcl::TBitmap picture;
    picture.SetImage(canvas);
    image->Picture()->SetGraphic(&picture);
}

}  // namespace vt::scriptlib
