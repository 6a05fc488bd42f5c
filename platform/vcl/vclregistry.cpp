// The component layer in the class registry: the class-library ancestors Qt's widgets stand for,
// the published properties those ancestors give every widget (a button's Caption, an edit's Text,
// a combo box's Items), and our controls' events and methods. Their own capitalised Q_PROPERTYs
// come from their meta objects.

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/bitbtn.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/scomboedit.h"
#include "platform/vcl/sdateedit.h"
#include "platform/vcl/sdbcombobox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/sgauge.h"
#include "platform/vcl/simage.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/slistview.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spagecontrol.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/stabsheet.h"
#include "platform/vcl/stbarcode.h"
#include "platform/vcl/sweblabel.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/treeview.h"

#include "platform/db/datasource.h"
#include "platform/db/dbrtti.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <limits>

// Qt's key modifiers are the class library's shift state.
template <>
struct vt::rtti::TConvert<Qt::KeyboardModifiers> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TypeOfCpp(typeid(Qt::KeyboardModifiers)); }
    // Shift, Alt and Ctrl become bits 0, 1 and 2, which are the ordinals of ssShift, ssAlt and
    // ssCtrl in TShiftStateItem. Ctrl+Shift, for example, gives bits 5. Any other modifier, such
    // as Meta, is dropped.
    static TValue ToValue(Qt::KeyboardModifiers AValue)
    {
        quint64 bits = 0;
        if (AValue & Qt::ShiftModifier)
            bits |= 1;
        if (AValue & Qt::AltModifier)
            bits |= 2;
        if (AValue & Qt::ControlModifier)
            bits |= 4;
        return TValue::FromSet(TypeInfo(), bits);
    }
    // Only those three bits are read back, so the mouse and double-click members of a shift state
    // (ssLeft onward) give no modifier.
    static Qt::KeyboardModifiers FromValue(const TValue& AValue)
    {
        const quint64 bits = AValue.Cast(TypeInfo()).AsSetBits();
        Qt::KeyboardModifiers m;
        if (bits & 1)
            m |= Qt::ShiftModifier;
        if (bits & 2)
            m |= Qt::AltModifier;
        if (bits & 4)
            m |= Qt::ControlModifier;
        return m;
    }
};

namespace vt::vcl {

TApplication* RttiRootOf(const TApplication*);

namespace {

using rtti::Class;
using rtti::Named;
using rtti::TObjectRef;
using rtti::TValue;

// --- the ancestors Qt's classes stand for -----------------------------------------------------

// A label made by Create sizes itself to its caption (the class library's AutoSize).
const char kAutoSizeProperty[] = "_vt_vcl_autosize";

// Registers the class-library names Qt has no class for, each under its parent and unit, with
// every parent listed before its children. It then ties Qt's classes to the names they are
// described as.
void DescribeAncestors(rtti::TRegistrar& r)
{
    struct TNamed {
        const char* Name;
        const char* Parent;
        const char* Unit;
    };
    const TNamed named[] = {
        {"TControl", "TComponent", "Controls"},
        {"TWinControl", "TControl", "Controls"},
        {"TGraphicControl", "TControl", "Controls"},
        {"TCustomControl", "TWinControl", "Controls"},
        {"TScrollingWinControl", "TWinControl", "Forms"},
        {"TCustomForm", "TScrollingWinControl", "Forms"},
        {"TCustomLabel", "TGraphicControl", "StdCtrls"},
        {"TButtonControl", "TWinControl", "StdCtrls"},
        {"TCustomCheckBox", "TButtonControl", "StdCtrls"},
        {"TCustomEdit", "TWinControl", "StdCtrls"},
        {"TCustomMemo", "TCustomEdit", "StdCtrls"},
        {"TCustomListControl", "TWinControl", "Controls"},
        {"TCustomMultiSelectListControl", "TCustomListControl", "Controls"},
        {"TCustomCombo", "TCustomListControl", "StdCtrls"},
        {"TCustomComboBox", "TCustomCombo", "StdCtrls"},
        {"TCustomListBox", "TCustomMultiSelectListControl", "StdCtrls"},
        {"TCustomGroupBox", "TCustomControl", "StdCtrls"},
        {"TCustomPanel", "TCustomControl", "ExtCtrls"},
        {"TCustomTreeView", "TWinControl", "ComCtrls"},
        {"TCustomStatusBar", "TWinControl", "ComCtrls"},
        {"TCustomTabControl", "TWinControl", "ComCtrls"},
        {"TBasicAction", "TComponent", "Classes"},
        {"TContainedAction", "TBasicAction", "ActnList"},
        {"TCustomAction", "TContainedAction", "ActnList"},
        {"TMenu", "TComponent", "Menus"},
    };
    for (const TNamed& n : named)
        Named(r, n.Name, n.Unit).Parent(n.Parent);

    struct TQt {
        const char* QtName;
        const char* Name;
        const char* Parent;
        const char* Unit;
    };
    // Two Qt classes can stand for one name: QDialog and QMainWindow are both TForm, and
    // QPlainTextEdit and QTextEdit are both TMemo.
    const TQt qt[] = {
        {"QCoreApplication", "TApplication", "TComponent", "Forms"},
        {"QWidget", "TWinControl", "TControl", "Controls"},
        {"QDialog", "TForm", "TCustomForm", "Forms"},
        {"QMainWindow", "TForm", "TCustomForm", "Forms"},
        {"QLabel", "TLabel", "TCustomLabel", "StdCtrls"},
        {"QAbstractButton", "TButtonControl", "TWinControl", "StdCtrls"},
        {"QPushButton", "TButton", "TButtonControl", "StdCtrls"},
        {"QToolButton", "TSpeedButton", "TGraphicControl", "Buttons"},
        {"QCheckBox", "TCheckBox", "TCustomCheckBox", "StdCtrls"},
        {"QRadioButton", "TRadioButton", "TButtonControl", "StdCtrls"},
        {"QComboBox", "TComboBox", "TCustomComboBox", "StdCtrls"},
        {"QLineEdit", "TEdit", "TCustomEdit", "StdCtrls"},
        {"QPlainTextEdit", "TMemo", "TCustomMemo", "StdCtrls"},
        {"QTextEdit", "TMemo", "TCustomMemo", "StdCtrls"},
        {"QListWidget", "TListBox", "TCustomListBox", "StdCtrls"},
        {"QTreeWidget", "TTreeView", "TCustomTreeView", "ComCtrls"},
        {"QGroupBox", "TGroupBox", "TCustomGroupBox", "StdCtrls"},
        {"QFrame", "TPanel", "TCustomPanel", "ExtCtrls"},
        {"QStatusBar", "TStatusBar", "TCustomStatusBar", "ComCtrls"},
        {"QTabWidget", "TPageControl", "TCustomTabControl", "ComCtrls"},
        {"QProgressBar", "TProgressBar", "TWinControl", "ComCtrls"},
        {"QSpinBox", "TSpinEdit", "TCustomEdit", "Spin"},
        {"QScrollArea", "TScrollBox", "TScrollingWinControl", "Forms"},
        {"QSplitter", "TSplitter", "TGraphicControl", "ExtCtrls"},
        {"QDateTimeEdit", "TDateTimePicker", "TWinControl", "ComCtrls"},
        {"QTimer", "TTimer", "TComponent", "ExtCtrls"},
        {"QAction", "TAction", "TCustomAction", "ActnList"},
        {"QMenu", "TPopupMenu", "TMenu", "Menus"},
        {"QMenuBar", "TMainMenu", "TMenu", "Menus"},
    };
    // QtClass ties a Qt class to a name, parent and unit, so that a QLineEdit, for example, is
    // described as a TEdit under TCustomEdit.
    for (const TQt& q : qt)
        r.QtClass(QString::fromLatin1(q.QtName), QString::fromLatin1(q.Name), QString::fromLatin1(q.Parent),
                  QString::fromLatin1(q.Unit));
}

// --- what the ancestors give Qt's widgets -------------------------------------------------------

// A text property of the widgets of one Qt class.
template <class W>
void Text(rtti::TClassBuilder<QObject>&& AClass, const char* AName, QString (W::*AGet)() const,
          void (W::*ASet)(const QString&))
{
    // For an object that is not a W, the getter gives an empty string and the setter does nothing.
    // This matters because the name can cover other Qt classes: TMenu's Caption on a QMenuBar,
    // which is not a QMenu, reads empty.
    AClass.Property(
        AName,
        [AGet](QObject& o) {
            auto* w = qobject_cast<W*>(&o);
            return w ? (w->*AGet)() : QString();
        },
        [ASet](QObject& o, const QString& v) {
            if (auto* w = qobject_cast<W*>(&o))
                (w->*ASet)(v);
        });
}

QString PlainText(const QObject& AObject)
{
    // The four kinds are unrelated classes, so at most one test matches. A combo box gives its
    // current text, and any other object reads empty.
    if (auto* e = qobject_cast<const QLineEdit*>(&AObject))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(&AObject))
        return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(&AObject))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(&AObject))
        return c->currentText();
    return QString();
}

void SetPlainText(QObject& AObject, const QString& AValue)
{
    // The tests match PlainText's; an object of none of the four kinds is left unchanged.
    if (auto* e = qobject_cast<QLineEdit*>(&AObject))
        e->setText(AValue);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(&AObject))
        m->setPlainText(AValue);
    else if (auto* t = qobject_cast<QTextEdit*>(&AObject))
        t->setPlainText(AValue);
    else if (auto* c = qobject_cast<QComboBox*>(&AObject))
        c->setCurrentText(AValue);
}

// The lines of a memo, the items of a combo or list box, as the string list standing for them.
TStringList* ListOf(QObject& AObject, const QString& AKey)
{
    // An empty text is no lines rather than one empty line. Otherwise each newline splits, so
    // "a\nb" is two lines and a trailing newline adds an empty last line.
    auto lines = [](const QString& text) { return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')); };
    // A memo's list reads the whole text each time; a write joins the lines with newlines and
    // replaces all of it.
    if (auto* m = qobject_cast<QPlainTextEdit*>(&AObject))
        return rtti::StringsAdaptor(
            m, AKey, [m, lines] { return lines(m->toPlainText()); },
            [m](const QStringList& v) { m->setPlainText(v.join(QLatin1Char('\n'))); });
    if (auto* t = qobject_cast<QTextEdit*>(&AObject))
        return rtti::StringsAdaptor(
            t, AKey, [t, lines] { return lines(t->toPlainText()); },
            [t](const QStringList& v) { t->setPlainText(v.join(QLatin1Char('\n'))); });
    // Items whose texts only changed keep their objects and the choice.
    auto items = [&AKey](QObject* AOwner, auto ACount, auto AText, auto ASetText, auto AReplace) {
        // The getter reads every item's text afresh each time it runs.
        return rtti::StringsAdaptor(
            AOwner, AKey,
            [=] {
                QStringList list;
                for (int i = 0; i < ACount(); ++i)
                    list.append(AText(i));
                return list;
            },
            [=](const QStringList& v) {
                // For example, three items set to three other texts are renamed in place; set to
                // two texts, the box is cleared and filled again.
                if (v.size() != ACount())
                    return AReplace(v);
                for (int i = 0; i < v.size(); ++i)
                    ASetText(i, v[i]);
            });
    };
    if (auto* c = qobject_cast<QComboBox*>(&AObject))
        return items(
            c, [c] { return c->count(); }, [c](int i) { return c->itemText(i); },
            [c](int i, const QString& t) { c->setItemText(i, t); },
            [c](const QStringList& v) {
                c->clear();
                c->addItems(v);
            });
    if (auto* l = qobject_cast<QListWidget*>(&AObject))
        return items(
            l, [l] { return l->count(); }, [l](int i) { return l->item(i)->text(); },
            [l](int i, const QString& t) { l->item(i)->setText(t); },
            [l](const QStringList& v) {
                l->clear();
                l->addItems(v);
            });
    // Any other object has no string list, so the property reads nil and a write does nothing.
    return nullptr;
}

// Registers a TStringList property that builds the adaptor for the object on each read. The setter
// copies the given list's strings into a fresh adaptor, and nil clears it.
void Strings(rtti::TClassBuilder<QObject>&& AClass, const char* AName)
{
    // The key is the property's own name, such as "Lines" or "Items", and is passed to every
    // adaptor built for it.
    const QString key = QString::fromLatin1(AName);
    AClass.Property(
        AName, [key](QObject& o) -> TStringList* { return ListOf(o, key); },
        [key](QObject& o, TStringList* v) {
            if (TStringList* list = ListOf(o, key))
                list->Assign(v ? v->ToStringList() : QStringList());
        });
}

int Geometry(const QObject& AObject, char AWhich)
{
    const auto* w = qobject_cast<const QWidget*>(&AObject);
    if (!w)
        return 0;
    // The letter picks the coordinate: 'L' left, 'T' top, 'W' width, and any other letter the
    // height. A non-widget reads 0.
    return AWhich == 'L' ? w->x() : AWhich == 'T' ? w->y() : AWhich == 'W' ? w->width() : w->height();
}

void SetGeometry(QObject& AObject, char AWhich, int AValue)
{
    auto* w = qobject_cast<QWidget*>(&AObject);
    if (!w)
        return;
    // Starting from the current geometry keeps the three values that are not being set. Left and
    // Top move the rectangle without resizing it, and Width and Height keep its top-left corner.
    // For example, Left 10 on a widget at (5, 5), 80×20, gives (10, 5), 80×20.
    QRect g = w->geometry();
    if (AWhich == 'L')
        g.moveLeft(AValue);
    else if (AWhich == 'T')
        g.moveTop(AValue);
    else if (AWhich == 'W')
        g.setWidth(AValue);
    else
        g.setHeight(AValue);
    w->setGeometry(g);
}

// Gives the named ancestors the properties the class library publishes on them, each one read and
// written through the Qt widget the object is.
void DescribeCounterparts(rtti::TRegistrar& r)
{
    auto control = [&r] { return Named(r, "TControl"); };
    // Left, Top, Width and Height share one getter and one setter, told apart by the letter.
    for (char which : {'L', 'T', 'W', 'H'}) {
        const char* name = which == 'L' ? "Left" : which == 'T' ? "Top" : which == 'W' ? "Width" : "Height";
        control().Property(
            name, [which](QObject& o) { return Geometry(o, which); },
            [which](QObject& o, int v) { SetGeometry(o, which, v); });
    }
    // Visible and Enabled are the control's own flags, not the effective Qt states.
    control()
        .Property(
            "Visible", [](QObject& o) { return !static_cast<QWidget&>(o).isHidden(); },
            [](QObject& o, bool v) { static_cast<QWidget&>(o).setVisible(v); })
        .Property(
            "Enabled", [](QObject& o) { return !static_cast<QWidget&>(o).testAttribute(Qt::WA_Disabled); },
            [](QObject& o, bool v) { static_cast<QWidget&>(o).setEnabled(v); })
        .Property(
            "Hint", [](QObject& o) { return static_cast<QWidget&>(o).toolTip(); },
            [](QObject& o, const QString& v) { static_cast<QWidget&>(o).setToolTip(v); })
        .Property(
            "Font",
            [](QObject& o) -> TFont* {
                // The font reads as a TFont adaptor over the widget's font, whose writes go to
                // setFont.
                auto* w = static_cast<QWidget*>(&o);
                return FontAdaptor(
                    w, QStringLiteral("Font"), [w] { return w->font(); }, [w](const QFont& f) { w->setFont(f); });
            },
            [](QObject& o, TFont* v) {
                // Setting nil leaves the font as it is; otherwise the widget takes the given
                // TFont's QFont.
                if (v)
                    static_cast<QWidget&>(o).setFont(v->Font());
            })
        .Property(
            "Parent", [](QObject& o) { return static_cast<QWidget&>(o).parentWidget(); },
            [](QObject& o, QWidget* v) {
                auto& w = static_cast<QWidget&>(o);
                // A control is Visible from its creation until hidden, as the class library's
                // controls are; a form only once shown. Qt counts a widget never shown as hidden.
                const bool form = qobject_cast<QDialog*>(&w) || qobject_cast<QMainWindow*>(&w);
                // A button made and never shown has no explicit show or hide, so visible is true
                // and it shows on its new parent. A form never shown, or a control hidden on
                // purpose, stays hidden.
                const bool visible = !w.isHidden() || (!form && !w.testAttribute(Qt::WA_WState_ExplicitShowHide));
                // Visibility is read before SetParent because Qt hides a widget when it is
                // reparented.
                SetParent(&w, v);
                // With nil, the earlier visibility is not restored.
                if (v)
                    w.setVisible(visible);
            }).AcceptsNil()
        .Public()
        .Property(
            "Align", [](QObject& o) { return GetAlign(&static_cast<QWidget&>(o)); },
            [](QObject& o, TAlign v) { SetAlign(&static_cast<QWidget&>(o), v); })
        .Public()
        .Property(
            "Anchors", [](QObject& o) { return GetAnchors(&static_cast<QWidget&>(o)); },
            [](QObject& o, TAnchors v) { SetAnchors(&static_cast<QWidget&>(o), v); })
        .Type("TAnchors")
        .Property(
            "Constraints", [](QObject& o) { return Constraints(&static_cast<QWidget&>(o)); },
            [](QObject& o, TSizeConstraints* v) {
                // The control owns its constraints object. Assigning another one copies its four
                // limits, and assigning nil or the control's own object changes nothing.
                TSizeConstraints* own = Constraints(&static_cast<QWidget&>(o));
                if (v && v != own) {
                    own->SetMaxHeight(v->MaxHeight());
                    own->SetMaxWidth(v->MaxWidth());
                    own->SetMinHeight(v->MinHeight());
                    own->SetMinWidth(v->MinWidth());
                }
            })
        .Property(
            "Color", [](QObject& o) { return ControlColor(&static_cast<QWidget&>(o)); },
            [](QObject& o, TColor v) { SetControlColor(&static_cast<QWidget&>(o), v); })
        .Type("TColor")
        .Public()
        .Property(
            "PopupMenu", [](QObject& o) { return GetPopupMenu(&static_cast<QWidget&>(o)); },
            [](QObject& o, TPopupMenu* v) { SetPopupMenu(&static_cast<QWidget&>(o), v); }).AcceptsNil();

    // TButtonControl and TSpeedButton both stand for QAbstractButton subclasses, so both take
    // Caption and Checked from QAbstractButton.
    Text(Named(r, "TButtonControl"), "Caption", &QAbstractButton::text, &QAbstractButton::setText);
    Text(Named(r, "TSpeedButton"), "Caption", &QAbstractButton::text, &QAbstractButton::setText);
    // Qt ignores setChecked on a button that is not checkable, so Checked stays false there.
    for (const char* name : {"TButtonControl", "TSpeedButton"})
        Named(r, name).Property(
            "Checked", [](QObject& o) { return static_cast<QAbstractButton&>(o).isChecked(); },
            [](QObject& o, bool v) { static_cast<QAbstractButton&>(o).setChecked(v); });
    Named(r, "TCustomLabel")
        .Property(
            "Caption",
            [](QObject& o) {
                // A TCustomLabel that is not a QLabel reads an empty caption and ignores writes.
                auto* label = qobject_cast<QLabel*>(&o);
                return label ? label->text() : QString();
            },
            [](QObject& o, const QString& v) {
                if (auto* label = qobject_cast<QLabel*>(&o)) {
                    label->setText(v);
                    // A label that carries the flag, set by Create or by AutoSize, fits itself to
                    // the new caption; other labels keep their size.
                    if (label->property(kAutoSizeProperty).toBool())
                        label->adjustSize();
                }
            })
        .Property(
            "AutoSize", [](QObject& o) { return o.property(kAutoSizeProperty).toBool(); },
            [](QObject& o, bool v) {
                // Turning AutoSize off only clears the flag, and the label keeps its current size.
                o.setProperty(kAutoSizeProperty, v);
                if (auto* label = qobject_cast<QLabel*>(&o); label && v)
                    label->adjustSize();
            });
    Text(Named(r, "TCustomGroupBox"), "Caption", &QGroupBox::title, &QGroupBox::setTitle);
    Text(Named(r, "TCustomForm"), "Caption", &QWidget::windowTitle, &QWidget::setWindowTitle);
    Text(Named(r, "TMenu"), "Caption", &QMenu::title, &QMenu::setTitle);
    // SimpleText shows as a status message with no timeout; reading gives the message shown now,
    // which is empty once it has been cleared.
    Named(r, "TCustomStatusBar")
        .Property(
            "SimpleText", [](QObject& o) { return static_cast<QStatusBar&>(o).currentMessage(); },
            [](QObject& o, const QString& v) { static_cast<QStatusBar&>(o).showMessage(v); });

    // Text on an edit goes through PlainText, so a QTextEdit reads and writes plain text and not
    // rich text.
    Named(r, "TCustomEdit").Property(
        "Text", [](QObject& o) { return PlainText(o); }, [](QObject& o, const QString& v) { SetPlainText(o, v); });
    // TextHint is Qt's placeholder text. A QTextEdit passes both tests, so it reads empty and
    // ignores writes.
    Named(r, "TCustomEdit")
        .Property(
            "TextHint",
            [](QObject& o) {
                if (auto* e = qobject_cast<QLineEdit*>(&o))
                    return e->placeholderText();
                if (auto* m = qobject_cast<QPlainTextEdit*>(&o))
                    return m->placeholderText();
                return QString();
            },
            [](QObject& o, const QString& v) {
                if (auto* e = qobject_cast<QLineEdit*>(&o))
                    e->setPlaceholderText(v);
                else if (auto* m = qobject_cast<QPlainTextEdit*>(&o))
                    m->setPlaceholderText(v);
            });
    Strings(Named(r, "TCustomMemo"), "Lines");

    // Combo and list boxes give their current index, -1 for none. Any other list control reads -1
    // and ignores writes; writing -1 leaves a combo box with no current item.
    Named(r, "TCustomListControl")
        .Property(
            "ItemIndex",
            [](QObject& o) {
                if (auto* c = qobject_cast<QComboBox*>(&o))
                    return c->currentIndex();
                if (auto* l = qobject_cast<QListWidget*>(&o))
                    return l->currentRow();
                return -1;
            },
            [](QObject& o, int v) {
                if (auto* c = qobject_cast<QComboBox*>(&o))
                    c->setCurrentIndex(v);
                else if (auto* l = qobject_cast<QListWidget*>(&o))
                    l->setCurrentRow(v);
            });
    // Items uses ListOf's item adaptor, so a write of the same length renames the items in place.
    Strings(Named(r, "TCustomListControl"), "Items");
    // A combo box gets Text again because TCustomComboBox comes down through TCustomListControl,
    // not TCustomEdit.
    Named(r, "TCustomComboBox").Property(
        "Text", [](QObject& o) { return PlainText(o); }, [](QObject& o, const QString& v) { SetPlainText(o, v); });
    Text(Named(r, "TCustomComboBox"), "TextHint", &QComboBox::placeholderText, &QComboBox::setPlaceholderText);

    Text(Named(r, "TCustomAction"), "Caption", &QAction::text, &QAction::setText);
    Text(Named(r, "TCustomAction"), "Hint", &QAction::toolTip, &QAction::setToolTip);
    // These are QAction's own states, and QAction ignores setChecked unless the action is
    // checkable.
    Named(r, "TCustomAction")
        .Property(
            "Checked", [](QObject& o) { return static_cast<QAction&>(o).isChecked(); },
            [](QObject& o, bool v) { static_cast<QAction&>(o).setChecked(v); })
        .Property(
            "Enabled", [](QObject& o) { return static_cast<QAction&>(o).isEnabled(); },
            [](QObject& o, bool v) { static_cast<QAction&>(o).setEnabled(v); })
        .Property(
            "Visible", [](QObject& o) { return static_cast<QAction&>(o).isVisible(); },
            [](QObject& o, bool v) { static_cast<QAction&>(o).setVisible(v); });

    // What every component has beyond Name and Tag.
    Named(r, "TComponent")
        .Property("Owner", [](QObject& o) { return Owner(&o); }).Public()
        .Property("ComponentCount", [](QObject& o) { return ComponentCount(&o); }).Public()
        .Method("Components",
                [](QObject& o, int i) {
                    // The class library's list read: an index outside it raises.
                    if (QObject* c = ComponentAt(&o, i))
                        return c;
                    // For example, Components(5) raises "List index out of bounds (5)" when
                    // ComponentAt gives no component for 5.
                    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
                },
                "Index")
        .Method("FindComponent", [](QObject& o, const QString& n) { return FindComponent(&o, n); }, "AName")
        .Method("FreeNotification", [](QObject& o, QObject* c) { FreeNotification(&o, c); }, "AComponent")
        .Method("RemoveFreeNotification", [](QObject& o, QObject* c) { RemoveFreeNotification(&o, c); }, "AComponent");
}

// --- our controls -------------------------------------------------------------------------------

void DescribeTypes(rtti::TRegistrar& r)
{
    // Each list gives the names in ordinal order: the first is 0, so alClient, the sixth, is 5.
    rtti::Enum<TAlign>(r, "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
    rtti::Enum<TBevelCut>(r, "TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    rtti::Enum<TAlignment>(r, "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    rtti::Enum<TEllipsisPosition>(r, "TEllipsisPosition", {"epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis"});
    rtti::Enum<TPosition>(r, "TPosition",
                          {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                           "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
    rtti::Enum<TFormBorderStyle>(r, "TFormBorderStyle",
                                 {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    // TBorderIcon and its set are registered with no C++ type behind them (nullptr).
    r.Enumeration(nullptr, QStringLiteral("TBorderIcon"), {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    r.Set(nullptr, QStringLiteral("TBorderIcons"), QStringLiteral("TBorderIcon"));
    rtti::Enum<TCloseAction>(r, "TCloseAction", {"caNone", "caHide", "caFree", "caMinimize"});
    rtti::Enum<TFormStyle>(r, "TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    rtti::Enum<TWindowState>(r, "TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    rtti::Enum<TAnchorKind>(r, "TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
    r.Set(nullptr, QStringLiteral("TAnchors"), QStringLiteral("TAnchorKind"));
    rtti::Enum<TPlacementOption>(r, "TPlacementOption", {"fpState", "fpSize", "fpLocation", "fpActiveControl"});
    r.Set(nullptr, QStringLiteral("TPlacementOptions"), QStringLiteral("TPlacementOption"));
    rtti::Enum<TLabelPosition>(r, "TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
    rtti::Enum<TComboBoxStyle>(r, "TComboBoxStyle",
                               {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    rtti::Enum<TNavigateBtn>(r, "TNavigateBtn",
                             {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost",
                              "nbCancel", "nbRefresh"});
    rtti::Enum<TFontStyle>(r, "TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    // SetOf ties TFontStyles to the C++ TFontStyles type, unlike the sets registered with nullptr.
    rtti::SetOf<TFontStyles>(r, "TFontStyles", "TFontStyle");
    rtti::Enum<TOperation>(r, "TOperation", {"opInsert", "opRemove"});
    // TShortCut is an integer limited to 0 through 65535, the range of 16 bits.
    r.Alias(rtti::TTypeInfo::MakeInteger(QStringLiteral("TShortCut"), 0, 65535));
    r.Enumeration(nullptr, QStringLiteral("TShiftStateItem"),
                  {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
    // TShiftState is tied to Qt::KeyboardModifiers, so the TConvert above gives its bits, and
    // ssShift, ssAlt and ssCtrl (ordinals 0, 1 and 2) are the bits it uses.
    r.Set(&typeid(Qt::KeyboardModifiers), QStringLiteral("TShiftState"), QStringLiteral("TShiftStateItem"));

    // Qt's fonts are the class library's font objects, its colours TColor numbers (system colours
    // as the palette roles they stand for).
    rtti::TQtValueType font;
    // TFont is described only in DescribeControls, which runs after this function. The class is
    // therefore looked up each time the type is asked for, giving null while it is missing.
    font.Type = [] {
        const rtti::TRttiClass* cls = rtti::FindRttiClass(u"TFont");
        return cls ? cls->TypeInfo() : nullptr;
    };
    // A QFont property reads as a TFont adaptor built from the property's get and set, so a change
    // to the TFont writes the property back.
    font.Get = [](QObject* owner, const QString& key, std::function<QVariant()> get,
                  std::function<void(const QVariant&)> set) {
        TFont* adaptor = FontAdaptor(
            owner, key, [get] { return get().value<QFont>(); }, [set](const QFont& f) { set(QVariant(f)); });
        return TValue::FromObject(TObjectRef::Of(adaptor));
    };
    // Writing a TFont passes its QFont, and nil gives an empty QVariant.
    font.ToQt = [](const TValue& v) {
        const TFont* f = v.AsObject().As<TFont>();
        return f ? QVariant(f->Font()) : QVariant();
    };
    // Qt properties of type QFont are read and written through this value type.
    r.QtValueType(QMetaType::QFont, font);
    rtti::TQtValueType color;
    color.Type = [] { return rtti::FindType(u"TColor"); };
    // Colours read as TColor ordinals through QColorToColor and are written through ColorToQColor.
    // The value read is a plain number that ignores the owner and the setter, so changing it does
    // not touch the object, unlike a font.
    color.Get = [](QObject*, const QString&, std::function<QVariant()> get, std::function<void(const QVariant&)>) {
        return TValue::FromOrdinal(rtti::FindType(u"TColor"), QColorToColor(get().value<QColor>()));
    };
    color.ToQt = [](const TValue& v) { return QVariant(ColorToQColor(TColor(v.AsOrdinal()))); };
    r.QtValueType(QMetaType::QColor, color);
}

// The class library's Create of the controls Qt stands for (and of TButton and TPanel): the
// control as that class's constructor leaves it, at the class library's default size but no
// smaller than it needs; owned by the owner given.
void DescribeMakers(rtti::TRegistrar& r)
{
    using W = QObject*;
    struct TMade {
        const char* Name;
        QObject* (*Make)();
        int Width;  // 0: the size the control has
        // Height 0 means no resize at all, whatever Width says.
        int Height;
    };
    // Width and Height are the class library's default sizes; TComponent is a plain QObject and
    // gets no size.
    const TMade made[] = {
        {"TComponent", []() -> W { return new QObject; }, 0, 0},
        {"TLabel",
         []() -> W {
             auto* label = new QLabel;
             label->setProperty(kAutoSizeProperty, true);
             return label;
         },
         65, 17},
        {"TEdit", []() -> W { return new QLineEdit; }, 121, 21},
        {"TMemo", []() -> W { return new QPlainTextEdit; }, 185, 89},
        {"TButton", []() -> W { return new TButton; }, 75, 25},
        {"TCheckBox", []() -> W { return new QCheckBox; }, 97, 17},
        {"TRadioButton", []() -> W { return new QRadioButton; }, 113, 17},
        // csDropDown, the class library's default style, takes typed text.
        {"TComboBox",
         []() -> W {
             auto* combo = new QComboBox;
             combo->setEditable(true);
             return combo;
         },
         145, 21},
        {"TListBox", []() -> W { return new QListWidget; }, 121, 97},
        {"TGroupBox", []() -> W { return new QGroupBox; }, 185, 105},
        {"TPanel", []() -> W { return new TPanel; }, 185, 41},
        {"TSpeedButton", []() -> W { return new QToolButton; }, 23, 22},
        {"TStatusBar",
         []() -> W {
             auto* bar = new QStatusBar;
             // A status bar starts at the bottom. Width 0 keeps its width, and it gets height 19,
             // or more if its minimum size hint asks for it.
             SetAlign(bar, alBottom);
             return bar;
         },
         0, 19},
        {"TProgressBar", []() -> W { return new QProgressBar; }, 150, 16},
        // MinValue = MaxValue = 0, the class library's default, sets no bounds.
        {"TSpinEdit",
         []() -> W {
             auto* spin = new QSpinBox;
             // The full int range replaces QSpinBox's default range of 0 to 99.
             spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
             return spin;
         },
         121, 22},
        {"TDateTimePicker", []() -> W { return NewDateTimePicker(); }, 186, 21},
        // The box's controls sit on its client (see SetParent), which fills the box.
        {"TScrollBox",
         []() -> W {
             auto* box = new QScrollArea;
             box->setWidgetResizable(true);
             box->setWidget(new QWidget);
             return box;
         },
         185, 41},
        // A bar 3 wide on the left, as the class library's splitter starts.
        {"TSplitter",
         []() -> W {
             auto* bar = new QSplitter;
             // The 3×100 size stays because this entry's Height 0 skips the factory's resize.
             bar->resize(3, 100);
             bar->setCursor(Qt::SplitHCursor);
             SetAlign(bar, alLeft);
             return bar;
         },
         0, 0},
    };
    // Each maker becomes the factory of a name described on QObject. Its values are copied out so
    // the lambda holds no reference into the table, which ends with this function.
    for (const TMade& m : made) {
        auto make = m.Make;
        const int width = m.Width;
        const int height = m.Height;
        r.SetFactory(r.DescribeNamed(QString::fromLatin1(m.Name), typeid(QObject)), [make, width, height](const TObjectRef& AOwner) {
            QObject* made = make();
            // Only a widget whose entry has a height is resized. Width 0 keeps the current width,
            // and the height never goes below the minimum size hint: TEdit 121×21 with a hint of
            // 24 becomes 121×24.
            if (auto* w = qobject_cast<QWidget*>(made); w && height > 0)
                w->resize(width > 0 ? width : w->width(), std::max(height, w->minimumSizeHint().height()));
            // A nil owner leaves the made object with no owner.
            if (QObject* owner = AOwner.AsQObject())
                SetOwner(made, owner);
            return TObjectRef::Of(made);
        });
    }
}

void DescribeControls(rtti::TRegistrar& r)
{
    // Setting the owner of any object of the QObject family goes through SetOwner, the same call
    // the factories use.
    r.Family(typeid(QObject)).SetOwner = [](void* root, const TObjectRef& owner) {
        SetOwner(static_cast<QObject*>(root), owner.AsQObject());
    };

    // Assign with nil gives the font a default QFont.
    Class<TFont>(r, "TFont", "Graphics")
        .Retype("Color", "TColor")
        .Property("Style", &TFont::Style, &TFont::SetStyle)
        .Method("Assign", [](TFont& f, TFont* source) { f.Assign(source ? source->Font() : QFont()); }, "Source");

    // Retype gives TForm's int properties the enumeration and set names, and each event is listed
    // with its event type and parameter names.
    Class<TForm>(r, "TForm", "Forms")
        .Retype("Position", "TPosition")
        .Retype("BorderStyle", "TFormBorderStyle")
        .Retype("BorderIcons", "TBorderIcons")
        .Retype("ModalResult", "TModalResult")
        .Retype("FormStyle", "TFormStyle")
        .Retype("WindowState", "TWindowState")
        .Event("OnCreate", &TForm::OnCreate, "TNotifyEvent", "Sender")
        .Event("OnDestroy", &TForm::OnDestroy, "TNotifyEvent", "Sender")
        .Event("OnShow", &TForm::OnShow, "TNotifyEvent", "Sender")
        .Event("OnHide", &TForm::OnHide, "TNotifyEvent", "Sender")
        .Event("OnActivate", &TForm::OnActivate, "TNotifyEvent", "Sender")
        .Event("OnDeactivate", &TForm::OnDeactivate, "TNotifyEvent", "Sender")
        .Event("OnCloseQuery", &TForm::OnCloseQuery, "TCloseQueryEvent", "Sender, CanClose")
        .Event("OnClose", &TForm::OnClose, "TCloseEvent", "Sender, Action")
        .Event("OnKeyDown", &TForm::OnKeyDown, "TKeyEvent", "Sender, Key: Word, Shift")
        .Event("OnKeyPress", &TForm::OnKeyPress, "TKeyPressEvent", "Sender, Key")
        .Event("OnShortCut", &TForm::OnShortCut, "TShortCutEvent", "Sender, Msg: TShortCut, Handled")
        .Property("Modal", &TForm::Modal).Public()
        .Property("MDIChildCount", &TForm::MDIChildCount).Public()
        .Property("ActiveMDIChild", &TForm::ActiveMDIChild).Public()
        .Method("MDIChildren", &TForm::MDIChildren, "I")
        .Method("ShowNoActivate", &TForm::ShowNoActivate)
        .Method("Cascade", &TForm::Cascade)
        .Method("Tile", &TForm::Tile)
        .Method("Next", &TForm::Next)
        .Method("Previous", &TForm::Previous)
        .Method("MDIActivate", &TForm::MDIActivate, "AChild")
        .Method("MDIRestore", &TForm::MDIRestore, "AChild")
        .Method("ShowModal", &TForm::ShowModal)
        .Method("Close", &TForm::Close)
        .Method("Release", &TForm::Release)
        .Method("Show", [](TForm& f) { f.show(); })
        .Method("Hide", [](TForm& f) { f.hide(); });
    Class<TFrame>(r, "TFrame", "Forms");

    Class<TButton>(r, "TButton", "StdCtrls")
        .Event("OnClick", &TButton::OnClick, "TNotifyEvent", "Sender")
        .Method("Click", &TButton::Click);
    Class<TBitBtn>(r, "TBitBtn", "Buttons");
    Class<TsBitBtn>(r, "TsBitBtn", "sBitBtn");
    Class<TsCheckBox>(r, "TsCheckBox", "sCheckBox").Event("OnClick", &TsCheckBox::OnClick, "TNotifyEvent", "Sender");
    Class<TsComboBox>(r, "TsComboBox", "sComboBox").Retype("Style", "TComboBoxStyle").Event("OnChange", &TsComboBox::OnChange, "TNotifyEvent", "Sender")
        .Event("OnDropDown", &TsComboBox::OnDropDown, "TNotifyEvent", "Sender");
    Class<TsListBox>(r, "TsListBox", "sListBox").Event("OnClick", &TsListBox::OnClick, "TNotifyEvent", "Sender");
    // EditText, like every property given only a getter here, has no setter registered.
    Class<TsMaskEdit>(r, "TsMaskEdit", "sMaskEdit")
        .Property("EditText", &TsMaskEdit::EditText).Public()
        .Event("OnChange", &TsMaskEdit::OnChange, "TNotifyEvent", "Sender")
        .Event("OnEnter", &TsMaskEdit::OnEnter, "TNotifyEvent", "Sender")
        .Event("OnExit", &TsMaskEdit::OnExit, "TNotifyEvent", "Sender")
        .Event("OnKeyDown", &TsMaskEdit::OnKeyDown, "TKeyEvent", "Sender, Key: Word, Shift")
        .Event("OnKeyPress", &TsMaskEdit::OnKeyPress, "TKeyPressEvent", "Sender, Key")
        .Method("ValidateEdit", &TsMaskEdit::ValidateEdit);
    Class<TsComboEdit>(r, "TsComboEdit", "sCustomComboEdit")
        .Event("OnButtonClick", &TsComboEdit::OnButtonClick, "TNotifyEvent", "Sender");
    Class<TsDateEdit>(r, "TsDateEdit", "sToolEdit")
        .Retype("Date", "TDateTime")
        .Property("DroppedDown", &TsDateEdit::DroppedDown).Public()
        .Method("CheckValidDate", &TsDateEdit::CheckValidDate)
        .Method("DropDown", &TsDateEdit::DropDown)
        .Method("CloseUp", &TsDateEdit::CloseUp, "Accept");
    Class<TsDBDateEdit>(r, "TsDBDateEdit", "sDBToolEdit").Property("Field", &TsDBDateEdit::Field).Public();
    Class<TsDBComboBox>(r, "TsDBComboBox", "sDBComboBox")
        .Property("Field", &TsDBComboBox::Field).Public()
        .Event("OnKeyPress", &TsDBComboBox::OnKeyPress, "TKeyPressEvent", "Sender, Key")
        .Event("OnExit", &TsDBComboBox::OnExit, "TNotifyEvent", "Sender");
    Class<TCheckListBox>(r, "TCheckListBox", "CheckLst")
        .Event("OnClickCheck", &TCheckListBox::OnClickCheck, "TNotifyEvent", "Sender");
    Class<TsMemo>(r, "TsMemo", "sMemo").Event("OnChange", &TsMemo::OnChange, "TNotifyEvent", "Sender");
    Class<TsLabel>(r, "TsLabel", "sLabel").Retype("Align", "TAlign").Retype("EllipsisPosition", "TEllipsisPosition");
    Class<TsWebLabel>(r, "TsWebLabel", "sLabel").Method("Open", &TsWebLabel::Open);
    Class<TPanel>(r, "TPanel", "ExtCtrls")
        .Retype("BevelOuter", "TBevelCut")
        .Retype("BevelInner", "TBevelCut")
        .Retype("Align", "TAlign")
        .Retype("Alignment", "TAlignment")
        .Event("OnDblClick", &TPanel::OnDblClick, "TNotifyEvent", "Sender");
    Class<TsPanel>(r, "TsPanel", "sPanel");
    Class<TRadioGroup>(r, "TRadioGroup", "ExtCtrls").Event("OnClick", &TRadioGroup::OnClick, "TNotifyEvent", "Sender");
    Class<TsGauge>(r, "TsGauge", "sGauge");
    Class<TsImage>(r, "TsImage", "sSkinProvider");
    // TToolButton is only named here; its Style type, DropdownMenu, Index and CheckMenuDropdown
    // are added by Extend in the tool bar's registration.
    Class<TToolButton>(r, "TToolButton", "ComCtrls");
    Class<TTreeView>(r, "TTreeView", "ComCtrls");
    // Columns, like TsStatusBar's Panels, has only a getter; its contents change through the
    // TListColumns object it returns.
    Class<TsListView>(r, "TsListView", "sListView")
        .Property("Columns", &TsListView::Columns)
        .Property("ItemCount", &TsListView::ItemCount).Public();
    Class<TListColumns>(r, "TListColumns", "ComCtrls")
        .Property("Count", &TListColumns::Count).Public()
        .Method("Add", &TListColumns::Add)
        .Method("Items", &TListColumns::Items, "Index")
        .Method("Clear", &TListColumns::Clear);
    Class<TListColumn>(r, "TListColumn", "ComCtrls");
    Class<TsStatusBar>(r, "TsStatusBar", "sStatusBar").Property("Panels", &TsStatusBar::Panels);
    Class<TStatusPanels>(r, "TStatusPanels", "ComCtrls")
        .Property("Count", &TStatusPanels::Count).Public()
        .Method("Add", &TStatusPanels::Add)
        .Method("Items", &TStatusPanels::Items, "Index")
        .Method("Clear", &TStatusPanels::Clear);
    Class<TStatusPanel>(r, "TStatusPanel", "ComCtrls");
    Class<TLabeledEdit>(r, "TLabeledEdit", "ExtCtrls").Retype("LabelPosition", "TLabelPosition");
    Class<TBoundLabel>(r, "TBoundLabel", "ExtCtrls");
    // A navigator button's Index has only a getter.
    Class<TNavButton>(r, "TNavButton", "DBCtrls").Property("Index", &TNavButton::Index).Public();
    // BeforeAction and OnClick get the sender and the navigator button; DataSource and Images
    // accept nil.
    Class<TsDBNavigator>(r, "TsDBNavigator", "sDBNavigator")
        .Property("DataSource", &TsDBNavigator::DataSource, &TsDBNavigator::SetDataSource).AcceptsNil()
        .Property("Images", &TsDBNavigator::Images, &TsDBNavigator::SetImages).AcceptsNil()
        .Event("BeforeAction", &TsDBNavigator::BeforeAction, "ENavClick", "Sender, Button")
        .Event("OnClick", &TsDBNavigator::OnClick, "ENavClick", "Sender, Button")
        .Event("OnResize", &TsDBNavigator::OnResize, "TNotifyEvent", "Sender")
        .Method("BtnClick", &TsDBNavigator::BtnClick, "Index");

    Class<TAction>(r, "TAction", "ActnList")
        .Property("ActionList", &TAction::ActionList, &TAction::SetActionList).AcceptsNil().Public()
        .Event("OnExecute", &TAction::OnExecute, "TNotifyEvent", "Sender")
        .Method("Execute", &TAction::Execute);
    Class<TActionList>(r, "TActionList", "ActnList")
        .Property("Images", &TActionList::Images, &TActionList::SetImages).AcceptsNil()
        .Method("AddAction", &TActionList::AddAction, "Action")
        .Method("RemoveAction", &TActionList::RemoveAction, "Action").AcceptsNil("Action")
        .Method("Actions", &TActionList::Actions, "Index")
        .Method("FindAction", &TActionList::FindAction, "AName");
    // Count and Parent have only getters, and items are added and removed through Add and Remove.
    Class<TMenuItem>(r, "TMenuItem", "Menus")
        .Property("Count", &TMenuItem::Count).Public()
        .Property("Parent", &TMenuItem::Parent).Public()
        .Event("OnClick", &TMenuItem::OnClick, "TNotifyEvent", "Sender")
        .Method("Add", &TMenuItem::Add, "Item")
        .Method("Remove", &TMenuItem::Remove, "Item")
        .Method("Items", &TMenuItem::Items, "Index")
        .Method("Click", &TMenuItem::Click);
    Class<TImageList>(r, "TImageList", "Controls")
        .Method("Delete", &TImageList::Delete, "Index")
        .Method("Clear", &TImageList::Clear);
    // OnTimer is typed as a TNotifyEvent, so the handler gets the timer as Sender.
    Class<TTimer>(r, "TTimer", "ExtCtrls").Event("OnTimer", &TTimer::OnTimer, "TNotifyEvent", "Sender");
    Class<TsSkinManager>(r, "TsSkinManager", "sSkinManager");

    Class<TMenu>(r, "TMenu", "Menus").Property("Items", &TMenu::Items);
    Class<TMainMenu>(r, "TMainMenu", "Menus");
    // Popup takes screen coordinates, which is what CheckMenuDropdown passes with the button's
    // bottom-left corner mapped to global.
    Class<TPopupMenu>(r, "TPopupMenu", "Menus")
        .Property("PopupComponent", &TPopupMenu::PopupComponent, &TPopupMenu::SetPopupComponent).AcceptsNil().Public()
        .Event("OnPopup", &TPopupMenu::OnPopup, "TNotifyEvent", "Sender")
        .Method("Popup", &TPopupMenu::Popup, "X, Y");
    // FindNextPage accepts nil for CurPage, and SelectNextPage's CheckTabVisible defaults to True.
    Class<TPageControl>(r, "TPageControl", "ComCtrls")
        .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage).AcceptsNil()
        .Event("OnChange", &TPageControl::OnChange, "TNotifyEvent", "Sender")
        .Event("OnChanging", &TPageControl::OnChanging, "TTabChangingEvent", "Sender, AllowChange")
        .Method("Pages", &TPageControl::Pages, "Index")
        .Method("FindNextPage", &TPageControl::FindNextPage, "CurPage, GoForward, CheckTabVisible").AcceptsNil("CurPage")
        .Method("SelectNextPage", &TPageControl::SelectNextPage, "GoForward, CheckTabVisible = True");
    Class<TTabSheet>(r, "TTabSheet", "ComCtrls")
        .Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl).AcceptsNil()
        .Event("OnShow", &TTabSheet::OnShow, "TNotifyEvent", "Sender")
        .Event("OnHide", &TTabSheet::OnHide, "TNotifyEvent", "Sender");
    Class<TsPageControl>(r, "TsPageControl", "sPageControl");
    Class<TsTabSheet>(r, "TsTabSheet", "sPageControl");
    Class<TSizeConstraints>(r, "TSizeConstraints", "Controls");
    Class<TStBarCode>(r, "TStBarCode", "StBarC");
    Class<TJvAppIniFileStorage>(r, "TJvAppIniFileStorage", "JvAppIniStorage");
    // Options appears as the TPlacementOptions set registered in DescribeTypes.
    Class<TJvFormStorage>(r, "TJvFormStorage", "JvFormPlacement")
        .Retype("Options", "TPlacementOptions")
        .Method("SaveFormPlacement", &TJvFormStorage::SaveFormPlacement)
        .Method("RestoreFormPlacement", &TJvFormStorage::RestoreFormPlacement);

    // Every object of the TApplication family gives "Application" as its name, whatever its object
    // name is.
    rtti::TRootFamily& application = r.Family(typeid(TApplication));
    application.GetName = [](void*) { return QStringLiteral("Application"); };
    // Parent restates TComponent, matching the QCoreApplication entry in DescribeAncestors.
    Class<TApplication>(r, "TApplication", "Forms")
        .Parent("TComponent")
        .Property("Title", &TApplication::Title, &TApplication::SetTitle).Public()
        .Property("ExeName", &TApplication::ExeName).Public()
        .Property("MainForm", &TApplication::MainForm).Public()
        .Property("Terminated", &TApplication::Terminated).Public()
        .Method("ProcessMessages", &TApplication::ProcessMessages)
        .Method("Terminate", &TApplication::Terminate);

    DescribeMakers(r);

    // Of the classes described above, only these go to RegisterClass; TFont, TMenu,
    // TSizeConstraints, TListColumns and TApplication are among those left out.
    for (const char* name : {"TForm", "TFrame", "TButton", "TBitBtn", "TsBitBtn", "TsCheckBox", "TsComboBox",
                             "TsListBox", "TsMemo", "TsLabel", "TsWebLabel", "TPanel", "TsPanel", "TRadioGroup",
                             "TsGauge", "TsImage", "TToolButton", "TTreeView", "TsListView", "TsStatusBar",
                             "TLabeledEdit", "TsDBNavigator", "TAction", "TActionList", "TMenuItem",
                             "TImageList", "TTimer", "TsSkinManager", "TMainMenu", "TPopupMenu", "TPageControl",
                             "TTabSheet", "TsPageControl", "TsTabSheet", "TStBarCode", "TJvAppIniFileStorage",
                             "TJvFormStorage", "TsMaskEdit", "TsComboEdit", "TsDateEdit", "TsDBDateEdit",
                             "TsDBComboBox", "TCheckListBox"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}

}  // namespace

}  // namespace vt::vcl

// Ancestors run first because DescribeCounterparts adds properties to the names DescribeAncestors
// creates, and DescribeControls runs last.
VT_RTTI_REGISTRATION(vcl)
{
    vt::vcl::DescribeAncestors(r);
    vt::vcl::DescribeCounterparts(r);
    vt::vcl::DescribeTypes(r);
    vt::vcl::DescribeControls(r);
}
