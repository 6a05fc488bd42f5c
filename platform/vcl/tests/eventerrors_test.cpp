// What leaves a control's event handler when the user works the control: the error box captioned
// with the application's title shows it, an abort shows nothing, and the control goes on working.
// A click made by code raises to that code, as the class library's Click does. A program on the
// framework's application object shows what escapes any event and goes on.
#include "platform/rtl/exception.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/component.h"
#include "platform/vcl/finddialog.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/sspinedit.h"
#include "platform/vcl/strackbar.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/toolbutton.h"
#include "tests/support/modaldriver.h"

#include <QDialog>
#include <QEventLoop>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vt::vcl {
namespace {

using namespace Qt::StringLiterals;
using vt::test::TModalDriver;

// One control on a form: Make builds it with its handler calling Raise, Work does what the user
// does to fire the event.
struct TEventCase {
    // Used both as the printed case and as the test-name suffix.
    const char* Name;
    // Make receives the thrower the handler must call, so every case raises through the same
    // counter.
    std::function<void(TForm& AForm, const std::function<void()>& Raise)> Make;
    std::function<void(TForm& AForm)> Work;
};

// gtest finds this overload and prints a failing case by its name instead of its bytes.
void PrintTo(const TEventCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

// The form's control or component of that class.
template <class T>
T* Find(TForm& AForm)
{
    // The search is first for any descendant of type T, then through the form's Components.
    // nullptr comes back if neither holds one.
    if (T* control = AForm.findChild<T*>())
        return control;
    for (QObject* component : Components(&AForm))
        if (auto* found = qobject_cast<T*>(component))
            return found;
    return nullptr;
}

void Click(QWidget* AWidget, const QPoint& APos = QPoint())
{
    // A null point means the widget's centre; an explicit QPoint(0, 0) is null too, so it also
    // clicks the centre.
    QTest::mouseClick(AWidget, Qt::LeftButton, Qt::NoModifier, APos.isNull() ? AWidget->rect().center() : APos);
}

const QList<TEventCase>& EventCases()
{
    // Built once on first call and shared by the suite instantiation.
    static const QList<TEventCase> cases = {
        {"TButton.OnClick",
         [](TForm& f, auto raise) { (new TButton(u"Kaydet"_s, &f))->OnClick = [raise](TButton&) { raise(); }; },
         [](TForm& f) { Click(Find<TButton>(f)); }},
        {"TToolButton.OnClick",
         [](TForm& f, auto raise) { (new TToolButton(&f))->OnClick = [raise](TToolButton&) { raise(); }; },
         [](TForm& f) { Click(Find<TToolButton>(f)); }},
        {"TsSpeedButton.OnClick",
         [](TForm& f, auto raise) { (new TsSpeedButton(&f))->OnClick = [raise](QObject*) { raise(); }; },
         [](TForm& f) { Click(Find<TsSpeedButton>(f)); }},
        {"TsCheckBox.OnClick",
         [](TForm& f, auto raise) { (new TsCheckBox(u"Aktif"_s, &f))->OnClick = [raise](TsCheckBox&) { raise(); }; },
         [](TForm& f) { Click(Find<TsCheckBox>(f), QPoint(6, 6)); }},
        {"TRadioGroup.OnClick",
         [](TForm& f, auto raise) {
             auto* group = new TRadioGroup(&f);
             group->resize(200, 90);
             group->SetItems({u"Bir"_s, u"İki"_s});
             group->OnClick = [raise](TRadioGroup&) { raise(); };
         },
         [](TForm& f) {
             auto* group = Find<TRadioGroup>(f);
             // Clicks the button that is not selected so the click changes the choice: with
             // ItemIndex 1 it clicks button 0, otherwise button 1.
             Click(group->findChildren<QRadioButton*>().at(group->ItemIndex() == 1 ? 0 : 1), QPoint(6, 6));
         }},
        {"TsListBox.OnClick",
         [](TForm& f, auto raise) {
             auto* list = new TsListBox(&f);
             list->SetItems({u"Bir"_s, u"İki"_s});
             list->OnClick = [raise](TsListBox&) { raise(); };
         },
         [](TForm& f) {
             auto* list = Find<TsListBox>(f);
             // The item rectangle is in viewport coordinates, so the click goes to the viewport.
             Click(list->viewport(), list->visualItemRect(list->item(1)).center());
         }},
        {"TCheckListBox.OnClickCheck",
         [](TForm& f, auto raise) {
             auto* list = new TCheckListBox(&f);
             list->SetItems({u"Bir"_s});
             list->OnClickCheck = [raise](TCheckListBox&) { raise(); };
         },
         [](TForm& f) {
             auto* list = Find<TCheckListBox>(f);
             list->setCurrentRow(0);
             // Space on the current row toggles its check, which is what fires OnClickCheck.
             QTest::keyClick(list, Qt::Key_Space);
         }},
        {"TsComboBox.OnChange",
         [](TForm& f, auto raise) {
             auto* combo = new TsComboBox(&f);
             // In drop-down-list style the Down key moves to the next item and so changes the
             // selection.
             combo->SetStyle(csDropDownList);
             combo->SetItems({u"Bir"_s, u"İki"_s, u"Üç"_s});
             combo->OnChange = [raise](TsComboBox&) { raise(); };
         },
         [](TForm& f) { QTest::keyClick(Find<TsComboBox>(f), Qt::Key_Down); }},
        {"TsMaskEdit.OnChange",
         [](TForm& f, auto raise) { (new TsMaskEdit(&f))->OnChange = [raise](TsMaskEdit&) { raise(); }; },
         [](TForm& f) { QTest::keyClick(Find<TsMaskEdit>(f), Qt::Key_A); }},
        {"TsMemo.OnChange",
         [](TForm& f, auto raise) { (new TsMemo(&f))->OnChange = [raise](TsMemo&) { raise(); }; },
         [](TForm& f) { QTest::keyClick(Find<TsMemo>(f), Qt::Key_A); }},
        {"TScrollBar.OnChange",
         [](TForm& f, auto raise) { (new TScrollBar(&f))->OnChange = [raise](TScrollBar&) { raise(); }; },
         // What a click on the arrow does.
         [](TForm& f) { Find<TScrollBar>(f)->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"TsTrackBar.OnChange",
         [](TForm& f, auto raise) { (new TsTrackBar(&f))->OnChange = [raise](QObject*) { raise(); }; },
         [](TForm& f) { QTest::keyClick(Find<TsTrackBar>(f), Qt::Key_Right); }},
        {"TsSpinEdit.OnChange",
         [](TForm& f, auto raise) { (new TsSpinEdit(&f))->OnChange = [raise](QObject*) { raise(); }; },
         [](TForm& f) { QTest::keyClick(Find<TsSpinEdit>(f), Qt::Key_Up); }},
        {"TPanel.OnDblClick",
         [](TForm& f, auto raise) { (new TPanel(&f))->OnDblClick = [raise](QObject*) { raise(); }; },
         [](TForm& f) { QTest::mouseDClick(Find<TPanel>(f), Qt::LeftButton); }},
        {"TPageControl.OnChange",
         [](TForm& f, auto raise) {
             auto* pages = new TPageControl(&f);
             pages->resize(200, 100);
             for (const QString& caption : {u"Genel"_s, u"Adres"_s}) {
                 auto* sheet = new TTabSheet(&f);
                 sheet->SetCaption(caption);
                 // Each sheet is made on the form and then joined to the page control.
                 sheet->SetPageControl(pages);
             }
             pages->OnChange = [raise](TPageControl&) { raise(); };
         },
         [](TForm& f) {
             QTabBar* tabs = Find<TPageControl>(f)->TabBar();
             // As with the radio group, the tab not current is clicked so the page changes.
             Click(tabs, tabs->tabRect(tabs->currentIndex() == 1 ? 0 : 1).center());
         }},
        {"TPopupMenu.OnPopup",
         [](TForm& f, auto raise) {
             auto* popup = new TPopupMenu(&f);
             auto* item = new TMenuItem(popup);
             item->SetCaption(u"Kes"_s);
             popup->Items()->Add(item);
             auto* panel = new TPanel(&f);
             // Work emits the context-menu request on this panel directly instead of
             // right-clicking it.
             SetPopupMenu(panel, popup);
             popup->OnPopup = [raise](TPopupMenu&) { raise(); };
         },
         [](TForm& f) { emit Find<TPanel>(f)->customContextMenuRequested(QPoint(5, 5)); }},
        {"TAction.OnExecute",
         [](TForm& f, auto raise) { (new TAction(&f))->OnExecute = [raise](TAction&) { raise(); }; },
         [](TForm& f) { Find<TAction>(f)->activate(QAction::Trigger); }},
        {"TFindDialog.OnFind",
         [](TForm& f, auto raise) {
             auto* find = new TFindDialog(&f);
             find->SetFindText(u"fiş"_s);
             find->OnFind = [raise](QObject*) { raise(); };
             // Execute in Make opens the modeless window, so Work finds its buttons.
             find->Execute();
         },
         [](TForm& f) {
             Find<TFindDialog>(f)->Window()->findChild<QPushButton*>(u"FindNext"_s)->click();
         }},
        {"TReplaceDialog.OnReplace",
         [](TForm& f, auto raise) {
             auto* replace = new TReplaceDialog(&f);
             replace->SetFindText(u"fiş"_s);
             replace->OnReplace = [raise](QObject*) { raise(); };
             replace->Execute();
         },
         [](TForm& f) {
             Find<TReplaceDialog>(f)->Window()->findChild<QPushButton*>(u"Replace"_s)->click();
         }},
        {"TForm.OnCloseQuery",
         [](TForm& f, auto raise) { f.OnCloseQuery = [raise](TForm&, bool&) { raise(); }; },
         [](TForm& f) { f.close(); }},
        {"TForm.OnKeyDown",
         [](TForm& f, auto raise) {
             new TsMaskEdit(&f);
             // KeyPreview lets the form's OnKeyDown see keys aimed at the edit.
             f.SetKeyPreview(true);
             f.OnKeyDown = [raise](TForm&, int&, Qt::KeyboardModifiers) { raise(); };
         },
         [](TForm& f) { QTest::keyClick(Find<TsMaskEdit>(f), Qt::Key_F5); }},
    };
    return cases;
}

// The application title is set for each case and restored after it, because the error box's
// caption is checked against it.
class EventErrorsTest : public ::testing::TestWithParam<TEventCase> {
protected:
    void SetUp() override
    {
        FOldTitle = Application().Title();
        Application().SetTitle(u"Stok Kartı"_s);
    }
    void TearDown() override { Application().SetTitle(FOldTitle); }

private:
    QString FOldTitle;
};

TEST_P(EventErrorsTest, TheErrorIsShownAnAbortIsNotAndTheControlGoesOn)
{
    const TEventCase& c = GetParam();
    int raised = 0;
    TForm form;
    form.resize(300, 200);
    // The counter tells whether Work fired the event; its value also picks an error or an abort.
    c.Make(form, [&raised] {
        // The first time an error, the second an abort.
        if (++raised == 1)
            throw EConvertError(u"'x' geçerli bir sayı değil"_s);
        // The abort carries an empty message.
        throw EAbort(QString());
    });
    form.show();
    // Waiting for exposure before the mouse and key events are sent to the form's controls.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TModalDriver driver;
    // The driver will press "Tamam" on the box it meets and record its caption, text and buttons.
    driver.Press(u"Tamam"_s);
    c.Work(form);
    ASSERT_EQ(raised, 1) << "the event did not fire";
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Caption, u"Stok Kartı"_s);
    EXPECT_EQ(driver.Seen()[0].Text, u"'x' geçerli bir sayı değil"_s);
    EXPECT_EQ(driver.Seen()[0].Buttons, QStringList{u"Tamam"_s});

    // The second firing raises an abort, so the driver must see no new box.
    c.Work(form);
    EXPECT_EQ(raised, 2) << "the event fires again";
    EXPECT_EQ(driver.Seen().size(), 1) << "an abort shows nothing";
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // The form is still shown. For the OnCloseQuery case this also means a raising close query
    // leaves the form open.
    EXPECT_TRUE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Controls, EventErrorsTest, ::testing::ValuesIn(EventCases()),
                         [](const ::testing::TestParamInfo<TEventCase>& AInfo) {
                             // The dot is removed because gtest names accept only letters, digits
                             // and underscores.
                             return QString::fromLatin1(AInfo.param.Name).remove(u'.').toStdString();
                         });

TEST(EventErrors, ATimerShowsEachTicksErrorAndGoesOnTicking)
{
    TTimer timer;
    // A short interval so two ticks come quickly. Each tick raises, numbered by the tick count.
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TTimer&) {
        ++ticks;
        throw Exception(u"Bağlantı koptu %1"_s.arg(ticks));
    };
    TModalDriver driver;
    QEventLoop loop;
    driver.Press(u"Tamam"_s);
    // Press and this handler answer the two boxes between them. The handler stops the timer before
    // pressing so no further tick is counted, then ends the loop.
    driver.Handle([&](QWidget* ABox) {
        timer.SetEnabled(false);
        TModalDriver::PressButton(ABox, u"Tamam"_s);
        loop.quit();
    });
    // The loop is ended after 30 seconds if no second box came.
    QTimer::singleShot(30000, &loop, [&] {
        ADD_FAILURE() << "the second tick did not come";
        loop.quit();
    });
    timer.SetEnabled(true);
    loop.exec();
    ASSERT_EQ(driver.Seen().size(), 2);
    // Sorted because only the two texts matter, not the order they were seen in.
    QStringList texts = {driver.Seen()[0].Text, driver.Seen()[1].Text};
    texts.sort();
    EXPECT_EQ(texts, QStringList({u"Bağlantı koptu 1"_s, u"Bağlantı koptu 2"_s}));
    EXPECT_EQ(ticks, 2);
}

TEST(EventErrors, AClickMadeByCodeRaisesToThatCode)
{
    TForm form;
    auto* button = new TButton(u"Kaydet"_s, &form);
    auto* item = new TMenuItem(&form);
    button->OnClick = [](TButton&) { throw EConvertError(u"düğme"_s); };
    item->OnClick = [](TMenuItem&) { throw EConvertError(u"menü"_s); };
    TModalDriver driver;
    // The driver has nothing registered yet, and a click made by code throws straight to the
    // caller, showing no box.
    EXPECT_THROW(button->Click(), EConvertError);
    EXPECT_THROW(item->Click(), EConvertError);
    // The user's click right after is the user's again.
    driver.Press(u"Tamam"_s);
    form.show();
    Click(button);
    // Only the user's click produced a box, with the button's message.
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, u"düğme"_s);
}

TEST(EventErrors, AProgramOnTheFrameworksApplicationShowsWhatEscapesAnyEventAndGoesOn)
{
    QProcess probe;
    // VT_EVENTLOOP_PROBE is a program path given at build time. Each line it prints is
    // "caption|text" for one box it reported.
    probe.start(QStringLiteral(VT_EVENTLOOP_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(120000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    // The probe's error output is attached to the failure message.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
    // The plain button's slot, then the queued call after the silent abort, then the timer's slot.
    EXPECT_EQ(out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({u"Olay Denemesi|Kayıt yazılamadı"_s, u"Olay Denemesi|Sıradaki iş olmadı"_s,
                           u"Olay Denemesi|Saat okunamadı"_s}));
}

}  // namespace
}  // namespace vt::vcl
