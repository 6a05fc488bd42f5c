#pragma once
// What FormGoster remembers during one call: the form, its switches and the components its walk
// found.

#include "vtlib/genel/vtgenelcmp_form.h"

#include <QPointer>
#include <QString>

class QToolButton;

namespace vt {

namespace vcl {
class TActionList;
class TJvAppIniFileStorage;
class TsSkinProvider;
class TsStatusBar;
}  // namespace vcl

struct TVtGenelCmpForm::TWalk {
    vcl::TForm* Form = nullptr;
    // The form is a list form (its name begins with "f_").
    bool ListForm = false;
    bool Performans_KSY = false;
    bool Performans_VKEND = true;
    // The characters the form's tab sheets took as accelerators.
    QString UsedAccels;
    bool PageControlFound = false;
    QPointer<vcl::TActionList> ActionKS;
    // BtnFirst, BtnPrior, BtnNext, BtnLast.
    QPointer<QToolButton> RecordButtons[4];
    QPointer<vcl::TsStatusBar> StatusBar;
    QPointer<vcl::TJvFormStorage> FormStorage;
    QPointer<vcl::TJvAppIniFileStorage> IniStorage;
    QPointer<vcl::TsSkinProvider> SkinProvider;
};

}  // namespace vt
