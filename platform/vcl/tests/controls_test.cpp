// The class library's controls as the framework's walks see them: class names, owned
// components in order, and their texts read and written by the class library's property names.
#include "platform/vcl/tests/everycontrol.h"

#include "platform/db/datasetmodel.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistview.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/treeview.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

// A text of a component by a path of class-library names: "Caption", "Items[1]",
// "BoundLabel.Caption", "Columns[0].Title.Caption", "Panels[1].Text", "Nodes[1]". Collections and
// tree nodes are no published properties: the walks reach them through the control's class.
struct TTextPath {
    // The object whose property holds the text; stays null when the path ends in a tree node.
    QObject* Object = nullptr;
    // The name of the last step, without its index.
    QString Property;
    int ListIndex = -1;    // an item of a string list
    // Set by a Nodes step; when set, the node's text is used and Object and Property are not read.
    TTreeNode* Node = nullptr;
};

// Walks the dotted path one step at a time, each step a name with an optional [n]. Columns and
// Panels steps move to the indexed collection item, a Nodes step picks a tree node, the last plain
// step names the property, and any other step follows an object property. For
// "Columns[0].Title.Caption" on a grid: Columns[0] gives the column, Title its title object
// through GetObjectProp, and Caption becomes Property.
TTextPath Resolve(QObject* object, const QString& path)
{
    // Built once; a step that does not match captures an empty name and no index.
    static const QRegularExpression step(QStringLiteral("^(\\w+)(?:\\[(\\d+)\\])?$"));
    const QStringList steps = path.split(QLatin1Char('.'));
    TTextPath result;
    for (int i = 0; i < steps.size(); ++i) {
        const auto m = step.match(steps[i]);
        const QString name = m.captured(1);
        // -1 means no index, so a last step without one reads a plain string property rather than
        // a list item.
        const int index = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
        const bool last = i == steps.size() - 1;
        // The index counts through the tree's whole item list, not among siblings: Nodes[1] is the
        // first child of Nodes[0] in the table below. The current object is left unchanged.
        if (name == u"Nodes") {
            result.Node = qobject_cast<TTreeView*>(object)->Items().Item(index);
        } else if (name == u"Columns" && qobject_cast<TDBGrid*>(object)) {
            object = qobject_cast<TDBGrid*>(object)->Columns()->Items(index);
        } else if (name == u"Columns" && qobject_cast<TsListView*>(object)) {
            object = qobject_cast<TsListView*>(object)->Columns()->Items(index);
        } else if (name == u"Panels") {
            object = qobject_cast<TsStatusBar*>(object)->Panels()->Items(index);
        } else if (last) {
            result.Object = object;
            result.Property = name;
            result.ListIndex = index;
        } else {
            object = GetObjectProp(object, name);
        }
        // A missing object is reported as a test failure, but the walk goes on to the next step.
        if (!object)
            ADD_FAILURE() << "no " << steps[i].toStdString() << " in " << path.toStdString();
    }
    return result;
}

// A tree node's text first, then a string list item when the last step had an index, else a plain
// string property.
QString ReadText(QObject* object, const QString& path)
{
    const TTextPath p = Resolve(object, path);
    if (p.Node)
        return p.Node->Text();
    // ListIndex is 0 or more only for a last step with an index, such as Items[1] or Lines[1].
    if (p.ListIndex >= 0)
        return GetStringsProp(p.Object, p.Property).Strings(p.ListIndex);
    return GetStrProp(p.Object, p.Property);
}

// Uses the same three cases as ReadText, so a text written by a path reads back by the same path.
void WriteText(QObject* object, const QString& path, const QString& value)
{
    const TTextPath p = Resolve(object, path);
    if (p.Node)
        p.Node->SetText(value);
    else if (p.ListIndex >= 0)
        GetStringsProp(p.Object, p.Property).SetStrings(p.ListIndex, value);
    else
        SetStrProp(p.Object, p.Property, value);
}

// One text of a control: before and after the walk writes it, and what the widget shows then.
struct TText {
    // A path as Resolve takes it.
    const char* Path;
    // The text the form starts with, written as UTF-8 because many hold non-ASCII letters.
    const char* Before;
    // The text written through the path and expected back from it.
    const char* After;
    // Reads what the widget itself shows, without going through the property path.
    std::function<QString(QObject*)> Shown;
};

struct TExpected {
    // The component's objectName, matched against the walk by position.
    const char* Name;
    QStringList Chain;      // ClassName first, then ancestors it must have
    QStringList NotChain;   // ancestors its Qt base would suggest but the class library's lacks
    // Checked in order on the same control, so a row may rely on an earlier write.
    QList<TText> Texts;
};

// Shorthand for qobject_cast; null when the object is of another class.
template <class T>
T* As(QObject* o)
{
    return qobject_cast<T*>(o);
}

// Finds the field's column in the grid's model and reads that section's horizontal header, so the
// check sees what the header shows, not the column object.
QString HeaderOf(QObject* o, const QString& field)
{
    auto* grid = As<TDBGrid>(o);
    const int section = grid->Model()->ColumnOf(grid->Model()->DataSet()->FieldByName(field));
    return grid->model()->headerData(section, Qt::Horizontal).toString();
}

// Joins the texts of all QLabels under the status bar with |, in findChildren order.
QString StatusLabels(QObject* o)
{
    QStringList texts;
    for (const QLabel* label : As<QStatusBar>(o)->findChildren<QLabel*>())
        texts.append(label->text());
    return texts.join(QLatin1Char('|'));
}

// One row for each component the form owns, in the order the walk must find them; the test pairs
// rows with components by position.
const QList<TExpected>& EveryControl()
{
    // Rows depend on earlier writes: the combo's Text reads Second because its chosen item is the
    // Items[1] just written, and the memo's Lines[1] reads two from the Text just written.
    static const QList<TExpected> rows = {
        {"Header", {"TsPanel", "TPanel", "TCustomPanel", "TWinControl"}, {}, {
            {"Caption", "Başlık", "Title", [](QObject* o) { return As<TsPanel>(o)->Caption(); }}}},
        {"Frame1", {"TFrame", "TCustomFrame", "TWinControl"}, {"TPanel"}, {}},
        {"FrameLabel", {"TsLabel", "TLabel", "TControl"}, {}, {
            {"Caption", "Sıralanacak Alanlar", "Fields to sort by", [](QObject* o) { return As<QLabel>(o)->text(); }}}},
        {"LabelAdi", {"TsLabel", "TLabel"}, {}, {
            {"Caption", "&Adı", "Na&me", [](QObject* o) { return As<QLabel>(o)->text(); }},
            {"Hint", "", "Kullanıcı adı", [](QObject* o) { return As<QWidget>(o)->toolTip(); }}}},
        {"CheckDSA", {"TsCheckBox", "TCheckBox", "TButtonControl"}, {}, {
            {"Caption", "Bu mesajı bir daha gösterme", "Do not show again",
             [](QObject* o) { return As<QAbstractButton>(o)->text(); }}}},
        {"ComboSIRA1", {"TsComboBox", "TComboBox"}, {}, {
            {"Items[1]", "İkinci", "Second", [](QObject* o) { return As<QComboBox>(o)->itemText(1); }},
            {"Text", "Second", "Second", [](QObject* o) { return As<QComboBox>(o)->currentText(); }}}},
        {"ListBox1", {"TsListBox", "TListBox"}, {}, {
            {"Items[0]", "Sunucu", "Server", [](QObject* o) { return As<QListWidget>(o)->item(0)->text(); }}}},
        {"MemoTeam", {"TsMemo", "TMemo", "TCustomEdit"}, {}, {
            {"Text", "bir\niki", "one\ntwo", [](QObject* o) { return As<QPlainTextEdit>(o)->toPlainText(); }},
            {"Lines[1]", "two", "zwei", [](QObject* o) { return As<QPlainTextEdit>(o)->toPlainText(); }}}},
        {"RadioGroup1", {"TRadioGroup", "TCustomRadioGroup", "TCustomGroupBox"}, {"TGroupBox"}, {
            {"Caption", "Kurulum Tipi", "Installation type", [](QObject* o) { return As<QGroupBox>(o)->title(); }},
            {"Items[1]", "İstemci", "Client",
             [](QObject* o) { return As<TRadioGroup>(o)->Buttons(1)->text(); }}}},
        {"TreeView1", {"TTreeView", "TCustomTreeView"}, {}, {
            {"Nodes[0]", "Programlar", "Programs", [](QObject* o) { return As<QTreeWidget>(o)->topLevelItem(0)->text(0); }},
            {"Nodes[1]", "Muhasebe", "Accounting",
             [](QObject* o) { return As<QTreeWidget>(o)->topLevelItem(0)->child(0)->text(0); }}}},
        {"ListView1", {"TsListView", "TCustomListView"}, {"TTreeView"}, {
            {"Columns[1].Caption", "Yüklü Sürüm", "Installed",
             [](QObject* o) { return As<QTreeWidget>(o)->headerItem()->text(1); }}}},
        {"Navigator", {"TsDBNavigator", "TDBNavigator", "TCustomPanel"}, {"TPanel"}, {
            {"Hints[2]", "Next record", "Sonraki",
             [](QObject* o) { return As<TsDBNavigator>(o)->Buttons(nbNext)->toolTip(); }}}},
        {"ToolButton1", {"TToolButton", "TGraphicControl"}, {"TSpeedButton"}, {
            {"Caption", "Yenile", "Refresh", [](QObject* o) { return As<QAbstractButton>(o)->text(); }}}},
        {"Arama", {"TLabeledEdit", "TCustomEdit"}, {"TEdit"}, {
            {"BoundLabel.Caption", "Hızlı arama...", "Quick search...",
             [](QObject* o) { return As<TLabeledEdit>(o)->BoundLabel()->text(); }},
            {"TextHint", "Ara", "Search", [](QObject* o) { return As<QLineEdit>(o)->placeholderText(); }}}},
        {"Grid", {"TDBGrid", "TCustomDBGrid", "TCustomGrid"}, {"TPanel"}, {
            {"Columns[0].Title.Caption", "Şehir", "City", [](QObject* o) { return HeaderOf(o, "CITY"); }},
            {"Columns[1].Title.Caption", "Ad", "Name", [](QObject* o) { return HeaderOf(o, "NAME"); }}}},
        {"ButtonTamam", {"TButton", "TButtonControl"}, {}, {
            {"Caption", "Tamam", "OK", [](QObject* o) { return As<QAbstractButton>(o)->text(); }},
            {"Hint", "Kaydet ve kapat", "Save and close", [](QObject* o) { return As<QWidget>(o)->toolTip(); }}}},
        {"ButtonIptal", {"TsBitBtn", "TBitBtn", "TButton"}, {}, {
            {"Caption", "İptal", "Cancel", [](QObject* o) { return As<QAbstractButton>(o)->text(); }}}},
        {"StatusBar1", {"TsStatusBar", "TStatusBar"}, {}, {
            {"Panels[1].Text", "Sürüm", "Version", StatusLabels},
            {"SimpleText", "", "Bağlanıyor", [](QObject* o) { return GetStrProp(o, "SimpleText"); }}}},
        {"TumunuSec", {"TMenuItem", "TComponent"}, {"TAction"}, {
            {"Caption", "&Tümünü Seç", "Select &all", [](QObject* o) { return As<QAction>(o)->text(); }}}},
        {"ActionList1", {"TActionList", "TCustomActionList", "TComponent"}, {}, {}},
        {"Kapat", {"TAction", "TCustomAction", "TBasicAction"}, {}, {
            {"Caption", "Kapat", "Close", [](QObject* o) { return As<QAction>(o)->text(); }}}},
        {"ImgList_x24", {"TImageList", "TCustomImageList", "TComponent"}, {}, {}},
        {"TimerProgramYukle", {"TTimer", "TComponent"}, {}, {}},
    };
    return rows;
}

// The owned components in order, going into frames as the translation walk does.
QList<QObject*> Walk(QObject* owner)
{
    QList<QObject*> result;
    for (QObject* component : Components(owner)) {
        result.append(component);
        // Only frames are descended into, right after the frame itself, so FrameLabel follows
        // Frame1 in the expected order.
        if (InheritsFrom(component, QStringLiteral("TFrame")))
            result += Walk(component);
    }
    return result;
}

TEST(EveryControl, WalkedInOrderWithClassNamesAndTextsByPropertyName)
{
    // TEveryControlForm builds the form; the walk starts at the components it owns.
    test::TEveryControlForm every;
    const QList<QObject*> walked = Walk(every.Form.get());
    QStringList names;
    for (const QObject* c : walked)
        names.append(c->objectName());
    QStringList expectedNames;
    for (const TExpected& row : EveryControl())
        expectedNames.append(QLatin1String(row.Name));
    // The labeled edit owns its label, the navigator its buttons: not the form.
    ASSERT_EQ(names, expectedNames);

    // The ASSERT above stops the test on any mismatch, so rows line up with components by index
    // here.
    for (int i = 0; i < walked.size(); ++i) {
        QObject* control = walked[i];
        const TExpected& row = EveryControl()[i];
        SCOPED_TRACE(row.Name);
        // ClassName must equal the first name in Chain, and InheritsFrom is then checked for every
        // name in Chain, the class itself included.
        EXPECT_EQ(ClassName(control), row.Chain.first());
        for (const QString& ancestor : row.Chain)
            EXPECT_TRUE(InheritsFrom(control, ancestor)) << ancestor.toStdString();
        // NotChain names ancestors that must be absent, such as TPanel for a frame.
        for (const QString& foreign : row.NotChain)
            EXPECT_FALSE(InheritsFrom(control, foreign)) << foreign.toStdString();
        for (const TText& text : row.Texts) {
            SCOPED_TRACE(text.Path);
            const QString path = QLatin1String(text.Path);
            // Each text is read, written, read back, and then compared with what the widget shows.
            EXPECT_EQ(ReadText(control, path), QString::fromUtf8(text.Before));
            WriteText(control, path, QString::fromUtf8(text.After));
            EXPECT_EQ(ReadText(control, path), QString::fromUtf8(text.After));
            QString shown = QString::fromUtf8(text.After);
            // A label's widget shows TsLabel::DisplayText of its caption, not the caption as
            // written.
            if (qobject_cast<TsLabel*>(control))
                shown = TsLabel::DisplayText(shown);
            // Lines[1] is checked against the whole memo: the earlier Text write gives one, and
            // this write replaces the second line.
            if (path.startsWith(u"Lines"))
                shown = QStringLiteral("one\nzwei");
            // Panels is checked against all status bar labels joined: the first panel keeps Hazır
            // and the second shows the written Version.
            if (path.startsWith(u"Panels"))
                shown = QStringLiteral("Hazır|Version");
            EXPECT_EQ(text.Shown(control), shown);
        }
    }
}

// Writing one string in place keeps the chosen item: the combo stays on 1, and the radio group
// stays on 0 with its first button still checked.
TEST(EveryControl, ListsWrittenInPlaceKeepTheChosenItem)
{
    test::TEveryControlForm every;
    QObject* combo = FindComponent(every.Form.get(), QStringLiteral("ComboSIRA1"));
    QObject* radio = FindComponent(every.Form.get(), QStringLiteral("RadioGroup1"));
    GetStringsProp(combo, QStringLiteral("Items")).SetStrings(0, QStringLiteral("First"));
    GetStringsProp(radio, QStringLiteral("Items")).SetStrings(0, QStringLiteral("Server"));
    EXPECT_EQ(GetPropValue(combo, QStringLiteral("ItemIndex")).toInt(), 1);
    EXPECT_EQ(GetPropValue(radio, QStringLiteral("ItemIndex")).toInt(), 0);
    EXPECT_TRUE(qobject_cast<TRadioGroup*>(radio)->Buttons(0)->isChecked());

    // A list of another length replaces the items and leaves none chosen, as Items.Assign does.
    SetPropValue(combo, QStringLiteral("Items"), QStringList{"a", "b", "c"});
    EXPECT_EQ(GetPropValue(combo, QStringLiteral("ItemIndex")).toInt(), -1);
    SetPropValue(radio, QStringLiteral("Items"), QStringList{"x", "y", "z"});
    EXPECT_EQ(GetPropValue(radio, QStringLiteral("ItemIndex")).toInt(), -1);
    // ItemIndex also drives the buttons: 2 checks the third button, and -1 leaves none checked.
    SetPropValue(radio, QStringLiteral("ItemIndex"), 2);
    EXPECT_TRUE(qobject_cast<TRadioGroup*>(radio)->Buttons(2)->isChecked());
    SetPropValue(radio, QStringLiteral("ItemIndex"), -1);
    EXPECT_FALSE(qobject_cast<TRadioGroup*>(radio)->Buttons(2)->isChecked());
}

TEST(EveryControl, DrawnOffscreenIntoAPicture)
{
    test::TEveryControlForm every;
    // The form is shown before grab and hidden after; the picture is saved beside the test binary
    // and its path printed.
    every.Form->show();
    const QImage image = every.Form->grab().toImage();
    every.Form->hide();
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("every_control_form.png"));
    // ASSERT stops the test if the file cannot be written.
    ASSERT_TRUE(image.save(file)) << file.toStdString();
    std::cout << "[ picture  ] " << file.toStdString() << std::endl;

    // The grab covers the whole form, 640 by 560.
    ASSERT_EQ(image.size(), QSize(640, 560));
    // Controls, texts and bevels give a picture of many colours, not an empty window.
    QSet<QRgb> colours;
    // Every second pixel in each direction, a quarter of the image, is sampled to count colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

}  // namespace
}  // namespace vt::vcl
