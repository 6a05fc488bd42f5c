#pragma once
// The simple popup form that carries one skinned panel for the helper component's panel popup:
// a borderless form with a form header (VTFormHeader1) that closes on Esc and as soon as it loses
// the activation. Closing hides the panel and gives it back to its former parent, once however
// often the form is closed; a form freed with the panel still in it gives it back first.

#include "platform/vcl/form.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TAction;
class TActionList;
class TsPanel;
}

class IVTFormHeader;

class TK_PanelPopupFormF : public vcl::TForm {
    Q_OBJECT

public:
    // The form owned by AOwner, 355 x 113, its header made through CreateFormHeader.
    explicit TK_PanelPopupFormF(QObject* AOwner = nullptr);
    ~TK_PanelPopupFormF() override;

    // Top-aligned, 31 high, lowered bevel 2 wide, title Tahoma 19 pixels bold.
    IVTFormHeader* VTFormHeader1;
    vcl::TActionList* ActionList1;
    vcl::TAction* Kapat;

    // The close handling has run.
    bool Closed = false;
    // The panel shown in the form and its parent before.
    QPointer<vcl::TsPanel> ExTsPanel;
    QPointer<QWidget> ExTsPanelOldParent;

protected:
    // Losing the activation closes the form; the form's own activation handling does not run.
    bool event(QEvent* AEvent) override;

private:
    void KapatExecute();
    void FormClose(vcl::TCloseAction& Action);
    // Hides the panel and gives it back to its former parent.
    void GiveBackPanel();
};

}  // namespace vt
