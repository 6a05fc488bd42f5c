// The component model, properties by their class-library names, the application object and the
// message box, on Qt's own widgets and on a class of our own.
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/properties.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt::vcl {

// A class of the framework's own, publishing its properties as the class library names them.
class TTestHeader : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
public:
    using QLabel::QLabel;
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    QStringList Hints() const { return FHints; }
    void SetHints(const QStringList& v) { FHints = v; }

private:
    QString FTitle;
    QStringList FHints;
};

namespace {

TEST(Components, OwnerKeepsOrderFindsByNameAndFreesWhatItOwns)
{
    auto* form = new QDialog;
    auto* panel = new QGroupBox(form);
    auto* label = new QLabel(panel);  // shown by the panel, owned by the form
    auto* timer = new QTimer;         // no parent at all
    SetOwner(panel, form);
    SetOwner(label, form);
    SetOwner(timer, form);
    SetName(label, QStringLiteral("LabelBaslik"));
    SetTag(timer, 42);

    EXPECT_EQ(Components(form), QList<QObject*>({panel, label, timer}));
    EXPECT_EQ(FindComponent(form, QStringLiteral("labelbaslik")), label);
    EXPECT_EQ(FindComponent(form, QString()), nullptr);
    EXPECT_EQ(Owner(label), form);
    EXPECT_EQ(Tag(timer), 42);

    // A component that goes leaves the list; moving one to another owner takes it along.
    QObject other;
    SetOwner(panel, &other);
    EXPECT_EQ(Components(form), QList<QObject*>({label, timer}));
    delete label;  // went with nothing else
    EXPECT_EQ(Components(form), QList<QObject*>({timer}));

    // The form frees what it owns, and as a parent the controls it shows.
    QPointer<QTimer> freed(timer);
    QPointer<QGroupBox> shown(panel);
    delete form;
    EXPECT_TRUE(freed.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(Components(&other).isEmpty());
}

TEST(Components, ClassNamesFollowTheClassLibrary)
{
    QComboBox combo;
    QDialog form;
    TTestHeader header;
    QTimer timer;
    struct Case {
        QObject* Object;
        const char* Name;
        const char* Ancestor;
    };
    for (const Case& c : {Case{&combo, "TComboBox", "TWinControl"}, Case{&form, "TForm", "TCustomForm"},
                          Case{&header, "TTestHeader", "TLabel"}, Case{&timer, "TTimer", "TComponent"}}) {
        EXPECT_EQ(ClassName(c.Object), QString::fromLatin1(c.Name));
        EXPECT_TRUE(InheritsFrom(c.Object, QString::fromLatin1(c.Ancestor))) << c.Name;
        EXPECT_TRUE(InheritsFrom(c.Object, QStringLiteral("tobject")));
    }
    EXPECT_FALSE(InheritsFrom(&combo, QStringLiteral("TEdit")));
    EXPECT_TRUE(IsForm(&form));
    auto* child = new QLabel(&form);
    EXPECT_EQ(GetParentForm(child), &form);
}

TEST(Properties, ByClassLibraryNamesOnQtWidgetsAndOwnClasses)
{
    QDialog form;
    auto* button = new QPushButton(&form);
    auto* edit = new QLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    auto* status = new QStatusBar(&form);
    auto* header = new TTestHeader(&form);

    SetStrProp(&form, QStringLiteral("Caption"), QStringLiteral("Kurulum"));
    SetStrProp(button, QStringLiteral("Caption"), QStringLiteral("&Tamam"));
    SetStrProp(button, QStringLiteral("Hint"), QStringLiteral("İpucu"));
    SetStrProp(edit, QStringLiteral("TextHint"), QStringLiteral("Adres"));
    SetStrProp(memo, QStringLiteral("Text"), QStringLiteral("bir\nikki"));
    SetStrProp(status, QStringLiteral("SimpleText"), QStringLiteral("Hazır"));
    SetStrProp(header, QStringLiteral("Title"), QStringLiteral("Başlık"));
    SetPropValue(button, QStringLiteral("Visible"), false);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kurulum"));
    EXPECT_EQ(button->text(), QStringLiteral("&Tamam"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("İpucu"));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Adres"));
    EXPECT_EQ(GetStrProp(status, QStringLiteral("SimpleText")), QStringLiteral("Hazır"));
    EXPECT_EQ(GetStrProp(header, QStringLiteral("Title")), QStringLiteral("Başlık"));
    EXPECT_FALSE(GetPropValue(button, QStringLiteral("Visible")).toBool());
    EXPECT_TRUE(PropertyNames(header).contains(QStringLiteral("Title")));
    EXPECT_FALSE(HasProperty(edit, QStringLiteral("Title")));
    // Qt's own names are not published; the class library's are found without regard to case.
    EXPECT_FALSE(HasProperty(edit, QStringLiteral("echoMode")));
    EXPECT_FALSE(HasProperty(edit, QStringLiteral("placeholderText")));
    EXPECT_EQ(GetStrProp(edit, QStringLiteral("texthint")), QStringLiteral("Adres"));
    EXPECT_THROW(GetStrProp(edit, QStringLiteral("Title")), EPropertyError);

    TStringsRef lines = GetStringsProp(memo, QStringLiteral("Lines"));
    ASSERT_TRUE(lines.IsValid());
    lines.SetStrings(1, QStringLiteral("iki"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("bir\niki"));
}

TEST(Properties, StringListsAreChangedInPlaceKeepingTheSelection)
{
    QComboBox combo;
    combo.addItems({"Bir", "İki", "Üç"});
    combo.setCurrentIndex(2);
    TStringsRef items = GetStringsProp(&combo, QStringLiteral("Items"));
    ASSERT_TRUE(items.IsValid());
    items.SetStrings(0, QStringLiteral("One"));
    EXPECT_EQ(items.ToStringList(), QStringList({"One", "İki", "Üç"}));
    EXPECT_EQ(GetPropValue(&combo, QStringLiteral("ItemIndex")).toInt(), 2);
    EXPECT_THROW(items.SetStrings(3, QString()), EListError);

    TTestHeader header;
    header.SetHints({"a", "b"});
    TStringsRef hints = GetStringsProp(&header, QStringLiteral("Hints"));
    hints.SetStrings(1, QStringLiteral("B"));
    EXPECT_EQ(header.Hints(), QStringList({"a", "B"}));
    EXPECT_FALSE(GetStringsProp(&header, QStringLiteral("Items")).IsValid());
}

TEST(MessageBox, ButtonsIconsDefaultsAndAnswers)
{
    struct Case {
        int Flags;
        const char* Press;
        int Answer;
        QStringList Buttons;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONASTERISK, "Tamam", IDOK, {"Tamam"}},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "No", IDNO, {"Evet", "Hayır"}},
        {MB_YESNOCANCEL, "İptal", IDCANCEL, {"Evet", "Hayır", "İptal"}},
        {MB_OKCANCEL, "OK", IDOK, {"Tamam", "İptal"}},
    };
    Application().SetTitle(QStringLiteral("Tamrix"));
    for (const Case& c : cases) {
        vt::test::TModalDriver driver;
        driver.Press(QString::fromUtf8(c.Press));
        EXPECT_EQ(MessageBox(QStringLiteral("Metin"), QStringLiteral("Başlık"), c.Flags), c.Answer);
        ASSERT_EQ(driver.Seen().size(), 1);
        EXPECT_EQ(driver.Seen()[0].Caption, QStringLiteral("Başlık"));
        EXPECT_EQ(driver.Seen()[0].Text, QStringLiteral("Metin"));
        for (const QString& b : c.Buttons)
            EXPECT_TRUE(driver.Seen()[0].Buttons.contains(b)) << b.toStdString();
    }
    std::unique_ptr<QMessageBox> box(CreateMessageBox("x", "y", MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(box->defaultButton()->objectName(), QStringLiteral("No"));
    EXPECT_EQ(box->escapeButton(), nullptr);

    // A box nobody answers is closed and reported, never left hanging.
    vt::test::TModalDriver driver;
    EXPECT_EQ(MessageBox(QStringLiteral("?"), QString(), MB_OK), IDOK);
    EXPECT_EQ(driver.UnexpectedCount(), 1);
}

TEST(Application, PostedCallsRunLaterAndNotAfterTheirContextWent)
{
    int runs = 0;
    auto* context = new QObject;
    PostCall(context, [&] { ++runs; });
    auto* gone = new QObject;
    PostCall(gone, [&] { runs += 100; });
    delete gone;
    EXPECT_EQ(runs, 0);
    Application().ProcessMessages();
    EXPECT_EQ(runs, 1);
    delete context;
}

}  // namespace
}  // namespace vt::vcl

#include "vcl_test.moc"
