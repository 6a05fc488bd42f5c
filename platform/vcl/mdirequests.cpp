/*
 * Both functions keep the form in a QPointer and hand PostCall a lambda to run later. A form
 * destroyed in between makes the lambda return without acting.
 */
#include "platform/vcl/mdirequests.h"

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"

#include <QPointer>

namespace vt::vcl {

void PostMDIActivate(TForm* AChild)
{
    if (!AChild)
        return;
    // The minimised state is read when the request is posted, not when it runs.
    const bool restore = AChild->WindowState() == wsMinimized;
    QPointer<TForm> child = AChild;
    PostCall(AChild, [child, restore] {
        auto* frame = qobject_cast<TForm*>(Application().MainForm());
        if (!child || !frame || frame->FormStyle() != fsMDIForm)
            return;
        if (restore)
            frame->MDIRestore(child);
        else
            frame->MDIActivate(child);
    });
}

void PostClose(TForm* AForm)
{
    if (!AForm)
        return;
    QPointer<TForm> form = AForm;
    PostCall(AForm, [form] {
        if (form)
            form->Close();
    });
}

}  // namespace vt::vcl
