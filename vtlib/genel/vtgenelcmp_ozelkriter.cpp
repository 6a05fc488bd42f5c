// The custom-criteria family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_ozelkriter.h"

#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/rtti/eventsender.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sgroupbox.h"

#include <QScrollArea>
#include <QScrollBar>

namespace vt {

namespace {

constexpr qintptr kKutuTag = 1111;
constexpr qintptr kAnaKontrolTag = 1112;
constexpr int kSatir1 = 15;
constexpr int kSatir2 = 38;
constexpr int kSatirYuksekligi = 21;

// The kinds of user-added filters.
enum TOzelFiltreTuru { oftYok, oftMetin, oftSayi, oftTarih, oftSaat, oftZaman };

TOzelFiltreTuru OzelFiltreTuru(db::TFieldType AType)
{
    switch (AType) {
    case db::ftString:
    case db::ftSmallint:
    case db::ftWideString:
        return oftMetin;
    case db::ftInteger:
    case db::ftFloat:
    case db::ftLargeint:
        return oftSayi;
    case db::ftDate:
        return oftTarih;
    case db::ftTime:
        return oftSaat;
    case db::ftDateTime:
    case db::ftTimeStamp:
        return oftZaman;
    default:
        return oftYok;
    }
}

bool MetinVeyaCombo(const QObject* AComponent)
{
    return qobject_cast<const TVtFiltreEdit*>(AComponent) || qobject_cast<const TVtFiltreComboBox*>(AComponent);
}

bool TarihVeyaSayi(const QObject* AComponent)
{
    return qobject_cast<const TVtFiltreDateEdit*>(AComponent) || qobject_cast<const TVtFiltreCalcEdit*>(AComponent);
}

}  // namespace

namespace genel {

QString OzelFiltreAnaKontrolAdi(const QString& AOrigin, db::TFieldType AType)
{
    const QString f = QString(AOrigin).replace(u'.', u'_');
    switch (OzelFiltreTuru(AType)) {
    case oftMetin:
        return QStringLiteral("VtFiltre_") + f;
    case oftSayi:
        return QStringLiteral("VtFiltreCalc_") + f + QStringLiteral("_1");
    case oftTarih:
    case oftZaman:
        return QStringLiteral("VtFiltreD_") + f + QStringLiteral("_1");
    case oftSaat:
        return QStringLiteral("VtFiltreT_") + f + QStringLiteral("_1");
    case oftYok:
        break;
    }
    return QString();
}

}  // namespace genel

TVtGenelCmpOzelKriter::TVtGenelCmpOzelKriter() = default;

TVtGenelCmp& TVtGenelCmpOzelKriter::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpOzelKriter::FFormOzellestirmeKaydet(QWidget* Form, const QString& FileEkParam)
{
    // A criteria set loaded into the form brought its own types, which are not the user's choice.
    if (!Form || genel::YayinliBoolean(Form, QStringLiteral("NesneOzellestirmeYuklendi")))
        return;
    TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustCriter") + FileEkParam + QStringLiteral(".ini"));
    const QString section = vcl::ClassName(Form);
    const QString ayirac = section + QStringLiteral("_Ayirac");
    ini.EraseSection(section);
    ini.EraseSection(ayirac);
    for (QObject* component : genel::FiltreBilesenleri(Form)) {
        const QString name = vcl::Name(component);
        if (name.isEmpty() || !(MetinVeyaCombo(component) || TarihVeyaSayi(component)))
            continue;
        if (TVtGenelCmp::VtFiltreCompCustomized(component))
            ini.WriteInteger(section, name, vcl::GetPropValue(component, QStringLiteral("F_FilterType")).toInt());
        if (vcl::HasProperty(component, QStringLiteral("F_Ayirac"))) {
            // A character property reads as a one-character text.
            const QString text = vcl::GetStrProp(component, QStringLiteral("F_Ayirac"));
            const QChar separator = text.isEmpty() ? QChar() : text.at(0);
            if (!separator.isNull())
                ini.WriteInteger(ayirac, name, separator.unicode());
        }
    }
    ini.UpdateFile();
}

void TVtGenelCmpOzelKriter::FFormOzellestirmeYukle(QWidget* Form, const QString& FileEkParam)
{
    if (!Form)
        return;
    const TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustCriter") + FileEkParam + QStringLiteral(".ini"));
    const QString section = vcl::ClassName(Form);
    const QString ayirac = section + QStringLiteral("_Ayirac");
    if (!ini.SectionExists(section))
        return;
    const QString filterType = QStringLiteral("F_FilterType");
    for (QObject* component : genel::FiltreBilesenleri(Form)) {
        try {
            if (!TVtGenelCmp::VtFiltreCompCustomized(component))
                continue;
            const QString name = vcl::Name(component);
            if (MetinVeyaCombo(component)) {
                if (ini.ValueExists(section, name)) {
                    // A form never opens with a null or empty test preset, nor with a type it lacks.
                    const int stored = ini.ReadInteger(section, name, -1);
                    if (stored >= ftEsit && stored <= ftSQLCode && stored != ftIsNull && stored != ftIsNotNull
                        && stored != ftEmpty)
                        vcl::SetPropValue(component, filterType, stored);
                    if (!Cmp().Yetki_SQLLikeYY) {
                        const int type = vcl::GetPropValue(component, filterType).toInt();
                        if (type == ftLike2)
                            vcl::SetPropValue(component, filterType, int(ftLike1));
                        else if (type == ftNotLike2)
                            vcl::SetPropValue(component, filterType, int(ftNotLike1));
                    }
                }
                if (ini.ValueExists(ayirac, name)) {
                    const int code = ini.ReadInteger(ayirac, name, -1);
                    if (code >= 0 && code <= 0xFFFF)
                        vcl::SetPropValue(component, QStringLiteral("F_Ayirac"), QChar(char16_t(code)));
                }
            } else if (TarihVeyaSayi(component) && ini.ValueExists(section, name)) {
                const int stored = ini.ReadInteger(section, name, -1);
                if (stored >= dftEsit && stored < dftIsNull)
                    vcl::SetPropValue(component, filterType, stored);
            }
        } catch (...) {
            // One filter that cannot take its setting leaves the others theirs.
        }
    }
}

void TVtGenelCmpOzelKriter::FFormOzelKriterKaydet(QWidget* Form)
{
    if (!Form)
        return;
    const QString section = vcl::ClassName(Form);
    if (vcl::FindComponent(Form, QStringLiteral("SCRL_OZEL"))) {
        TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustField.ini"));
        ini.EraseSection(section);
        const QString fieldName = QStringLiteral("F_FieldName");
        for (QObject* component : vcl::Components(Form))
            if (vcl::Tag(component) == kAnaKontrolTag && vcl::HasProperty(component, fieldName))
                ini.WriteString(section, vcl::Name(component), vcl::GetStrProp(component, fieldName));
        ini.UpdateFile();
    } else if (auto* combo = qobject_cast<TVtLangComboBox*>(vcl::FindComponent(Form, QStringLiteral("ComboOZEL")))) {
        const int index = combo->ItemIndex();
        if (index < 0 || index >= combo->FieldList()->Count())
            return;
        TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustCriter.ini"));
        ini.WriteString(section, QStringLiteral("Value"), combo->FieldList()->Strings(index));
        ini.UpdateFile();
    }
}

void TVtGenelCmpOzelKriter::FFormOzelKriterYukle(QWidget* Form, TVtLangComboBox* Combo, const QStringList& Tablolar,
                                                 const QStringList& FiltreGruplari, db::TDataSet* Ds,
                                                 const TKeyPressEvent& KeyPress)
{
    if (!Form)
        return;
    const QString section = vcl::ClassName(Form);
    if (auto* scroll = qobject_cast<QWidget*>(vcl::FindComponent(Form, QStringLiteral("SCRL_OZEL")))) {
        if (!Combo || !Ds)
            return;
        const TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustField.ini"));
        TStringList lines;
        ini.ReadSectionValues(section, lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const QString line = lines.Strings(i);
            const QString origin = line.mid(line.indexOf(u'=') + 1);
            const QString table = genel::TabloKismi(origin);
            QString group;
            for (int t = 0; t < Tablolar.size(); ++t)
                if (AnsiSameText(Tablolar.at(t), table)) {
                    group = FiltreGruplari.value(t);
                    break;
                }
            const db::TField* found = nullptr;
            for (const db::TField* field : Ds->Fields())
                if (AnsiSameText(TVtGenelCmp::GetOrigin(field->Origin()), origin)) {
                    found = field;
                    break;
                }
            const int index = found ? Combo->FieldList()->IndexOf(origin) : -1;
            if (index >= 0 && index < Combo->count())
                FFormOzelFiltreCreate(Combo->itemText(index), origin, found->DataType(), scroll, KeyPress, group);
        }
    } else if (auto* ozel = qobject_cast<TVtLangComboBox*>(vcl::FindComponent(Form, QStringLiteral("ComboOZEL")))) {
        try {
            if (Combo) {
                ozel->SetItems(Combo->Items().mid(1));
                ozel->FieldList()->Assign(Combo->FieldListStrings().mid(1));
            }
            const TMemIniFile ini(Cmp().IniDizini() + QStringLiteral("FilterCustCriter.ini"));
            ozel->SetItemIndex(ozel->FieldList()->IndexOf(ini.ReadString(section, QStringLiteral("Value"), QString())));
            // The handler runs for the form, which is its sender.
            rtti::CallWithSender(ozel->OnChange, *ozel, Form);
        } catch (...) {
            // The single criterion is a convenience; the form opens without it.
        }
    }
}

void TVtGenelCmpOzelKriter::FFormOzelFiltreCreate(const QString& GoruntuAdi, const QString& FieldName,
                                                  db::TFieldType FieldTyp, QWidget* ParentC,
                                                  const TKeyPressEvent& KeyPress, const QString& FiltreGrubu)
{
    if (!ParentC)
        return;
    QObject* owner = vcl::Owner(ParentC);
    QObject* form = vcl::GetParentForm(ParentC);
    if (!form)
        form = owner;
    const QString main = genel::OzelFiltreAnaKontrolAdi(FieldName, FieldTyp);
    if (!main.isEmpty() && vcl::FindComponent(form, main))
        return;

    TVtGenelCmp& genel = Cmp();
    const TOzelFiltreTuru kind = OzelFiltreTuru(FieldTyp);
    const QString f = QString(FieldName).replace(u'.', u'_');
    const int width = ParentC->width();

    auto* box = new vcl::TsGroupBox();
    vcl::SetOwner(box, owner);
    // No wider than what the box is docked in, so that a scroll box does not grow sideways.
    auto* scroll = qobject_cast<QScrollArea*>(ParentC);
    box->setGeometry(0, 15000, scroll ? scroll->viewport()->width() : width, 45);
    box->SetCaption(GoruntuAdi);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    vcl::SetControlFontColor(box, vcl::clNavy);
    vcl::SetParent(box, ParentC);
    vcl::SetAlign(box, vcl::alTop);
    box->setVisible(true);
    vcl::SetTag(box, kKutuTag);

    // Every row control: owned by the form, in the box, named, shown, black, keys to the form.
    QList<QWidget*> rows;
    const auto row = [&](QWidget* AControl, const QString& AName, const QRect& ABounds) {
        vcl::SetOwner(AControl, owner);
        AControl->setGeometry(ABounds);
        rows << AControl;
        AControl->setParent(box);
        AControl->setObjectName(AName);
        AControl->setVisible(true);
        genel::KeyPressBagla(AControl, KeyPress);
        vcl::SetControlFontColor(AControl, vcl::clBlack);
    };
    const auto rowName = [&](const char* APrefix, int ARow) {
        return QLatin1String(APrefix) + f + QStringLiteral("_%1").arg(ARow);
    };

    switch (kind) {
    case oftMetin: {
        auto* edit = new TVtFiltreEdit();
        edit->SetF_Collate(genel.DBCollate());
        edit->SetF_Customized(true);
        edit->SetF_FieldName(FieldName);
        edit->SetF_FiltreGrubu(FiltreGrubu);
        if (FieldTyp == db::ftSmallint) {
            edit->SetF_FieldType(ftInteger);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        row(edit, QStringLiteral("VtFiltre_") + f, QRect(10, kSatir1, width - 40, kSatirYuksekligi));
        edit->SetText(QString());
        break;
    }
    case oftSayi:
        for (int r = 1; r <= 2; ++r) {
            auto* calc = new TVtFiltreCalcEdit();
            calc->SetF_FieldName(FieldName);
            calc->SetF_FilterType(r == 1 ? dftBuyukEsit : dftKucukEsit);
            calc->SetF_Customized(true);
            calc->SetF_FiltreGrubu(FiltreGrubu);
            calc->SetDecimalPlacesAlwaysShown(true);
            calc->SetFormatOnEditing(true);
            calc->SetShowButton(false);
            if (FieldTyp == db::ftFloat) {
                calc->SetDecimalPlaces(2);
                calc->SetDisplayFormat(QStringLiteral(",0.00"));
            } else {
                calc->SetDecimalPlaces(0);
            }
            calc->SetValue(0);
            row(calc, rowName("VtFiltreCalc_", r), QRect(10, r == 1 ? kSatir1 : kSatir2, width - 40, kSatirYuksekligi));
        }
        box->resize(box->width(), 63);
        break;
    case oftTarih:
    case oftSaat:
    case oftZaman:
        for (int r = 1; r <= 2; ++r) {
            const int top = r == 1 ? kSatir1 : kSatir2;
            const TDateFilterType type = r == 1 ? dftBuyukEsit : dftKucukEsit;
            TVtFiltreDateEdit* date = nullptr;
            TVtFiltreTimeEdit* time = nullptr;
            if (kind != oftSaat) {
                date = new TVtFiltreDateEdit();
                date->SetF_FieldName(FieldName);
                date->SetF_Customized(true);
                date->SetF_FilterType(type);
                date->SetDate(0);
                date->DatabaseType = qint16(genel.DatabaseType());
                date->SetF_FieldType(genel.DBDateType);
                date->SetF_FiltreGrubu(FiltreGrubu);
                row(date, rowName("VtFiltreD_", r), QRect(10, top, width - (kind == oftZaman ? 90 : 40), kSatirYuksekligi));
            }
            if (kind != oftTarih) {
                time = new TVtFiltreTimeEdit();
                time->SetF_FieldName(FieldName);
                time->SetF_Customized(true);
                time->SetF_FilterType(type);
                time->SetTime(1.0);
                time->SetF_FiltreGrubu(FiltreGrubu);
                const QRect bounds = date ? QRect(width - 75, top, 45, kSatirYuksekligi)
                                          : QRect(10, top, width - 45, kSatirYuksekligi);
                row(time, rowName("VtFiltreT_", r), bounds);
            }
            if (date && time) {
                date->SetF_VtFltTimeEdit(time);
                time->SetF_VtFltDateEdit(date);
            }
        }
        box->resize(box->width(), 63);
        break;
    case oftYok:
        break;
    }
    // The first control made is the filter's main control.
    if (!rows.isEmpty())
        vcl::SetTag(rows.first(), kAnaKontrolTag);

    // The new box joins the stacked boxes only once the scroll box lays them out again.
    if (scroll) {
        scroll->verticalScrollBar()->setValue(1);
        scroll->verticalScrollBar()->setValue(0);
        if (scroll->widget())
            vcl::Realign(scroll->widget());
    } else {
        vcl::Realign(ParentC);
    }
    ParentC->update();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_ozelkriter)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("FFormOzellestirmeKaydet", &TVtGenelCmp::FFormOzellestirmeKaydet, "Form, FileEkParam")
        .Method("FFormOzellestirmeYukle", &TVtGenelCmp::FFormOzellestirmeYukle, "Form, FileEkParam")
        .Method("FFormOzelKriterKaydet", &TVtGenelCmp::FFormOzelKriterKaydet, "Form")
        .Method("FFormOzelKriterYukle", &TVtGenelCmp::FFormOzelKriterYukle,
                "Form, Combo, Tablolar, FiltreGruplari, Ds, KeyPress: TKeyPressEvent").AcceptsNil("Combo")
        .Method("FFormOzelFiltreCreate", &TVtGenelCmp::FFormOzelFiltreCreate,
                "GoruntuAdi, FieldName, FieldTyp, ParentC, KeyPress: TKeyPressEvent, FiltreGrubu");
}
