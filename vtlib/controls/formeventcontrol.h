#pragma once
// The component by which a tab strip of MDI child forms ties a form to its tab. It takes over the
// form's activate and close events (and, for a strip that asks, its show event) and the title
// change of the form's header "VtFormHeader1" when there is one, calls the handler it found first
// and then tells its strip. It is owned by the form and goes with it; nothing is given back to
// the form then.
//
// Each strip derives its own binding from it; all of them answer to the one class name.

#include "vtlib/controls/ivtformheader.h"

#include "platform/vcl/form.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace vt {

class TFormEventControl : public QObject {
    Q_OBJECT

public:
    ~TFormEventControl() override;

    // The bound form; nullptr once it is going.
    vcl::TForm* Form() const { return FForm; }
    // The form's header "VtFormHeader1", or nullptr.
    IVTFormHeader* FormHeader() const;
    // The header's title when the form has a header, else the form's caption.
    QString Title() const;
    // The form's header "VtFormHeader1" of AForm, or nullptr.
    static IVTFormHeader* FindFormHeader(vcl::TForm* AForm);

protected:
    // Binds AForm, which becomes the owner; with ATakeShow the show event is taken over too.
    TFormEventControl(vcl::TForm* AForm, bool ATakeShow);

    // After the form's own handler of the same event.
    virtual void FormActivated() {}
    virtual void FormShown() {}
    virtual void FormClosed(vcl::TCloseAction Action) {}
    // After the header's own title-change handler.
    virtual void TitleChanged() {}
    // After the header's own image-index handler, once TakeImageIndexChange was called.
    virtual void ImageIndexChanged() {}
    // Takes over the header's image-index change as well.
    void TakeImageIndexChange();

    QPointer<vcl::TForm> FForm;
    // The form as the strips know it (a tab's object): still right for comparing once the form is
    // being destroyed and FForm reads nullptr.
    QObject* const FFormKey;
    IVTFormHeader* FAsFormHeader = nullptr;

private:
    // Follows the header's end.
    QPointer<QObject> FHeaderObject;
};

}  // namespace vt
