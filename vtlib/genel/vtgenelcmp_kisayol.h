#pragma once
// The shortcut family of TVtGenelCmp: the user's shortcuts of the main menu, of a form's actions
// and of the record actions from the three files of the shortcut folder (KisayolDizini), the
// switch between the classic and the desktop menu kept in a TVtStorage, and the navigators that
// take their images, hints and captions from the component's template navigators.
//
// The files: "MainMenu.ini" (lines menu item name=shortcut), "ShortCuts.ini" (an INI file with a
// section per form, keys the action names) and "Database.ini" (lines PRIOR, NEXT, INSERT, DELETE,
// CANCEL, POST, REFRESH=shortcut). Names and keys are compared without regard to case; a shortcut
// is written as the class library writes it ("Ctrl+F2", "PgDn"), and an empty text or one that
// names no key is no shortcut. A file that is missing or cannot be read counts as missing.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace vt {

class TVtGenelCmp;
class TVtStorage;
namespace vcl {
class TActionList;
class TMainMenu;
class TMenuItem;
class TsDBNavigator;
}  // namespace vcl

// What KisayolCubuguDegistir asks of the shortcut bar it is given: the forms the bar holds (its
// four slots, an empty slot nullptr).
class IVtKisayolCubugu {
public:
    virtual QList<QWidget*> KisayolFormlari() const = 0;

protected:
    ~IVtKisayolCubugu() = default;
};

namespace genel {

// The record actions by their names in lower case, with their keys in "Database.ini" and the
// shortcuts they have without that file.
struct TNavigatorKisayol {
    const char* Action;
    const char* Key;
    const char* Default;
};
extern const TNavigatorKisayol NavigatorKisayollari[7];

}  // namespace genel

class TVtGenelCmpKisayol {
public:
    // With "MainMenu.ini": every menu item of MainMenu owned by the menu's owner that has a click
    // handler and is visible with all the items above it takes the shortcut stored under its
    // name (none without a line); every other item of the menu loses its shortcut. Without the
    // file nothing changes.
    void KisayolAktarAnamenu(vcl::TMainMenu* MainMenu);
    // When "ShortCuts.ini" has a section named after Action's owner (the form), each action of
    // the list takes the shortcut under its name there; an action without a key keeps its own.
    void KisayolAktarForm(vcl::TActionList* Action);
    // The record actions of ActList (DsPrior, DsNext, DsInsert, DsDelete, DsCancel, DsPost,
    // DsRefresh) take their shortcuts from "Database.ini" (none for a missing key), or the
    // defaults without the file. With both template navigators, the large one's hints become the
    // small one's with the shortcut in parentheses.
    void KisayolAktarNavigator(vcl::TActionList* ActList);
    // Captions KisayolMenuItem after the menu type stored under FieldName: "Masaüstü Menüye Geç"
    // while it is 1, else "Klasik Menüye Geç"; its hint is "Masaüstü Menü".
    void KisayolMenuCaptionAyarla(TVtStorage* FsAyar, vcl::TMenuItem* KisayolMenuItem, const QString& FieldName);
    // Switches the menu type stored under FieldName (1 becomes 2, anything else 1): closes the
    // forms of the shortcut bar VtPKF (an IVtKisayolCubugu; anything else holds none), stores and
    // saves the new type, captions MenuDegistirItem after it, then clicks KisayolClickItem when it
    // has a click handler. An error of the click handler leaves the new type stored.
    void KisayolCubuguDegistir(TVtStorage* FsAyar, QObject* VtPKF, vcl::TMenuItem* KisayolClickItem,
                               vcl::TMenuItem* MenuDegistirItem, const QString& FieldName);
    // Gives DestNav the images, hints, caption and button captions of the template navigator of
    // its size (DBNavigator32 when it is higher than 32 pixels, else DBNavigator16; nothing
    // without that template), plain button fonts, and NavigatorResize as its resize handler,
    // which it runs once.
    void NavigatorResimAktar(vcl::TsDBNavigator* DestNav);
    // The navigator's buttons show their captions while its first button is at least 83 pixels
    // wide.
    void NavigatorResize(QObject* Sender);

protected:
    TVtGenelCmpKisayol();
    ~TVtGenelCmpKisayol() = default;
    TVtGenelCmpKisayol(const TVtGenelCmpKisayol&) = delete;
    TVtGenelCmpKisayol& operator=(const TVtGenelCmpKisayol&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
