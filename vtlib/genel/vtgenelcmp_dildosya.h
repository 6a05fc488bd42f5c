#pragma once
// The language-file developer tools of TVtGenelCmp: the texts of the database-driven sort lists of
// the program's forms, written as keys into a language file for the translators. They act only
// on a developer's computer, which a marker file tells apart.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The Windows paths of
// the marker and work files go through the drive map.

#include <QString>

class QWidget;

namespace vt {

class TVtGenelCmp;

class TVtGenelCmpDilDosya {
public:
    // While "D:\Veltrosa\programci_dil_dosyasi.txt" exists: adds to the language file DosyaAdi a
    // line "text= " for every item but the first of the sort combo "ComboSIRA2" (of the frame
    // "FR_FilterSort1" of Form, or of Form itself) that no line has as its key, and the same for
    // the item's part before its first "."; items holding "OZELALANTANIM_" are skipped.
    void VeritabaniDilDosyasiCikarTek(const QString& DosyaAdi, QWidget* Form);
    // Opens every form of the main menu in turn (the menu items with a click handler, kept in the
    // work file "c:\dil_dosyasi_menuler.txt" so that an interrupted run goes on where it stopped),
    // runs VeritabaniDilDosyasiCikarTek on the active MDI child each one opens and closes it; then
    // appends "Database_Ekler.lng" of DosyaAdi's folder and tells the user it is done. An error of
    // a child ends the run after its menu item has left the work file.
    void VeritabaniDilDosyasiCikarToplu(const QString& DosyaAdi);

protected:
    TVtGenelCmpDilDosya();
    ~TVtGenelCmpDilDosya() = default;
    TVtGenelCmpDilDosya(const TVtGenelCmpDilDosya&) = delete;
    TVtGenelCmpDilDosya& operator=(const TVtGenelCmpDilDosya&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
