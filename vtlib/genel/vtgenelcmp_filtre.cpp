// The list filter family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_filtre.h"

#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltrecustom.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/genel/panelfiltrea.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dbrtti.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/tabsheet.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace vt {

namespace {

const QString kPanelFiltre = QStringLiteral("PanelFILTRE");

void Topla(const QObject* AOwner, QList<QObject*>& AOut)
{
    for (QObject* component : vcl::Components(AOwner)) {
        if (qobject_cast<vcl::TFrame*>(component))
            Topla(component, AOut);
        else
            AOut << component;
    }
}

// Hands a control's key presses to a list form's handler; a handler that clears the key swallows it.
class TKeyPressFilter : public QObject {
public:
    TKeyPressFilter(QObject* AParent, TKeyPressEvent AKeyPress) : QObject(AParent), FKeyPress(std::move(AKeyPress)) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        QChar key = vcl::KeyCharOf(*static_cast<QKeyEvent*>(AEvent));
        if (key.isNull())
            return false;
        FKeyPress(AWatched, key);
        return key.isNull();
    }

private:
    TKeyPressEvent FKeyPress;
};

// The width and height of a form as the class library gives them (its frame's), of another control
// its own.
QSize FormBoyutu(QWidget* AForm)
{
    if (auto* form = qobject_cast<vcl::TForm*>(AForm))
        return {form->Width(), form->Height()};
    return AForm->size();
}

}  // namespace

namespace genel {

QList<QObject*> FiltreBilesenleri(const QObject* AOwner)
{
    QList<QObject*> components;
    if (AOwner)
        Topla(AOwner, components);
    return components;
}

void KeyPressBagla(QWidget* AControl, const TKeyPressEvent& AKeyPress)
{
    if (!AControl || !AKeyPress)
        return;
    if (auto* edit = qobject_cast<vcl::TsMaskEdit*>(AControl)) {
        edit->OnKeyPress = [AKeyPress](vcl::TsMaskEdit& Sender, QChar& Key) { AKeyPress(&Sender, Key); };
        return;
    }
    if (auto* combo = qobject_cast<TVtLangComboBox*>(AControl)) {
        combo->OnKeyPress = AKeyPress;
        return;
    }
    AControl->installEventFilter(new TKeyPressFilter(AControl, AKeyPress));
}

TStringList* SorguSQL(db::TDataSet* ADs)
{
    if (auto* query = qobject_cast<TVtAdQuery*>(ADs))
        return &query->SQL();
    if (auto* query = qobject_cast<TVtIBQuery*>(ADs))
        return &query->SQL();
    return nullptr;
}

QStringList DenetimAlanlari()
{
    return {QStringLiteral("KAYDEDEN"), QStringLiteral("KAYIT_TARIHI"), QStringLiteral("DEGISTIREN"),
            QStringLiteral("DEGISTIRME_TARIHI")};
}

QString TabloKismi(const QString& AOrigin)
{
    const qsizetype dot = AOrigin.indexOf(u'.');
    return dot < 0 ? QString() : AOrigin.left(dot);
}

bool YayinliBoolean(const QObject* AObject, const QString& AName)
{
    if (!AObject || !vcl::HasProperty(AObject, AName))
        return false;
    const QVariant value = vcl::GetPropValue(AObject, AName);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace genel

TVtGenelCmpFiltre::TVtGenelCmpFiltre() = default;

TVtGenelCmp& TVtGenelCmpFiltre::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

bool TVtGenelCmpFiltre::CompFiltreGrubuKontrol(QObject* AComp, const QString& AFiltreGrubu)
{
    if (!AComp)
        return false;
    // A custom filter answers for every group itself.
    if (AComp->metaObject() == &TVtFiltreCustom::staticMetaObject)
        return true;
    if (!AComp->isWidgetType())
        return false;
    const QString property =
        qobject_cast<TVTRXDBGrid*>(AComp) ? QStringLiteral("F_FilterGroup") : QStringLiteral("F_FiltreGrubu");
    if (!vcl::HasProperty(AComp, property))
        return false;
    return AFiltreGrubu.trimmed().isEmpty() || vcl::GetStrProp(AComp, property) == AFiltreGrubu;
}

QString TVtGenelCmpFiltre::CompFiltreKodu(QObject* AComp, const QString& AFiltreGrubu)
{
    if (auto* edit = qobject_cast<TVtFiltreEdit*>(AComp))
        return edit->GetFilterCode(QString(), AFiltreGrubu);
    if (auto* combo = qobject_cast<TVtFiltreComboBox*>(AComp))
        return combo->GetFilterCode(QString(), AFiltreGrubu);
    if (auto* date = qobject_cast<TVtFiltreDateEdit*>(AComp))
        return date->GetFilterCode(QString(), AFiltreGrubu);
    if (auto* calc = qobject_cast<TVtFiltreCalcEdit*>(AComp))
        return calc->GetFilterCode(QString(), AFiltreGrubu);
    if (auto* time = qobject_cast<TVtFiltreTimeEdit*>(AComp))
        return time->GetFilterCode(QString(), AFiltreGrubu);
    if (auto* custom = qobject_cast<TVtFiltreCustom*>(AComp))
        return custom->GetFilterCode(AFiltreGrubu);
    if (auto* grid = qobject_cast<TVTRXDBGrid*>(AComp))
        return grid->GetSelectedFilterCode(AFiltreGrubu);
    return QString();
}

QString TVtGenelCmpFiltre::FFormSQLKodAktar(db::TDataSet* Ds, QWidget* Form, const QString& FiltreGrubu)
{
    TStringList lines;
    TStringList* target = Ds ? genel::SorguSQL(Ds) : &lines;
    for (QObject* component : genel::FiltreBilesenleri(Form)) {
        if (!CompFiltreGrubuKontrol(component, FiltreGrubu))
            continue;
        const QString condition = CompFiltreKodu(component, FiltreGrubu);
        if (!condition.trimmed().isEmpty() && target)
            target->Add(condition);
    }
    return Ds ? QString() : lines.Text();
}

void TVtGenelCmpFiltre::FFormTemizle(QWidget* Form, const QString& FiltreGrubu)
{
    for (QObject* component : genel::FiltreBilesenleri(Form)) {
        if (!CompFiltreGrubuKontrol(component, FiltreGrubu))
            continue;
        auto* control = qobject_cast<QWidget*>(component);
        if (!control || control->testAttribute(Qt::WA_Disabled))
            continue;
        if (auto* edit = qobject_cast<TVtFiltreEdit*>(control))
            edit->SetText(QString());
        else if (auto* combo = qobject_cast<TVtFiltreComboBox*>(control)) {
            if (combo->Style() == vcl::csDropDown)
                combo->SetText(QStringLiteral(" "));
            else
                combo->SetItemIndex(0);
        } else if (auto* date = qobject_cast<TVtFiltreDateEdit*>(control))
            date->SetDate(0);
        else if (auto* time = qobject_cast<TVtFiltreTimeEdit*>(control))
            time->SetTime(1.0);
        else if (auto* calc = qobject_cast<TVtFiltreCalcEdit*>(control))
            calc->SetValue(0);
    }
}

void TVtGenelCmpFiltre::FFormRasgeleVeriDoldur(QWidget* AForm)
{
    const QString sample = QStringLiteral("123");
    for (QObject* component : vcl::Components(AForm)) {
        if (auto* edit = qobject_cast<TVtFiltreEdit*>(component))
            edit->SetText(sample);
        else if (auto* combo = qobject_cast<TVtFiltreComboBox*>(component)) {
            combo->SetText(sample);
            if (combo->Style() == vcl::csDropDownList)
                combo->SetItemIndex(1);
        } else if (auto* calc = qobject_cast<TVtFiltreCalcEdit*>(component))
            calc->SetValue(Random(99) + 1);
        else if (auto* date = qobject_cast<TVtFiltreDateEdit*>(component))
            date->SetDate(Date() - (Random(100) + 1));
    }
}

bool TVtGenelCmpFiltre::VtFiltreCompCustomized(QObject* Control)
{
    return genel::YayinliBoolean(Control, QStringLiteral("F_Customized"));
}

void TVtGenelCmpFiltre::FFormFiltreBasla(QWidget* Form, vcl::TActionList* ActList, const QString& Mesaj)
{
    try {
        const QString text = Mesaj.isEmpty() ? Cmp()._(QStringLiteral("Lütfen Bekleyiniz...")) : Mesaj;
        const auto disable = [&] {
            if (Form)
                Form->setEnabled(false);
            Cmp().ActionListEnabled(ActList, false);
        };
        if (vcl::TForm* waitForm = Cmp().K_FiltreForm) {
            if (QObject* label = vcl::FindComponent(waitForm, QStringLiteral("RxLabel1")))
                vcl::SetStrProp(label, QStringLiteral("Caption"), text);
            if (waitForm->isHidden()) {
                disable();
                waitForm->show();
            }
        } else if (Form) {
            if (!vcl::FindComponent(Form, kPanelFiltre)) {
                auto* panel = new TPanelFiltreA(Form, &Cmp());
                panel->hide();
                panel->setObjectName(kPanelFiltre);
                vcl::SetParent(panel, Form);
                const QSize size = FormBoyutu(Form);
                panel->move((size.width() - panel->width()) / 2, (size.height() - panel->height()) / 2);
                panel->SetParentBackground(true);
                panel->SetParentBackground(false);
                panel->raise();
                panel->show();
                panel->Label1->SetCaption(text);
            }
            disable();
        }
        vcl::Application().ProcessMessages();
    } catch (...) {
        // A wait notice never stops the filtering it announces.
    }
}

void TVtGenelCmpFiltre::FFormFiltreBitir(QWidget* Form, vcl::TActionList* ActList)
{
    try {
        if (vcl::TForm* waitForm = Cmp().K_FiltreForm) {
            if (Form)
                Form->setEnabled(true);
            Cmp().ActionListEnabled(ActList, true);
            waitForm->close();
        } else {
            if (Form)
                while (QObject* panel = vcl::FindComponent(Form, kPanelFiltre))
                    delete panel;
            Cmp().ActionListEnabled(ActList, true);
            if (Form)
                Form->setEnabled(true);
        }
        if (Form && vcl::SkinManagerActive())
            TVtGenelCmp::ThemeControlRefresh(Form);
        vcl::Application().ProcessMessages();
    } catch (...) {
        // As FFormFiltreBasla: the end of a notice never fails the filtering.
    }
}

void TVtGenelCmpFiltre::YetkiliDuzenle(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid,
                                       const std::function<void(vcl::TDBGrid*, const QStringList&)>& AKolonlar)
{
    TVtGenelCmp& genel = Cmp();
    if (TabSheet)
        TabSheet->SetTabVisible(genel.Yetki_KaydDegs);
    if (!genel.Yetki_KaydDegs && Grid)
        AKolonlar(Grid, genel::DenetimAlanlari());
    if (!TabSheet)
        return;
    QObject* form = vcl::GetParentForm(TabSheet);
    if (!form)
        form = vcl::Owner(TabSheet);
    for (const char* name : {"CheckSHOWDELETE", "VtBtnYET1", "VtBtnYET2"})
        if (QObject* component = vcl::FindComponent(form, QLatin1String(name)))
            vcl::SetPropValue(component, QStringLiteral("Visible"), genel.Yetki_VT_Islem);
}

void TVtGenelCmpFiltre::FFormYetkiliDuzenle(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid)
{
    YetkiliDuzenle(TabSheet, Grid,
                   [this](vcl::TDBGrid* AGrid, const QStringList& AAlan) { Cmp().GriddeAlanSaklaA(AGrid, AAlan, false); });
}

void TVtGenelCmpFiltre::FFormYetkiliDuzenleA(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid)
{
    YetkiliDuzenle(TabSheet, Grid,
                   [this](vcl::TDBGrid* AGrid, const QStringList& AAlan) { Cmp().GriddeAlanSil(AGrid, AAlan); });
}

void TVtGenelCmpFiltre::FFormAyarYukle(QWidget* Form, const QStringList& Tablolar, const QStringList& FiltreGruplari,
                                       db::TDataSet* Ds, const TKeyPressEvent& KeyPress, const QString& Prefix)
{
    TVtGenelCmp& genel = Cmp();
    const genel::TSiralamaKontrolleri sort = genel::SiralamaKontrolleri(Form);
    if (sort.Combo.first()) {
        genel.FFormSiralamaComboAktar(Ds, sort.Combo);
        genel.FFormSiralamaYukle(sort.Kap, sort.Combo, Prefix, sort.Check);
    }
    genel.FFormOzelKriterYukle(Form, sort.Combo.first(), Tablolar, FiltreGruplari, Ds, KeyPress);
    genel.FFormOzellestirmeYukle(Form, Prefix);
    if (genel.FVtFFormExtPopup)
        genel.LoadDefaultCriteria(genel.FVtFFormExtPopup, Form);
}

void TVtGenelCmpFiltre::FFormAyarKaydet(QWidget* Form, const QString& Prefix)
{
    TVtGenelCmp& genel = Cmp();
    const genel::TSiralamaKontrolleri sort = genel::SiralamaKontrolleri(Form);
    if (sort.Combo.first())
        genel.FFormSiralamaKaydet(sort.Kap, sort.Combo, Prefix, sort.Check);
    genel.FFormOzellestirmeKaydet(Form, Prefix);
    genel.FFormOzelKriterKaydet(Form);
    FFormFiltreFree(Form);
}

void TVtGenelCmpFiltre::FFormFiltreFree(QWidget* Form)
{
    QList<QPointer<QObject>> boxes;
    for (QObject* component : vcl::Components(Form))
        if (qobject_cast<vcl::TsGroupBox*>(component) && vcl::Tag(component) == 1111)
            boxes << component;
    for (qsizetype i = boxes.size() - 1; i >= 0; --i)
        delete boxes.at(i).data();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_filtre)
{
    using namespace vt;
    rtti::Class<TPanelFiltreA>(r, "TPanelFiltreA", "VtGenelU")
        .Field("Label1", &TPanelFiltreA::Label1)
        .Field("VtGenel", &TPanelFiltreA::VtGenel);
    rtti::Extend<TVtGenelCmp>(r)
        .Method("FFormAyarYukle", &TVtGenelCmp::FFormAyarYukle,
                "Form, Tablolar, FiltreGruplari, Ds, KeyPress: TKeyPressEvent, Prefix")
        .Method("CompFiltreGrubuKontrol", &TVtGenelCmp::CompFiltreGrubuKontrol, "AComp, AFiltreGrubu").OfInstance().AcceptsNil("AComp")
        .Method("CompFiltreKodu", &TVtGenelCmp::CompFiltreKodu, "AComp, AFiltreGrubu").OfInstance().AcceptsNil("AComp")
        .Method("FFormSQLKodAktar", &TVtGenelCmp::FFormSQLKodAktar, "Ds, Form, FiltreGrubu").OfInstance().AcceptsNil("Ds")
        .Method("FFormTemizle", &TVtGenelCmp::FFormTemizle, "Form, FiltreGrubu").OfInstance()
        .Method("FFormRasgeleVeriDoldur", &TVtGenelCmp::FFormRasgeleVeriDoldur, "AForm").OfInstance()
        .Method("VtFiltreCompCustomized", &TVtGenelCmp::VtFiltreCompCustomized, "Control").OfInstance().AcceptsNil("Control")
        .Method("FFormFiltreBasla", &TVtGenelCmp::FFormFiltreBasla, "Form, ActList, Mesaj").AcceptsNil("Form, ActList")
        .Method("FFormFiltreBitir", &TVtGenelCmp::FFormFiltreBitir, "Form, ActList").AcceptsNil("Form, ActList")
        .Method("FFormYetkiliDuzenle", &TVtGenelCmp::FFormYetkiliDuzenle, "TabSheet, Grid").AcceptsNil("TabSheet")
        .Method("FFormYetkiliDuzenleA", &TVtGenelCmp::FFormYetkiliDuzenleA, "TabSheet, Grid").AcceptsNil("TabSheet")
        .Method("FFormAyarKaydet", &TVtGenelCmp::FFormAyarKaydet, "Form, Prefix")
        .Method("FFormFiltreFree", &TVtGenelCmp::FFormFiltreFree, "Form").OfInstance();
}
