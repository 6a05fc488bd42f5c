// A script's event handler that raises without catching, run by the real event loop: the user's
// click on a button, the choice of a menu item and a timer's tick each show the error in the
// application's error box, and the loop goes on, as the class library's Application.HandleException
// does. An abort shows nothing.
#include "hosttest.h"

#include "tests/support/modaldriver.h"

#include "platform/rtti/objectref.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/timer.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::HostTest;
using test::TModalDriver;

const QString kHandlers = u"var Ticks: Integer;\n"
                          "procedure BtnKaydetClick(Sender: TObject);\n"
                          "begin\n"
                          "  Print('düğme');\n"
                          "  raise Exception.Create('Kayıt yazılamadı');\n"
                          "end;\n"
                          "procedure BtnVazgecClick(Sender: TObject);\n"
                          "begin\n"
                          "  Print('vazgeç');\n"
                          "  Abort;\n"
                          "end;\n"
                          "procedure MenuSilClick(Sender: TObject);\n"
                          "begin\n"
                          "  Print('menü');\n"
                          "  raise EConvertError.Create('Satır silinemedi');\n"
                          "end;\n"
                          "procedure ZamanlayiciTimer(Sender: TObject);\n"
                          "begin\n"
                          "  Ticks := Ticks + 1;\n"
                          "  Print('zaman');\n"
                          "  raise Exception.Create('Saat okunamadı ' + IntToStr(Ticks));\n"
                          "end;\n"_s;

// Clicks the point of AWidget as the user does.
void ClickAt(QWidget* AWidget, const QPoint& APos)
{
    QTest::mouseClick(AWidget, Qt::LeftButton, Qt::NoModifier, APos);
}

TEST_F(HostTest, WhatAHandlerRaisesIsShownAndTheEventLoopGoesOn)
{
    const QString oldTitle = vcl::Application().Title();
    vcl::Application().SetTitle(u"Tamrix Deneme"_s);

    vcl::TForm form;
    form.setObjectName(u"KayitF"_s);
    form.resize(320, 200);
    auto* kaydet = new vcl::TButton(u"Kaydet"_s, &form);
    kaydet->setObjectName(u"BtnKaydet"_s);
    kaydet->setGeometry(10, 40, 90, 28);
    vcl::SetOwner(kaydet, &form);
    auto* vazgec = new vcl::TButton(u"Vazgeç"_s, &form);
    vazgec->setObjectName(u"BtnVazgec"_s);
    vazgec->setGeometry(110, 40, 90, 28);
    vcl::SetOwner(vazgec, &form);
    auto* menu = new vcl::TMainMenu(&form);
    auto* dosya = new vcl::TMenuItem(menu);
    dosya->SetCaption(u"Dosya"_s);
    auto* sil = new vcl::TMenuItem(menu);
    sil->setObjectName(u"MenuSil"_s);
    sil->SetCaption(u"Sil"_s);
    dosya->Add(sil);
    menu->Items()->Add(dosya);
    form.SetMenu(menu);
    auto* zamanlayici = new vcl::TTimer(&form);
    zamanlayici->setObjectName(u"Zamanlayici"_s);
    zamanlayici->SetEnabled(false);
    zamanlayici->SetInterval(20);

    test::TTestHost host(Genel.get(), &form);
    host.Compile(kHandlers);
    host.Host->SetEventMethod(rtti::TObjectRef::Of(kaydet), u"OnClick"_s, u"BtnKaydetClick"_s);
    host.Host->SetEventMethod(rtti::TObjectRef::Of(vazgec), u"OnClick"_s, u"BtnVazgecClick"_s);
    host.Host->SetEventMethod(rtti::TObjectRef::Of(sil), u"OnClick"_s, u"MenuSilClick"_s);
    host.Host->SetEventMethod(rtti::TObjectRef::Of(zamanlayici), u"OnTimer"_s, u"ZamanlayiciTimer"_s);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QEventLoop loop;
    TModalDriver driver;
    driver.Press(u"Tamam"_s);  // the button's error
    driver.Press(u"Tamam"_s);  // the menu item's error
    // The timer goes on ticking after an error, each tick with its box, until the second box is
    // answered; a tick that came while a box was up has its box answered too.
    int timerBoxes = 0;
    for (int i = 0; i < 6; ++i)
        driver.Handle([&](QWidget* ABox) {
            if (++timerBoxes == 2) {
                zamanlayici->SetEnabled(false);
                loop.quit();
            }
            TModalDriver::PressButton(ABox, u"Tamam"_s);
        });
    bool playedThrough = false;
    QTimer::singleShot(0, &form, [&] {
        ClickAt(kaydet, kaydet->rect().center());
        ClickAt(vazgec, vazgec->rect().center());
        QMenuBar* bar = menu->Bar();
        ClickAt(bar, bar->actionGeometry(dosya).center());
        QMenu* popup = dosya->SubMenu();
        if (!popup || !QTest::qWaitForWindowExposed(popup)) {
            ADD_FAILURE() << "the menu did not open";
            loop.quit();
            return;
        }
        ClickAt(popup, popup->actionGeometry(sil).center());
        zamanlayici->SetEnabled(true);
        playedThrough = true;
    });
    QTimer::singleShot(30000, &loop, [&] {
        ADD_FAILURE() << "the timer's errors did not come";
        zamanlayici->SetEnabled(false);
        loop.quit();
    });
    loop.exec();

    EXPECT_TRUE(playedThrough);
    ASSERT_GE(driver.Seen().size(), 4);
    const QString prefix = u"Script Hatası :\r\n"_s;
    EXPECT_EQ(driver.Seen()[0].Text, prefix + u"Kayıt yazılamadı"_s);
    EXPECT_EQ(driver.Seen()[1].Text, prefix + u"Satır silinemedi"_s);
    QStringList timerTexts;
    for (qsizetype i = 2; i < driver.Seen().size(); ++i)
        timerTexts << driver.Seen()[i].Text;
    timerTexts.sort();
    for (qsizetype i = 0; i < timerTexts.size(); ++i)
        EXPECT_EQ(timerTexts[i], prefix + u"Saat okunamadı "_s + QString::number(i + 1));
    for (const TModalDriver::TSeen& seen : driver.Seen()) {
        EXPECT_EQ(seen.ClassName, u"QMessageBox"_s);
        EXPECT_EQ(seen.Caption, u"Tamrix Deneme"_s);
        EXPECT_EQ(seen.Buttons, QStringList{u"Tamam"_s});
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // The abort ran and showed nothing; every tick showed its box.
    QStringList expected = {u"düğme"_s, u"vazgeç"_s, u"menü"_s};
    for (int i = 0; i < timerBoxes; ++i)
        expected << u"zaman"_s;
    EXPECT_EQ(host.Out, expected);
    EXPECT_TRUE(form.isVisible()) << "the form is still up";

    vcl::Application().SetTitle(oldTitle);
}

}  // namespace
}  // namespace vt
