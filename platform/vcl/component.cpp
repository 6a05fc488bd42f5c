#include "platform/vcl/component.h"

#include <QHash>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <string_view>

namespace vt::vcl {

namespace {

const char kOwnerProperty[] = "_vt_vcl_owner";
const char kTagProperty[] = "Tag";
const char kOwnedName[] = "_vt_vcl_owned";
const char kAncestorsInfo[] = "VclAncestors";

// The list of what an owner owns: a hidden child of the owner, so that it goes with the owner and
// frees, as it goes, the components still alive.
class TOwnedComponents : public QObject {
public:
    explicit TOwnedComponents(QObject* owner) : QObject(owner) { setObjectName(QLatin1String(kOwnedName)); }
    ~TOwnedComponents() override
    {
        // Last owned first, as Delphi's DestroyComponents does.
        while (!List.isEmpty()) {
            QPointer<QObject> component = List.takeLast();
            if (component) {
                component->setProperty(kOwnerProperty, QVariant());
                delete component.data();
            }
        }
    }

    void Compact()
    {
        List.removeAll(QPointer<QObject>());
    }

    QList<QPointer<QObject>> List;
};

TOwnedComponents* OwnedOf(const QObject* owner, bool create)
{
    if (!owner)
        return nullptr;
    for (QObject* child : owner->children()) {
        if (child->objectName() == QLatin1String(kOwnedName))
            if (auto* owned = dynamic_cast<TOwnedComponents*>(child))
                return owned;
    }
    return create ? new TOwnedComponents(const_cast<QObject*>(owner)) : nullptr;
}

// Qt's classes and the class library's control each stands for, with that control's ancestors.
const QHash<QString, QStringList>& QtClassChains()
{
    static const QHash<QString, QStringList> chains = [] {
        const QStringList control = {"TControl"};
        const QStringList winControl = QStringList{"TWinControl"} + control;
        const QStringList form = QStringList{"TForm", "TCustomForm", "TScrollingWinControl"} + winControl;
        const QStringList buttonControl = QStringList{"TButtonControl"} + winControl;
        const QStringList customEdit = QStringList{"TCustomEdit"} + winControl;
        QHash<QString, QStringList> h;
        h.insert("QObject", {});
        h.insert("QCoreApplication", {"TApplication"});
        h.insert("QWidget", winControl);
        h.insert("QDialog", form);
        h.insert("QMainWindow", form);
        h.insert("QLabel", QStringList{"TLabel", "TCustomLabel", "TGraphicControl"} + control);
        h.insert("QAbstractButton", buttonControl);
        h.insert("QPushButton", QStringList{"TButton"} + buttonControl);
        h.insert("QToolButton", QStringList{"TSpeedButton", "TGraphicControl"} + control);
        h.insert("QCheckBox", QStringList{"TCheckBox", "TCustomCheckBox"} + buttonControl);
        h.insert("QRadioButton", QStringList{"TRadioButton"} + buttonControl);
        h.insert("QComboBox", QStringList{"TComboBox", "TCustomComboBox", "TCustomCombo", "TCustomListControl"} + winControl);
        h.insert("QLineEdit", QStringList{"TEdit"} + customEdit);
        h.insert("QPlainTextEdit", QStringList{"TMemo", "TCustomMemo"} + customEdit);
        h.insert("QTextEdit", QStringList{"TMemo", "TCustomMemo"} + customEdit);
        h.insert("QListWidget", QStringList{"TListBox", "TCustomListBox", "TCustomMultiSelectListControl",
                                            "TCustomListControl"} + winControl);
        h.insert("QTreeWidget", QStringList{"TTreeView", "TCustomTreeView"} + winControl);
        h.insert("QGroupBox", QStringList{"TGroupBox", "TCustomGroupBox"} + winControl);
        h.insert("QFrame", QStringList{"TPanel", "TCustomPanel", "TCustomControl"} + winControl);
        h.insert("QStatusBar", QStringList{"TStatusBar", "TCustomStatusBar"} + winControl);
        h.insert("QTabWidget", QStringList{"TPageControl", "TCustomTabControl"} + winControl);
        h.insert("QProgressBar", QStringList{"TProgressBar"} + winControl);
        h.insert("QSpinBox", QStringList{"TSpinEdit"} + customEdit);
        h.insert("QScrollArea", QStringList{"TScrollBox", "TScrollingWinControl"} + winControl);
        h.insert("QSplitter", QStringList{"TSplitter", "TGraphicControl"} + control);
        h.insert("QDateTimeEdit", QStringList{"TDateTimePicker"} + winControl);
        h.insert("QTimer", {"TTimer"});
        h.insert("QAction", {"TAction", "TCustomAction", "TContainedAction", "TBasicAction"});
        h.insert("QMenu", {"TPopupMenu", "TMenu"});
        h.insert("QMenuBar", {"TMainMenu", "TMenu"});
        return h;
    }();
    return chains;
}

QString Unqualified(const char* name)
{
    const QString s = QString::fromLatin1(name);
    const qsizetype colons = s.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? s : s.mid(colons + 2);
}

}  // namespace

QObject* Owner(const QObject* AComponent)
{
    return AComponent ? AComponent->property(kOwnerProperty).value<QObject*>() : nullptr;
}

void SetOwner(QObject* AComponent, QObject* AOwner)
{
    if (!AComponent || AComponent == AOwner)
        return;
    if (QObject* old = Owner(AComponent)) {
        if (TOwnedComponents* list = OwnedOf(old, false))
            list->List.removeAll(QPointer<QObject>(AComponent));
    }
    AComponent->setProperty(kOwnerProperty, QVariant());
    if (!AOwner)
        return;
    TOwnedComponents* list = OwnedOf(AOwner, true);
    list->Compact();
    list->List.append(QPointer<QObject>(AComponent));
    AComponent->setProperty(kOwnerProperty, QVariant::fromValue(AOwner));
    // An owned component that goes first leaves the list; the owner's own destruction frees the rest.
    QObject::connect(AComponent, &QObject::destroyed, list, [list] { list->Compact(); },
                     Qt::DirectConnection);
}

QList<QObject*> Components(const QObject* AOwner)
{
    QList<QObject*> result;
    if (const TOwnedComponents* list = OwnedOf(AOwner, false)) {
        for (const QPointer<QObject>& c : list->List)
            if (c)
                result.append(c.data());
    }
    return result;
}

int ComponentCount(const QObject* AOwner)
{
    return int(Components(AOwner).size());
}

QObject* ComponentAt(const QObject* AOwner, int AIndex)
{
    const QList<QObject*> list = Components(AOwner);
    return AIndex >= 0 && AIndex < list.size() ? list[AIndex] : nullptr;
}

QObject* FindComponent(const QObject* AOwner, const QString& AName)
{
    if (AName.isEmpty())
        return nullptr;
    for (QObject* c : Components(AOwner))
        if (c->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QString Name(const QObject* AComponent)
{
    return AComponent ? AComponent->objectName() : QString();
}

void SetName(QObject* AComponent, const QString& AName)
{
    if (AComponent)
        AComponent->setObjectName(AName);
}

qintptr Tag(const QObject* AComponent)
{
    return AComponent ? AComponent->property(kTagProperty).value<qintptr>() : 0;
}

void SetTag(QObject* AComponent, qintptr ATag)
{
    if (AComponent)
        AComponent->setProperty(kTagProperty, QVariant::fromValue(ATag));
}

QStringList ClassChain(const QObject* AObject)
{
    QStringList chain;
    if (AObject) {
        const auto& qt = QtClassChains();
        for (const QMetaObject* meta = AObject->metaObject(); meta; meta = meta->superClass()) {
            const QString name = Unqualified(meta->className());
            const auto it = qt.constFind(name);
            if (it != qt.constEnd()) {
                for (const QString& vcl : *it)
                    if (!chain.contains(vcl))
                        chain.append(vcl);
                break;
            }
            if (name.startsWith(QLatin1Char('Q')))
                continue;  // a Qt class with no counterpart: its ancestors answer
            if (!chain.contains(name))
                chain.append(name);
            // A class whose class-library ancestors differ from what its Qt base stands for
            // names them itself, and they end the walk.
            const int info = meta->indexOfClassInfo(kAncestorsInfo);
            if (info >= meta->classInfoOffset()) {
                for (const QString& vcl : QString::fromLatin1(meta->classInfo(info).value())
                                              .split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (!chain.contains(vcl))
                        chain.append(vcl);
                break;
            }
        }
    }
    // Collection items and other persistent objects are no components.
    const bool persistent = chain.contains(QLatin1String("TPersistent"));
    for (const char* base : {"TComponent", "TPersistent", "TObject"})
        if (!chain.contains(QLatin1String(base)) && !(persistent && base == std::string_view("TComponent")))
            chain.append(QLatin1String(base));
    if (!AObject)
        chain = QStringList{QStringLiteral("TObject")};
    return chain;
}

QString ClassName(const QObject* AObject)
{
    return ClassChain(AObject).first();
}

bool InheritsFrom(const QObject* AObject, const QString& AClassName)
{
    return ClassChain(AObject).contains(AClassName.trimmed(), Qt::CaseInsensitive);
}

bool IsForm(const QObject* AObject)
{
    const auto* widget = qobject_cast<const QWidget*>(AObject);
    return widget && (widget->isWindow() || InheritsFrom(widget, QStringLiteral("TCustomForm")));
}

QWidget* GetParentForm(const QObject* AControl)
{
    for (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(AControl)); w; w = w->parentWidget())
        if (IsForm(w))
            return w;
    return nullptr;
}

}  // namespace vt::vcl
