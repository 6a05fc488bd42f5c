/*
 * Keeps a process-wide list of picture formats, each an extension with a description and a graphic
 * factory, behind one mutex. Every function first reduces the extension with Key and then holds
 * the lock while it scans or edits the list. Lookups are linear scans, and a re-registration
 * overwrites an entry where it stands, so the list stays in first-registration order.
 */
#include "platform/vcl/graphicformats.h"

#include "platform/vcl/graphic.h"

#include <QList>

#include <mutex>

namespace vt::vcl {

namespace {

struct TFormat {
    QString Extension;
    QString Description;
    TGraphicFactory Class;
};

struct TFormats {
    std::mutex Lock;
    QList<TFormat> List;
};

TFormats& Formats()
{
    // A function-local static is built on first use, with thread-safe initialisation, so formats
    // registered from other files' static initialisers do not depend on initialisation order.
    static TFormats formats;
    return formats;
}

QString Key(const QString& AExtension)
{
    // ".PNG" becomes "png"; only one leading dot is removed, so "..png" keys as ".png".
    QString key = AExtension.toLower();
    if (key.startsWith(u'.'))
        key.remove(0, 1);
    return key;
}

}  // namespace

void RegisterFileFormat(const QString& AExtension, const QString& ADescription, TGraphicFactory AClass)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    for (TFormat& format : formats.List)
        if (format.Extension == key) {
            // Replaced in place, keeping the entry's position in RegisteredFileFormats.
            format = {key, ADescription, std::move(AClass)};
            return;
        }
    formats.List.append({key, ADescription, std::move(AClass)});
}

void UnregisterFileFormat(const QString& AExtension)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    // Removes every entry with the key; an extension with no entry is a no-op.
    formats.List.removeIf([&key](const TFormat& AFormat) { return AFormat.Extension == key; });
}

TGraphicFactory GraphicClassForExtension(const QString& AExtension)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    for (const TFormat& format : formats.List)
        if (format.Extension == key)
            return format.Class;
    return {};
}

std::unique_ptr<TGraphic> GraphicForExtension(const QString& AExtension)
{
    // The lock is taken and released inside GraphicClassForExtension, so make() runs unlocked and
    // a factory may call these functions without deadlocking on the non-recursive mutex.
    const TGraphicFactory make = GraphicClassForExtension(AExtension);
    return make ? make() : nullptr;
}

QString FileFormatDescription(const QString& AExtension)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    for (const TFormat& format : formats.List)
        if (format.Extension == key)
            return format.Description;
    return QString();
}

QStringList RegisteredFileFormats()
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    QStringList result;
    for (const TFormat& format : formats.List)
        result.append(format.Extension);
    return result;
}

}  // namespace vt::vcl
