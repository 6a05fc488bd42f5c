// The button edit: no line break gets in by any road, the caret after a paste, Enter, the button.
#include "vtlib/controls/vtbtnedit.h"

#include "platform/vcl/button.h"
#include "platform/vcl/form.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/tests/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;

// Pastes the clipboard into AEdit by one of the roads a user has.
using TPasteRoad = std::function<void(TVtBtnEdit&)>;

void PasteByContextMenu(TVtBtnEdit& AEdit)
{
    // A keyboard-reason context menu event opens the edit's menu. The menu is then taken as the
    // active popup widget; if none came up, the ASSERT fails and this helper returns early.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), AEdit.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&AEdit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->objectName() == u"edit-paste")
            action->trigger();
    // Closes the popup so it does not stay the active popup into the next case.
    menu->close();
}

// Crosses each of the three paste roads with each of the four cases, twelve runs, each on a fresh
// edit, so a road that strips line breaks but puts the caret in the wrong place still fails.
TEST(TVtBtnEdit, EveryPasteRoadLeavesOneLineAndTheCaretAfterThePastedText)
{
    const std::pair<const char*, TPasteRoad> roads[] = {
        {"Ctrl+V", [](TVtBtnEdit& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](TVtBtnEdit& e) { QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu", PasteByContextMenu},
    };
    // Text and the selection (SelStart, SelLength) are the state before the paste, Clipboard is
    // what gets pasted, and Result and Caret are the expected text and cursor position afterwards.
    struct Case {
        const char* Name;
        QString Text;
        int SelStart;
        int SelLength;
        QString Clipboard;
        QString Result;
        int Caret;
    };
    // The caret lands after the stripped insert. For "ABCD" with the caret at 3, "x\r\ny" loses
    // its CR LF to "xy", giving "ABCxyD" and caret 3+2=5. For "Ankara", the selection 1..3 ("nka")
    // gives way to "--", giving "A--ra" and caret 1+2=3. In the first case a lone "\r" is dropped
    // as well, and the 21 is the length of the joined text.
    const Case cases[] = {
        {"several lines become one", "", 0, 0, "Veltrosa\r\nKurulum\nSürüm\r9", "VeltrosaKurulumSürüm9", 21},
        {"before the last character", "ABCD", 3, 0, "x\r\ny", "ABCxyD", 5},
        {"over a selection", "Ankara", 1, 3, "\r\n--\r\n", "A--ra", 3},
        {"a plain text", "12", 2, 0, "34", "1234", 4},
    };
    for (const auto& [road, paste] : roads) {
        for (const Case& c : cases) {
            // Names the road and the case, so a failure tells which combination broke.
            SCOPED_TRACE(std::string(road) + ": " + c.Name);
            TVtBtnEdit edit;
            edit.SetText(c.Text);
            edit.setSelection(c.SelStart, c.SelLength);
            // With no selection length the caret is put at SelStart directly, so the paste inserts
            // exactly there.
            if (c.SelLength == 0)
                edit.setCursorPosition(c.SelStart);
            // The clipboard is global and is set again before every paste, so one case cannot leak
            // into the next.
            QGuiApplication::clipboard()->setText(c.Clipboard);
            paste(edit);
            EXPECT_EQ(edit.Text(), c.Result);
            EXPECT_EQ(edit.cursorPosition(), c.Caret);
        }
    }
}

// Setting Text through the property system must strip the line breaks and fire OnChange exactly
// once, with the stripped text only. StripCrLf drops lone CR and LF as well as pairs: "\ra\nb\r\n"
// becomes "ab".
TEST(TVtBtnEdit, TextSetWithLineBreaksIsOneLineAndChangesOnce)
{
    TVtBtnEdit edit;
    QStringList changes;
    edit.OnChange = [&changes](vcl::TsMaskEdit& Sender) { changes << Sender.Text(); };
    vcl::SetPropValue(&edit, QStringLiteral("Text"), QStringLiteral("Satır 1\r\nSatır 2"));
    EXPECT_EQ(edit.Text(), "Satır 1Satır 2");
    EXPECT_EQ(changes, QStringList({"Satır 1Satır 2"}));
    EXPECT_EQ(TVtBtnEdit::StripCrLf(QStringLiteral("\ra\nb\r\n")), "ab");
}

TEST(TVtBtnEdit, EnterAddsNothingAndTheFormStillHearsIt)
{
    vcl::TForm form;
    auto* edit = new TVtBtnEdit(&form);
    auto* ok = new vcl::TButton(QStringLiteral("Tamam"), &form);
    ok->move(0, 40);
    ok->SetDefault(true);
    ok->SetModalResult(vcl::mrOk);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The form is shown, activated and pumped before the edit takes focus, and pumped again after,
    // so the key clicks reach a focused edit in an active window.
    form.show();
    form.activateWindow();
    Pump();
    edit->setFocus();
    Pump();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);  // a line feed is no text either
    EXPECT_EQ(edit->Text(), "abc");
    // Return still reaches the form, where the default button clicks once; neither key put
    // anything into the text.
    EXPECT_EQ(clicks, 1);
}

// While shown, ButtonWidth follows the button's own width and is positive; hiding the button drops
// it to 0.
TEST(TVtBtnEdit, ButtonWidthIsZeroWhileTheButtonIsHidden)
{
    TVtBtnEdit edit;
    edit.resize(150, 24);
    edit.show();
    Pump();
    EXPECT_EQ(edit.ButtonWidth(), edit.Button()->width());
    EXPECT_GT(edit.ButtonWidth(), 0);
    EXPECT_EQ(edit.Button()->cursor().shape(), Qt::PointingHandCursor);
    edit.SetShowButton(false);
    EXPECT_EQ(edit.ButtonWidth(), 0);

    // Writing "x" to About does not change what is read back. The first CR LF-separated line of
    // GetTanim names the class.
    vcl::SetPropValue(&edit, QStringLiteral("About"), QStringLiteral("x"));
    EXPECT_EQ(vcl::GetPropValue(&edit, QStringLiteral("About")).toString(), "s1.04");
    EXPECT_EQ(edit.GetTanim().split(QStringLiteral("\r\n")).value(0), "VELTROSA TVtBtnEdit");
}

// The edit sits on a filled host and a picture is saved. The checks are that the right text margin
// covers the button, and that the button's right edge lies within 4 pixels of the edit's right
// edge.
TEST(TVtBtnEdit, Drawn)
{
    QWidget host;
    host.resize(200, 40);
    host.setAutoFillBackground(true);
    auto* edit = new TVtBtnEdit(&host);
    edit->setGeometry(5, 8, 190, 24);
    edit->SetText(QStringLiteral("Kayıt aranacak metin"));
    host.show();
    Pump();
    vcl::test::SavePicture(&host, QStringLiteral("vtbtnedit.png"));
    // The text stops short of the button.
    EXPECT_GE(edit->textMargins().right(), edit->Button()->width());
    EXPECT_GE(edit->Button()->x() + edit->Button()->width(), edit->width() - 4);
}

}  // namespace
}  // namespace vt
