#include "vtlib/controls/menusearch.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/menuitem.h"

#include <QRegularExpression>

namespace vt {

namespace {

void Search(const vcl::TMenuItem* AParent, const QString& AKey, const TMenuSearchTexts& ATexts,
            QList<vcl::TMenuItem*>& AFound)
{
    const auto add = [&AFound](vcl::TMenuItem* item, bool top) {
        if (!MenuItemRunnable(item) || AFound.contains(item))
            return;
        if (top)
            AFound.prepend(item);
        else
            AFound.append(item);
    };
    for (int i = 0; i < AParent->Count(); ++i) {
        vcl::TMenuItem* item = AParent->Items(i);
        if (!item)
            continue;
        if (ATexts.MatchShortcuts && ATexts.FUPEng(MenuItemShortcutText(item, ATexts)) == AKey)
            add(item, true);
        QString caption = item->Caption();
        caption.remove(u' ').remove(u'&');
        if (ATexts.FUPEng(caption).contains(AKey))
            add(item, false);
        Search(item, AKey, ATexts, AFound);
    }
}

}  // namespace

QString MenuSearchKey(const QString& AText, const TMenuSearchTexts& ATexts)
{
    return ATexts.FUPEng(QString(AText).remove(u' '));
}

QString MenuItemShortcutText(const vcl::TMenuItem* AItem, const TMenuSearchTexts& ATexts)
{
    if (ATexts.Shortcuts) {
        const QString stored = ATexts.FUPEng(ATexts.Shortcuts->Values(AItem->objectName()));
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
    QList<vcl::TMenuItem*> found;
    if (AParent && !AKey.isEmpty())
        Search(AParent, AKey, ATexts, found);
    return found;
}

}  // namespace vt
