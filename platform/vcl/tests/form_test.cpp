// Forms: modal display and its result, closing, the dialog keys, key preview, the shortcuts of
// an action list, position and border.
#include "platform/rtl/exception.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/shortcut.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

// A dialog with an edit, OK (default, mrOk) and Cancel (cancel, mrCancel) buttons.
struct TDialog {
    // Every child is created on Form, so the raw pointers below stay valid while the dialog lives.
    // The object names are what the key cases look up with findChild. Other carries mrRetry but is
    // neither default nor cancel.
    TDialog()
    {
        Form.SetCaption(QStringLiteral("Kurulum Tipi"));
        Form.resize(300, 120);
        Edit = new QLineEdit(&Form);
        Edit->setObjectName(QStringLiteral("Edit"));
        Edit->setGeometry(10, 10, 200, 24);
        Ok = new TButton(QStringLiteral("Tamam"), &Form);
        Ok->setGeometry(10, 60, 80, 28);
        Ok->SetModalResult(mrOk);
        Ok->SetDefault(true);
        Cancel = new TButton(QStringLiteral("Vazgeç"), &Form);
        Cancel->setGeometry(100, 60, 80, 28);
        Cancel->SetModalResult(mrCancel);
        Cancel->SetCancel(true);
        Other = new TButton(QStringLiteral("Diğer"), &Form);
        Other->setGeometry(190, 60, 80, 28);
        Other->SetModalResult(mrRetry);
        Ok->setObjectName(QStringLiteral("Ok"));
        Cancel->setObjectName(QStringLiteral("Cancel"));
        Other->setObjectName(QStringLiteral("Other"));
    }
    TForm Form;
    QLineEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
    TButton* Other;
};

// Runs ACheck once the window's modal loop has handled what is waiting now.
void Later(std::function<void()> ACheck)
{
    // Passing qApp as context queues ACheck to the event loop that is running. When called from a
    // driver handler, that is the modal loop inside ShowModal, so the check runs while the form is
    // still shown.
    QTimer::singleShot(0, qApp, std::move(ACheck));
}

// Three ShowModal calls on one form: OnCreate fires once, OnShow fires on every show, and each
// close reports the default caHide.
TEST(Form, ShowModalReturnsTheModalResultOfTheButtonPressed)
{
    TDialog d;
    int created = 0;
    int shown = 0;
    QList<TCloseAction> closes;
    d.Form.OnCreate = [&](TForm&) { ++created; };
    d.Form.OnShow = [&](TForm&) { ++shown; };
    d.Form.OnClose = [&](TForm&, TCloseAction& action) { closes.append(action); };

    vt::test::TModalDriver driver;
    driver.Press(QStringLiteral("Tamam"));
    EXPECT_EQ(d.Form.ShowModal(), mrOk);
    EXPECT_EQ(d.Form.ModalResult(), mrOk);
    EXPECT_TRUE(d.Form.isHidden());
    // Modal() is false again once ShowModal has returned.
    EXPECT_FALSE(d.Form.Modal());

    driver.Press(QStringLiteral("Diğer"));
    EXPECT_EQ(d.Form.ShowModal(), mrRetry);
    // The window's close box answers mrCancel.
    driver.Handle([](QWidget* window) { window->close(); });
    EXPECT_EQ(d.Form.ShowModal(), mrCancel);

    EXPECT_EQ(created, 1);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(closes, QList<TCloseAction>({caHide, caHide, caHide}));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // The driver records the caption of each window it handled, so the first entry is the dialog's
    // own caption.
    EXPECT_EQ(driver.Seen().at(0).Caption, QStringLiteral("Kurulum Tipi"));
}

// Other's own modal result is cleared, so a click runs only OnClick. The form is still visible
// right after SetModalResult and closes only once the handler returns.
TEST(Form, AModalResultSetInAHandlerClosesTheFormAfterTheHandler)
{
    TDialog d;
    bool shownAfterSetting = false;
    d.Other->OnClick = [&](TButton&) {
        d.Form.SetModalResult(mrYes);
        shownAfterSetting = d.Form.isVisible();
    };
    d.Other->SetModalResult(mrNone);
    vt::test::TModalDriver driver;
    driver.Press(QStringLiteral("Diğer"));
    EXPECT_EQ(d.Form.ShowModal(), mrYes);
    EXPECT_TRUE(shownAfterSetting);
}

// Trace: the first Ok click is refused by OnCloseQuery and the result stays mrNone. The second is
// allowed, but OnClose answers caNone, so the form stays and the result is back to mrNone. The
// Cancel click with caHide finally closes the form with mrCancel. The nested Later calls let each
// step finish in the modal loop before the next one starts.
TEST(Form, CloseQueryAndOnCloseCanKeepAModalFormOpen)
{
    TDialog d;
    bool allowClose = false;
    TCloseAction answer = caNone;
    d.Form.OnCloseQuery = [&](TForm&, bool& canClose) { canClose = allowClose; };
    d.Form.OnClose = [&](TForm&, TCloseAction& action) { action = answer; };

    QList<int> resultsWhileOpen;
    vt::test::TModalDriver driver;
    driver.Handle([&](QWidget*) {
        d.Ok->Click();  // refused by OnCloseQuery
        Later([&] {
            resultsWhileOpen.append(d.Form.ModalResult());
            allowClose = true;
            d.Ok->Click();  // OnClose answers caNone
            Later([&] {
                resultsWhileOpen.append(d.Form.ModalResult());
                answer = caHide;
                d.Cancel->Click();
            });
        });
    });
    EXPECT_EQ(d.Form.ShowModal(), mrCancel);
    EXPECT_EQ(resultsWhileOpen, QList<int>({mrNone, mrNone}));
}

// A form already shown non-modally cannot be shown modally, so it is hidden before the second
// part.
TEST(Form, ShowModalOfAShownFormIsRefusedAndCaFreeReleasesIt)
{
    auto* form = new TForm;
    form->show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
    form->hide();

    QPointer<TForm> alive(form);
    form->OnClose = [](TForm&, TCloseAction& action) { action = caFree; };
    vt::test::TModalDriver driver;
    driver.Handle([](QWidget* window) { window->close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ASSERT_TRUE(alive);  // freed once the events waiting are handled, not under the caller
    Application().ProcessMessages();
    // The deferred deletion of a caFree form is a posted DeferredDelete event, and sending those
    // events explicitly performs it here so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// One row per dialog key case: the key, the control that has the focus, an optional change to the
// dialog, and the expected result.
struct TDialogKeyCase {
    const char* Name;
    int Key;
    const char* FocusOn;  // object name of the control with the focus
    std::function<void(TDialog&)> Setup;
    int Expected;         // the modal result; mrNone: the form stays open
};

// When a case expects mrNone, the Later check sees the form still visible and ends the loop with
// mrIgnore, so every ShowModal returns. The expected result is then mrIgnore instead of mrNone. In
// EnterOnAnotherButton, Enter with the focus on Other presses Other (mrRetry), not the default
// button.
TEST(Form, EscapePressesTheCancelButtonAndEnterTheDefaultOne)
{
    const TDialogKeyCase cases[] = {
        {"EscapeInAnEdit", Qt::Key_Escape, "Edit", {}, mrCancel},
        {"EnterInAnEdit", Qt::Key_Return, "Edit", {}, mrOk},
        {"KeypadEnter", Qt::Key_Enter, "Edit", {}, mrOk},
        {"EnterOnAnotherButton", Qt::Key_Return, "Other", {}, mrRetry},
        {"EscapeWithoutCancelButton", Qt::Key_Escape, "Edit", [](TDialog& d) { d.Cancel->SetCancel(false); }, mrNone},
        {"EscapeWithTheCancelButtonHidden", Qt::Key_Escape, "Edit", [](TDialog& d) { d.Cancel->hide(); }, mrNone},
        {"EnterWithTheDefaultButtonDisabled", Qt::Key_Return, "Edit", [](TDialog& d) { d.Ok->setEnabled(false); }, mrNone},
    };
    for (const TDialogKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog d;
        if (c.Setup)
            c.Setup(d);
        bool stayedOpen = false;
        vt::test::TModalDriver driver;
        driver.Handle([&](QWidget* window) {
            auto* target = window->findChild<QWidget*>(QLatin1String(c.FocusOn));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            // The key goes to the focused control, so the form acts on it only if the control does
            // not consume it.
            QTest::keyClick(target, Qt::Key(c.Key));
            Later([&] {
                stayedOpen = d.Form.isVisible();
                if (stayedOpen)
                    d.Form.SetModalResult(mrIgnore);
            });
        });
        const int result = d.Form.ShowModal();
        EXPECT_EQ(result, c.Expected == mrNone ? mrIgnore : c.Expected);
        EXPECT_EQ(stayedOpen, c.Expected == mrNone);
    }
}

// With KeyPreview on, OnKeyDown sees each key before the edit, and setting key to 0 stops it
// there. With the control modifier the key is logged as a ShortCut value, so Ctrl+F2 is logged as
// the combined shortcut.
TEST(Form, KeyPreviewHearsKeysOfItsControlsFirstAndCanSwallowThem)
{
    TDialog d;
    QList<int> keys;
    d.Form.SetKeyPreview(true);
    d.Form.OnKeyDown = [&](TForm&, int& key, Qt::KeyboardModifiers shift) {
        keys.append(shift & Qt::ControlModifier ? ShortCut(key, shift) : key);
        if (key == 'X')
            key = 0;
    };
    d.Form.show();
    QTest::keyClick(d.Edit, Qt::Key_A);
    QTest::keyClick(d.Edit, Qt::Key_X);
    QTest::keyClick(d.Edit, Qt::Key_F2, Qt::ControlModifier);
    QTest::keyClick(d.Edit, Qt::Key_Escape);  // passed on to the form: heard once
    EXPECT_EQ(keys, QList<int>({'A', 'X', scCtrl | 113, VK_ESCAPE}));
    // A arrives without Shift and types a lowercase a, and X was swallowed, so the text is just
    // "a".
    EXPECT_EQ(d.Edit->text(), QStringLiteral("a"));  // X went no further

    d.Form.SetKeyPreview(false);
    QTest::keyClick(d.Edit, Qt::Key_B);
    // With preview off, B reaches only the edit, and the form logs nothing more.
    EXPECT_EQ(keys.size(), 4);
    d.Form.hide();
}

// Esc would otherwise press Cancel and give mrCancel, so the mrAbort result shows that the
// action's shortcut ran first.
TEST(Form, ActionListShortcutsWorkOnItsFormBeforeTheDialogKeys)
{
    TDialog d;
    auto* actions = new TActionList(&d.Form);
    auto* close = new TAction(&d.Form);
    close->setObjectName(QStringLiteral("Kapat"));
    close->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
    int runs = 0;
    close->OnExecute = [&](TAction&) {
        ++runs;
        d.Form.SetModalResult(mrAbort);
    };
    close->SetActionList(actions);
    // The name is matched whatever its case, so lowercase "kapat" finds the action named "Kapat".
    EXPECT_EQ(actions->FindAction(QStringLiteral("kapat")), close);
    EXPECT_EQ(actions->Form(), &d.Form);

    vt::test::TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        // The window is activated and events are processed before the key is sent, so the form is
        // active when the shortcut is checked.
        window->activateWindow();
        QApplication::processEvents();
        d.Edit->setFocus();
        QTest::keyClick(d.Edit, Qt::Key_Escape);
    });
    EXPECT_EQ(d.Form.ShowModal(), mrAbort);
    EXPECT_EQ(runs, 1);

    // A disabled action runs nothing; its key goes on to the dialog keys.
    close->setEnabled(false);
    EXPECT_FALSE(close->Execute());
    delete close;
    // Deleting the action takes it out of its list.
    EXPECT_EQ(actions->ActionCount(), 0);
}

// With bsDialog, the minimum and maximum size are both fixed at the client size, so the user
// cannot resize the form, yet SetClientWidth still changes it. Switching to bsSizeable lifts the
// maximum and brings the maximize button back.
TEST(Form, PositionBorderAndClientSize)
{
    TForm form;
    form.SetClientWidth(320);
    form.SetClientHeight(200);
    form.SetPosition(poScreenCenter);
    form.SetBorderStyle(bsDialog);
    form.show();
    // Centred with its frame, whose size the platform decides.
    const QPoint offset = form.frameGeometry().center() - Application().WorkArea().center();
    // The tolerance of 4 pixels allows for rounding when centring a frame whose size the platform
    // chooses.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_EQ(form.minimumSize(), QSize(320, 200));  // a dialog border is not sized by the user
    EXPECT_EQ(form.maximumSize(), QSize(320, 200));
    form.SetClientWidth(321);  // code still can
    EXPECT_EQ(form.ClientWidth(), 321);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    form.SetBorderStyle(bsSizeable);
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(GetParentForm(&form), &form);
    form.hide();

    // Owned apart from any parent window.
    QObject helper;
    // The constructor argument sets the owner only; the form gets no QObject parent and so stays a
    // top-level window.
    auto* owned = new TForm(&helper);
    EXPECT_EQ(Owner(owned), &helper);
    EXPECT_EQ(owned->parent(), nullptr);
}

}  // namespace
}  // namespace vt::vcl
