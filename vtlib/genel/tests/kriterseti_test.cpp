// The criteria-set family: a list form's filter values stored as a named set (the name asked, the
// overwrite confirmed), loaded again after the form's own clearing, and the default sets of the
// form's criteria popup loaded in file order.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/listeform.h"
#include "vtlib/genel/tests/localepreset.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/popupmenu.h"
#include "tests/support/modaldriver.h"

#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Each test runs under the Turkish locale with a fresh stock list form and a titled main form. A
// message hook records each message text and answers it with Answer.
class KriterSetiTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Locale = std::make_unique<test::TLocalePreset>(test::kTurkish);
        Form = std::make_unique<test::TStokListeF>();
        Main.setWindowTitle(u"Tamrix Ticari"_s);
        vcl::Application().SetMainForm(&Main);
        // File is the name that CriteriaFileName gives for a popup keyed STOK, as the default-set
        // test confirms.
        File = Genel->IniDizini() + u"FFormKriter_STOK.ini"_s;
        // The hook accepts every message, so no real box appears, and returns Answer as the user's
        // reply. 6 lets a set be rewritten and 7 keeps it, as the overwrite test shows.
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType AKind, const QString& AText, int& AResult) {
            Messages << AText;
            AAccept = true;
            AResult = Answer;
        };
    }
    void TearDown() override
    {
        // The main form is cleared before the fixture's Main is destroyed, so the application
        // keeps no pointer to it.
        vcl::Application().SetMainForm(nullptr);
        Form.reset();
        Locale.reset();
        GenelTest::TearDown();
    }

    // Answers the name dialog with AName.
    void Name(const QString& AName)
    {
        // Acts on the next modal window: types AName into the edit named Edit and presses OK.
        Driver.Handle([AName](QWidget* AWindow) {
            AWindow->findChild<QLineEdit*>(u"Edit"_s)->setText(AName);
            test::TModalDriver::PressButton(AWindow, u"OK"_s);
        });
    }
    // Reads the section back from the file on disk each time, one key=value pair per line, ending
    // with CRLF.
    QString Lines(const QString& ASection)
    {
        TStringList lines;
        TMemIniFile(File).ReadSectionValues(ASection, lines);
        return lines.Text();
    }
    // The code filter gets only blanks. The date 1111-11-11 is the value stored as 'Date' and
    // loaded back as today.
    void Fill()
    {
        Form->FiltreAdi->SetText(u"KALEM"_s);
        Form->Ozet->FiltreKod->SetText(u"  "_s);
        Form->FiltreGrup->SetItemIndex(2);
        Form->FiltreMarka->SetText(u"ACME"_s);
        Form->FiltreFiyat->SetValue(12.5);
        Form->FiltreTarih->SetDate(EncodeDate(1111, 11, 11));
    }

    std::unique_ptr<test::TLocalePreset> Locale;
    std::unique_ptr<test::TStokListeF> Form;
    vcl::TForm Main;
    test::TModalDriver Driver;
    QString File;
    QStringList Messages;
    int Answer = 6;
};

TEST_F(KriterSetiTest, ANewSetIsNamedByTheUserAndKeepsTheFilledFilters)
{
    // With a prefix, the section becomes the class name, then the prefix, then '|', then the typed
    // name.
    Form->SetFormPrefix(u"Depo"_s);
    // The filter type goes into FilterCustCriter2.ini under the bare class name, without the
    // prefix.
    Form->FiltreAdi->SetF_FilterType(ftLike1);
    Fill();
    Name(u"Haftalık"_s);
    // An empty section name makes the code ask for a name through one modal dialog.
    Genel->FFormPopupKriteriKaydet(Form.get(), File, QString());
    ASSERT_EQ(Driver.Seen().size(), 1);
    EXPECT_EQ(Driver.Seen()[0].Caption, u"Tamrix Ticari"_s) << "captioned with the main form";
    EXPECT_EQ(Driver.Seen()[0].Text, u"Kayıt Adı"_s);
    // The keys follow the form's component order. The blank code edit, the time filter and the
    // empty description edit have no key.
    EXPECT_EQ(Lines(u"TStokListeFDepo|Haftalık"_s),
              u"FiltreAdi=KALEM\r\nFiltreGrup=2\r\nFiltreMarka=ACME\r\nFiltreTarih=Date\r\nFiltreFiyat=12.5\r\n"_s)
        << "blank texts and zero numbers are left out; the number in SQL form";
    EXPECT_EQ(TMemIniFile(Genel->IniDizini() + u"FilterCustCriter2.ini"_s).ReadInteger(u"TStokListeF"_s, u"FiltreAdi"_s, -1),
              ftLike1);

    // A date other than the placeholder is kept as its number.
    Form->FiltreTarih->SetDate(EncodeDate(2024, 3, 1));
    Form->FiltreFiyat->SetValue(0);
    // Passing the section skips the name dialog. With Answer 6 the set is rewritten, so the zeroed
    // price disappears and 2024-03-01 is stored as 45352.
    Genel->FFormPopupKriteriKaydet(Form.get(), File, u"TStokListeFDepo|Haftalık"_s);
    EXPECT_EQ(Lines(u"TStokListeFDepo|Haftalık"_s),
              u"FiltreAdi=KALEM\r\nFiltreGrup=2\r\nFiltreMarka=ACME\r\nFiltreTarih=45352\r\n"_s);
}

TEST_F(KriterSetiTest, CancelStoresNothingAndABlankNameIsRefused)
{
    Fill();
    // Pressing İptal in the name dialog ends the save without creating the file.
    Driver.Press(u"İptal"_s);
    Genel->FFormPopupKriteriKaydet(Form.get(), File, QString());
    EXPECT_FALSE(QFile::exists(File));

    Name(u"   "_s);
    // A name made of blanks is reported and then aborted with EAbort, still without a file.
    EXPECT_THROW(Genel->FFormPopupKriteriKaydet(Form.get(), File, QString()), EAbort);
    EXPECT_EQ(Messages, QStringList({u"Geçersiz kayıt adı."_s}));
    EXPECT_FALSE(QFile::exists(File));
}

TEST_F(KriterSetiTest, AnExistingSetIsRewrittenOnlyWhenTheUserAgrees)
{
    Fill();
    // Even this first save of A, before any file exists, asks the overwrite question; that is why
    // three messages are expected.
    Genel->FFormPopupKriteriKaydet(Form.get(), File, u"TStokListeF|A"_s);
    Form->FiltreAdi->SetText(u"SİLGİ"_s);
    Answer = 7;
    // Answer 7 leaves the stored KALEM in place.
    Genel->FFormPopupKriteriKaydet(Form.get(), File, u"TStokListeF|A"_s);
    EXPECT_TRUE(Lines(u"TStokListeF|A"_s).startsWith(u"FiltreAdi=KALEM"_s));
    Answer = 6;
    Genel->FFormPopupKriteriKaydet(Form.get(), File, u"TStokListeF|A"_s);
    EXPECT_TRUE(Lines(u"TStokListeF|A"_s).startsWith(u"FiltreAdi=SİLGİ"_s));
    EXPECT_EQ(Messages, QStringList({u"Seçilen kayıt değiştirilsin mi?"_s, u"Seçilen kayıt değiştirilsin mi?"_s,
                                     u"Seçilen kayıt değiştirilsin mi?"_s}));
    // The name was given in each call, so no dialog appeared.
    EXPECT_TRUE(Driver.Seen().isEmpty());
}

TEST_F(KriterSetiTest, LoadingASetClearsTheFormFirstAndReadsNumbersWithADecimalPoint)
{
    TMemIniFile ini(File);
    const QString s = u"TStokListeF|Set"_s;
    ini.WriteString(s, u"FiltreKod"_s, u"K-7"_s);
    ini.WriteString(s, u"FiltreGrup"_s, u"3"_s);
    ini.WriteString(s, u"FiltreMarka"_s, u"BETA"_s);
    ini.WriteString(s, u"FiltreFiyat"_s, u"12.5"_s);
    ini.WriteString(s, u"FiltreTarih"_s, u"Date"_s);
    // A key that names no component is passed over.
    ini.WriteString(s, u"YokBoyleBiri"_s, u"x"_s);
    ini.UpdateFile();
    TMemIniFile types(Genel->IniDizini() + u"FilterCustCriter2.ini"_s);
    // The filter type for FiltreAdi is set in the types file that the load reads.
    types.WriteInteger(u"TStokListeF"_s, u"FiltreAdi"_s, ftLike2);
    types.UpdateFile();
    // This value must be gone after loading, which shows the form's clearing ran first.
    Form->FiltreAdi->SetText(u"ESKİ"_s);

    Genel->FFormPopupKriteriYukle(Form.get(), File, s);
    EXPECT_TRUE(Form->FiltreAdi->Text().isEmpty()) << "the form's clearing ran first";
    EXPECT_EQ(Form->Ozet->FiltreKod->Text(), u"K-7"_s) << "a frame's filter is found";
    EXPECT_EQ(Form->FiltreGrup->ItemIndex(), 3);
    EXPECT_EQ(Form->FiltreMarka->Text(), u"BETA"_s);
    EXPECT_EQ(Form->FiltreFiyat->Value(), 12.5) << "under a comma locale";
    EXPECT_EQ(Form->FiltreTarih->Date(), Date()) << "the placeholder stands for today";
    EXPECT_EQ(Form->FiltreAdi->F_FilterType(), ftLike2) << "the set's filter types apply";
    EXPECT_TRUE(Form->NesneOzellestirmeYuklendi());

    // Unreadable values take their defaults; a stored date number its day.
    ini.WriteString(s, u"FiltreGrup"_s, u"x"_s);
    ini.WriteString(s, u"FiltreFiyat"_s, u"12,5"_s);
    ini.WriteString(s, u"FiltreTarih"_s, u"45352"_s);
    ini.UpdateFile();
    Genel->FFormPopupKriteriYukle(Form.get(), File, s);
    EXPECT_EQ(Form->FiltreGrup->ItemIndex(), 0);
    EXPECT_EQ(Form->FiltreFiyat->Value(), 0);
    EXPECT_EQ(Form->FiltreTarih->Date(), EncodeDate(2024, 3, 1));
}

TEST_F(KriterSetiTest, ASavedSetLoadsBackAfterTheFiltersChanged)
{
    Fill();
    Genel->FFormPopupKriteriKaydet(Form.get(), File, u"TStokListeF|Tam"_s);
    // The clearing runs by hand, the price is then changed and the handler removed. The load
    // therefore cannot clear, and must itself overwrite the 99.
    Form->TemizleA->OnExecute(*Form->TemizleA);
    Form->FiltreFiyat->SetValue(99);
    Form->TemizleA->OnExecute = nullptr;
    Genel->FFormPopupKriteriYukle(Form.get(), File, u"TStokListeF|Tam"_s);
    EXPECT_EQ(Form->FiltreAdi->Text(), u"KALEM"_s);
    EXPECT_EQ(Form->FiltreGrup->ItemIndex(), 2);
    EXPECT_EQ(Form->FiltreMarka->Text(), u"ACME"_s);
    EXPECT_EQ(Form->FiltreFiyat->Value(), 12.5);
    EXPECT_EQ(Form->FiltreTarih->Date(), Date());
}

TEST_F(KriterSetiTest, TheDefaultSetsOfThisFormLoadInFileOrder)
{
    // No component of its own is given, so the file comes from Genel's directory.
    test::TKriterPopup popup(u"STOK"_s, nullptr);
    EXPECT_EQ(Genel->CriteriaFileName(&popup), File);
    TMemIniFile ini(File);
    // Writes a section with its DefaultChecked flag, a name filter and, if given, a brand.
    const auto set = [&ini](const QString& ASection, int ADefault, const QString& AAdi, const QString& AMarka = {}) {
        ini.WriteInteger(ASection, u"DefaultChecked"_s, ADefault);
        ini.WriteString(ASection, u"FiltreAdi"_s, AAdi);
        if (!AMarka.isEmpty())
            ini.WriteString(ASection, u"FiltreMarka"_s, AMarka);
    };
    set(u"TStokListeF|Bir"_s, 1, u"BIR"_s, u"ACME"_s);
    set(u"TStokListeF|İki"_s, 1, u"IKI"_s);
    set(u"TStokListeF|Üç"_s, 0, u"UC"_s, u"BETA"_s);
    set(u"TAnaTStokListeF|Dört"_s, 1, u"DORT"_s, u"BETA"_s);
    set(u"TStokListeFDepo|Beş"_s, 1, u"BES"_s);
    ini.UpdateFile();

    // Only default sections of this class with no prefix apply: Bir and then İki load in file
    // order. Üç is not a default, Dört belongs to another class name, and Beş needs the Depo
    // prefix.
    Genel->LoadDefaultCriteria(&popup, Form.get());
    EXPECT_EQ(Form->FiltreAdi->Text(), u"IKI"_s) << "the later default set's values remain";
    EXPECT_TRUE(Form->FiltreMarka->Text().isEmpty()) << "each load clears first; another form's set stays away";

    Form->SetFormPrefix(u"Depo"_s);
    // With the Depo prefix only the Beş section applies.
    Genel->LoadDefaultCriteria(&popup, Form.get());
    EXPECT_EQ(Form->FiltreAdi->Text(), u"BES"_s);

    // Opening the form loads them through its criteria popup.
    Form->SetFormPrefix(QString());
    Form->FiltreAdi->SetText(QString());
    // FFormAyarYukle finds the popup through FVtFFormExtPopup and loads the default sets. The
    // pointer is reset afterwards so it does not outlive the local popup.
    Genel->FVtFFormExtPopup = &popup;
    Genel->FFormAyarYukle(Form.get(), {}, {}, Form->Liste.get(), nullptr, QString());
    EXPECT_EQ(Form->FiltreAdi->Text(), u"IKI"_s);
    Genel->FVtFFormExtPopup = nullptr;
}

TEST_F(KriterSetiTest, ThePopupsOwnComponentKeepsItsCriteriaFile)
{
    TVtGenelCmp other;
    // The popup's own component decides the directory; its login name ali appears as the last part
    // of that directory.
    other.LoginUserName = u"ali"_s;
    test::TKriterPopup popup(u"CARI"_s, &other);
    EXPECT_EQ(Genel->CriteriaFileName(&popup), other.IniDizini() + u"FFormKriter_CARI.ini"_s);
    EXPECT_TRUE(other.IniDizini().endsWith(u"/ali/"_s));
    QObject notAPopup;
    // An object that is not a criteria popup gives an empty file name, and loading defaults for it
    // is accepted.
    EXPECT_TRUE(Genel->CriteriaFileName(&notAPopup).isEmpty());
    Genel->LoadDefaultCriteria(&notAPopup, Form.get());
}

}  // namespace
}  // namespace vt
