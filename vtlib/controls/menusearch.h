#pragma once
// Which commands of a menu a search text finds, for the smart tab strip's search box: an item is
// found by its stored shortcut text or the initials of its caption's words (such hits go to the
// top of the list), or by a caption that, without spaces and accelerator marks, contains the
// search key. Only items that can be run are listed: enabled and visible together with all their
// parent items, and with a click handler; each item once.
//
// Texts are compared in plain Latin upper case ("ÇALIŞAN" as "CALISAN"). The results list is a
// sorted list: its entries follow the texts it shows without case, in the Turkish alphabet, and
// the shortcut and initials hits are moved to its top from there.

#include <QList>
#include <QString>

#include <functional>

namespace vt {

namespace vcl {
class TMenuItem;
}

class TStringList;

// The helpers the search uses and the stored shortcut texts.
struct TMenuSearchTexts {
    // Plain Latin upper case.
    std::function<QString(const QString&)> FUPEng;
    // Upper case by the system's linguistic rules.
    std::function<QString(const QString&)> VtUpperCase;
    // The shortcut texts, one "item name=text" per line; nullptr or empty when there are none.
    const TStringList* Shortcuts = nullptr;
    // Stored shortcuts and initials are matched (only when the helper component exists).
    bool MatchShortcuts = true;
    // The text the results list shows for a caption; unset: the caption without "&".
    std::function<QString(const QString&)> ShownCaption;
};

// The text the results list shows for the item's caption.
QString MenuSearchShownCaption(const vcl::TMenuItem* AItem, const TMenuSearchTexts& ATexts);
// The key a search text stands for: the text without spaces, in plain Latin upper case.
QString MenuSearchKey(const QString& AText, const TMenuSearchTexts& ATexts);
// The item's shortcut text: the one stored under its name, or else the upper-cased initials of
// its caption's words ("/", "-", "(" and ")" count as spaces).
QString MenuItemShortcutText(const vcl::TMenuItem* AItem, const TMenuSearchTexts& ATexts);
// Whether the item can be run from the results: enabled and visible with all its parents, and
// with a click handler.
bool MenuItemRunnable(const vcl::TMenuItem* AItem);
// The items under AParent (depth first, an item before its sub-items) that AKey finds, in the
// order the results list shows them: each hit goes to its sorted place by its shown caption, and
// a shortcut or initials hit is then moved to the top (the one found last first); the other hits
// stay below those, in sorted order.
QList<vcl::TMenuItem*> SearchMenuItems(const vcl::TMenuItem* AParent, const QString& AKey,
                                       const TMenuSearchTexts& ATexts);

}  // namespace vt
