// A whole list form: what the user set up (sort choice, operators, separators, added filters and a
// default criteria set) survives closing the form and a restart of the program, the list query
// gets its conditions and ORDER BY line, and pictures of the form with its filter area, sort page,
// added filters and wait panel.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/listeform.h"

#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/fr_filtresiralama.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/inifiles.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

// Fixture for one stock list form: Ac opens it the way its OnCreate and OnShow do, Kapat saves and
// destroys it, and YenidenBasla swaps the component for a new one. A test that checks persistence
// must close each form through Kapat before a restart, because only what FFormAyarKaydet wrote to
// the files reaches the next component.
class ListeFormTest : public test::GenelTest {
protected:
    // Opens the form as a list form's OnCreate and OnShow do.
    std::unique_ptr<test::TStokListeF> Ac()
    {
        auto form = std::make_unique<test::TStokListeF>();
        // The user agrees to every question.
        Genel->FOnMessageHook = [](bool& AAccept, TMesajHookType, const QString&, int& AResult) {
            AAccept = true;
            AResult = 6;
        };
        // The sort page is built at index 1 of PageFiltre before the settings load. Siralama later
        // finds its frame by name, and the pictures test shows it by activating page 1.
        Genel->CreateFilterSortPage(form->PageFiltre, 1, Keys);
        // Ac sets the popup again on every call, because after YenidenBasla the new component
        // knows nothing of it. The fixture's Popup must outlive every form opened here.
        Genel->FVtFFormExtPopup = &Popup;
        // The group names A and B passed here are the groups that the added filters are created
        // in, and that FFormSQLKodAktar is later asked for.
        Genel->FFormAyarYukle(form.get(), {u"STOK"_s, u"HAREKET"_s}, {u"A"_s, u"B"_s}, form->Liste.get(), Keys, QString());
        return form;
    }
    // Closes it as its OnClose does.
    void Kapat(std::unique_ptr<test::TStokListeF>& AForm)
    {
        // Saving comes before reset, while the form and its controls still exist to be read.
        Genel->FFormAyarKaydet(AForm.get(), QString());
        AForm.reset();
    }
    // A program start: a new component, as the main window makes one.
    void YenidenBasla()
    {
        // The old component is destroyed before the new one is made, so only what went to the ini
        // files carries over, as at a real program start.
        Genel.reset();
        Genel = std::make_unique<TVtGenelCmp>();
    }
    static TFR_FiltreSiralama* Siralama(test::TStokListeF* AForm)
    {
        // qobject_cast gives nullptr when no component has this name or it is of another type,
        // which is why the first test asserts on the result.
        return qobject_cast<TFR_FiltreSiralama*>(vcl::FindComponent(AForm, u"FR_FilterSort1"_s));
    }
    static void Sec(TVtLangComboBox* ACombo, const QString& AOrigin)
    {
        ACombo->SetItemIndex(ACombo->FieldList()->IndexOf(AOrigin));
    }

    // No window is expected to come up; one that does is closed and counted.
    test::TModalDriver Driver;
    test::TKriterPopup Popup{u"STOK"_s, nullptr};
    // Given to every filter the component creates. It blanks a typed apostrophe and lets every
    // other key through unchanged.
    TKeyPressEvent Keys = [](QObject*, QChar& Key) {
        if (Key == u'\'')
            Key = QChar();
    };
};

TEST_F(ListeFormTest, WhatTheUserSetUpSurvivesClosingAndARestart)
{
    std::unique_ptr<test::TStokListeF> form = Ac();
    TFR_FiltreSiralama* sort = Siralama(form.get());
    ASSERT_NE(sort, nullptr);
    // Twelve entries must be present before Sec can find STOK.FIYAT and STOK.ADI by origin name.
    ASSERT_EQ(sort->ComboSIRA(0)->count(), 12) << "the combos were filled from the list";
    Sec(sort->ComboSIRA(0), u"STOK.FIYAT"_s);
    sort->CheckTERS(0)->setChecked(true);
    Sec(sort->ComboSIRA(1), u"STOK.ADI"_s);
    form->FiltreAdi->SetF_FilterType(ftLike1);
    form->FiltreAdi->SetF_Ayirac(u';');
    // Added filters take their component name from the origin with the dot replaced. STOK.MIKTAR
    // comes back after the restart as VtFiltreCalc_STOK_MIKTAR_1.
    Genel->FFormOzelFiltreCreate(u"Miktar"_s, u"STOK.MIKTAR"_s, db::ftInteger, form->SCRL_OZEL, Keys, u"A"_s);
    Genel->FFormOzelFiltreCreate(u"Tutar"_s, u"HAREKET.TUTAR"_s, db::ftFloat, form->SCRL_OZEL, Keys, u"B"_s);
    // A set the criteria popup marked to load at opening.
    form->FiltreMarka->SetText(u"ACME"_s);
    // The current filter values, including Marka = ACME, are stored as a named criteria set in the
    // popup's criteria file.
    Genel->FFormPopupKriteriKaydet(form.get(), Genel->CriteriaFileName(&Popup), u"TStokListeF|Açılış"_s);
    // DefaultChecked is written into the same section and flushed with UpdateFile, so the next
    // FFormAyarYukle loads this set at opening.
    TMemIniFile criteria(Genel->CriteriaFileName(&Popup));
    criteria.WriteInteger(u"TStokListeF|Açılış"_s, u"DefaultChecked"_s, 1);
    criteria.UpdateFile();
    Kapat(form);
    // Three more open-and-close cycles each save the form again. The file size check below shows
    // that these saves replace the form's record instead of adding to it.
    for (int i = 0; i < 3; ++i) {
        form = Ac();
        Kapat(form);
    }
    YenidenBasla();

    form = Ac();
    sort = Siralama(form.get());
    EXPECT_EQ(sort->ComboSIRA(0)->GetValue(), u"STOK.FIYAT"_s);
    EXPECT_TRUE(sort->CheckTERS(0)->isChecked());
    EXPECT_EQ(sort->ComboSIRA(1)->GetValue(), u"STOK.ADI"_s);
    // The third sort combo was never chosen, so it comes back at index 0.
    EXPECT_EQ(sort->ComboSIRA(2)->ItemIndex(), 0);
    EXPECT_EQ(form->FiltreAdi->F_FilterType(), ftLike1);
    EXPECT_EQ(form->FiltreAdi->F_Ayirac(), u';');
    // These controls are recreated by the load from the saved added-filter list. They are not left
    // over from the first form, which was destroyed.
    auto* miktar = qobject_cast<TVtFiltreCalcEdit*>(vcl::FindComponent(form.get(), u"VtFiltreCalc_STOK_MIKTAR_1"_s));
    auto* tutar = qobject_cast<TVtFiltreCalcEdit*>(vcl::FindComponent(form.get(), u"VtFiltreCalc_HAREKET_TUTAR_1"_s));
    ASSERT_TRUE(miktar && tutar);
    EXPECT_EQ(miktar->F_FiltreGrubu(), u"A"_s);
    EXPECT_EQ(tutar->F_FiltreGrubu(), u"B"_s);
    EXPECT_EQ(form->FiltreMarka->Text(), u"ACME"_s) << "the default set loaded at opening";

    QFile sortFile(Genel->IniDizini() + u"FilterSort.Ini"_s);
    // An exact byte size: any section appended by the repeated saves would change it.
    EXPECT_EQ(sortFile.size(), 541) << "one record for the form, however often it was saved";
    EXPECT_EQ(Driver.UnexpectedCount(), 0);
}

TEST_F(ListeFormTest, TheListQueryGetsTheGroupsConditionsAndTheOrderByLine)
{
    std::unique_ptr<test::TStokListeF> form = Ac();
    TFR_FiltreSiralama* sort = Siralama(form.get());
    Sec(sort->ComboSIRA(0), u"STOK.ADI"_s);
    Sec(sort->ComboSIRA(1), u"HAREKET.TUTAR"_s);
    sort->CheckTERS(1)->setChecked(true);
    form->FiltreAdi->SetText(u"KALEM"_s);
    form->FiltreAciklama->SetText(u"İADE"_s);

    TVtAdQuery query;
    // The WHERE 1=1 tail lets every condition line that is added start with AND.
    query.SQL().Add(u"SELECT STOK.ADI, HAREKET.TUTAR FROM STOK JOIN HAREKET ON HAREKET.STOK_KOD = STOK.KOD WHERE 1=1"_s);
    Genel->FFormSQLKodAktar(&query, form.get(), u"A"_s);
    Genel->FFormSiralamaSQLAktar(form.get(), &query, QString());
    // Four lines: the base query, the FiltreAdi condition, the STOK.AKTIF line and ORDER BY.
    // FiltreAciklama holds İADE but adds no line for group A.
    ASSERT_EQ(query.SQL().Count(), 4);
    EXPECT_EQ(query.SQL().Strings(1), form->FiltreAdi->GetFilterCode(QString(), u"A"_s));
    EXPECT_EQ(query.SQL().Strings(2), u" AND STOK.AKTIF = 1"_s);
    // The columns come in combo order, and only the second carries DESC because only CheckTERS(1)
    // is set. The double space after BY is part of the expected text.
    EXPECT_EQ(query.SQL().Strings(3), u"ORDER BY  STOK.ADI, HAREKET.TUTAR DESC"_s);
}

TEST_F(ListeFormTest, PicturesOfTheListForm)
{
    // Captions as a program's language file gives them.
    LoadTable({u"STOK.ADI=Stok Adı"_s, u"HAREKET.TUTAR=Tutar"_s, u"STOK=Stok"_s, u"HAREKET=Hareket"_s});
    std::unique_ptr<test::TStokListeF> form = Ac();
    form->Liste->Open();
    // Six rows such as "Ürün 6", "K-6", 75.0 and 60, so the grid has content in the pictures.
    for (int i = 1; i <= 6; ++i)
        form->Liste->AppendRecord({Variant(u"Ürün %1"_s.arg(i)), Variant(u"K-%1"_s.arg(i)), Variant(12.5 * i), Variant(i * 10)});
    form->FiltreAdi->SetText(u"KALEM"_s);
    form->FiltreGrup->SetItemIndex(1);
    form->FiltreTarih->SetDate(EncodeDate(2024, 3, 1));
    form->FiltreFiyat->SetValue(250);
    form->show();
    Pump();

    // The wait panel is pictured between FFormFiltreBasla and FFormFiltreBitir. The Pump in
    // between lets it paint before the capture.
    Genel->FFormFiltreBasla(form.get(), form->ActionList1, QString());
    Pump();
    const QImage waiting = vcl::test::SavePicture(form.get(), u"liste_filtre_bekle.png"_s);
    Genel->FFormFiltreBitir(form.get(), form->ActionList1);

    TFR_FiltreSiralama* sort = Siralama(form.get());
    Sec(sort->ComboSIRA(0), u"STOK.ADI"_s);
    Sec(sort->ComboSIRA(1), u"HAREKET.TUTAR"_s);
    sort->CheckTERS(1)->setChecked(true);
    form->PageFiltre->SetActivePageIndex(1);
    Pump();
    const QImage sorting = vcl::test::SavePicture(form.get(), u"liste_siralama.png"_s);

    // One added filter of each kind (string, integer, date, time, timestamp), so the picture shows
    // each editor the component builds.
    for (const auto& [caption, origin, type] :
         {std::tuple{"Stok Adı", "STOK.ADI", db::ftString}, std::tuple{"Miktar", "STOK.MIKTAR", db::ftInteger},
          std::tuple{"Tarih", "STOK.TARIH", db::ftDate}, std::tuple{"Saat", "STOK.SAAT", db::ftTime},
          std::tuple{"Kayıt Tarihi", "STOK.KAYIT_TARIHI", db::ftTimeStamp}})
        Genel->FFormOzelFiltreCreate(QString::fromUtf8(caption), QString::fromLatin1(origin), type, form->SCRL_OZEL,
                                     Keys, u"A"_s);
    form->PageFiltre->SetActivePageIndex(2);
    Pump();
    const QImage added = vcl::test::SavePicture(form.get(), u"liste_ek_filtreler.png"_s);

    // The three side by side.
    QImage all(waiting.width() * 3, waiting.height(), QImage::Format_ARGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    painter.drawImage(0, 0, waiting);
    painter.drawImage(waiting.width(), 0, sorting);
    painter.drawImage(waiting.width() * 2, 0, added);
    painter.end();
    EXPECT_TRUE(all.save(QDir(QCoreApplication::applicationDirPath()).filePath(u"liste_formu.png"_s)));
}

}  // namespace
}  // namespace vt
