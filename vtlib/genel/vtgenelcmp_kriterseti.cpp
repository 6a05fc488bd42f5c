// The criteria-set family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_kriterseti.h"

#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/inputquery.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scombobox.h"

#include <QLocale>
#include <QWidget>

namespace vt {

namespace {

// The form's published "FormPrefix"; empty when it has none.
QString FormPrefix(const QObject* AForm)
{
    // Checks for the property before reading it, so a form that does not publish "FormPrefix"
    // gives an empty prefix instead of a failed read.
    const QString property = QStringLiteral("FormPrefix");
    return AForm && vcl::HasProperty(AForm, property) ? vcl::GetStrProp(AForm, property) : QString();
}

// What a filter component keeps in a criteria set; empty for one that keeps nothing.
QString KriterDegeri(QObject* AComponent)
{
    if (auto* edit = qobject_cast<TVtFiltreEdit*>(AComponent))
        return edit->Text();
    if (auto* combo = qobject_cast<TVtFiltreComboBox*>(AComponent))
        return combo->Style() == vcl::csDropDownList ? QString::number(combo->ItemIndex()) : combo->Text();
    if (auto* calc = qobject_cast<TVtFiltreCalcEdit*>(AComponent))
        return calc->Value() > 0 ? TVtGenelCmp::SQLSayiCevir(calc->Value()) : QString();
    if (auto* date = qobject_cast<TVtFiltreDateEdit*>(AComponent)) {
        // 11.11.1111 is how a set says "today".
        const QChar separator = FormatSettings().DateSeparator;
        // The marker is built with the locale's date separator, so it matches "11.11.1111" or
        // "11/11/1111" as the edit shows it.
        if (date->Text() == QStringLiteral("11") + separator + QStringLiteral("11") + separator + QStringLiteral("1111"))
            return QStringLiteral("Date");
        // Any other date is kept as its serial number in the locale's float format, which
        // StrToFloatDef reads back on load.
        return FloatToStr(date->Date());
    }
    return QString();
}

// Gives a filter component the value a criteria set keeps for it.
void KriterDegeriVer(QObject* AComponent, const QString& AValue)
{
    if (auto* edit = qobject_cast<TVtFiltreEdit*>(AComponent))
        edit->SetText(AValue);
    else if (auto* combo = qobject_cast<TVtFiltreComboBox*>(AComponent)) {
        if (combo->Style() == vcl::csDropDownList)
            combo->SetItemIndex(StrToIntDef(AValue, 0));
        else
            combo->SetText(AValue);
    } else if (auto* calc = qobject_cast<TVtFiltreCalcEdit*>(AComponent)) {
        // Stored as SQL number text, with a decimal point whatever the locale.
        bool ok = false;
        const double value = QLocale::c().toDouble(AValue.trimmed(), &ok);
        calc->SetValue(ok ? value : 0);
    } else if (auto* date = qobject_cast<TVtFiltreDateEdit*>(AComponent)) {
        // "Date" becomes the current date, so a set saved with the marker always loads as today;
        // an unreadable number gives date 0.
        date->SetDate(AValue == QStringLiteral("Date") ? Date() : StrToFloatDef(AValue, 0));
    }
}

}  // namespace

TVtGenelCmpKriterSeti::TVtGenelCmpKriterSeti() = default;

TVtGenelCmp& TVtGenelCmpKriterSeti::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpKriterSeti::FFormPopupKriteriKaydet(QWidget* Form, const QString& IniFileName,
                                                    const QString& SectionName)
{
    TVtGenelCmp& genel = Cmp();
    QString section = SectionName;
    if (!section.isEmpty()) {
        // Any answer other than Yes returns before the file is touched.
        if (genel.MesajYESNO(genel._(QStringLiteral("Seçilen kayıt değiştirilsin mi?")), vcl::MB_DEFBUTTON1,
                             vcl::MB_ICONQUESTION) != vcl::IDYES)
            return;
    } else {
        const QWidget* main = vcl::Application().MainForm();
        QString name;
        // The main form's title is the dialog caption; false (Cancel) ends the method with nothing
        // stored.
        if (!vcl::InputQuery(main ? main->windowTitle() : QString(), genel._(QStringLiteral("Kayıt Adı")), name))
            return;
        if (name.trimmed().isEmpty()) {
            genel.MesajBilgi(genel._(QStringLiteral("Geçersiz kayıt adı.")));
            // Abort raises the silent abort, so a blank name stops the method after the message.
            Abort();
        }
        // The section has the form in which LoadDefaultCriteria searches: class "TListeForm",
        // prefix "A" and name "Aylık" give "TListeFormA|Aylık".
        section = vcl::ClassName(Form) + FormPrefix(Form) + u'|' + name;
    }

    TMemIniFile ini(IniFileName);
    // The old section is erased first, so a filter that is now blank loses its stored value and is
    // not brought back on load.
    ini.EraseSection(section);
    for (QObject* component : genel::FiltreBilesenleri(Form)) {
        try {
            const QString name = vcl::Name(component);
            // An unnamed component is skipped, because its name would be the key.
            const QString value = name.isEmpty() ? QString() : KriterDegeri(component);
            if (!value.trimmed().isEmpty())
                ini.WriteString(section, name, value);
        } catch (...) {
            // A filter that cannot tell its value is left out of the set.
        }
    }
    // The in-memory ini is written to disk only here, after every key is set.
    ini.UpdateFile();
    genel.FFormOzellestirmeKaydet(Form, QStringLiteral("2"));
}

void TVtGenelCmpKriterSeti::FFormPopupKriteriYukle(QWidget* Form, const QString& IniFileName,
                                                   const QString& SectionName)
{
    TVtGenelCmp& genel = Cmp();
    TStringList lines;
    // Each line comes back as "name=value"; a missing section gives no lines.
    TMemIniFile(IniFileName).ReadSectionValues(SectionName, lines);

    // The form's own clearing comes first, so that filters the set leaves out are empty.
    if (auto* clear = qobject_cast<vcl::TAction*>(vcl::FindComponent(Form, QStringLiteral("TemizleA"))))
        if (clear->OnExecute)
            clear->OnExecute(*clear);
    // A key whose component is not found is skipped.
    for (int i = 0; i < lines.Count(); ++i)
        if (QObject* component = genel.FindComponent(Form, lines.Names(i)))
            KriterDegeriVer(component, lines.ValueFromIndex(i));
    genel.FFormOzellestirmeYukle(Form, QStringLiteral("2"));
    const QString loaded = QStringLiteral("NesneOzellestirmeYuklendi");
    // The flag is set only on a form that publishes it.
    if (Form && vcl::HasProperty(Form, loaded))
        vcl::SetPropValue(Form, loaded, true);
}

QString TVtGenelCmpKriterSeti::CriteriaFileName(QObject* APopup)
{
    // A null or unrelated object fails the interface cast, which gives an empty file name.
    const auto* popup = qobject_cast<IVtFFormExtPopup*>(APopup);
    if (!popup)
        return QString();
    // A popup without its own helper component uses this one's ini directory.
    TVtGenelCmp* genel = popup->VtGenel() ? popup->VtGenel() : &Cmp();
    // IniDizini + "FFormKriter_Cari.ini" for file key "Cari".
    return genel->IniDizini() + QStringLiteral("FFormKriter_") + popup->FileKey() + QStringLiteral(".ini");
}

void TVtGenelCmpKriterSeti::LoadDefaultCriteria(QObject* APopup, QWidget* Form)
{
    const QString file = CriteriaFileName(APopup);
    if (file.isEmpty() || !Form)
        return;
    // The sets of this form only: another form's class name may hold this one's.
    const QString head = vcl::ClassName(Form) + FormPrefix(Form) + u'|';
    TStringList sections;
    TMemIniFile ini(file);
    // Every section name goes into a list first. Each match is then loaded by
    // FFormPopupKriteriYukle, which opens the file again and runs "TemizleA" before it sets any
    // values.
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const QString section = sections.Strings(i);
        // The prefix is compared without case, and a missing "DefaultChecked" counts as 0.
        if (section.startsWith(head, Qt::CaseInsensitive)
            && ini.ReadInteger(section, QStringLiteral("DefaultChecked"), 0) == 1)
            FFormPopupKriteriYukle(Form, file, section);
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_kriterseti)
{
    using namespace vt;
    // Registers the four methods, with their parameter names, on TVtGenelCmp's runtime type
    // information.
    rtti::Extend<TVtGenelCmp>(r)
        .Method("FFormPopupKriteriKaydet", &TVtGenelCmp::FFormPopupKriteriKaydet, "Form, IniFileName, SectionName")
        .Method("FFormPopupKriteriYukle", &TVtGenelCmp::FFormPopupKriteriYukle, "Form, IniFileName, SectionName")
        .Method("CriteriaFileName", &TVtGenelCmp::CriteriaFileName, "APopup")
        .Method("LoadDefaultCriteria", &TVtGenelCmp::LoadDefaultCriteria, "APopup, Form");
}
