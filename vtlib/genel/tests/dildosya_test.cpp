// The language-file developer tools on a developer's computer of the test's own (drives C and D
// mapped to scratch folders): the sort list's keys of one form, and the run over the main menu's
// forms with its work file.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/vcl/windowmessage.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/win/tests/winfixture.h"

#include <QComboBox>
#include <QFrame>

#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// A list form as the programs make them: its sort combo inside the sort frame, and the messages
// it is sent.
class TListeForm : public vcl::TForm {
public:
    // The combo is always a Qt child of the form, and only its owner changes. With AInFrame it is
    // owned by the frame named FR_FilterSort1, the layout the programs use; without it the form
    // owns the combo directly.
    TListeForm(QWidget* AParent, const QStringList& AItems, bool AInFrame = true, QList<quint32>* AMessages = nullptr)
        : vcl::TForm(AParent), FMessages(AMessages)
    {
        QObject* owner = this;
        if (AInFrame) {
            auto* frame = new QFrame(this);
            frame->setObjectName(u"FR_FilterSort1"_s);
            vcl::SetOwner(frame, this);
            owner = frame;
        }
        auto* combo = new QComboBox(this);
        combo->setObjectName(u"ComboSIRA2"_s);
        combo->addItems(AItems);
        vcl::SetOwner(combo, owner);
    }

protected:
    // Appends the Msg of each window-message event to FMessages when a list was given. Every
    // event, recorded or not, still goes on to TForm::event, so the form behaves as it would
    // without the recording.
    bool event(QEvent* AEvent) override
    {
        if (const vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent); message && FMessages)
            FMessages->append(message->Msg());
        return vcl::TForm::event(AEvent);
    }

private:
    // Not owned and may be null, in which case nothing is recorded; when set, the list must
    // outlive the form.
    QList<quint32>* FMessages;
};

class DilDosyaTest : public test::GenelTest {
protected:
    // Drives C and D are made under the test folder, and TAMRIX_DRIVES_ROOT points at them for the
    // fixture's life. The message hook records each text and accepts it, so no message waits for
    // an answer.
    void SetUp() override
    {
        test::GenelTest::SetUp();
        QDir().mkpath(Path(u"drives/C"_s));
        QDir().mkpath(Path(u"drives/D"_s));
        FDrives.emplace("TAMRIX_DRIVES_ROOT", Path(u"drives"_s));
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            Told.append(AText);
            AAccept = true;
        };
    }
    void TearDown() override
    {
        // The guard is released first, so the variable is back to its old value before the base
        // fixture's teardown runs.
        FDrives.reset();
        test::GenelTest::TearDown();
    }
    // An empty marker file on drive D; the first test shows the extraction leaves the language
    // file unchanged without it.
    void Developer() { WriteFile(u"drives/D/Veltrosa/programci_dil_dosyasi.txt"_s, ""); }
    QStringList Lines(const QString& AName) const
    {
        // The lines are split on CRLF with empty parts dropped, so a trailing CRLF yields no empty
        // last entry.
        return QString::fromUtf8(ReadFile(Path(AName))).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }

    QStringList Told;

private:
    // Optional so the guard can be made in SetUp, after the folders exist, and released early in
    // TearDown.
    std::optional<test::TEnvGuard> FDrives;
};

TEST_F(DilDosyaTest, TheSortListsKeysAreAddedOnceEach)
{
    const QString file = WriteFile(u"lang/English.lng"_s, "[Tamrix]\r\nCARI.KODU=Account code\r\n");
    TListeForm form(nullptr, {u"Sıralama"_s, u"CARI.KODU"_s, u"CARI.ADI"_s, u"OZELALANTANIM_1.ALAN"_s, u"TARIH"_s,
                              u"STOK.ADI"_s});
    // The marker is not written yet, so the file keeps exactly its two lines.
    Genel->VeritabaniDilDosyasiCikarTek(file, &form);
    EXPECT_EQ(Lines(u"lang/English.lng"_s), (QStringList{u"[Tamrix]"_s, u"CARI.KODU=Account code"_s}))
        << "nothing without the developer's marker";

    Developer();
    Genel->VeritabaniDilDosyasiCikarTek(file, &form);
    // Traced from the items: CARI.KODU already has a line, so only its part before the dot, CARI,
    // is added. CARI.ADI adds itself, and CARI is already there. TARIH has no dot. STOK.ADI adds
    // itself and then STOK. Sıralama and OZELALANTANIM_1.ALAN add nothing.
    const QStringList once = {u"[Tamrix]"_s, u"CARI.KODU=Account code"_s, u"CARI= "_s, u"CARI.ADI= "_s,
                              u"TARIH= "_s, u"STOK.ADI= "_s, u"STOK= "_s};
    EXPECT_EQ(Lines(u"lang/English.lng"_s), once);
    // A second run over the same form adds no duplicates.
    Genel->VeritabaniDilDosyasiCikarTek(file, &form);
    EXPECT_EQ(Lines(u"lang/English.lng"_s), once);

    // The combo is owned by the form itself, not by a frame, and its keys are still read. The file
    // did not exist before, so it is created with only the new keys and no header.
    TListeForm plain(nullptr, {u"x"_s, u"FATURA.NO"_s}, false);
    Genel->VeritabaniDilDosyasiCikarTek(Path(u"lang/yeni.lng"_s), &plain);
    EXPECT_EQ(Lines(u"lang/yeni.lng"_s), (QStringList{u"FATURA.NO= "_s, u"FATURA= "_s}));
}

class DilDosyaTopluTest : public DilDosyaTest {
protected:
    void SetUp() override
    {
        DilDosyaTest::SetUp();
        // The developer's marker is written before every run in these tests.
        Developer();
        Main = std::make_unique<vcl::TForm>();
        Main->SetFormStyle(vcl::fsMDIForm);
        auto* menu = new vcl::TMainMenu(Main.get());
        Item(menu, u"MenuCari"_s, {u"-"_s, u"CARI.ADI"_s});
        Item(menu, u"MenuStok"_s, {u"-"_s, u"STOK.KODU"_s});
        // The expected results show this item's form is never opened.
        Item(menu, u"YYeniUretimYapParcalama1"_s, {u"-"_s, u"URETIM.NO"_s});
        // An item with no OnClick, so it can never appear in Clicked.
        auto* bare = new vcl::TMenuItem(Main.get());
        bare->setObjectName(u"MenuBos"_s);
        menu->Items()->Add(bare);
        Main->SetMenu(menu);
        vcl::Application().SetMainForm(Main.get());
        Main->show();
    }
    void TearDown() override
    {
        vcl::Application().SetMainForm(nullptr);
        Main.reset();
        DilDosyaTest::TearDown();
    }
    // The item's click records AName and opens an MDI child list form. The child's combo holds
    // ASort, its window messages go to Shown, and it is named AName plus F, the name Closed
    // records.
    void Item(vcl::TMainMenu* AMenu, const QString& AName, const QStringList& ASort)
    {
        auto* item = new vcl::TMenuItem(Main.get());
        item->setObjectName(AName);
        // AName and ASort are captured by value because the handler runs long after Item returns.
        item->OnClick = [this, AName, ASort](vcl::TMenuItem&) {
            Clicked.append(AName);
            auto* child = new TListeForm(Main.get(), ASort, true, &Shown);
            // The programs' list forms free themselves when closed.
            child->OnClose = [this](vcl::TForm& ASender, vcl::TCloseAction& AAction) {
                Closed.append(ASender.objectName());
                // caFree makes the closed child delete itself, so the test keeps no pointer to it.
                AAction = vcl::caFree;
            };
            child->setObjectName(AName + u"F"_s);
            child->SetFormStyle(vcl::fsMDIChild);
            child->show();
        };
        AMenu->Items()->Add(item);
    }

    std::unique_ptr<vcl::TForm> Main;
    QStringList Clicked;
    QStringList Closed;
    QList<quint32> Shown;
};

TEST_F(DilDosyaTopluTest, EveryMenuFormIsOpenedReadAndClosed)
{
    const QString file = WriteFile(u"lang/English.lng"_s, "[Tamrix]\r\nESKI=old\r\n");
    WriteFile(u"lang/Database_Ekler.lng"_s, "EK.ALAN=Extra\r\n");
    Genel->VeritabaniDilDosyasiCikarToplu(file);
    // Only the two items with list forms are opened, and both forms are closed again.
    EXPECT_EQ(Clicked, (QStringList{u"MenuCari"_s, u"MenuStok"_s}));
    EXPECT_EQ(Closed, (QStringList{u"MenuCariF"_s, u"MenuStokF"_s}));
    // Each of the two child forms received exactly one window message, with the same value.
    EXPECT_EQ(Shown, (QList<quint32>{5120, 5120}));
    // The file starts anew when a run starts.
    EXPECT_EQ(Lines(u"lang/English.lng"_s),
              (QStringList{u"CARI.ADI= "_s, u"CARI= "_s, u"STOK.KODU= "_s, u"STOK= "_s, u"EK.ALAN=Extra"_s}));
    // The work file on drive C is gone once the run ends normally, and one message reports the
    // end.
    EXPECT_FALSE(QFile::exists(Path(u"drives/C/dil_dosyasi_menuler.txt"_s)));
    EXPECT_EQ(Told, QStringList{u"İşlem tamamlandı."_s});
    EXPECT_FALSE(Genel->VeritabaniDilIslemi);
}

TEST_F(DilDosyaTopluTest, AnInterruptedRunGoesOnFromItsWorkFile)
{
    // The work file lists only MenuStok, so the run opens just that item. The old ESKI line stays
    // because the file is not started anew here.
    WriteFile(u"drives/C/dil_dosyasi_menuler.txt"_s, "MenuStok\r\n");
    const QString file = WriteFile(u"lang/English.lng"_s, "ESKI=old\r\n");
    Genel->VeritabaniDilDosyasiCikarToplu(file);
    EXPECT_EQ(Clicked, QStringList{u"MenuStok"_s});
    EXPECT_EQ(Lines(u"lang/English.lng"_s), (QStringList{u"ESKI=old"_s, u"STOK.KODU= "_s, u"STOK= "_s}));
}

TEST_F(DilDosyaTopluTest, AChildsErrorEndsTheRunAfterItsItemLeftTheWorkFile)
{
    // Creating the language file fails, so EFCreateError ends the run after MenuCari. The work
    // file keeps the remaining MenuStok, the flag is cleared, and no message is shown.
    QDir().mkpath(Path(u"lang/English.lng"_s));  // a folder where the file should go
    EXPECT_THROW(Genel->VeritabaniDilDosyasiCikarToplu(Path(u"lang/English.lng"_s)), EFCreateError);
    EXPECT_EQ(Clicked, QStringList{u"MenuCari"_s});
    EXPECT_EQ(Lines(u"drives/C/dil_dosyasi_menuler.txt"_s), QStringList{u"MenuStok"_s});
    EXPECT_FALSE(Genel->VeritabaniDilIslemi);
    EXPECT_TRUE(Told.isEmpty());
}

}  // namespace
}  // namespace vt
