#include "platform/vcl/properties.h"

#include "platform/vcl/component.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QWidget>

namespace vt::vcl {

namespace {

// A property of the class itself: a Q_PROPERTY named exactly so.
QMetaProperty OwnProperty(const QObject* o, const QString& name)
{
    if (!o || name.isEmpty() || !name[0].isUpper())
        return QMetaProperty();
    const QMetaObject* meta = o->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index >= 0 ? meta->property(index) : QMetaProperty();
}

struct TCounterpart {
    std::function<QVariant()> Get;
    std::function<void(const QVariant&)> Set;
    explicit operator bool() const { return bool(Get); }
};

// The Qt counterpart of a class-library property on Qt's own classes.
TCounterpart Counterpart(QObject* o, const QString& name)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (name == u"Caption") {
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return {[b] { return QVariant(b->text()); }, [b](const QVariant& v) { b->setText(v.toString()); }};
        if (auto* l = qobject_cast<QLabel*>(o))
            return {[l] { return QVariant(l->text()); }, [l](const QVariant& v) { l->setText(v.toString()); }};
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return {[g] { return QVariant(g->title()); }, [g](const QVariant& v) { g->setTitle(v.toString()); }};
        if (auto* a = qobject_cast<QAction*>(o))
            return {[a] { return QVariant(a->text()); }, [a](const QVariant& v) { a->setText(v.toString()); }};
        if (auto* m = qobject_cast<QMenu*>(o))
            return {[m] { return QVariant(m->title()); }, [m](const QVariant& v) { m->setTitle(v.toString()); }};
        if (w && IsForm(w))
            return {[w] { return QVariant(w->windowTitle()); },
                    [w](const QVariant& v) { w->setWindowTitle(v.toString()); }};
    } else if (name == u"Hint") {
        if (auto* a = qobject_cast<QAction*>(o))
            return {[a] { return QVariant(a->toolTip()); }, [a](const QVariant& v) { a->setToolTip(v.toString()); }};
        if (w)
            return {[w] { return QVariant(w->toolTip()); }, [w](const QVariant& v) { w->setToolTip(v.toString()); }};
    } else if (name == u"TextHint") {
        if (auto* e = qobject_cast<QLineEdit*>(o))
            return {[e] { return QVariant(e->placeholderText()); },
                    [e](const QVariant& v) { e->setPlaceholderText(v.toString()); }};
        if (auto* m = qobject_cast<QPlainTextEdit*>(o))
            return {[m] { return QVariant(m->placeholderText()); },
                    [m](const QVariant& v) { m->setPlaceholderText(v.toString()); }};
        if (auto* c = qobject_cast<QComboBox*>(o))
            return {[c] { return QVariant(c->placeholderText()); },
                    [c](const QVariant& v) { c->setPlaceholderText(v.toString()); }};
    } else if (name == u"Text") {
        if (auto* e = qobject_cast<QLineEdit*>(o))
            return {[e] { return QVariant(e->text()); }, [e](const QVariant& v) { e->setText(v.toString()); }};
        if (auto* m = qobject_cast<QPlainTextEdit*>(o))
            return {[m] { return QVariant(m->toPlainText()); },
                    [m](const QVariant& v) { m->setPlainText(v.toString()); }};
        if (auto* t = qobject_cast<QTextEdit*>(o))
            return {[t] { return QVariant(t->toPlainText()); },
                    [t](const QVariant& v) { t->setPlainText(v.toString()); }};
        if (auto* c = qobject_cast<QComboBox*>(o))
            return {[c] { return QVariant(c->currentText()); },
                    [c](const QVariant& v) { c->setCurrentText(v.toString()); }};
    } else if (name == u"SimpleText") {
        if (auto* s = qobject_cast<QStatusBar*>(o))
            return {[s] { return QVariant(s->currentMessage()); },
                    [s](const QVariant& v) { s->showMessage(v.toString()); }};
    } else if (name == u"ItemIndex") {
        if (auto* c = qobject_cast<QComboBox*>(o))
            return {[c] { return QVariant(c->currentIndex()); },
                    [c](const QVariant& v) { c->setCurrentIndex(v.toInt()); }};
        if (auto* l = qobject_cast<QListWidget*>(o))
            return {[l] { return QVariant(l->currentRow()); }, [l](const QVariant& v) { l->setCurrentRow(v.toInt()); }};
    } else if (name == u"Checked") {
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return {[b] { return QVariant(b->isChecked()); }, [b](const QVariant& v) { b->setChecked(v.toBool()); }};
        if (auto* a = qobject_cast<QAction*>(o))
            return {[a] { return QVariant(a->isChecked()); }, [a](const QVariant& v) { a->setChecked(v.toBool()); }};
    } else if (name == u"Visible") {
        if (w)
            return {[w] { return QVariant(!w->isHidden()); }, [w](const QVariant& v) { w->setVisible(v.toBool()); }};
        if (auto* a = qobject_cast<QAction*>(o))
            return {[a] { return QVariant(a->isVisible()); }, [a](const QVariant& v) { a->setVisible(v.toBool()); }};
    } else if (name == u"Enabled") {
        if (w)
            return {[w] { return QVariant(!w->testAttribute(Qt::WA_Disabled)); },
                    [w](const QVariant& v) { w->setEnabled(v.toBool()); }};
        if (auto* a = qobject_cast<QAction*>(o))
            return {[a] { return QVariant(a->isEnabled()); }, [a](const QVariant& v) { a->setEnabled(v.toBool()); }};
    } else if (name == u"Font") {
        if (w)
            return {[w] { return QVariant(w->font()); }, [w](const QVariant& v) { w->setFont(v.value<QFont>()); }};
    } else if (name == u"Left" || name == u"Top" || name == u"Width" || name == u"Height") {
        if (w) {
            const QChar which = name[0];
            return {[w, which] {
                        return QVariant(which == u'L' ? w->x() : which == u'T' ? w->y()
                                        : which == u'W' ? w->width() : w->height());
                    },
                    [w, which](const QVariant& v) {
                        QRect g = w->geometry();
                        const int n = v.toInt();
                        if (which == u'L')
                            g.moveLeft(n);
                        else if (which == u'T')
                            g.moveTop(n);
                        else if (which == u'W')
                            g.setWidth(n);
                        else
                            g.setHeight(n);
                        w->setGeometry(g);
                    }};
        }
    } else if (name == u"Name") {
        return {[o] { return QVariant(o->objectName()); }, [o](const QVariant& v) { o->setObjectName(v.toString()); }};
    } else if (name == u"Tag") {
        return {[o] { return QVariant::fromValue(vcl::Tag(o)); },
                [o](const QVariant& v) { vcl::SetTag(o, v.value<qintptr>()); }};
    }
    return {};
}

const QStringList& CounterpartNames()
{
    static const QStringList names = {"Caption", "Hint", "TextHint", "Text", "SimpleText", "ItemIndex",
                                      "Checked", "Visible", "Enabled", "Font", "Left", "Top", "Width",
                                      "Height", "Name", "Tag"};
    return names;
}

[[noreturn]] void NoProperty(const QString& name)
{
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(name));
}

}  // namespace

bool HasProperty(const QObject* AObject, const QString& AName)
{
    if (!AObject)
        return false;
    if (OwnProperty(AObject, AName).isValid())
        return true;
    auto* o = const_cast<QObject*>(AObject);
    return bool(Counterpart(o, AName)) || GetStringsProp(o, AName).IsValid();
}

QStringList PropertyNames(const QObject* AObject)
{
    QStringList names;
    if (!AObject)
        return names;
    const QMetaObject* meta = AObject->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        if (!name.isEmpty() && name[0].isUpper())
            names.append(name);
    }
    auto* o = const_cast<QObject*>(AObject);
    for (const QString& name : CounterpartNames())
        if (!names.contains(name) && Counterpart(o, name))
            names.append(name);
    for (const char* list : {"Items", "Lines"})
        if (!names.contains(QLatin1String(list)) && GetStringsProp(o, QLatin1String(list)).IsValid())
            names.append(QLatin1String(list));
    return names;
}

QVariant GetPropValue(const QObject* AObject, const QString& AName)
{
    if (const QMetaProperty p = OwnProperty(AObject, AName); p.isValid())
        return p.read(AObject);
    if (const TCounterpart c = Counterpart(const_cast<QObject*>(AObject), AName))
        return c.Get();
    if (const TStringsRef list = GetStringsProp(const_cast<QObject*>(AObject), AName); list.IsValid())
        return QVariant(list.ToStringList());
    NoProperty(AName);
}

void SetPropValue(QObject* AObject, const QString& AName, const QVariant& AValue)
{
    if (const QMetaProperty p = OwnProperty(AObject, AName); p.isValid()) {
        if (!p.isWritable() || !p.write(AObject, AValue))
            throw EPropertyError(QStringLiteral("Property %1 cannot be set").arg(AName));
        return;
    }
    if (const TCounterpart c = Counterpart(AObject, AName)) {
        c.Set(AValue);
        return;
    }
    if (TStringsRef list = GetStringsProp(AObject, AName); list.IsValid()) {
        list.Assign(AValue.toStringList());
        return;
    }
    NoProperty(AName);
}

QString GetStrProp(const QObject* AObject, const QString& AName)
{
    return GetPropValue(AObject, AName).toString();
}

void SetStrProp(QObject* AObject, const QString& AName, const QString& AValue)
{
    SetPropValue(AObject, AName, QVariant(AValue));
}

QObject* GetObjectProp(const QObject* AObject, const QString& AName)
{
    return GetPropValue(AObject, AName).value<QObject*>();
}

int TStringsRef::Count() const
{
    return IsValid() ? int(FGet().size()) : 0;
}

QString TStringsRef::Strings(int AIndex) const
{
    const QStringList list = FGet ? FGet() : QStringList();
    if (AIndex < 0 || AIndex >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return list[AIndex];
}

void TStringsRef::SetStrings(int AIndex, const QString& AValue)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FSetItem(AIndex, AValue);
}

QStringList TStringsRef::ToStringList() const
{
    return FGet ? FGet() : QStringList();
}

void TStringsRef::Assign(const QStringList& AValue)
{
    if (FSetAll)
        FSetAll(AValue);
}

TStringsRef GetStringsProp(QObject* AObject, const QString& AName)
{
    TStringsRef ref;
    if (!AObject)
        return ref;
    if (const QMetaProperty p = OwnProperty(AObject, AName);
        p.isValid() && p.metaType() == QMetaType::fromType<QStringList>()) {
        ref.FGet = [AObject, p] { return p.read(AObject).toStringList(); };
        ref.FSetAll = [AObject, p](const QStringList& v) { p.write(AObject, v); };
        ref.FSetItem = [AObject, p](int i, const QString& s) {
            QStringList list = p.read(AObject).toStringList();
            list[i] = s;
            p.write(AObject, list);
        };
        return ref;
    }
    if (AName == u"Items") {
        if (auto* c = qobject_cast<QComboBox*>(AObject)) {
            ref.FGet = [c] {
                QStringList l;
                for (int i = 0; i < c->count(); ++i)
                    l.append(c->itemText(i));
                return l;
            };
            ref.FSetItem = [c](int i, const QString& s) { c->setItemText(i, s); };
            ref.FSetAll = [c](const QStringList& v) {
                c->clear();
                c->addItems(v);
            };
        } else if (auto* l = qobject_cast<QListWidget*>(AObject)) {
            ref.FGet = [l] {
                QStringList r;
                for (int i = 0; i < l->count(); ++i)
                    r.append(l->item(i)->text());
                return r;
            };
            ref.FSetItem = [l](int i, const QString& s) { l->item(i)->setText(s); };
            ref.FSetAll = [l](const QStringList& v) {
                l->clear();
                l->addItems(v);
            };
        }
    } else if (AName == u"Lines") {
        auto lines = [](const QString& text) {
            return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        };
        if (auto* m = qobject_cast<QPlainTextEdit*>(AObject)) {
            ref.FGet = [m, lines] { return lines(m->toPlainText()); };
            ref.FSetAll = [m](const QStringList& v) { m->setPlainText(v.join(QLatin1Char('\n'))); };
            ref.FSetItem = [m, lines](int i, const QString& s) {
                QStringList l = lines(m->toPlainText());
                l[i] = s;
                m->setPlainText(l.join(QLatin1Char('\n')));
            };
        } else if (auto* t = qobject_cast<QTextEdit*>(AObject)) {
            ref.FGet = [t, lines] { return lines(t->toPlainText()); };
            ref.FSetAll = [t](const QStringList& v) { t->setPlainText(v.join(QLatin1Char('\n'))); };
            ref.FSetItem = [t, lines](int i, const QString& s) {
                QStringList l = lines(t->toPlainText());
                l[i] = s;
                t->setPlainText(l.join(QLatin1Char('\n')));
            };
        }
    }
    return ref;
}

}  // namespace vt::vcl
