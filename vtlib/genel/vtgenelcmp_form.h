#pragma once
// The form family of TVtGenelCmp: the opening of child forms (FormGoster) with the framework's
// standard set-up of every form, the search for an open child of a class, the sizing of child
// forms for the display mode, the closing of child forms and the questions before a form with
// pending edits closes, and the INI storage of a form's placement.
//
// FormGoster gives a new form, in order: the Unicode fields and the edit controls' look menu, its
// status code, its translation, its header's title and double click, its tab, the walk over its
// components (shortcuts, navigators, grids, tab-sheet accelerators, combo drop-downs, the
// filter editors' database settings, panels and group boxes; frames included), the navigator
// buttons, the list forms' "Filtreleme Seçenekleri" button, a skin provider and its placement
// storage, the Alt key that draws accelerator marks, the run-time layout, and the MDI child
// state; it posts the form the messages 5120 (sent), 5121 (an open form brought forward) and
// 5142 (at the end), which the application's form classes may answer. With the administrator
// setting FORMCREATE_TIMESTEP it times each creation in TEMP/FormCreateTime.db.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include "vtlib/controls/ivtgeneltypes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMetaObject;
class QObject;
class QWidget;

namespace vt {

class TVtGenelCmp;
namespace db {
class TDataSet;
}
namespace vcl {
class TForm;
class TJvFormStorage;
struct TWMKey;
}  // namespace vcl

// The steps of creating a child form.
enum TStepState { ssBeforeCreate, ssAfterCreate, ssLoaded, ssCompleted };
// Reports a step of creating Form.
using TStepStateEvent = std::function<void(QWidget* Form, TStepState AState)>;
// Whether the user may open a form of the class (given by its meta-object) in the state FormDrmKodu.
using TTamrixFormYetkiKontrol = std::function<bool(const QMetaObject* Form, int FormDrmKodu)>;

// A form class as the form display takes it (Delphi's TFormClass): the class, to find open
// forms of it and to ask the rights check, and how a form of it is made with an owner.
struct TFormClass {
    const QMetaObject* Meta = nullptr;
    std::function<vcl::TForm*(QObject* AOwner)> Create;

    // The class F (a vcl::TForm made with its owner as only argument).
    template <class F>
    static TFormClass Of()
    {
        return {&F::staticMetaObject, [](QObject* AOwner) -> vcl::TForm* { return new F(AOwner); }};
    }
};

// The messages FormGoster sends and posts to a form.
enum : quint32 {
    WM_VT_FORMLOADED = 5120,   // sent once the form is set up, before it shows
    WM_VT_FORMREACTIVE = 5121, // posted to an open form brought forward instead of a new one
    WM_VT_FORMSHOWN = 5142     // posted once the new form is an MDI child
};

namespace genel {
// The caption of a tab sheet with its accelerator: "&" before the first character that is not a
// blank, "A", "a" or a Turkish letter and that no earlier sheet of the form took (compared
// without regard to case; the caption's last character may be taken again), else after the
// last character. AUsed collects the characters taken by captions longer than one character.
QString TabSheetAccelCaption(const QString& ACaption, QString& AUsed);
}  // namespace genel

class TVtGenelCmpForm {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // Opens a child form of FClass (see the head of this file): with MultiCreate (and not
    // SinirsizMultiForm) an open form of the class and status code MultiCreateDurumKodu (0 or
    // more) is brought forward instead; with MultiCreate and code -1 a new one is always made,
    // its title numbered; without MultiCreate a Form still open is brought forward. A form
    // FormYetkiKontrol refuses is neither made nor brought forward. The new form is owned by
    // FormOwner (the application when nullptr) and becomes an MDI child when Showing and the
    // main form is an MDI frame.
    void FormGoster(const TFormClass& FClass, QPointer<vcl::TForm>& Form, bool Showing = true, bool MultiCreate = false,
                    TTamrixFormYetkiKontrol FormYetkiKontrol = nullptr, TNotifyEvent AssignFormHeader = nullptr,
                    QObject* VtTabMenu = nullptr, bool Performans_KSY = false, bool Performans_VKEND = true,
                    QObject* VtExtPopup = nullptr, qint16 MultiCreateDurumKodu = -1, bool SinirsizMultiForm = false,
                    QObject* FormOwner = nullptr, TStepStateEvent AStepState = nullptr);
    // The first MDI child of the main form, in MDI order, of FClass or a descendant and, when
    // FormDurumKodu is 0 or more, with a published "FormDurumKodu" of that value; nullptr when none.
    static vcl::TForm* FindFormClass(const QMetaObject* FClass, int FormDurumKodu);

    // Sizes a child form: default-size position at 0,0, OnFormBoyutlandir, then the display mode.
    void FormBoyutlandir(vcl::TForm* Form, TVtFormGosterimTipi FormDurum, bool Maximized);
    // FormBoyutlandir with FormGosterimTipi and FormMaximized.
    void FormBoyutlandirA(vcl::TForm* Form);
    // A form header's double click: its form becomes normal when maximised, else maximised when it
    // has a maximise icon.
    static void FormMinimizeMaximize(QObject* Sender);
    // Ctrl+Tab while the main form has an active child goes to the page control that has the
    // focus, or that holds the focused control, as a dialog key; Handled becomes true.
    static void FormShortCut(vcl::TWMKey& Msg, bool& Handled);

    // When Ds is in edit or insert state, asks whether to save (Cevap keeps the answer): No
    // cancels the edit, Yes posts it, Cancel aborts the caller with the silent exception. True.
    bool FormClose_DsKontrol(db::TDataSet* Ds);
    // FormClose_DsKontrol for every data set given (nullptr skipped), in order.
    bool FormClose_DsKontrolArray(const QList<db::TDataSet*>& Ds);
    // Closes AForm's MDI children one by one until none is left or 20 s have passed; true when
    // none is left.
    static bool ChildFormClose(vcl::TForm* AForm);
    // Closes every MDI child of Control whose class name is not in AClassNames, in MDI order.
    static void ChildFormCloseB(QWidget* Control, const QStringList& AClassNames);
    // Gives AJvFormStorage an INI storage owned by the form ("JvAppIniFileStorage1") on
    // FormAyarDizini + the class name + ".ini", under the path of the class name without its
    // first letter, and restores the form's placement from it.
    void CreateJvStorage(vcl::TForm* Form, vcl::TJvFormStorage* AJvFormStorage);

    // The list filter forms' extra popup: the VtExtPopup of the last list form opened.
    QObject* FVtFFormExtPopup = nullptr;

protected:
    // Fills the form steps of GenelWiring() (the edit controls' look menu) when they are empty.
    TVtGenelCmpForm();
    ~TVtGenelCmpForm() = default;
    TVtGenelCmpForm(const TVtGenelCmpForm&) = delete;
    TVtGenelCmpForm& operator=(const TVtGenelCmpForm&) = delete;

private:
    struct TWalk;
    TVtGenelCmp& Cmp();
    // The component walk of FormGoster over AOwner's components (frames entered).
    void WalkComponents(QObject* AOwner, TWalk& AWalk);
    void WalkComponent(QObject* AComponent, TWalk& AWalk);
    // The four remembered record buttons take the large template navigator's look.
    void NavigatorButtons(TWalk& AWalk);
    // A list form's "Filtreleme Seçenekleri" button on its first status bar.
    void ListFormButton(vcl::TForm* AForm, TWalk& AWalk, QObject* VtExtPopup);
    // The form timing row of AClassName: the start (AEnd false) or the end of a creation.
    void FormTiming(const QString& AClassName, bool AEnd);
};

}  // namespace vt
