// The form family of TVtGenelCmp: the walk of FormGoster over a new form's components, the
// navigator buttons and the list forms' filter button.
#include "vtlib/genel/vtgenelcmp_form.h"

#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_form_p.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/stabsheet.h"
#include "platform/vcl/toolbar.h"

#include <QToolButton>

#include <algorithm>

namespace vt {

namespace {

// Letters no accelerator goes on: the blank, A and the Turkish letters.
bool NoAccel(QChar AChar)
{
    static const QString skipped = QStringLiteral(" AaÇĞİÖŞÜçğıöşü");
    // Checked case-sensitively, so of the uppercase letters only A and the listed Turkish capitals
    // are skipped.
    return skipped.contains(AChar);
}

// The status bar's buttons write in the bar's plain face: no bold, italic, underline or strike-out.
void PlainFont(QWidget* AButton)
{
    QFont font = AButton->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    AButton->setFont(font);
}

}  // namespace

QString genel::TabSheetAccelCaption(const QString& ACaption, QString& AUsed)
{
    // Example: AUsed "g" and caption "Genel". G is taken (case is ignored) and is not last, so "e"
    // gets the mark: "G&enel", and AUsed becomes "ge". A caption of only skipped characters gets
    // "&" at its end.
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        const QChar c = ACaption.at(i);
        const bool last = i == ACaption.size() - 1;
        // Only the last character may repeat a used letter, so a caption with a non-skipped last
        // character always gets its mark inside.
        if (NoAccel(c) || (AUsed.contains(c, Qt::CaseInsensitive) && !last))
            continue;
        // A one-character caption does not reserve its letter for later sheets.
        if (ACaption.size() > 1)
            AUsed += c;
        return ACaption.left(i) + u'&' + ACaption.mid(i);
    }
    return ACaption + u'&';
}

void TVtGenelCmpForm::WalkComponents(QObject* AOwner, TWalk& AWalk)
{
    // Components are visited in the owner's order. A frame is handled itself and then its own
    // components, so nested frames are walked too.
    for (QObject* component : vcl::Components(AOwner)) {
        WalkComponent(component, AWalk);
        if (vcl::InheritsFrom(component, QStringLiteral("TCustomFrame")))
            WalkComponents(component, AWalk);
    }
}

// The else-if chain acts on the first matching kind only. The checks after it (calc edits,
// F_Collate, tool bars, panel bevel, trigger) run for every component.
void TVtGenelCmpForm::WalkComponent(QObject* AComponent, TWalk& AWalk)
{
    TVtGenelCmp& genel = Cmp();
    const QString name = vcl::Name(AComponent);
    static const char* const kRecordButtons[] = {"BtnFirst", "BtnPrior", "BtnNext", "BtnLast"};

    // list stays in scope, so ActionDS is matched only when the component is an action list.
    if (auto* list = qobject_cast<vcl::TActionList*>(AComponent); list && name == u"ActionKS") {
        AWalk.ActionKS = list;
        genel.KisayolAktarForm(list);
    } else if (list && name == u"ActionDS") {
        genel.KisayolAktarNavigator(list);
    } else if (auto* navigator = qobject_cast<vcl::TsDBNavigator*>(AComponent)) {
        genel.NavigatorResimAktar(navigator);
    } else if (auto* button = qobject_cast<QToolButton*>(AComponent);
               button && vcl::InheritsFrom(button, QStringLiteral("TSpeedButton"))
               && std::any_of(std::begin(kRecordButtons), std::end(kRecordButtons),
                              [&](const char* n) { return name == QLatin1String(n); })) {
        // Each button goes in the slot of its name, the order NavigatorButtons uses for captions
        // and image offsets.
        for (int i = 0; i < 4; ++i)
            if (name == QLatin1String(kRecordButtons[i]))
                AWalk.RecordButtons[i] = button;
    } else if (auto* action = qobject_cast<vcl::TAction*>(AComponent); action && name == u"KAYIT_SAYISI") {
        // With Performans_KSY set, the record-count action is hidden and disabled.
        action->setVisible(!AWalk.Performans_KSY);
        action->setEnabled(!AWalk.Performans_KSY);
    } else if (auto* grid = qobject_cast<TVTRXDBGrid*>(AComponent)) {
        grid->SetKeyVK_END(AWalk.Performans_VKEND);
        grid->SetUseXPThemes(false);
        grid->SetBooleanEditor(false);
        grid->SetTitleButtonAllowMove(true);
        grid->SetVtGenel1(&genel);
        if (AWalk.ListForm)
            grid->SetVt_Options(grid->Vt_Options() | Export_Graphics);
    } else if (auto* sheet = qobject_cast<vcl::TsTabSheet*>(AComponent)) {
        // Sheets share UsedAccels in walk order, so two sheets of the form do not take the same
        // letter.
        sheet->SetCaption(genel::TabSheetAccelCaption(sheet->Caption(), AWalk.UsedAccels));
        sheet->OnShow = [](vcl::TTabSheet& Sender) { TVtGenelCmp::TabSheetOnShow(&Sender); };
        if (vcl::TPageControl* pages = sheet->PageControl()) {
            pages->OnChanging = [](vcl::TPageControl& Sender, bool& AllowChange) {
                TVtGenelCmp::PageControlChange(&Sender, AllowChange);
            };
            // Tells FormGoster to install the Ctrl+Tab shortcut hook.
            AWalk.PageControlFound = true;
        }
    } else if (auto* bar = qobject_cast<vcl::TsStatusBar*>(AComponent)) {
        // Only the first status bar is kept; ListFormButton puts the filter button on it.
        if (!AWalk.StatusBar)
            AWalk.StatusBar = bar;
    } else if (auto* combo = qobject_cast<vcl::TsComboBox*>(AComponent); combo && !combo->OnDropDown) {
        // An existing OnDropDown is kept. The handler holds a QPointer, so it does nothing once
        // the component is gone.
        combo->OnDropDown = [component = QPointer<TVtGenelCmp>(&genel)](QObject* Sender) {
            if (component)
                component->ComboDropDown(Sender);
        };
    } else if (auto* edit = qobject_cast<TVtFiltreEdit*>(AComponent)) {
        edit->DatabaseType = qint16(genel.DatabaseType());
    } else if (auto* time = qobject_cast<TVtFiltreTimeEdit*>(AComponent)) {
        time->DatabaseType = qint16(genel.DatabaseType());
    } else if (auto* date = qobject_cast<TVtFiltreDateEdit*>(AComponent)) {
        date->DatabaseType = qint16(genel.DatabaseType());
        date->SetF_FieldType(genel.DBDateType);
    } else if (auto* storage = qobject_cast<vcl::TJvFormStorage*>(AComponent)) {
        if (!AWalk.FormStorage)
            AWalk.FormStorage = storage;
    } else if (auto* ini = qobject_cast<vcl::TJvAppIniFileStorage*>(AComponent)) {
        if (!AWalk.IniStorage)
            AWalk.IniStorage = ini;
    } else if (auto* provider = qobject_cast<vcl::TsSkinProvider*>(AComponent)) {
        // The last provider found is kept, unlike the storages and the status bar, where the first
        // wins.
        AWalk.SkinProvider = provider;
    } else if (auto* panel = qobject_cast<vcl::TsPanel*>(AComponent);
               panel && panel->BevelInner() == vcl::bvNone && panel->BevelOuter() == vcl::bvNone) {
        // Only panels with neither bevel get BARTITLE.
        panel->SetSkinSection(QStringLiteral("BARTITLE"));
    } else if (auto* dbDate = qobject_cast<vcl::TsDBDateEdit*>(AComponent)) {
        dbDate->SetReadOnly(false);
    } else if (auto* group = qobject_cast<vcl::TsGroupBox*>(AComponent)) {
        group->SetParentBackground(true);
    }

    if (auto* calc = qobject_cast<vcl::TJvCalcEdit*>(AComponent)) {
        calc->SetDecimalPlacesAlwaysShown(true);
        calc->SetFormatOnEditing(true);
    }
    if (AComponent->isWidgetType() && vcl::HasProperty(AComponent, QStringLiteral("F_Collate")))
        vcl::SetStrProp(AComponent, QStringLiteral("F_Collate"), genel.DBCollate());
    if (auto* toolBar = qobject_cast<vcl::TsToolBar*>(AComponent); toolBar && !genel.TurkceAraYuz())
        genel.SetToolBarWidth(toolBar);
    // Runs for every panel, after the chain: with the skin manager active, a flat outer bevel
    // becomes raised, including panels just given BARTITLE.
    if (auto* panel = qobject_cast<vcl::TsPanel*>(AComponent);
        panel && panel->BevelOuter() == vcl::bvNone && vcl::SkinManagerActive())
        panel->SetBevelOuter(vcl::bvRaised);
    // Called once per component visited, with the form rather than the component.
    if (genel.AfterFormComponentCreateTrigger)
        genel.AfterFormComponentCreateTrigger(AWalk.Form);
}

void TVtGenelCmpForm::NavigatorButtons(TWalk& AWalk)
{
    TVtGenelCmp& genel = Cmp();
    static const char* const kCaptions[] = {"İlk Kayıt", "Önceki", "Sonraki", "Son Kayıt"};
    // nullptr when there is no large template; the buttons then change only in layout, font and
    // caption.
    vcl::TsDBNavigator* navigator = genel.DBNavigator32();
    for (int i = 0; i < 4; ++i) {
        QToolButton* button = AWalk.RecordButtons[i];
        if (!button)
            continue;
        auto* speed = qobject_cast<vcl::TsSpeedButton*>(button);
        // Without the large template the buttons keep their glyphs and hints.
        if (navigator) {
            if (speed) {
                speed->SetImages(navigator->Images());
                // Button i takes FirstImageIndex + i. Example: a first index of 10 gives BtnLast
                // image 13.
                speed->SetImageIndex(navigator->FirstImageIndex() + i);
            }
            const QStringList hints = navigator->Hints();
            if (i < hints.size())
                button->setToolTip(hints.at(i));
        }
        if (speed) {
            speed->SetLayout(vcl::blGlyphLeft);
            speed->SetNumGlyphs(1);
            // The caption shows only on buttons wider than 84 pixels.
            speed->SetShowCaption(button->width() > 84);
        }
        PlainFont(button);
        // Set through the Caption property, so it works for any button kind the walk stored.
        vcl::SetStrProp(button, QStringLiteral("Caption"), genel._(QString::fromUtf8(kCaptions[i])));
    }
}

void TVtGenelCmpForm::ListFormButton(vcl::TForm* AForm, TWalk& AWalk, QObject* VtExtPopup)
{
    // The button needs all three: a list form, a status bar and a popup object.
    if (!AWalk.ListForm || !AWalk.StatusBar || !VtExtPopup)
        return;
    TVtGenelCmp& genel = Cmp();
    // The menu is the popup object itself when it is a TPopupMenu, else the menu of an
    // IVtFFormExtPopup, else its PopupMenu property. The button is made even when none gives a
    // menu.
    auto* menu = qobject_cast<vcl::TPopupMenu*>(VtExtPopup);
    if (auto* popup = qobject_cast<IVtFFormExtPopup*>(VtExtPopup); !menu && popup)
        menu = popup->PopupMenu();
    if (!menu)
        menu = qobject_cast<vcl::TPopupMenu*>(vcl::GetObjectProp(VtExtPopup, QStringLiteral("PopupMenu")));
    vcl::TsStatusBar* bar = AWalk.StatusBar;
    auto* button = new vcl::TsSpeedButton(bar);
    button->setObjectName(QStringLiteral("Button_FiltreKaydet"));
    // The bar is the parent while the form is the owner, so FindComponent on the form finds the
    // button by name for the Ctrl+G action.
    vcl::SetOwner(button, AForm);
    PlainFont(button);
    // Placed 20 px left of the bar's right end and 180 wide; the top and right anchors keep that
    // gap as the bar resizes. Example: a bar 800 wide gives x 600.
    button->setGeometry(bar->width() - 180 - 20, 3, 180, 17);
    button->SetCaption(genel._(QStringLiteral("Filtreleme Seçenekleri")));
    button->setToolTip(button->Caption() + QStringLiteral(" (Ctrl+G)"));
    button->setProperty("ShowHint", true);
    vcl::SetAnchors(button, vcl::AnchorSet({vcl::akTop, vcl::akRight}));
    button->setCursor(Qt::PointingHandCursor);
    button->SetButtonStyle(vcl::tbsDropDown);
    button->SetDropdownMenu(menu);
    button->show();
    // Ctrl+G is added only when the form has an ActionKS list.
    if (AWalk.ActionKS) {
        auto* action = new vcl::TAction(AForm);
        action->SetShortCut(vcl::TextToShortCut(QStringLiteral("Ctrl+G")));
        // Finds the button on the list's form when pressed, as the criteria menu may be rebuilt.
        action->OnExecute = [list = QPointer<vcl::TActionList>(AWalk.ActionKS)](vcl::TAction&) {
            QObject* form = list ? vcl::Owner(list) : nullptr;
            if (auto* filter = qobject_cast<vcl::TsSpeedButton*>(vcl::FindComponent(form, QStringLiteral("Button_FiltreKaydet"))))
                filter->Click();
        };
        AWalk.ActionKS->AddAction(action);
    }
    // Stored on the component, so FVtFFormExtPopup refers to the last list form set up this way.
    genel.FVtFFormExtPopup = VtExtPopup;
}

}  // namespace vt
