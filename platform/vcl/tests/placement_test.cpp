// Form placement kept in an INI file: restored when the form shows, saved when it closes, for
// top-level forms and MDI children.
#include "windowtest.h"
#include "platform/rtl/inifiles.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/panel.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>
#include <memory>

namespace vt::vcl {
namespace {

using test::Pump;

QRect Bounds(const TForm& form)
{
    return QRect(form.Left(), form.Top(), form.Width(), form.Height());
}

class Placement : public vt::test::TempDirTest {
protected:
    // A card form with its placement storage, as the form display wires it: an INI storage in
    // the settings folder, path "CariF\".
    std::unique_ptr<TForm> CardForm()
    {
        auto form = std::make_unique<TForm>();
        form->SetCaption(QStringLiteral("Cari Kart"));
        form->resize(300, 200);
        form->SetPosition(poScreenCenter);
        auto* label = new QLabel(QStringLiteral("Ünvanı"), form.get());
        label->setGeometry(12, 14, 80, 22);
        auto* edit = new QLineEdit(form.get());
        edit->setGeometry(96, 12, 180, 24);
        SetAnchors(edit, AnchorSet({akLeft, akTop, akRight}));
        Storage = new TJvFormStorage(form.get());
        Ini = new TJvAppIniFileStorage(form.get());
        Ini->setObjectName(QStringLiteral("JvAppIniFileStorage1"));
        Ini->SetFileName(IniName());
        Storage->SetAppStorage(Ini);
        Storage->SetAppStoragePath(QStringLiteral("CariF\\"));
        return form;
    }

    QString IniName() const { return Path(QStringLiteral("FormAyar/TCariF.ini")); }

    void WriteIni(const QString& ANormPos, int AShowCmd)
    {
        WriteFile(QStringLiteral("FormAyar/TCariF.ini"),
                  QStringLiteral("[CariF]\nFlags=0\nShowCmd=%1\nPixelsPerInch=96\nMinMaxPos=-1,-1,-1,-1\nNormPos=%2\n")
                      .arg(AShowCmd)
                      .arg(ANormPos)
                      .toUtf8());
    }

    TJvFormStorage* Storage = nullptr;
    TJvAppIniFileStorage* Ini = nullptr;
};

TEST_F(Placement, RestoredFromTheIniFileWhenTheFormShows)
{
    WriteIni(QStringLiteral("120,90,540,390"), 1);
    auto form = CardForm();
    QRect seenInOnShow;
    form->OnShow = [&](TForm& Sender) { seenInOnShow = Bounds(Sender); };
    // Nothing moves before the form shows.
    EXPECT_EQ(form->size(), QSize(300, 200));

    form->show();
    Pump();
    EXPECT_EQ(Bounds(*form), QRect(120, 90, 420, 300));
    EXPECT_EQ(seenInOnShow, QRect(120, 90, 420, 300));
    EXPECT_EQ(form->WindowState(), wsNormal);
    // The stored place replaced the centring for good.
    EXPECT_EQ(form->Position(), poDesigned);
    test::SavePicture(form.get(), QStringLiteral("placement_restored.png"));
    form->hide();
    form->show();
    Pump();
    EXPECT_EQ(Bounds(*form), QRect(120, 90, 420, 300));
}

TEST_F(Placement, AMaximisedStateAndItsNormalBoundsComeBack)
{
    WriteIni(QStringLiteral("60,50,460,350"), 3);
    auto form = CardForm();
    form->show();
    Pump();
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_EQ(form->NormalBounds(), QRect(60, 50, 400, 300));
    form->SetWindowState(wsNormal);
    Pump();
    EXPECT_EQ(Bounds(*form), QRect(60, 50, 400, 300));
}

TEST_F(Placement, SavedWhenTheFormAgreesToClose)
{
    auto form = CardForm();
    // The form's own handler, in place when it first shows, still runs first.
    bool allow = false;
    int asked = 0;
    form->OnCloseQuery = [&](TForm&, bool& CanClose) {
        ++asked;
        CanClose = allow;
    };
    form->show();
    Pump();
    form->SetBounds(70, 80, 360, 240);

    // A form that refuses to close saves nothing.
    form->Close();
    Pump();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(IniName()));

    // Agreeing writes the placement, making the folder.
    allow = true;
    form->Close();
    Pump();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(form->isHidden());
    TMemIniFile saved(IniName());
    EXPECT_EQ(saved.ReadString("CariF", "NormPos", ""), QStringLiteral("70,80,430,320"));
    EXPECT_EQ(saved.ReadInteger("CariF", "ShowCmd", 0), 1);
    EXPECT_EQ(saved.ReadInteger("CariF", "Flags", -1), 0);
    EXPECT_EQ(saved.ReadString("CariF", "MinMaxPos", ""), QStringLiteral("-1,-1,-1,-1"));
    EXPECT_FALSE(saved.ReadString("CariF", "PixelsPerInch", "").isEmpty());

    // A form freed while maximised keeps its normal bounds with the state; the next form of the
    // kind comes back so.
    form->show();
    Pump();
    form->SetBounds(90, 60, 380, 250);
    form->SetWindowState(wsMaximized);
    Pump();
    form.reset();
    TMemIniFile again(IniName());
    EXPECT_EQ(again.ReadInteger("CariF", "ShowCmd", 0), 3);
    EXPECT_EQ(again.ReadString("CariF", "NormPos", ""), QStringLiteral("90,60,470,310"));
    auto next = CardForm();
    next->show();
    Pump();
    EXPECT_EQ(next->WindowState(), wsMaximized);
    EXPECT_EQ(next->NormalBounds(), QRect(90, 60, 380, 250));
}

TEST_F(Placement, ARectangleOnNoScreenComesOntoThePrimaryOne)
{
    WriteIni(QStringLiteral("9000,9000,9400,9300"), 1);
    auto form = CardForm();
    form->show();
    Pump();
    EXPECT_EQ(QSize(form->Width(), form->Height()), QSize(400, 300));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(Bounds(*form)));
}

TEST_F(Placement, AnMdiChildComesBackInsideTheClientArea)
{
    TForm frame;
    frame.resize(760, 520);
    frame.SetFormStyle(fsMDIForm);
    Application().SetMainForm(&frame);
    frame.show();
    Pump();
    WriteIni(QStringLiteral("40,30,440,280"), 1);
    auto form = CardForm();
    form->SetFormStyle(fsMDIChild);
    Pump();
    EXPECT_EQ(Bounds(*form), QRect(40, 30, 400, 250));
    test::SavePicture(&frame, QStringLiteral("placement_mdi_child.png"));

    form->SetWindowState(wsMaximized);
    Pump();
    form->Close();  // an MDI child minimises, but first it saves
    Pump();
    TMemIniFile saved(IniName());
    EXPECT_EQ(saved.ReadInteger("CariF", "ShowCmd", 0), 3);
    EXPECT_EQ(saved.ReadString("CariF", "NormPos", ""), QStringLiteral("40,30,440,280"));
    form.reset();
    Application().SetMainForm(nullptr);
}

TEST(JvAppIniFileStorage, PathsAreSectionsAndKeys)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/ayar.ini"));
    {
        TJvAppIniFileStorage storage;
        storage.SetFileName(file);
        storage.WriteString(QStringLiteral("\\StokF\\Liste\\Kolon"), QStringLiteral("KODU"));
        storage.WriteInteger(QStringLiteral("StokF\\Adet"), 12);
        EXPECT_TRUE(storage.ValueStored(QStringLiteral("StokF\\Adet")));
        EXPECT_EQ(storage.ReadInteger(QStringLiteral("StokF\\Yok"), 7), 7);
        storage.Flush();
    }
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("StokF\\Liste", "Kolon", ""), QStringLiteral("KODU"));
    EXPECT_EQ(ini.ReadInteger("StokF", "Adet", 0), 12);

    // Reload drops what was not written; values not flushed are written when the storage goes.
    TJvAppIniFileStorage storage;
    storage.SetFileName(file);
    storage.WriteInteger(QStringLiteral("StokF\\Adet"), 13);
    storage.Reload();
    EXPECT_EQ(storage.ReadInteger(QStringLiteral("StokF\\Adet")), 12);
}

}  // namespace
}  // namespace vt::vcl
