// MDI: a frame form with its children in MDI order, the active child and its events, window
// states, cascade, restore, activation and closing.
#include "windowtest.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>
#include <memory>

namespace vt::vcl {
namespace {

using test::Pump;

// The program's frame with a menu, a tool bar panel, a status panel and an MDI client between.
class MdiFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        Frame = std::make_unique<TForm>();
        Frame->setObjectName(QStringLiteral("AnaForm"));
        Frame->SetCaption(QStringLiteral("Tamrix Muhasebe"));
        Frame->resize(760, 520);
        Frame->SetFormStyle(fsMDIForm);
        Menu = new TMainMenu(Frame.get());
        for (const char* caption : {"&Dosya", "&Kayıtlar", "&Pencere", "&Yardım"}) {
            auto* item = new TMenuItem(Frame.get());
            item->SetCaption(QString::fromUtf8(caption));
            Menu->Items()->Add(item);
        }
        Frame->SetMenu(Menu);
        auto* tools = new TPanel(Frame.get());
        tools->SetCaption(QStringLiteral("Araç Çubuğu"));
        tools->resize(100, 34);
        tools->SetAlign(alTop);
        auto* status = new TPanel(Frame.get());
        status->SetCaption(QStringLiteral("Hazır"));
        status->SetAlignment(taLeftJustify);
        status->resize(100, 24);
        status->SetAlign(alBottom);
        Application().SetMainForm(Frame.get());
        Frame->show();
        Frame->activateWindow();
        Pump();
    }

    void TearDown() override
    {
        Application().SetMainForm(nullptr);
        Frame.reset();
    }

    // A child form with an edit and a label, logging its activation.
    TForm* Child(const QString& AName, const QString& ACaption, QSize ASize = QSize(300, 180))
    {
        auto* child = new TForm(Frame.get());
        child->setObjectName(AName);
        child->SetCaption(ACaption);
        child->resize(ASize);
        auto* label = new QLabel(QStringLiteral("Hesap Kodu"), child);
        label->setGeometry(12, 14, 100, 22);
        auto* edit = new QLineEdit(child);
        edit->setGeometry(116, 12, 160, 24);
        child->OnActivate = [this](TForm& Sender) { Log << QStringLiteral("+") + Sender.objectName(); };
        child->OnDeactivate = [this](TForm& Sender) { Log << QStringLiteral("-") + Sender.objectName(); };
        child->SetFormStyle(fsMDIChild);
        Pump();
        return child;
    }

    QStringList Order() const
    {
        QStringList names;
        for (int i = 0; i < Frame->MDIChildCount(); ++i)
            names << Frame->MDIChildren(i)->objectName();
        return names;
    }

    std::unique_ptr<TForm> Frame;
    TMainMenu* Menu = nullptr;
    QStringList Log;
};

TEST_F(MdiFrame, ChildrenInMdiOrderWithTheActiveOneFirst)
{
    TForm* a = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    TForm* b = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"));
    TForm* c = Child(QStringLiteral("FaturaF"), QStringLiteral("Faturalar"));

    // Each child joined the client area as it became one, shown and active.
    EXPECT_EQ(Frame->MDIChildCount(), 3);
    EXPECT_EQ(Order(), (QStringList{"FaturaF", "StokF", "CariF"}));
    EXPECT_EQ(Frame->ActiveMDIChild(), c);
    EXPECT_EQ(Log, (QStringList{"+CariF", "-CariF", "+StokF", "-StokF", "+FaturaF"}));
    for (TForm* child : {a, b, c}) {
        EXPECT_FALSE(child->isWindow());
        EXPECT_FALSE(child->isHidden());
        EXPECT_EQ(child->FormStyle(), fsMDIChild);
    }
    // The frame in the client area carries the form's caption, also when it changes.
    a->SetCaption(QStringLiteral("Cari Hesaplar"));
    EXPECT_EQ(Frame->MDIClient()->subWindowList().first()->windowTitle(), QStringLiteral("Cari Hesaplar"));

    Log.clear();
    Frame->MDIActivate(a);
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_EQ(Order(), (QStringList{"CariF", "FaturaF", "StokF"}));
    EXPECT_EQ(Log, (QStringList{"-FaturaF", "+CariF"}));

    // The whole window losing the focus leaves the active child active and silent.
    Log.clear();
    TForm other;
    other.show();
    other.activateWindow();
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_TRUE(Log.isEmpty());
    other.hide();

    // Next visits every child and comes back; Previous goes the other way.
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        Frame->Next();
        Pump();
        visited << Frame->ActiveMDIChild()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"FaturaF", "StokF", "CariF"}));
    Frame->Previous();
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild()->objectName(), QStringLiteral("StokF"));
}

TEST_F(MdiFrame, WindowStatesCascadeAndRestore)
{
    TForm* a = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"), QSize(320, 200));
    TForm* b = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"), QSize(300, 180));
    TForm* c = Child(QStringLiteral("FaturaF"), QStringLiteral("Faturalar"), QSize(280, 160));
    int hides = 0;
    c->OnHide = [&](TForm&) { ++hides; };

    b->SetBounds(40, 30, 330, 210);
    EXPECT_EQ(QRect(b->Left(), b->Top(), b->Width(), b->Height()), QRect(40, 30, 330, 210));
    const QRect normal = b->NormalBounds();

    b->SetWindowState(wsMaximized);
    Pump();
    EXPECT_EQ(b->WindowState(), wsMaximized);
    EXPECT_EQ(QSize(b->Width(), b->Height()), Frame->MDIClient()->viewport()->size());
    EXPECT_EQ(b->NormalBounds(), normal);

    // Minimising keeps the form's own Visible flag and fires no OnHide.
    c->SetWindowState(wsMinimized);
    Pump();
    EXPECT_EQ(c->WindowState(), wsMinimized);
    EXPECT_FALSE(c->isHidden());
    EXPECT_EQ(hides, 0);

    Frame->MDIRestore(b);
    Pump();
    EXPECT_EQ(b->WindowState(), wsNormal);
    EXPECT_EQ(QRect(b->Left(), b->Top(), b->Width(), b->Height()), normal);
    EXPECT_EQ(Frame->ActiveMDIChild(), b);

    // Cascade: the maximised child becomes normal, each one at its own size a step right of and
    // below the one before; the minimised one stays minimised, as in Windows.
    b->SetWindowState(wsMaximized);
    Pump();
    Frame->Cascade();
    Pump();
    EXPECT_EQ(c->WindowState(), wsMinimized);
    QList<QRect> frames;
    for (TForm* child : {a, b}) {
        EXPECT_EQ(child->WindowState(), wsNormal) << child->objectName().toStdString();
        frames << QRect(child->Left(), child->Top(), child->Width(), child->Height());
    }
    EXPECT_EQ(frames[0].size(), QSize(a->Width(), a->Height()));
    EXPECT_EQ(QSize(a->ClientWidth(), a->ClientHeight()), QSize(320, 200));
    EXPECT_EQ(QSize(b->ClientWidth(), b->ClientHeight()), QSize(330 - (b->Width() - b->ClientWidth()),
                                                               210 - (b->Height() - b->ClientHeight())));
    for (int i = 1; i < frames.size(); ++i) {
        EXPECT_GT(frames[i].left(), frames[i - 1].left());
        EXPECT_GT(frames[i].top(), frames[i - 1].top());
    }
    EXPECT_EQ(hides, 0);
}

TEST_F(MdiFrame, ClosingAChildFollowsItsCloseAction)
{
    TForm* a = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    TForm* b = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"));
    TForm* c = Child(QStringLiteral("FaturaF"), QStringLiteral("Faturalar"));
    QStringList closes;
    for (TForm* child : {a, b, c})
        child->OnClose = [&](TForm& Sender, TCloseAction& Action) {
            closes << QStringLiteral("%1:%2").arg(Sender.objectName()).arg(int(Action));
            if (Sender.objectName() == QStringLiteral("StokF"))
                Action = caFree;
        };

    // The class library's default for a child: minimise (with no minimise icon, stay).
    a->Close();
    Pump();
    EXPECT_EQ(a->WindowState(), wsMinimized);
    c->SetBorderIcons(biSystemMenu | biMaximize);
    c->Close();
    Pump();
    EXPECT_EQ(c->WindowState(), wsNormal);
    EXPECT_EQ(closes, (QStringList{"CariF:3", "FaturaF:0"}));

    // caFree: the child and its frame in the client area go once the events are handled.
    QPointer<TForm> freed = b;
    QPointer<QMdiSubWindow> frame = Frame->MDIClient()->subWindowList()[1];
    b->Close();
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(freed.isNull());
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(Frame->MDIChildCount(), 2);
    EXPECT_EQ(Frame->MDIClient()->subWindowList().size(), 2);

    // A child that refuses to close keeps the frame open.
    bool asked = false;
    c->OnCloseQuery = [&](TForm&, bool& CanClose) {
        asked = true;
        CanClose = false;
    };
    int frameCloses = 0;
    Frame->OnClose = [&](TForm&, TCloseAction&) { ++frameCloses; };
    Frame->Close();
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_EQ(frameCloses, 0);
    EXPECT_TRUE(Frame->isVisible());
}

TEST_F(MdiFrame, ShownWithoutActivationTheActiveChildStays)
{
    TForm* a = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    TForm* b = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"));
    b->hide();
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    Log.clear();
    b->ShowNoActivate();
    Pump();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_TRUE(Log.isEmpty()) << Log.join(' ').toStdString();
    // Asking the frame to activate it shows and activates it.
    b->hide();
    Frame->MDIActivate(b);
    Pump();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
}

TEST(Mdi, AChildNeedsAnMdiFrameAsTheMainForm)
{
    TForm plain;
    Application().SetMainForm(&plain);
    TForm child;
    try {
        child.SetFormStyle(fsMDIChild);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create form. No MDI forms are currently active"));
    }
    EXPECT_EQ(child.FormStyle(), fsNormal);
    EXPECT_TRUE(child.isHidden());
    Application().SetMainForm(nullptr);

    // A stay-on-top form asks the window system to keep it over the others.
    TForm tool;
    tool.SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
    tool.SetFormStyle(fsNormal);
    EXPECT_FALSE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MdiFrame, DrawnWithThreeChildren)
{
    TForm* a = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"), QSize(340, 190));
    Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"), QSize(340, 190));
    Child(QStringLiteral("FaturaF"), QStringLiteral("Faturalar"), QSize(340, 190));
    Frame->Cascade();
    Pump();
    const QImage cascaded = test::SavePicture(Frame.get(), QStringLiteral("mdi_frame_cascade.png"));
    EXPECT_EQ(cascaded.size(), Frame->size() * cascaded.devicePixelRatio());

    Frame->Tile();
    a->SetCaption(QStringLiteral("Cari Kartlar (döşeli)"));
    Pump();
    test::SavePicture(Frame.get(), QStringLiteral("mdi_frame_tile.png"));
    // The client area lies between the tool bar and the status bar, under the menu bar.
    const QRect client = Frame->MDIClient()->geometry();
    EXPECT_EQ(client.top(), Menu->Bar()->height() + 34);
    EXPECT_EQ(client.bottom(), Frame->height() - 24 - 1);
}

}  // namespace
}  // namespace vt::vcl
