/*
 * Walks the menu tree depth first, testing each item by its shortcut text and by its stripped
 * caption, and collects the hits in one TFound. Top hits are prepended at its head, and the others
 * are inserted by binary search into the sorted tail that follows. Duplicates are dropped, so an
 * item hit by both tests keeps its top place, because the shortcut test runs first.
 */
#include "vtlib/controls/menusearch.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/menuitem.h"

#include <QRegularExpression>

#include <algorithm>

namespace vt {

namespace {

// The results so far: the top hits first, then the others in sorted order.
struct TFound {
    QList<vcl::TMenuItem*> Items;
    qsizetype Tops = 0;
};

void Add(vcl::TMenuItem* AItem, bool ATop, const TMenuSearchTexts& ATexts, TFound& AFound)
{
    if (!MenuItemRunnable(AItem) || AFound.Items.contains(AItem))
        return;
    if (ATop) {
        AFound.Items.prepend(AItem);
        ++AFound.Tops;
        return;
    }
    const QString shown = MenuSearchShownCaption(AItem, ATexts);
    // The binary search covers only the tail past Tops and compares with AnsiCompareText; an equal
    // caption goes in before the entries already there.
    const auto at = std::lower_bound(AFound.Items.begin() + AFound.Tops, AFound.Items.end(), shown,
                                     [&ATexts](const vcl::TMenuItem* AFoundItem, const QString& AText) {
                                         return AnsiCompareText(MenuSearchShownCaption(AFoundItem, ATexts), AText) < 0;
                                     });
    AFound.Items.insert(at, AItem);
}

void Search(const vcl::TMenuItem* AParent, const QString& AKey, const TMenuSearchTexts& ATexts, TFound& AFound)
{
    for (int i = 0; i < AParent->Count(); ++i) {
        vcl::TMenuItem* item = AParent->Items(i);
        if (!item)
            continue;
        // The shortcut must equal the key exactly: a caption of Stock Card List gives SCL, which
        // the key SCL finds but SC does not.
        if (ATexts.MatchShortcuts && ATexts.FUPEng(MenuItemShortcutText(item, ATexts)) == AKey)
            Add(item, true, ATexts, AFound);
        QString caption = item->Caption();
        // With spaces and & removed, &Stock Cards becomes StockCards, so the key KCA finds it by
        // containment.
        caption.remove(u' ').remove(u'&');
        if (ATexts.FUPEng(caption).contains(AKey))
            Add(item, false, ATexts, AFound);
        // The search descends into every item, whether runnable or not; Add then rejects the
        // children of a hidden or disabled parent.
        Search(item, AKey, ATexts, AFound);
    }
}

}  // namespace

QString MenuSearchShownCaption(const vcl::TMenuItem* AItem, const TMenuSearchTexts& ATexts)
{
    return ATexts.ShownCaption ? ATexts.ShownCaption(AItem->Caption()) : QString(AItem->Caption()).remove(u'&');
}

QString MenuSearchKey(const QString& AText, const TMenuSearchTexts& ATexts)
{
    return ATexts.FUPEng(QString(AText).remove(u' '));
}

QString MenuItemShortcutText(const vcl::TMenuItem* AItem, const TMenuSearchTexts& ATexts)
{
    if (ATexts.Shortcuts) {
        const QString stored = ATexts.FUPEng(ATexts.Shortcuts->Values(AItem->objectName()));
        // A blank stored text counts as absent, but a non-blank one is returned with its spaces
        // kept.
        if (!stored.trimmed().isEmpty())
            return stored;
    }
    static const QRegularExpression spaces(QStringLiteral("[/\\-() ]"));
    QString initials;
    for (const QString& word : AItem->Caption().split(spaces, Qt::SkipEmptyParts))
        initials += ATexts.VtUpperCase(word.left(1));
    return initials;
}

bool MenuItemRunnable(const vcl::TMenuItem* AItem)
{
    if (!AItem || !AItem->OnClick)
        return false;
    for (const vcl::TMenuItem* item = AItem; item; item = item->Parent())
        if (!item->isEnabled() || !item->isVisible())
            return false;
    return true;
}

QList<vcl::TMenuItem*> SearchMenuItems(const vcl::TMenuItem* AParent, const QString& AKey,
                                       const TMenuSearchTexts& ATexts)
{
    TFound found;
    // A null parent or an empty key gives an empty list.
    if (AParent && !AKey.isEmpty())
        Search(AParent, AKey, ATexts, found);
    return found.Items;
}

}  // namespace vt
