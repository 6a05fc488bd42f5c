/*
 * Builds the skin settings dialog in code and ties each control to the skin manager held in
 * SkinManager. The constructor places labels, check boxes, a folder edit, a skin combo and two
 * track bars at fixed pixel positions, sets the tab order, hooks each control's handler and only
 * then calls DoCreate. FormShow fills the controls from the manager, and most later changes go to
 * the manager at once; the track bars act only on mouse release. sBitBtn1 writes the control
 * values through WriteSkinSettings to the manager's file, and sBitBtn2 has the manager run
 * AyarYukle. Without a manager, every handler returns before touching one.
 */
#include "vtlib/controls/vtskinsettingf.h"

#include "platform/vcl/application.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdirectoryedit.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/strackbar.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/sskinmanagervt.h"
#include "vtlib/controls/vtalphacontrol.h"

namespace vt {

namespace {

// The colour given to labels and check boxes; it is converted with vcl::ColorToQColor.
constexpr int kLabelColor = 3484708;

// Sizes are set with setPixelSize, so every size passed here is in pixels, not points.
QFont Font(const char* AFamily, int APixels, bool ABold)
{
    QFont font(QString::fromLatin1(AFamily));
    font.setPixelSize(APixels);
    font.setBold(ABold);
    return font;
}

// The same colour goes into the WindowText, ButtonText and Text roles, so labels, check boxes and
// text-drawing controls all show it.
void SetFontColor(QWidget* AControl, int AColor)
{
    QPalette palette = AControl->palette();
    const QColor color = vcl::ColorToQColor(AColor);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    AControl->setPalette(palette);
}

}  // namespace

TVtSkinSettingF::TVtSkinSettingF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("VtSkinSettingF"));
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    vcl::SetControlColor(this, vcl::clBtnFace);
    setFont(Font("Tahoma", 11, true));
    SetClientWidth(398);
    SetClientHeight(300);

    // A bounds width above zero gives a fixed-size, right-aligned label. A zero width only moves
    // the label and keeps it auto-sized. For example, sLabel1 at (326, 128) grows with the number
    // it shows.
    const auto label = [this](const char* AName, const char* ACaption, const QRect& ABounds) {
        auto* result = Owned(this, new vcl::TsLabel(this), AName);
        result->SetCaption(QString::fromUtf8(ACaption));
        if (ABounds.width() > 0) {
            result->SetAutoSize(false);
            result->setGeometry(ABounds);
            result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            result->move(ABounds.topLeft());
        }
        SetFontColor(result, kLabelColor);
        return result;
    };
    // The title goes through the label helper and is then centred and enlarged, which replaces the
    // helper's right alignment.
    sLabelFX1 = label("sLabelFX1", "Tema Ayarları", QRect(8, -5, 408, 50));
    sLabelFX1->setAlignment(Qt::AlignCenter);
    sLabelFX1->setFont(Font("Tahoma", 21, true));
    Bevel3 = Owned(this, new vcl::TBevel(this), "Bevel3");
    Bevel3->setGeometry(4, 38, 390, 7);
    Bevel3->SetShape(vcl::bsTopLine);
    Bevel3->SetStyle(vcl::bsRaised);

    const auto check = [this](const char* AName, const char* ACaption, const QRect& ABounds) {
        auto* result = Owned(this, new vcl::TsCheckBox(QString::fromUtf8(ACaption), this), AName);
        result->setGeometry(ABounds);
        SetFontColor(result, kLabelColor);
        return result;
    };
    CheckTema = check("CheckTema", "Tema Kullan", QRect(131, 44, 89, 20));
    // The navy set here replaces the label colour that the check helper has just applied.
    SetFontColor(CheckTema, vcl::clNavy);

    sLabel3 = label("sLabel3", "Tema Dizini", QRect(2, 69, 119, 21));
    DirEditTEMA = Owned(this, new vcl::TsDirectoryEdit(this), "DirEditTEMA");
    DirEditTEMA->setGeometry(131, 69, 250, 21);
    DirEditTEMA->SetDirectInput(false);

    Label2 = label("Label2", "Tema", QRect(2, 96, 119, 21));
    ComboTEMA = Owned(this, new vcl::TsComboBox(this), "ComboTEMA");
    ComboTEMA->setGeometry(131, 96, 250, 21);
    // As a drop-down list the combo takes only listed items, so its Text is one of the manager's
    // skin names or empty.
    ComboTEMA->SetStyle(vcl::csDropDownList);

    // Both bars share the same left edge, width and height, with a tick every 36 steps. The hue
    // range 0..360 gives 11 ticks, and the saturation range -100..100 takes the same spacing.
    const auto track = [this](const char* AName, int ATop, int AMin, int AMax) {
        auto* result = Owned(this, new vcl::TsTrackBar(this), AName);
        result->setGeometry(131, ATop, 187, 29);
        result->setRange(AMin, AMax);
        result->setTickInterval(36);
        return result;
    };
    Label3 = label("Label3", "Renk", QRect(2, 124, 119, 29));
    sTrackBar1 = track("sTrackBar1", 124, 0, 360);
    // The value labels start at "0" and are auto-sized; FormShow and the mouse-up handlers replace
    // their text.
    sLabel1 = label("sLabel1", "0", QRect(326, 128, 0, 0));
    sLabel1->setFont(Font("Arial", 13, true));
    Label4 = label("Label4", "Renk Doygunluğu", QRect(2, 157, 119, 29));
    sTrackBar2 = track("sTrackBar2", 157, -100, 100);
    sLabel2 = label("sLabel2", "0", QRect(326, 164, 0, 0));
    sLabel2->setFont(Font("Arial", 13, true));

    CheckAnimation = check("CheckAnimation", "Pencere Animasyonlarını Kullan", QRect(131, 193, 197, 20));
    CheckBoxExtendedBorder =
        check("CheckBoxExtendedBorder", "Pencere Kenarlıklarında Gölge Göster", QRect(131, 217, 230, 20));

    sBitBtn1 = Owned(this, new TsBitBtnVT(this), "sBitBtn1");
    sBitBtn1->SetCaption(QStringLiteral("Tamam"));
    sBitBtn1->setGeometry(104, 257, 100, 30);
    sBitBtn1->SetDefault(true);
    // The button is both default and cancel, so Enter and Escape each run sBitBtn1Click.
    sBitBtn1->SetCancel(true);
    sBitBtn1->setCursor(Qt::PointingHandCursor);
    sBitBtn2 = Owned(this, new TsBitBtnVT(this), "sBitBtn2");
    sBitBtn2->SetCaption(QStringLiteral("Kapat"));
    sBitBtn2->setGeometry(216, 257, 100, 30);
    // Its modal result is mrOk, so in a modal run a click also closes the dialog after
    // sBitBtn2Click has run.
    sBitBtn2->SetModalResult(vcl::mrOk);
    sBitBtn2->setCursor(Qt::PointingHandCursor);

    // The tab order runs through the skin controls and both buttons first, and only then reaches
    // the two window check boxes, which is not their order on screen.
    QWidget::setTabOrder(CheckTema, DirEditTEMA);
    QWidget::setTabOrder(DirEditTEMA, ComboTEMA);
    QWidget::setTabOrder(ComboTEMA, sTrackBar1);
    QWidget::setTabOrder(sTrackBar1, sTrackBar2);
    QWidget::setTabOrder(sTrackBar2, sBitBtn1);
    QWidget::setTabOrder(sBitBtn1, sBitBtn2);
    QWidget::setTabOrder(sBitBtn2, CheckAnimation);
    QWidget::setTabOrder(CheckAnimation, CheckBoxExtendedBorder);

    CheckTema->OnClick = [this](vcl::TsCheckBox&) { CheckTemaClick(); };
    ComboTEMA->OnChange = [this](vcl::TsComboBox&) { ComboTEMAChange(); };
    DirEditTEMA->OnAfterDialog = [this](QObject*, QString& Name, bool& Action) { DirEditTEMAAfterDialog(Name, Action); };
    sTrackBar1->OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { sTrackBar1MouseUp(); };
    sTrackBar2->OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { sTrackBar2MouseUp(); };
    CheckAnimation->OnClick = [this](vcl::TsCheckBox&) { CheckAnimationClick(); };
    CheckBoxExtendedBorder->OnClick = [this](vcl::TsCheckBox&) { CheckBoxExtendedBorderClick(); };
    sBitBtn1->OnClick = [this](vcl::TButton&) { sBitBtn1Click(); };
    sBitBtn2->OnClick = [this](vcl::TButton&) { sBitBtn2Click(); };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    // DoCreate runs last, after every control and handler exists.
    DoCreate();
}

TVtSkinSettingF::~TVtSkinSettingF() = default;

void TVtSkinSettingF::FormShow()
{
    // The dialog takes the main form's title as its caption whether or not a manager is linked.
    if (QWidget* main = vcl::Application().MainForm())
        SetCaption(main->windowTitle());
    TsSkinManagerVT* manager = SkinManager;
    if (!manager)
        return;
    // The manager's helper, when present, gets this dialog before any control is filled.
    if (IVtGenel* genel = manager->VtGenel1.Get())
        genel->ControlDilYukle(this);
    DirEditTEMA->setText(manager->SkinDirectory());
    CheckTema->SetChecked(manager->Active());
    // The combo is filled before the bars are set, so ComboTEMA lists the manager's skins as they
    // stand when the dialog shows.
    TemaYukle();
    sTrackBar1->SetPosition(manager->HueOffset());
    sTrackBar2->SetPosition(manager->Saturation());
    sLabel1->SetCaption(QString::number(manager->HueOffset()));
    sLabel2->SetCaption(QString::number(manager->Saturation()));
    // Only the FormShow animation flag is shown, although CheckAnimationClick sets four flags.
    CheckAnimation->SetChecked(manager->AnimEffects.FormShow.Active);
    CheckBoxExtendedBorder->SetChecked(manager->ExtendedBorders());
}

void TVtSkinSettingF::TemaYukle()
{
    if (!SkinManager)
        return;
    const QStringList names = SkinManager->GetSkinNames();
    ComboTEMA->SetItems(names);
    // indexOf gives -1 when the current skin is not in the list, so nothing is selected.
    ComboTEMA->SetItemIndex(int(names.indexOf(SkinManager->SkinName())));
}

void TVtSkinSettingF::CheckTemaClick()
{
    if (SkinManager)
        SkinManager->SetActive(CheckTema->Checked());
}

void TVtSkinSettingF::ComboTEMAChange()
{
    if (!SkinManager)
        return;
    SkinManager->SetSkinName(ComboTEMA->Text());
    // Active is set again after the name changes, so the skinning state still follows CheckTema.
    SkinManager->SetActive(CheckTema->Checked());
}

void TVtSkinSettingF::DirEditTEMAAfterDialog(QString& Name, bool&)
{
    if (!SkinManager)
        return;
    SkinManager->SetSkinDirectory(Name);
    // After the folder changes, the combo is refilled from the manager.
    TemaYukle();
}

void TVtSkinSettingF::sTrackBar1MouseUp()
{
    TsSkinManagerVT* manager = SkinManager;
    // Nothing happens while the manager is changing skins or when the bar was released at the
    // value already in effect. For example, a click on the thumb at hue 120 when HueOffset is 120
    // does nothing.
    if (!manager || manager->SkinChanging() || sTrackBar1->Position() == manager->HueOffset())
        return;
    sLabel1->SetCaption(QString::number(sTrackBar1->Position()));
    // The skin-change animation is switched off for this one change and then put back to whatever
    // it was before.
    const bool animation = manager->AnimEffects.SkinChanging.Active;
    manager->AnimEffects.SkinChanging.Active = false;
    manager->SetHueOffset(sTrackBar1->Position());
    manager->AnimEffects.SkinChanging.Active = animation;
}

void TVtSkinSettingF::sTrackBar2MouseUp()
{
    TsSkinManagerVT* manager = SkinManager;
    if (!manager || manager->SkinChanging() || sTrackBar2->Position() == manager->Saturation())
        return;
    sLabel2->SetCaption(QString::number(sTrackBar2->Position()));
    const bool animation = manager->AnimEffects.SkinChanging.Active;
    manager->AnimEffects.SkinChanging.Active = false;
    manager->SetSaturation(sTrackBar2->Position());
    manager->AnimEffects.SkinChanging.Active = animation;
}

void TVtSkinSettingF::CheckAnimationClick()
{
    if (!SkinManager)
        return;
    // One check box drives four animation flags: form show, form hide, dialog show and dialog
    // hide.
    const bool on = CheckAnimation->Checked();
    SkinManager->AnimEffects.FormShow.Active = on;
    SkinManager->AnimEffects.FormHide.Active = on;
    SkinManager->AnimEffects.DialogShow.Active = on;
    SkinManager->AnimEffects.DialogHide.Active = on;
}

void TVtSkinSettingF::CheckBoxExtendedBorderClick()
{
    if (SkinManager)
        SkinManager->SetExtendedBorders(CheckBoxExtendedBorder->Checked());
}

void TVtSkinSettingF::sBitBtn1Click()
{
    if (!SkinManager)
        return;
    TSkinSettings settings;
    settings.Active = CheckTema->Checked();
    // With no skin selected, an empty name is saved.
    settings.Name = ComboTEMA->ItemIndex() >= 0 ? ComboTEMA->Text() : QString();
    settings.Hue = sTrackBar1->Position();
    settings.Saturation = sTrackBar2->Position();
    settings.SkinDir = DirEditTEMA->text();
    settings.WindowAnimation = CheckAnimation->Checked();
    settings.ExtendedBorders = CheckBoxExtendedBorder->Checked();
    try {
        // If the write throws, the error is reported and the method returns before SetModalResult,
        // so the dialog stays open.
        WriteSkinSettings(SkinManager->GetFileName(), settings);
    } catch (const std::exception& error) {
        vcl::HandleException(error);
        return;
    }
    SetModalResult(vcl::mrOk);
}

void TVtSkinSettingF::sBitBtn2Click()
{
    if (!SkinManager)
        return;
    try {
        // Errors from reloading are reported here and are not passed on to the click.
        SkinManager->AyarYukle();
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    }
}

}  // namespace vt
