// The shortcut family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_kisayol.h"

#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/shortcut.h"

#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace vt {

namespace genel {

// Each entry is an action name in lower case, its key in "Database.ini" and its default shortcut.
// KisayolAktarNavigator compares lower-cased action names against the first field, so that field
// has to stay lower case. The empty default of "dsrefresh" leaves refresh with no shortcut when
// the file is missing.
const TNavigatorKisayol NavigatorKisayollari[7] = {
    {"dsprior", "PRIOR", "PgUp"},      {"dsnext", "NEXT", "PgDn"},   {"dsinsert", "INSERT", "Ctrl+F2"},
    {"dsdelete", "DELETE", "Ctrl+F3"}, {"dscancel", "CANCEL", "F3"}, {"dspost", "POST", "Alt+F2"},
    {"dsrefresh", "REFRESH", ""},
};

}  // namespace genel

namespace {

// The lines of a shortcut file; nullptr when it is missing or cannot be read.
std::unique_ptr<TStringList> ReadShortcutFile(const QString& AFileName)
{
    // The existence check lets a missing file come back as nullptr without an exception.
    if (!QFile::exists(AFileName))
        return nullptr;
    auto lines = std::make_unique<TStringList>();
    // A load that throws also gives nullptr, so every caller treats an unreadable file the same as
    // a missing one.
    try {
        lines->LoadFromFile(AFileName);
    } catch (const std::exception&) {
        return nullptr;
    }
    return lines;
}

// The template navigator's hints that carry a shortcut: the button and its action's name.
struct THintAction {
    // Button is used as an index into the navigators' hint lists.
    vcl::TNavigateBtn Button;
    const char* Action;
};
// These are the same seven record actions as NavigatorKisayollari, but the names are in the mixed
// case passed to FindAction.
const THintAction kHintActions[] = {
    {vcl::nbPrior, "DsPrior"}, {vcl::nbNext, "DsNext"}, {vcl::nbInsert, "DsInsert"}, {vcl::nbDelete, "DsDelete"},
    {vcl::nbPost, "DsPost"},   {vcl::nbCancel, "DsCancel"}, {vcl::nbRefresh, "DsRefresh"},
};

// The item whose submenu holds AItem's branch at the top: the menu's root item.
vcl::TMenuItem* RootOf(vcl::TMenuItem* AItem)
{
    // An item with no parent is returned as it is, and nullptr stays nullptr. For example, a
    // third-level item climbs two parents to reach the root.
    while (AItem && AItem->Parent())
        AItem = AItem->Parent();
    return AItem;
}

// The menu type a storage holds under AFieldName; 0 for a text that is no number.
int MenuTipi(const TVtStorage* AStorage, const QString& AFieldName)
{
    // The stored value is read as text, trimmed and parsed. For example, " 2 " gives 2 and "abc"
    // gives 0, and 0 counts as "not 1" for both callers.
    bool ok = false;
    const int value = AStorage->StoredValue(AFieldName).ToString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TVtGenelCmpKisayol::TVtGenelCmpKisayol() = default;

TVtGenelCmp& TVtGenelCmpKisayol::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpKisayol::KisayolAktarAnamenu(vcl::TMainMenu* MainMenu)
{
    if (!MainMenu)
        return;
    // The file is read once, before the loop. Without it the function returns, so every existing
    // shortcut stays as it was.
    const std::unique_ptr<TStringList> lines = ReadShortcutFile(Cmp().KisayolDizini() + QStringLiteral("MainMenu.ini"));
    if (!lines)
        return;
    // The walk covers everything the menu's owner owns. RootOf keeps only the items of this menu,
    // because the owner may hold other menus.
    for (QObject* component : vcl::Components(vcl::Owner(MainMenu))) {
        auto* item = qobject_cast<vcl::TMenuItem*>(component);
        if (!item || RootOf(item) != MainMenu->Items())
            continue;
        // The items that fail the check are cleared explicitly, so they never keep a shortcut from
        // an earlier call. A name with no line in the file gives an empty text, which means no
        // shortcut.
        if (Cmp().MenuItemParentKontrol(item) && item->OnClick)
            item->SetShortCut(vcl::TextToShortCut(lines->Values(vcl::Name(item))));
        else
            item->SetShortCut(vcl::scNone);
    }
}

void TVtGenelCmpKisayol::KisayolAktarForm(vcl::TActionList* Action)
{
    QObject* form = Action ? vcl::Owner(Action) : nullptr;
    if (!form)
        return;
    // The section is the form's component name. When that section is missing, no action of the
    // list is touched.
    const TIniFile file(Cmp().KisayolDizini() + QStringLiteral("ShortCuts.ini"));
    const QString section = vcl::Name(form);
    if (!file.SectionExists(section))
        return;
    for (int i = 0; i < Action->ActionCount(); ++i) {
        vcl::TAction* action = Action->Actions(i);
        // The default passed to ReadString is the action's current shortcut as text, so a missing
        // key sets the shortcut it already has.
        const QString text = file.ReadString(section, vcl::Name(action), vcl::ShortCutToText(action->ShortCut()));
        action->SetShortCut(vcl::TextToShortCut(text));
    }
}

void TVtGenelCmpKisayol::KisayolAktarNavigator(vcl::TActionList* ActList)
{
    if (!ActList)
        return;
    // Unlike the other two readers, a missing file does not end the method here: the table's
    // defaults are used instead.
    const std::unique_ptr<TStringList> lines = ReadShortcutFile(Cmp().KisayolDizini() + QStringLiteral("Database.ini"));
    for (int i = 0; i < ActList->ActionCount(); ++i) {
        vcl::TAction* action = ActList->Actions(i);
        // The name is lowered so that an action called "DsNext" matches the entry "dsnext".
        const QString name = vcl::Name(action).toLower();
        for (const genel::TNavigatorKisayol& entry : genel::NavigatorKisayollari) {
            if (name != QLatin1String(entry.Action))
                continue;
            // For example, with the line "NEXT=Ctrl+N" DsNext gets Ctrl+N. Without the file it
            // gets PgDn. With the file but no NEXT line, it gets no shortcut.
            const QString text = lines ? lines->Values(QLatin1String(entry.Key)) : QString::fromLatin1(entry.Default);
            action->SetShortCut(vcl::TextToShortCut(text));
        }
    }

    // The hint rewrite below needs both template navigators; with either one missing, only the
    // shortcuts above are set.
    vcl::TsDBNavigator* small = Cmp().DBNavigator16();
    vcl::TsDBNavigator* large = Cmp().DBNavigator32();
    if (!small || !large)
        return;
    // The small navigator's hints stay plain: they are the base every call starts from.
    const QStringList base = small->Hints();
    // A copy is taken: buttons not listed in kHintActions keep the large navigator's own hints,
    // and SetHints writes the whole list back.
    QStringList hints = large->Hints();
    for (const THintAction& entry : kHintActions) {
        const vcl::TAction* action = ActList->FindAction(QLatin1String(entry.Action));
        // For example, the base hint "Prior" with PgUp gives "Prior (PgUp)". A missing action
        // gives "Prior ()". A base list that is too short gives an empty base text.
        const QString shortcut = action ? vcl::ShortCutToText(action->ShortCut()) : QString();
        hints[entry.Button] = base.value(entry.Button) + QStringLiteral(" (") + shortcut + QStringLiteral(")");
    }
    large->SetHints(hints);
}

void TVtGenelCmpKisayol::KisayolMenuCaptionAyarla(TVtStorage* FsAyar, vcl::TMenuItem* KisayolMenuItem,
                                                  const QString& FieldName)
{
    if (!FsAyar || !KisayolMenuItem)
        return;
    KisayolMenuItem->SetCaption(MenuTipi(FsAyar, FieldName) == 1 ? Cmp()._(QStringLiteral("Masaüstü Menüye Geç"))
                                                                  : Cmp()._(QStringLiteral("Klasik Menüye Geç")));
    KisayolMenuItem->SetHint(Cmp()._(QStringLiteral("Masaüstü Menü")));
}

void TVtGenelCmpKisayol::KisayolCubuguDegistir(TVtStorage* FsAyar, QObject* VtPKF, vcl::TMenuItem* KisayolClickItem,
                                               vcl::TMenuItem* MenuDegistirItem, const QString& FieldName)
{
    if (!FsAyar)
        return;
    // 1 becomes 2, and any other value becomes 1, including the 0 that MenuTipi returns for an
    // unreadable setting.
    const int yeni = MenuTipi(FsAyar, FieldName) == 1 ? 2 : 1;
    // A null VtPKF, or an object without the interface, closes no forms. Null slots in the bar's
    // list are skipped.
    if (const auto* bar = dynamic_cast<const IVtKisayolCubugu*>(VtPKF)) {
        for (QWidget* form : bar->KisayolFormlari())
            if (form)
                form->close();
    }
    // The value is stored and saved before the caption is updated, because
    // KisayolMenuCaptionAyarla reads it back from the storage.
    FsAyar->SetStoredValue(FieldName, Variant(yeni));
    FsAyar->SaveValues();
    // The caption follows the setting just stored, whatever its name.
    KisayolMenuCaptionAyarla(FsAyar, MenuDegistirItem, FieldName);
    // The click handler runs last, after the save, so an exception it raises leaves the switched
    // type on disk.
    if (KisayolClickItem && KisayolClickItem->OnClick)
        KisayolClickItem->OnClick(*KisayolClickItem);
}

void TVtGenelCmpKisayol::NavigatorResimAktar(vcl::TsDBNavigator* DestNav)
{
    if (!DestNav)
        return;
    // For example, a navigator 40 pixels high copies DBNavigator32, while one exactly 32 pixels
    // high copies DBNavigator16.
    vcl::TsDBNavigator* source = DestNav->height() > 32 ? Cmp().DBNavigator32() : Cmp().DBNavigator16();
    if (!source)
        return;
    DestNav->SetImages(source->Images());
    // A changed index reloads the glyphs.
    DestNav->SetFirstImageIndex(source->FirstImageIndex() - 1);
    DestNav->SetFirstImageIndex(source->FirstImageIndex());
    // These hints are the template's current ones, so they include the shortcuts that
    // KisayolAktarNavigator has written into the large template.
    DestNav->SetHints(source->Hints());
    const QString caption = QStringLiteral("Caption");
    // The caption is copied through the property system, and only when both navigators publish a
    // property with that name.
    if (vcl::HasProperty(source, caption) && vcl::HasProperty(DestNav, caption))
        vcl::SetStrProp(DestNav, caption, vcl::GetStrProp(source, caption));
    // The handler holds a QPointer, so a resize after the component is destroyed does nothing
    // instead of calling through a dead pointer.
    DestNav->OnResize = [component = QPointer<TVtGenelCmp>(&Cmp())](QObject* Sender) {
        if (component)
            component->NavigatorResize(Sender);
    };
    // Buttons are paired by their position in the two component lists. value(i) gives nullptr past
    // the end of the template's list, and that button keeps its own caption.
    const QList<QObject*> own = vcl::Components(DestNav);
    const QList<QObject*> theirs = vcl::Components(source);
    for (int i = 0; i < own.size(); ++i) {
        auto* button = qobject_cast<vcl::TNavButton*>(own.at(i));
        if (!button)
            continue;
        if (auto* model = qobject_cast<vcl::TNavButton*>(theirs.value(i)))
            button->SetCaption(model->Caption());
        // Bold is cleared on every button of DestNav, even those with no matching template button.
        QFont font = button->font();
        font.setBold(false);
        button->setFont(font);
    }
    // Running the handler once makes the captions match the current width without waiting for the
    // first resize.
    NavigatorResize(DestNav);
}

void TVtGenelCmpKisayol::NavigatorResize(QObject* Sender)
{
    auto* navigator = qobject_cast<vcl::TsDBNavigator*>(Sender);
    if (!navigator)
        return;
    // The buttons' widths come from the navigator's layout, which lays them out only once shown.
    if (navigator->layout())
        navigator->layout()->activate();
    const QList<QObject*> own = vcl::Components(navigator);
    // An empty component list, or a first component that is not a widget, gives nullptr, and then
    // no caption is shown.
    const auto* first = qobject_cast<const QWidget*>(own.value(0));
    // For example, a first button 83 pixels wide shows every button's caption, and one 82 pixels
    // wide hides them all.
    const bool show = first && first->width() >= 83;
    for (QObject* component : own)
        if (auto* button = qobject_cast<vcl::TNavButton*>(component))
            button->SetShowCaption(show);
}

}  // namespace vt

// The family's methods are registered on TVtGenelCmp under these names and parameter lists.
VT_RTTI_REGISTRATION(genel_kisayol)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("KisayolAktarAnamenu", &TVtGenelCmp::KisayolAktarAnamenu, "MainMenu")
        .Method("KisayolAktarForm", &TVtGenelCmp::KisayolAktarForm, "Action")
        .Method("KisayolAktarNavigator", &TVtGenelCmp::KisayolAktarNavigator, "ActList")
        .Method("KisayolMenuCaptionAyarla", &TVtGenelCmp::KisayolMenuCaptionAyarla,
                "FsAyar, KisayolMenuItem, FieldName")
        .Method("KisayolCubuguDegistir", &TVtGenelCmp::KisayolCubuguDegistir,
                "FsAyar, VtPKF: TComponent, KisayolClickItem, MenuDegistirItem, FieldName")
        .Method("NavigatorResimAktar", &TVtGenelCmp::NavigatorResimAktar, "DestNav")
        .Method("NavigatorResize", &TVtGenelCmp::NavigatorResize, "Sender");
}
