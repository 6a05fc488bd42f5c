// The form family of TVtGenelCmp: FormGoster and the child forms' sizing and closing.
#include "vtlib/genel/vtgenelcmp_form.h"

#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/vtchrometabs.h"
#include "vtlib/controls/vtformbasef.h"
#include "vtlib/controls/vtjvtabmenu.h"
#include "vtlib/controls/vtsmarttabs.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/genel/customcontextmenu.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_form_p.h"
#include "vtlib/genel/vttempdata.h"
#include "vtlib/vtrtdesigner/vtrtdesigner.h"

#include "platform/db/dataset.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/mdirequests.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/windowmessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStyle>

#include <chrono>
#include <memory>

namespace vt {

namespace {

// The class library's notifications FormGoster and the closing routines send.
constexpr quint32 CM_EXIT = 45083;
constexpr quint32 WM_NEXTDLGCTL = 40;
// VK_TAB is compared with the CharCode that FormGoster's OnShortCut hook builds from the low byte
// of the shortcut.
constexpr int VK_TAB = 9;
// How long ChildFormClose goes on closing.
constexpr qint64 kChildCloseMs = 20000;

// Keeps only the part after the last "::" of the class name, so "vt::TFooForm" gives "TFooForm". A
// null meta-object gives an empty string, which is then used for the trace and the timing row.
QString MetaClassName(const QMetaObject* AMeta)
{
    return AMeta ? QString::fromLatin1(AMeta->className()).section(QStringLiteral("::"), -1) : QString();
}

// Gives nullptr when the application has no main form or it is not a vcl::TForm; every caller here
// checks for that before use.
vcl::TForm* MainForm()
{
    return qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
}

// The system's tick count in milliseconds, as the form timing stores it.
qint64 TickCount()
{
    using namespace std::chrono;
    // steady_clock counts from an unspecified epoch, so only the difference of two values
    // (DIFF_TIME) means anything, not the stored values themselves.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Found by the fixed component name "VtFormHeader1". A form without it, or one whose component of
// that name lacks IVTFormHeader, gives nullptr.
IVTFormHeader* HeaderOf(QObject* AForm)
{
    return dynamic_cast<IVTFormHeader*>(vcl::FindComponent(AForm, QStringLiteral("VtFormHeader1")));
}

}  // namespace

TVtGenelCmpForm::TVtGenelCmpForm()
{
    // The look menu of edit controls lives beside the component; a step the program put in place
    // stays.
    TVtGenelWiring& wiring = GenelWiring();
    // Each step is checked on its own, so a program that set only the Init step still gets the
    // default Final step.
    if (!wiring.CustomContextMenuInit)
        wiring.CustomContextMenuInit = [](TVtGenelCmp&) { return TCustomContextMenu::Initalize(); };
    if (!wiring.CustomContextMenuFinal)
        wiring.CustomContextMenuFinal = [](TVtGenelCmp&) { TCustomContextMenu::Finalize(); };
}

TVtGenelCmp& TVtGenelCmpForm::Cmp()
{
    // Valid only because this class serves as a base of TVtGenelCmp; the protected constructor
    // keeps it from being made on its own.
    return static_cast<TVtGenelCmp&>(*this);
}

// There are two paths. An existing form is only activated and sent messages. Otherwise a new form
// is made and set up in a fixed order. The walk must come before the navigator buttons, the filter
// button, the skin provider and the storage, because it collects what they use. The MDI child
// style is set near the end. AStepState reports ssBeforeCreate, ssAfterCreate and ssLoaded on the
// new-form path, and ssCompleted on both paths.
void TVtGenelCmpForm::FormGoster(const TFormClass& FClass, QPointer<vcl::TForm>& Form, bool Showing, bool MultiCreate,
                                 TTamrixFormYetkiKontrol FormYetkiKontrol, TNotifyEvent AssignFormHeader,
                                 QObject* VtTabMenu, bool Performans_KSY, bool Performans_VKEND, QObject* VtExtPopup,
                                 qint16 MultiCreateDurumKodu, bool SinirsizMultiForm, QObject* FormOwner,
                                 TStepStateEvent AStepState)
{
    TVtGenelCmp& genel = Cmp();
    const QString className = MetaClassName(FClass.Meta);
    DebugTrace(className, QStringLiteral("FormGoster-Before"));
    vcl::TForm* main = MainForm();
    // Taken before the new form exists, so the later un-maximise check looks at the child that was
    // in front, not at the new form.
    const QPointer<vcl::TForm> activeChild = main && main->MDIChildCount() > 0 ? main->ActiveMDIChild() : nullptr;
    // A tab menu passed in replaces the stored one for this call and later calls; nullptr keeps
    // the previous one.
    if (VtTabMenu)
        genel.TabMenu = VtTabMenu;

    // A value of -1, the default, means no particular status code; 0 or more selects forms by
    // their published FormDurumKodu.
    const int FormDurumKodu = MultiCreateDurumKodu;
    // A refused class returns before Form or any step event is touched, so ssCompleted is not
    // reported either.
    if (FormYetkiKontrol && !FormYetkiKontrol(FClass.Meta, FormDurumKodu))
        return;
    // Overwrites the caller's Form with the search result. When no child matches, Form becomes
    // nullptr, which forces a new form below.
    if (MultiCreate && !SinirsizMultiForm && MultiCreateDurumKodu >= 0)
        Form = FindFormClass(FClass.Meta, FormDurumKodu);

    // MultiCreate with code -1 always makes a new form, even when Form is set. Example:
    // MultiCreate, code 3 and an open child whose FormDurumKodu is 3, so that child is activated
    // and gets WM_VT_FORMREACTIVE. With no match, a new form is made.
    if (Form && !(MultiCreate && MultiCreateDurumKodu == -1)) {
        // Both are posted, not sent, so the activation and the reactivation message are handled
        // after FormGoster returns.
        vcl::PostMDIActivate(Form);
        vcl::PostWindowMessage(Form, WM_VT_FORMREACTIVE);
    } else {
        if (AStepState)
            AStepState(Form, ssBeforeCreate);
        // The start mark is written before the constructor runs, so DIFF_TIME covers creation and
        // all the set-up below up to the end mark.
        if (genel.AU_FormCreateTimeStep)
            FormTiming(className, false);

        Form = FClass.Create(FormOwner ? FormOwner : vcl::Application().AsOwner());
        vcl::TForm* form = Form;
        if (AStepState)
            AStepState(form, ssAfterCreate);

        if (genel.DBIsUnicode())
            genel.FieldToUnicode(form, false);
        TCustomContextMenu::AddComponentContextMenu(form);
        // Written only when the class publishes FormDurumKodu. FindFormClass matches on that same
        // property, so forms without it are never found by a code of 0 or more.
        if (MultiCreateDurumKodu >= 0 && vcl::HasProperty(form, QStringLiteral("FormDurumKodu")))
            vcl::SetPropValue(form, QStringLiteral("FormDurumKodu"), int(MultiCreateDurumKodu));
        if (genel.FileSearch())
            genel.FileSearch()->DilDosyasiYukle(form, false);

        // Without a header, the caption below is empty and no double-click toggle or title
        // numbering is applied.
        IVTFormHeader* header = HeaderOf(form);
        if (header) {
            if (AssignFormHeader)
                AssignFormHeader(header->Panel());
            // A double click on the header panel goes to FormMinimizeMaximize, which finds the
            // form from the panel.
            header->Panel()->OnDblClick = &TVtGenelCmpForm::FormMinimizeMaximize;
            if (MultiCreate && MultiCreateDurumKodu == -1) {
                // Counts the open MDI children of exactly this class (equal meta-objects, not
                // descendants) plus one. The new form is not counted, since it becomes an MDI
                // child only later. Example: two open forms of the class give the title " (3)".
                int n = 1;
                for (int i = 0; main && i < main->MDIChildCount(); ++i)
                    n += main->MDIChildren(i)->metaObject() == FClass.Meta ? 1 : 0;
                header->SetTitle(header->Title() + QStringLiteral(" (%1)").arg(n));
            }
        }
        // The caption follows the header title, numbering included. A missing header or an empty
        // title empties the caption the form was designed with.
        form->SetCaption(header && !header->Title().isEmpty() ? header->Title() : QString());

        // A tab is added only for shown forms and not while VeritabaniDilIslemi is set. The first
        // matching tab type wins, and a TabMenu of any other type adds nothing.
        if (Showing && genel.TabMenu && !genel.VeritabaniDilIslemi) {
            if (auto* smart = qobject_cast<TVtSmartTabs*>(genel.TabMenu))
                smart->AddForm(form);
            else if (auto* chrome = qobject_cast<TVtChromeTabs*>(genel.TabMenu))
                chrome->AddForm(form);
            else if (auto* menu = qobject_cast<TVtJvTabMenu*>(genel.TabMenu))
                menu->MenuOlustur(form);
        }

        TWalk walk;
        walk.Form = form;
        // A name starting with "f_", in any case, marks a list form: its grids get
        // Export_Graphics, and it can get the filter button.
        walk.ListForm = vcl::Name(form).startsWith(QStringLiteral("f_"), Qt::CaseInsensitive);
        walk.Performans_KSY = Performans_KSY;
        walk.Performans_VKEND = Performans_VKEND;
        // Runs before NavigatorButtons and ListFormButton because it collects the record buttons,
        // ActionKS and the status bar they need.
        WalkComponents(form, walk);
        NavigatorButtons(walk);
        ListFormButton(form, walk, VtExtPopup);

        // A skin provider is added only when the walk found none.
        if (!walk.SkinProvider)
            new vcl::TsSkinProvider(form);
        // Storage is built only when a form storage exists and no INI storage was designed on the
        // form; a designed INI storage is left as it is.
        if (walk.FormStorage && !walk.IniStorage)
            CreateJvStorage(form, walk.FormStorage);

        if (AStepState)
            AStepState(form, ssLoaded);
        // The Alt key makes the form draw its accelerator marks.
        QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        // The press and the release are both posted, so they are handled in order after the
        // current call.
        QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
        // Sent synchronously, so the form's handler runs now, before the designer hook, the MDI
        // style and WM_VT_FORMSHOWN.
        vcl::SendWindowMessage(form, WM_VT_FORMLOADED);

        // The run-time designer is told only when it exists and has an INI directory set.
        if (TVTRTDesigner* designer = TVTRTDesigner::Designer(); designer && !designer->IniDizini().isEmpty())
            designer->FormCreated(form);

        // Only a shown form under an MDI frame main form becomes an MDI child; otherwise the form
        // keeps its own style.
        if (Showing && main && main->FormStyle() == vcl::fsMDIForm) {
            // When the child in front is maximised and the new form has no maximise icon, the
            // front child is first set back to normal.
            if (activeChild && activeChild->WindowState() == vcl::wsMaximized && !(form->BorderIcons() & vcl::biMaximize))
                activeChild->SetWindowState(vcl::wsNormal);
            // Forms derived from TVtFormBaseF get this component in VtGenelB before they become
            // MDI children.
            if (auto* base = qobject_cast<TVtFormBaseF*>(form))
                base->VtGenelB.SetComponent(&genel);
            form->SetFormStyle(vcl::fsMDIChild);
        }

        vcl::PostWindowMessage(form, WM_VT_FORMSHOWN, 0, 0);
        // The end mark is written after the posting, so it does not include the handling of
        // WM_VT_FORMSHOWN.
        if (genel.AU_FormCreateTimeStep)
            FormTiming(className, true);
        // Installed only when the walk found a tab sheet in a page control. The shortcut's low
        // byte becomes CharCode, and its scShift, scCtrl and scAlt bits become Qt modifiers.
        // Example: Ctrl+Tab gives CharCode 9 with ControlModifier, which FormShortCut acts on.
        if (walk.PageControlFound)
            form->OnShortCut = [](vcl::TForm&, vcl::TShortCut Key, bool& Handled) {
                vcl::TWMKey msg;
                msg.CharCode = Key & 0xFF;
                msg.Shift = (Key & vcl::scShift ? Qt::ShiftModifier : Qt::NoModifier)
                            | (Key & vcl::scCtrl ? Qt::ControlModifier : Qt::NoModifier)
                            | (Key & vcl::scAlt ? Qt::AltModifier : Qt::NoModifier);
                FormShortCut(msg, Handled);
            };
        // Runs last on the new-form path, after all set-up and posting.
        if (genel.AfterFormCreateTrigger)
            genel.AfterFormCreateTrigger(form);
    }
    // Form is either the form brought forward or the new one, read through the QPointer.
    if (AStepState)
        AStepState(Form, ssCompleted);
    DebugTrace(className, QStringLiteral("FormGoster-After"));
}

// Uses inherits, so descendants match too, unlike the exact-class count in FormGoster's numbering.
// A negative code returns the first such child; otherwise only a child whose published
// FormDurumKodu equals the code is returned.
vcl::TForm* TVtGenelCmpForm::FindFormClass(const QMetaObject* FClass, int FormDurumKodu)
{
    vcl::TForm* main = MainForm();
    if (!main || !FClass)
        return nullptr;
    for (int i = 0; i < main->MDIChildCount(); ++i) {
        vcl::TForm* child = main->MDIChildren(i);
        if (!child->metaObject()->inherits(FClass))
            continue;
        if (FormDurumKodu < 0)
            return child;
        if (vcl::HasProperty(child, QStringLiteral("FormDurumKodu"))
            && vcl::GetPropValue(child, QStringLiteral("FormDurumKodu")).toInt() == FormDurumKodu)
            return child;
    }
    return nullptr;
}

void TVtGenelCmpForm::FormBoyutlandir(vcl::TForm* Form, TVtFormGosterimTipi FormDurum, bool Maximized)
{
    if (!Form)
        return;
    TVtGenelCmp& genel = Cmp();
    // The position is reset to the top-left corner before the hook, so OnFormBoyutlandir can still
    // move or size the form afterwards.
    Form->SetPosition(vcl::poDefaultSizeOnly);
    Form->SetLeft(0);
    Form->SetTop(0);
    if (genel.OnFormBoyutlandir)
        genel.OnFormBoyutlandir(Form, FormDurum, Maximized);
    // With afgtNull, sizing is left to the hook alone.
    if (FormDurum == afgtNull)
        return;
    vcl::TForm* main = MainForm();
    if (!main)
        return;
    auto* tabs = qobject_cast<QWidget*>(genel.TabMenu);
    // Space kept for the tab menu: its height plus 5 when it is a widget, else 28. Example: tabs
    // 30 high in a 700-high client give a height of 665.
    const int reserved = tabs ? tabs->height() + 5 : 28;
    const int clientWidth = main->ClientWidth();
    const int clientHeight = main->ClientHeight();
    // The height changes only when the client is both wider and taller than the form; the width is
    // always set. Example: a 600x400 form in a 1000x700 client becomes 995 wide and 700 minus the
    // reserve tall.
    const bool roomier = clientWidth > Form->Width() && clientHeight > Form->Height();
    switch (FormDurum) {
    case afgtSigdirBaslikGizle:
    case afgtSigdir:
        // afgtSigdir adds the maximise icon; afgtSigdirBaslikGizle clears all border icons.
        Form->SetBorderIcons(FormDurum == afgtSigdir ? Form->BorderIcons() | vcl::biMaximize : 0);
        Form->SetWidth(clientWidth - 5);
        if (roomier)
            Form->SetHeight(clientHeight - reserved);
        if (FormDurum == afgtSigdir && Maximized)
            Form->SetWindowState(vcl::wsMaximized);
        break;
    // The current size becomes the minimum, maximise is removed, and room is left for a scroll
    // bar. Example: scroll bar 17 and client 1000x700 give a width of 978 and, when the form was
    // smaller, a height of 663.
    case afgtOrjBoyut: {
        const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        Form->Constraints()->SetMinHeight(Form->Height());
        Form->Constraints()->SetMinWidth(Form->Width());
        Form->SetBorderIcons(Form->BorderIcons() & ~vcl::biMaximize);
        Form->SetWidth(clientWidth - scrollBar - 5);
        if (roomier)
            Form->SetHeight(clientHeight - scrollBar - 20);
        break;
    }
    case afgtNull:
        break;
    }
}

void TVtGenelCmpForm::FormBoyutlandirA(vcl::TForm* Form)
{
    FormBoyutlandir(Form, Cmp().FormGosterimTipi, Cmp().FormMaximized);
}

void TVtGenelCmpForm::FormMinimizeMaximize(QObject* Sender)
{
    // The owner is tried first, then the form that contains Sender; neither being a form does
    // nothing.
    auto* form = qobject_cast<vcl::TForm*>(vcl::Owner(Sender));
    if (!form)
        form = qobject_cast<vcl::TForm*>(vcl::GetParentForm(Sender));
    if (!form)
        return;
    // A normal form is maximised only if it has the maximise icon, so afgtOrjBoyut forms, which
    // lose that icon, stay normal.
    if (form->WindowState() == vcl::wsMaximized)
        form->SetWindowState(vcl::wsNormal);
    else if (form->BorderIcons() & vcl::biMaximize)
        form->SetWindowState(vcl::wsMaximized);
}

void TVtGenelCmpForm::FormShortCut(vcl::TWMKey& Msg, bool& Handled)
{
    vcl::TForm* main = MainForm();
    // Only Tab with Ctrl, while a child is active, is acted on. Any other key returns with Handled
    // untouched, so normal handling goes on.
    if (!main || !main->ActiveMDIChild() || Msg.CharCode != VK_TAB
        || !(Msg.Shift & Qt::ControlModifier))
        return;
    vcl::TPageControl* pages = nullptr;
    // Climbs from the focused control to the nearest page control; a tab sheet met first gives its
    // own page control.
    for (QWidget* w = vcl::Application().ActiveControl(); w && !pages; w = w->parentWidget()) {
        if (auto* control = qobject_cast<vcl::TPageControl*>(w))
            pages = control;
        else if (auto* sheet = qobject_cast<vcl::TTabSheet*>(w))
            pages = sheet->PageControl();
    }
    if (pages)
        pages->DialogKey(Qt::Key_Tab, Msg.Shift);
    // Set even when no page control was found, so Ctrl+Tab is consumed whenever a child is active.
    Handled = true;
}

bool TVtGenelCmpForm::FormClose_DsKontrol(db::TDataSet* Ds)
{
    TVtGenelCmp& genel = Cmp();
    // A data set not in edit or insert state is not asked about, and the close goes on.
    if (!TVtGenelCmp::DsKontrol(Ds, dksEditInsert))
        return true;
    // The answer stays in Cevap, so the caller can read it after the call.
    genel.SetCevap(genel.MesajGosterONAY(mtFormClose));
    switch (genel.Cevap()) {
    case vcl::mrNo:
        Ds->Cancel();
        break;
    case vcl::mrYes:
        Ds->Post();
        break;
    default:
        // Any other answer raises Abort's exception, leaving this method and the caller's close
        // without a return.
        Abort();
    }
    return true;
}

bool TVtGenelCmpForm::FormClose_DsKontrolArray(const QList<db::TDataSet*>& Ds)
{
    // Null entries are skipped. An Abort from one data set stops the loop, so later data sets are
    // not asked.
    for (db::TDataSet* ds : Ds)
        if (ds)
            FormClose_DsKontrol(ds);
    return true;
}

bool TVtGenelCmpForm::ChildFormClose(vcl::TForm* AForm)
{
    if (!AForm)
        return true;
    // The 20 s limit ends the loop even if a child never closes; the loop also stops if the frame
    // itself is destroyed while messages are processed.
    QElapsedTimer started;
    started.start();
    const QPointer<vcl::TForm> frame = AForm;
    while (frame && frame->MDIChildCount() > 0 && started.elapsed() <= kChildCloseMs) {
        // The active child goes first, else the first child in MDI order.
        QPointer<vcl::TForm> child = frame->ActiveMDIChild() ? frame->ActiveMDIChild() : frame->MDIChildren(0);
        child->Close();
        // Close may already have destroyed the child; the QPointer then reads null and no message
        // is sent.
        if (child)
            vcl::SendWindowMessage(child, CM_EXIT);
        vcl::SendWindowMessage(frame, WM_NEXTDLGCTL);
        // Messages are processed and deferred deletions flushed each round, so a closed child can
        // leave the MDI list before the count is checked again.
        vcl::Application().ProcessMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Also true when the frame itself was destroyed during the loop.
    return !frame || frame->MDIChildCount() == 0;
}

void TVtGenelCmpForm::ChildFormCloseB(QWidget* Control, const QStringList& AClassNames)
{
    auto* frame = qobject_cast<vcl::TForm*>(Control);
    if (!frame)
        return;
    // Targets are gathered before any Close, so closing does not disturb the walk over
    // MDIChildren; QPointer skips any target destroyed in the meantime.
    QList<QPointer<vcl::TForm>> closing;
    for (int i = 0; i < frame->MDIChildCount(); ++i)
        if (!AClassNames.contains(vcl::ClassName(frame->MDIChildren(i))))
            closing.append(frame->MDIChildren(i));
    for (const QPointer<vcl::TForm>& child : closing)
        if (child)
            child->Close();
}

void TVtGenelCmpForm::CreateJvStorage(vcl::TForm* Form, vcl::TJvFormStorage* AJvFormStorage)
{
    if (!Form || !AJvFormStorage)
        return;
    auto* ini = new vcl::TJvAppIniFileStorage(Form);
    // Any exception from naming is swallowed, and the storage is used as created.
    try {
        vcl::SetName(ini, QStringLiteral("JvAppIniFileStorage1"));
    } catch (...) {
    }
    const QString className = vcl::ClassName(Form);
    // The class name without its first character, plus a backslash. Example: "TMusteriForm" gives
    // the path "MusteriForm\" and the file FormAyarDizini + "TMusteriForm.ini".
    AJvFormStorage->SetAppStoragePath(className.mid(1) + u'\\');
    ini->SetFileName(QStringLiteral("%1%2.ini").arg(Cmp().FormAyarDizini(), className));
    AJvFormStorage->SetAppStorage(ini);
    // Reload comes before the restore, so the placement is read from the file just assigned.
    ini->Reload();
    AJvFormStorage->RestoreFormPlacement();
}

void TVtGenelCmpForm::FormTiming(const QString& AClassName, bool AEnd)
{
    TVtGenelCmp& genel = Cmp();
    // unique_ptr frees the data object when the call ends, on every path out.
    std::unique_ptr<TVtTempData> data(new TVtTempData(&genel));
    data->SetDatabaseDelete(false);
    data->SetTableDelete(false);
    data->SetDatabaseName(genel.ProgramDizini() + QStringLiteral("TEMP/FormCreateTime.db"));
    data->SetTableName(QStringLiteral("FORMCREATE_TIME"));
    // Fields are defined on every call before Open: the auto-increment key TEMPBLKODU, FORM_NAME
    // of up to 50 characters, and three 64-bit times.
    auto key = std::make_unique<db::TAutoIncField>();
    key->SetFieldName(QStringLiteral("TEMPBLKODU"));
    key->SetProviderFlags(db::TProviderFlags(db::pfInUpdate | db::pfInWhere | db::pfInKey));
    data->AddField(std::move(key));
    auto name = std::make_unique<db::TStringField>();
    name->SetFieldName(QStringLiteral("FORM_NAME"));
    name->SetSize(50);
    data->AddField(std::move(name));
    for (const char* field : {"START_TIME", "END_TIME", "DIFF_TIME"}) {
        auto time = std::make_unique<db::TLargeintField>();
        time->SetFieldName(QString::fromLatin1(field));
        data->AddField(std::move(time));
    }
    data->VT_SQL()->SetText(QStringLiteral("SELECT * FROM FORMCREATE_TIME"));
    data->Open();
    // One row per class name: an existing row is edited, so each creation overwrites that class's
    // previous timing.
    if (data->Locate(QStringLiteral("FORM_NAME"), Variant(AClassName))) {
        data->Edit();
    } else {
        data->Append();
        data->FieldByName(QStringLiteral("FORM_NAME"))->SetAsString(AClassName);
    }
    const qint64 now = TickCount();
    // A start writes only START_TIME; the end subtracts the stored start. Example: start 1000 and
    // end 1450 give DIFF_TIME 450 ms.
    if (!AEnd) {
        data->FieldByName(QStringLiteral("START_TIME"))->SetAsLargeInt(now);
    } else {
        data->FieldByName(QStringLiteral("END_TIME"))->SetAsLargeInt(now);
        data->FieldByName(QStringLiteral("DIFF_TIME"))
            ->SetAsLargeInt(now - data->FieldByName(QStringLiteral("START_TIME"))->AsLargeInt());
    }
    data->Post();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_form)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("FormClose_DsKontrolArray", &TVtGenelCmp::FormClose_DsKontrolArray, "Ds").AcceptsNil("Ds")
        .Method("FindFormClass",
                [](TVtGenelCmp&, const QMetaObject* FClass, int FormDurumKodu) {
                    // FindFormClass is static, so the wrapper ignores the instance it is called
                    // on.
                    return TVtGenelCmp::FindFormClass(FClass, FormDurumKodu);
                },
                "FClass, FormDurumKodu")
        // A form class reached by name is made through the registry's factory of that class.
        .Method("FormGoster",
                [](TVtGenelCmp& AGenel, const rtti::TRttiClass* FClass, vcl::TForm*& Form, bool Showing, bool MultiCreate,
                   const TTamrixFormYetkiKontrol& FormYetkiKontrol, const TVtGenelCmpForm::TNotifyEvent& AssignFormHeader,
                   QObject* VtTabMenu, bool Performans_KSY, bool Performans_VKEND, QObject* VtExtPopup,
                   qint16 MultiCreateDurumKodu, bool SinirsizMultiForm, QObject* FormOwner, const TStepStateEvent& AStepState) {
                    // Only a registry class that has a meta-object and inherits TForm is accepted;
                    // anything else raises EInvalidCast before any form is touched.
                    if (!FClass || !FClass->Meta() || !FClass->InheritsFrom(u"TForm"))
                        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
                    // The factory builds through the registry class, so forms known only by name
                    // are made as that class and then cast to TForm.
                    const TFormClass formClass{FClass->Meta(), [FClass](QObject* AOwner) {
                                                   return FClass->Create(rtti::TObjectRef::Of(AOwner)).As<vcl::TForm>();
                                               }};
                    // The caller's raw reference is wrapped for FormGoster and written back
                    // afterwards, as the found form, the new form, or nullptr if it was destroyed.
                    QPointer<vcl::TForm> form = Form;
                    AGenel.FormGoster(formClass, form, Showing, MultiCreate, FormYetkiKontrol, AssignFormHeader, VtTabMenu,
                                      Performans_KSY, Performans_VKEND, VtExtPopup, MultiCreateDurumKodu, SinirsizMultiForm,
                                      FormOwner, AStepState);
                    Form = form.data();
                },
                "FClass, Form, Showing, MultiCreate, FormYetkiKontrol: TTamrixFormYetkiKontrol, AssignFormHeader: TNotifyEvent, "
                "VtTabMenu, Performans_KSY, Performans_VKEND, VtExtPopup, MultiCreateDurumKodu, SinirsizMultiForm, FormOwner, "
                "AStepState: TStepStateEvent").AcceptsNil("Form, VtTabMenu, VtExtPopup, FormOwner")
        .Field("FVtFFormExtPopup", &TVtGenelCmp::FVtFFormExtPopup)
        .Method("FormBoyutlandir", &TVtGenelCmp::FormBoyutlandir, "Form, FormDurum, Maximized")
        .Method("FormBoyutlandirA", &TVtGenelCmp::FormBoyutlandirA, "Form")
        .Method("FormMinimizeMaximize", &TVtGenelCmp::FormMinimizeMaximize, "Sender").OfInstance()
        .Method("FormClose_DsKontrol", &TVtGenelCmp::FormClose_DsKontrol, "Ds")
        .Method("ChildFormClose", &TVtGenelCmp::ChildFormClose, "AForm").OfInstance()
        .Method("ChildFormCloseB", &TVtGenelCmp::ChildFormCloseB, "Control, AClassNames").OfInstance()
        .Method("CreateJvStorage", &TVtGenelCmp::CreateJvStorage, "Form, AJvFormStorage");
}
