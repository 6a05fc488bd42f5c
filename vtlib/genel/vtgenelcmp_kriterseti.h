#pragma once
// The criteria-set family of TVtGenelCmp: the current values of a list form's filters stored as a
// named criteria set, loaded again later, and the sets marked as default loaded when the form
// opens.
//
// A criteria file holds one section per set, named the form's class name + its "FormPrefix" + "|"
// + the set's name; its keys are the names of filter components. The criteria popup that lists
// the sets in its menu and marks the default ones ("DefaultChecked" = 1) belongs to the hosting
// program: this system reaches it through IVtFFormExtPopup.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include <QObject>
#include <QString>

class QWidget;

namespace vt {

class TVtGenelCmp;
namespace vcl {
class TPopupMenu;
}

// What the helper component reads of a list form's criteria popup (the object a program passes to
// FormGoster as VtExtPopup).
class IVtFFormExtPopup {
public:
    virtual ~IVtFFormExtPopup() = default;
    // The key of the popup's criteria file.
    virtual QString FileKey() const = 0;
    // The popup's helper component; nullptr for the one asking.
    virtual TVtGenelCmp* VtGenel() const = 0;
    // The menu of the criteria sets.
    virtual vcl::TPopupMenu* PopupMenu() const = 0;
};

class TVtGenelCmpKriterSeti {
public:
    // Stores Form's filter values as the set SectionName of IniFileName (after the question
    // "Seçilen kayıt değiştirilsin mi?"; No stores nothing), or without one as a new set whose name
    // the user gives (Cancel stores nothing; a blank name is told "Geçersiz kayıt adı." and ends
    // in the silent abort). The set's section is rewritten with every named filter's value that is
    // not blank: a text, a drop-down list's item index, another combo's text, a number above 0 as
    // SQL number text, a date as "Date" while it shows 11.11.1111 (today), else as a number. Then
    // the filter types go to "FilterCustCriter2.ini".
    void FFormPopupKriteriKaydet(QWidget* Form, const QString& IniFileName, const QString& SectionName);
    // Loads the set SectionName of IniFileName into Form: runs the form's action "TemizleA" first,
    // gives each named filter (frames included; missing ones skipped) its stored value, applies the
    // filter types of "FilterCustCriter2.ini" and sets the form's "NesneOzellestirmeYuklendi".
    void FFormPopupKriteriYukle(QWidget* Form, const QString& IniFileName, const QString& SectionName);
    // The popup's criteria file: IniDizini of its helper component + "FFormKriter_" + its file key
    // + ".ini"; empty for an object that is no criteria popup.
    QString CriteriaFileName(QObject* APopup);
    // Loads, in file order, every set of the popup's criteria file whose section begins with Form's
    // class name + "FormPrefix" + "|" and whose "DefaultChecked" is 1; the last one's values remain.
    void LoadDefaultCriteria(QObject* APopup, QWidget* Form);

protected:
    TVtGenelCmpKriterSeti();
    ~TVtGenelCmpKriterSeti() = default;
    TVtGenelCmpKriterSeti(const TVtGenelCmpKriterSeti&) = delete;
    TVtGenelCmpKriterSeti& operator=(const TVtGenelCmpKriterSeti&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt

#define VT_IVtFFormExtPopup_iid "vt.IVtFFormExtPopup"
Q_DECLARE_INTERFACE(vt::IVtFFormExtPopup, VT_IVtFFormExtPopup_iid)
