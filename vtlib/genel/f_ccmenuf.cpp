/*
 * Builds the shared edit menu form: standard edit actions plus a look action, each mirrored by a
 * popup item, and a hidden panel with a colour picker, a font button, a reset button, OK and
 * Cancel. Each popup records the edit it was opened on, its section name and the current style
 * file, and presets the font dialog and colour picker from that edit. The look action shows the
 * panel through PanelFormGoster. On OK with a changed look, it writes five values into the edit's
 * section, saves the file and reapplies them through TCustomContextMenu::LoadCompStyle.
 */
#include "vtlib/genel/f_ccmenuf.h"

#include "vtlib/genel/customcontextmenu.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/inifiles.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scolorselect.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/stdactns.h"

namespace vt {

namespace {

// The translation of a text of the form.
QString T(const char* AText)
{
    // Texts are UTF-8 in the source; without DefaultGenelCmp the text is returned untranslated.
    const QString text = QString::fromUtf8(AText);
    TVtGenelCmp* genel = DefaultGenelCmp();
    return genel ? genel->_(text) : text;
}

template <typename C>
C* Owned(TF_CCMenuF* AForm, C* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

}  // namespace

TF_CCMenuF::TF_CCMenuF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("F_CCMenuF"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    ActionKS = Owned(this, new vcl::TActionList(this), "ActionKS");
    EditUndo1 = Owned(this, new vcl::TEditUndo(this), "EditUndo1");
    EditCut1 = Owned(this, new vcl::TEditCut(this), "EditCut1");
    EditCopy1 = Owned(this, new vcl::TEditCopy(this), "EditCopy1");
    EditPaste1 = Owned(this, new vcl::TEditPaste(this), "EditPaste1");
    EditDelete1 = Owned(this, new vcl::TEditDelete(this), "EditDelete1");
    EditSelectAll1 = Owned(this, new vcl::TEditSelectAll(this), "EditSelectAll1");
    ActionGorunumAyari = Owned(this, new vcl::TAction(this), "ActionGorunumAyari");
    const struct {
        vcl::TAction* Action;
        const char* Caption;
    } actions[] = {{EditUndo1, "Geri Al"}, {EditCut1, "Kes"},           {EditCopy1, "Kopyala"},
                   {EditPaste1, "Yapıştır"}, {EditDelete1, "Sil"},      {EditSelectAll1, "Tümünü Seç"},
                   {ActionGorunumAyari, "Görünüm Ayarı"}};
    // Every action, the look action included, goes into ActionKS; only the look action gets a
    // handler here.
    for (const auto& a : actions) {
        a.Action->SetCaption(T(a.Caption));
        ActionKS->AddAction(a.Action);
    }
    ActionGorunumAyari->OnExecute = [this](vcl::TAction&) { ActionGorunumAyariExecute(); };

    CustomPopupMenu = Owned(this, new vcl::TPopupMenu(this), "CustomPopupMenu");
    CustomPopupMenu->OnPopup = [this](vcl::TPopupMenu&) { CustomPopupMenuPopup(); };
    const struct {
        const char* Name;
        vcl::TAction* Action;
    } items[] = {{"GeriAl1", EditUndo1},     {"N1", nullptr},        {"Kes1", EditCut1},
                 {"Kopyala1", EditCopy1},    {"Yapistir1", EditPaste1}, {"Sil1", EditDelete1},
                 {"N2", nullptr},            {"TumunuSec1", EditSelectAll1}, {"N3", nullptr},
                 {"GorunumAyari1", ActionGorunumAyari}};
    for (const auto& i : items) {
        auto* item = Owned(this, new vcl::TMenuItem(this), i.Name);
        // An entry without an action becomes a separator line; N1 to N3 divide undo, the clipboard
        // group, select-all and the look item.
        if (!i.Action) {
            item->SetCaption(vcl::cLineCaption);
        } else {
            // The item follows its action, as an action link does.
            vcl::TAction* action = i.Action;
            item->SetCaption(action->Caption());
            item->OnClick = [action](vcl::TMenuItem&) { action->Execute(); };
            // The item is the connection's receiver, so the link ends when the item is destroyed;
            // the lambda holds the action pointer itself, not the loop entry.
            connect(action, &QAction::changed, item, [item, action] {
                item->SetCaption(action->Caption());
                item->setEnabled(action->isEnabled());
            });
        }
        CustomPopupMenu->Items()->Add(item);
    }

    // The panel is never shown on this form; ActionGorunumAyariExecute hands it to
    // PanelFormGoster.
    PanelFontStyle = Owned(this, new vcl::TsPanel(this), "PanelFontStyle");
    PanelFontStyle->resize(353, 217);
    PanelFontStyle->SetCaption(QString());
    PanelFontStyle->hide();

    ColorSelectArkaPlan = Owned(this, new vcl::TsColorSelect(PanelFontStyle), "ColorSelectArkaPlan");
    ColorSelectArkaPlan->SetCaption(T("Arka Plan Rengi"));
    // Three full-width buttons at y 20, 66 and 112, 46 px apart; OK and Cancel share the row at y
    // 170.
    ColorSelectArkaPlan->setGeometry(24, 20, 305, 36);
    ColorSelectArkaPlan->SetFlat(false);

    sBitBtnAS5 = Owned(this, new vcl::TsBitBtn(PanelFontStyle), "sBitBtnAS5");
    sBitBtnAS5->SetCaption(T("Yazı Görünümü"));
    sBitBtnAS5->setGeometry(24, 66, 305, 36);
    sBitBtnAS5->OnClick = [this](vcl::TButton&) { sBitBtnAS5Click(); };

    sBitBtnAS1 = Owned(this, new vcl::TsBitBtn(PanelFontStyle), "sBitBtnAS1");
    sBitBtnAS1->SetCaption(T("Varsayılan Görünümü Yükle"));
    sBitBtnAS1->setGeometry(24, 112, 305, 36);
    sBitBtnAS1->OnClick = [this](vcl::TButton&) { sBitBtnAS1Click(); };

    VtWinButton12 = Owned(this, new vcl::TsBitBtn(PanelFontStyle), "VtWinButton12");
    VtWinButton12->SetCaption(T("Tamam"));
    // mrOk is the result ActionGorunumAyariExecute needs before it writes anything; Cancel's
    // mrCancel makes it return.
    VtWinButton12->SetModalResult(vcl::mrOk);
    VtWinButton12->SetDefault(true);
    VtWinButton12->setGeometry(84, 170, 90, 32);

    VtWinButton13 = Owned(this, new vcl::TsBitBtn(PanelFontStyle), "VtWinButton13");
    VtWinButton13->SetCaption(T("İptal"));
    VtWinButton13->SetModalResult(vcl::mrCancel);
    VtWinButton13->setGeometry(180, 170, 90, 32);

    FontDialog1 = Owned(this, new vcl::TFontDialog(this), "FontDialog1");
    DoCreate();
}

TF_CCMenuF::~TF_CCMenuF() = default;

QString TF_CCMenuF::SectionOf(const QWidget* ACustomEdit)
{
    // Owner class and control name joined by "_", the same key LoadCompStyle reads; an edit that
    // is renamed or given another owner no longer finds its stored look.
    return QStringLiteral("%1_%2").arg(vcl::ClassName(vcl::Owner(ACustomEdit)), vcl::Name(ACustomEdit));
}

void TF_CCMenuF::CustomPopupMenuPopup()
{
    TVtGenelCmp* genel = DefaultGenelCmp();
    // Run against this form on every popup, before the edit is looked at.
    if (genel && genel->FileSearch()) {
        genel->FileSearch()->ReLoadOrginal(this);
        genel->FileSearch()->DilDosyasiYukle(this, true);
    }
    // A popup component that is not a widget gives null here, which later stops the look action.
    FCustomEdit = qobject_cast<QWidget*>(CustomPopupMenu->PopupComponent());
    // Taken again on each popup, so a file reloaded for another user is the one written to.
    StyleIni = TCustomContextMenu::StyleFile();
    for (vcl::TEditAction* action : {EditUndo1, EditCut1, EditCopy1, EditPaste1, EditDelete1, EditSelectAll1})
        action->Update();
    if (!FCustomEdit)
        return;
    SectionName = SectionOf(FCustomEdit);
    // The dialog font and the colour picker start from the edit's own look, so leaving them
    // untouched yields a look equal to the current one.
    FontDialog1->Font()->Assign(FCustomEdit->font());
    FontDialog1->Font()->SetColor(vcl::ControlFontColor(FCustomEdit));
    ColorSelectArkaPlan->SetColorValue(vcl::ControlColor(FCustomEdit));
}

void TF_CCMenuF::ActionGorunumAyariExecute()
{
    TVtGenelCmp* genel = DefaultGenelCmp();
    if (!genel || !FCustomEdit || !StyleIni)
        return;
    // Any result but mrOk, such as Cancel or the reset button's mrCancel, ends here; FCustomEdit
    // is tested again after the dialog returns.
    if (genel->PanelFormGoster(PanelFontStyle, T("Görünüm Ayarı"), true, false, false) != vcl::mrOk || !FCustomEdit)
        return;
    const QFont current = FCustomEdit->font();
    const vcl::TFont& chosen = *FontDialog1->Font();
    // Background colours are compared after ColorToRGB, so a system colour and its RGB value count
    // as equal. Example: OK with nothing changed makes all five parts equal, so the method returns
    // and the edit gains no section.
    const bool sameLook = vcl::ColorToRGB(ColorSelectArkaPlan->ColorValue()) == vcl::ColorToRGB(vcl::ControlColor(FCustomEdit))
                          && chosen.Color() == vcl::ControlFontColor(FCustomEdit) && chosen.Size() == current.pointSize()
                          && chosen.Name() == current.family() && int(chosen.Style()) == vcl::FontStyleBits(current);
    if (sameLook)
        return;
    // The colour is stored as chosen, so a system colour keeps its own number rather than its RGB
    // value.
    StyleIni->WriteInteger(SectionName, QStringLiteral("COLOR"), ColorSelectArkaPlan->ColorValue());
    StyleIni->WriteInteger(SectionName, QStringLiteral("FONT_COLOR"), chosen.Color());
    StyleIni->WriteInteger(SectionName, QStringLiteral("FONT_SIZE"), chosen.Size());
    StyleIni->WriteString(SectionName, QStringLiteral("FONT_NAME"), chosen.Name());
    StyleIni->WriteInteger(SectionName, QStringLiteral("FONT_STYLE"), int(chosen.Style()));
    // UpdateFile writes the in-memory file to disk; without it the change would stay only in this
    // process.
    StyleIni->UpdateFile();
    // Reapplied at once from the file just written; LoadCompStyle changes nothing while the
    // feature is off.
    TCustomContextMenu::LoadCompStyle(FCustomEdit);
}

void TF_CCMenuF::sBitBtnAS5Click()
{
    // The dialog works on FontDialog1's font in place and its result is not checked; that font is
    // read only after the panel's OK.
    FontDialog1->Execute();
}

void TF_CCMenuF::sBitBtnAS1Click()
{
    if (StyleIni) {
        // Erasing the section makes LoadCompStyle find nothing next time; the look now on screen
        // is not reverted.
        StyleIni->EraseSection(SectionName);
        StyleIni->UpdateFile();
    }
    if (TVtGenelCmp* genel = DefaultGenelCmp())
        genel->MesajBilgi(T("Ayarların aktif olabilmesi için formu yeniden açınız."), 1, nullptr);
    // The panel's parent form is the dialog around it, and its mrCancel makes
    // ActionGorunumAyariExecute return without writing the section back. The test against this
    // form keeps the menu form from getting that result when the panel is not hosted elsewhere.
    if (auto* dialog = qobject_cast<vcl::TForm*>(vcl::GetParentForm(PanelFontStyle)); dialog && dialog != this)
        dialog->SetModalResult(vcl::mrCancel);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_ccmenu)
{
    using namespace vt;
    rtti::Class<TF_CCMenuF>(r, "TF_CCMenuF", "F_CCMenuU")
        .Field("SectionName", &TF_CCMenuF::SectionName)
        .Method("CustomPopupMenuPopup", &TF_CCMenuF::CustomPopupMenuPopup)
        .Method("ActionGorunumAyariExecute", &TF_CCMenuF::ActionGorunumAyariExecute)
        .Method("sBitBtnAS5Click", &TF_CCMenuF::sBitBtnAS5Click)
        .Method("sBitBtnAS1Click", &TF_CCMenuF::sBitBtnAS1Click);
    // TCustomContextMenu has only static methods, yet the registry is given a deleter for its
    // instances.
    r.Family(typeid(TCustomContextMenu)).Free = [](void* p) { delete static_cast<TCustomContextMenu*>(p); };
    rtti::Class<TCustomContextMenu>(r, "TCustomContextMenu", "CustomContextMenuU")
        .Parent("TObject")
        .Method("Initalize", &TCustomContextMenu::Initalize)
        .Method("Finalize", &TCustomContextMenu::Finalize)
        .Method("AddComponentContextMenu", &TCustomContextMenu::AddComponentContextMenu, "AComponent")
        .Method("LoadCompStyle", &TCustomContextMenu::LoadCompStyle, "ACustomEdit");
    // Each class is looked up by the name registered above and then registered.
    for (const char* name : {"TF_CCMenuF", "TCustomContextMenu"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
