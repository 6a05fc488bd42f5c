#include "platform/vcl/jvimagelistbox.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/shortcut.h"

#include <QIcon>
#include <QKeyEvent>

namespace vt::vcl {

namespace {

// Where an item keeps what the box shows of it.
enum : int { cImageRole = Qt::UserRole + 1, cObjectRole };

}  // namespace

TJvImageListBox::TJvImageListBox(QWidget* AParent) : QListWidget(AParent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
}

int TJvImageListBox::AddItem(const QString& AText, int AImageIndex, QObject* ALinkedObject)
{
    auto* item = new QListWidgetItem(AText);
    item->setData(cImageRole, AImageIndex);
    item->setData(cObjectRole, QVariant::fromValue(QPointer<QObject>(ALinkedObject)));
    Decorate(item);
    addItem(item);
    return count() - 1;
}

void TJvImageListBox::MoveItem(int AFrom, int ATo)
{
    if (AFrom < 0 || AFrom >= count() || ATo < 0 || ATo >= count() || AFrom == ATo)
        return;
    const int current = currentRow();
    QListWidgetItem* item = takeItem(AFrom);
    insertItem(ATo, item);
    setCurrentRow(current);
}

QString TJvImageListBox::Text(int AIndex) const
{
    const QListWidgetItem* it = item(AIndex);
    return it ? it->text() : QString();
}

int TJvImageListBox::ImageIndex(int AIndex) const
{
    const QListWidgetItem* it = item(AIndex);
    return it ? it->data(cImageRole).toInt() : -1;
}

QObject* TJvImageListBox::LinkedObject(int AIndex) const
{
    const QListWidgetItem* it = item(AIndex);
    return it ? it->data(cObjectRole).value<QPointer<QObject>>().data() : nullptr;
}

void TJvImageListBox::SetItemHeight(int AValue)
{
    FItemHeight = std::max(AValue, 1);
    for (int i = 0; i < count(); ++i)
        Decorate(item(i));
}

void TJvImageListBox::SetImages(TImageList* AValue)
{
    FImages = AValue;
    if (AValue)
        setIconSize(QSize(AValue->Width(), AValue->Height()));
    for (int i = 0; i < count(); ++i)
        Decorate(item(i));
}

void TJvImageListBox::Decorate(QListWidgetItem* AItem) const
{
    const QPixmap image = FImages ? FImages->GetBitmap(AItem->data(cImageRole).toInt()) : QPixmap();
    AItem->setIcon(image.isNull() ? QIcon() : QIcon(image));
    AItem->setSizeHint(QSize(0, FItemHeight));
}

void TJvImageListBox::keyPressEvent(QKeyEvent* AEvent)
{
    QChar key = KeyCharOf(*AEvent);
    if (OnKeyPress && !key.isNull()) {
        // A handler that raised has had the key.
        QChar left;
        CallEventHandler([&] {
            OnKeyPress(this, key);
            left = key;
        });
        if (left.isNull())
            return;
    }
    QListWidget::keyPressEvent(AEvent);
}

void TJvImageListBox::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    QListWidget::mouseDoubleClickEvent(AEvent);
    if (OnDblClick)
        CallEventHandler([this] { OnDblClick(this); });
}

TImageList* TJvImageListBox::Images() const
{
    return FImages;
}

}  // namespace vt::vcl
