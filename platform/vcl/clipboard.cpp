/*
 * Forwards each operation to Qt's application clipboard, answering empty or doing nothing when
 * there is none; format checks read the clipboard's current MIME data.
 */
#include "platform/vcl/clipboard.h"

#include "platform/vcl/graphic.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace vt::vcl {

namespace {

QClipboard* System()
{
    // Only a QGuiApplication has a clipboard, so without one every method takes its empty path.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

QString TClipboard::AsText() const
{
    QClipboard* c = System();
    return c ? c->text() : QString();
}

void TClipboard::SetAsText(const QString& AValue)
{
    if (QClipboard* c = System())
        c->setText(AValue);
}

int TClipboard::FormatCount() const
{
    int count = 0;
    for (int format : {CF_TEXT, CF_UNICODETEXT, CF_BITMAP})
        count += HasFormat(format) ? 1 : 0;
    return count;
}

bool TClipboard::HasFormat(int AFormat) const
{
    QClipboard* c = System();
    const QMimeData* data = c ? c->mimeData() : nullptr;
    if (!data)
        return false;
    switch (AFormat) {
    case CF_TEXT:
    case CF_UNICODETEXT: return data->hasText();
    case CF_BITMAP: return data->hasImage();
    default: return false;
    }
}

void TClipboard::Clear()
{
    if (QClipboard* c = System())
        c->clear();
}

void TClipboard::Assign(TGraphic* ASource)
{
    if (!ASource)
        return;
    if (QClipboard* c = System())
        c->setImage(ASource->Image());
}

TClipboard* Clipboard()
{
    // The object has no parent; the QPointer nulls once it is deleted, which makes the next call
    // create a new one.
    static QPointer<TClipboard> clipboard;
    if (!clipboard)
        clipboard = new TClipboard;
    return clipboard;
}

}  // namespace vt::vcl
