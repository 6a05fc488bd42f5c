/*
 * Chains each event it takes: std::exchange takes the form's current handler out, and a new lambda
 * calls that handler first and then the matching virtual of this binding. Each lambda keeps the
 * handler it replaced and a QPointer to the binding. Once the binding is freed, the lambdas still
 * call the old handlers and skip the binding. The header is looked up once, in the constructor.
 * Its image-index change is chained only when a subclass calls TakeImageIndexChange.
 */
#include "vtlib/controls/formeventcontrol.h"

#include "platform/vcl/component.h"
#include "platform/vcl/spanel.h"

#include <utility>

namespace vt {

TFormEventControl::TFormEventControl(vcl::TForm* AForm, bool ATakeShow) : FForm(AForm), FFormKey(AForm)
{
    vcl::SetOwner(this, AForm);
    // The handlers reach this component through a guard: a binding freed before its form leaves
    // the form with the handlers it had.
    QPointer<TFormEventControl> self = this;
    auto activate = std::exchange(AForm->OnActivate, nullptr);
    AForm->OnActivate = [self, activate](vcl::TForm& Sender) {
        if (activate)
            activate(Sender);
        if (self)
            self->FormActivated();
    };
    auto close = std::exchange(AForm->OnClose, nullptr);
    AForm->OnClose = [self, close](vcl::TForm& Sender, vcl::TCloseAction& Action) {
        if (close)
            close(Sender, Action);
        if (self)
            self->FormClosed(Action);
    };
    if (ATakeShow) {
        auto show = std::exchange(AForm->OnShow, nullptr);
        AForm->OnShow = [self, show](vcl::TForm& Sender) {
            if (show)
                show(Sender);
            if (self)
                self->FormShown();
        };
    }
    // FHeaderObject follows the header through its panel. FormHeader therefore returns nullptr
    // once that panel is destroyed, even though FAsFormHeader still holds the raw pointer.
    FAsFormHeader = FindFormHeader(AForm);
    if (FAsFormHeader) {
        FHeaderObject = FAsFormHeader->Panel();
        auto title = FAsFormHeader->GetOnTitleChange();
        FAsFormHeader->SetOnTitleChange([self, title](QObject* Sender) {
            if (title)
                title(Sender);
            if (self)
                self->TitleChanged();
        });
    }
}

TFormEventControl::~TFormEventControl() = default;

IVTFormHeader* TFormEventControl::FindFormHeader(vcl::TForm* AForm)
{
    if (!AForm)
        return nullptr;
    const QString name = QStringLiteral("VtFormHeader1");
    QObject* header = vcl::FindComponent(AForm, name);
    // Falls back to any descendant of that name, at any depth, when the form does not own one.
    if (!header)
        header = AForm->findChild<QObject*>(name);
    // dynamic_cast gives nullptr when the object found does not implement the header interface.
    return dynamic_cast<IVTFormHeader*>(header);
}

IVTFormHeader* TFormEventControl::FormHeader() const
{
    return FHeaderObject ? FAsFormHeader : nullptr;
}

QString TFormEventControl::Title() const
{
    if (IVTFormHeader* header = FormHeader())
        return header->Title();
    return FForm ? FForm->Caption() : QString();
}

void TFormEventControl::TakeImageIndexChange()
{
    IVTFormHeader* header = FormHeader();
    if (!header)
        return;
    QPointer<TFormEventControl> self = this;
    auto image = header->GetOnImageIndexChange();
    header->SetOnImageIndexChange([self, image](QObject* Sender) {
        if (image)
            image(Sender);
        if (self)
            self->ImageIndexChanged();
    });
}

}  // namespace vt
