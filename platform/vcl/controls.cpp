#include "platform/vcl/controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vt::vcl {

namespace {

const char kAlignProperty[] = "_vt_vcl_align";

// Watches aligned controls and their parents; one for the whole program.
class TAligner : public QObject {
public:
    static TAligner* Instance()
    {
        static QPointer<TAligner> aligner;
        if (!aligner)
            aligner = new TAligner(QCoreApplication::instance());
        return aligner;
    }

    void Watch(QWidget* control)
    {
        control->installEventFilter(this);
        if (QWidget* parent = control->parentWidget())
            parent->installEventFilter(this);
    }

    QSet<QWidget*> Busy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        const QEvent::Type type = event->type();
        // As a parent: its client area changed or a child went.
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ChildRemoved)
            Realign(widget);
        // As an aligned control: its place among its siblings may have changed.
        if (GetAlign(widget) != alNone && !widget->isWindow()) {
            if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::ShowToParent ||
                type == QEvent::HideToParent)
                Realign(widget->parentWidget());
            if (type == QEvent::ParentChange && widget->parentWidget()) {
                widget->parentWidget()->installEventFilter(this);
                Realign(widget->parentWidget());
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

}  // namespace

TAlign GetAlign(const QWidget* AControl)
{
    return AControl ? TAlign(AControl->property(kAlignProperty).toInt()) : alNone;
}

void SetAlign(QWidget* AControl, TAlign AValue)
{
    if (!AControl || GetAlign(AControl) == AValue)
        return;
    AControl->setProperty(kAlignProperty, int(AValue));
    if (AValue != alNone)
        TAligner::Instance()->Watch(AControl);
    Realign(AControl->parentWidget());
}

void Realign(QWidget* AParent)
{
    if (!AParent || AParent->layout())
        return;
    QSet<QWidget*>& busy = TAligner::Instance()->Busy;
    if (busy.contains(AParent))
        return;
    QList<QWidget*> children[alCustom];
    for (QObject* child : AParent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden()) {
            const TAlign align = GetAlign(w);
            if (align != alNone && align != alCustom)
                children[align].append(w);
        }
    }
    bool any = false;
    for (const auto& list : children)
        any = any || !list.isEmpty();
    if (!any)
        return;

    busy.insert(AParent);
    // Stable sorts: among controls at the same place the one created first comes first.
    std::stable_sort(children[alTop].begin(), children[alTop].end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::stable_sort(children[alBottom].begin(), children[alBottom].end(),
                     [](QWidget* a, QWidget* b) { return a->y() + a->height() > b->y() + b->height(); });
    std::stable_sort(children[alLeft].begin(), children[alLeft].end(),
                     [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    std::stable_sort(children[alRight].begin(), children[alRight].end(),
                     [](QWidget* a, QWidget* b) { return a->x() + a->width() > b->x() + b->width(); });
    QRect r = AParent->contentsRect();
    for (QWidget* w : children[alTop]) {
        const int h = w->height();
        w->setGeometry(r.left(), r.top(), std::max(r.width(), 0), h);
        r.setTop(r.top() + h);
    }
    for (QWidget* w : children[alBottom]) {
        const int h = w->height();
        w->setGeometry(r.left(), r.bottom() + 1 - h, std::max(r.width(), 0), h);
        r.setBottom(r.bottom() - h);
    }
    for (QWidget* w : children[alLeft]) {
        const int wd = w->width();
        w->setGeometry(r.left(), r.top(), wd, std::max(r.height(), 0));
        r.setLeft(r.left() + wd);
    }
    for (QWidget* w : children[alRight]) {
        const int wd = w->width();
        w->setGeometry(r.right() + 1 - wd, r.top(), wd, std::max(r.height(), 0));
        r.setRight(r.right() - wd);
    }
    for (QWidget* w : children[alClient])
        w->setGeometry(r.left(), r.top(), std::max(r.width(), 0), std::max(r.height(), 0));
    busy.remove(AParent);
}

bool ShowsHint(const QWidget* AControl)
{
    for (const QWidget* w = AControl; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant own = w->property("ShowHint");
        if (own.isValid()) {
            if (own.toBool())
                return true;
            const QVariant parent = w->property("ParentShowHint");
            if ((parent.isValid() && !parent.toBool()) || w->isWindow())
                return false;
        } else if (w->isWindow()) {
            return true;
        }
    }
    return true;
}

}  // namespace vt::vcl
