// The grid tools form: its menu and what shows when, the layout commands and their file names,
// the grid commands, the column chooser's placement and its changes stored on close, the
// developer's field list, the import's refusals and settings, and pictures of the menu, the
// chooser and the import panel.
#include "gridtoolsfixture.h"

#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/popupform.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/vtrapor/vtexcel.h"
#include "vtlib/controls/vtsummaryfooter.h"
#include "vtlib/vtrapor/grfraportasarim.h"
#include "vtlib/vtrapor/gridtoolsimages.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sfilenameedit.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspinedit.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/timer.h"
#include "platform/win/spreadsheetlauncher.h"
#include "tests/support/modaldriver.h"
#include "tests/support/recordingshell.h"
#include "tests/support/registrycheck.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <sys/file.h>

namespace vt {
namespace {

using test::GridToolsTest;
using vcl::test::Pump;

// The names of the visible items of a menu level, separators as "-".
QStringList Shown(const vcl::TMenuItem* AItem)
{
    // Walks only the direct children of the given level, so the items of a submenu are listed by
    // calling this again on that submenu item.
    QStringList names;
    for (int i = 0; i < AItem->Count(); ++i)
        if (AItem->Items(i)->isVisible())
            names.append(AItem->Items(i)->isSeparator() ? QStringLiteral("-") : AItem->Items(i)->objectName());
    return names;
}

// Every item of the list lies whole inside its viewport, its caption not cut short.
void ExpectEveryItemShown(QListWidget* AList)
{
    // Forces the pending layout first; otherwise visualItemRect can report the positions from
    // before the last resize or fill.
    AList->doItemsLayout();
    const QRect viewport = AList->viewport()->rect();
    // Each row is checked twice: its rectangle must lie inside the viewport, and the delegate's
    // preferred width must fit that rectangle, which catches a caption that would be drawn elided
    // even when the row itself is on screen.
    for (int i = 0; i < AList->count(); ++i) {
        const QRect item = AList->visualItemRect(AList->item(i));
        EXPECT_TRUE(viewport.contains(item)) << i;
        // initViewItemOption is protected; naming it through a local subclass gives a pointer to
        // the inherited member, which can then be called on any QListWidget, so the option carries
        // the list's real font and decoration settings.
        struct TOptions : QListWidget {
            using QListWidget::initViewItemOption;
        };
        QStyleOptionViewItem option;
        (AList->*(&TOptions::initViewItemOption))(&option);
        EXPECT_LE(AList->itemDelegate()->sizeHint(option, AList->model()->index(i, 0)).width(), item.width()) << i;
    }
    // Zero maxima on both scroll bars mean the whole content fits without scrolling in either
    // direction.
    EXPECT_EQ(AList->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(AList->verticalScrollBar()->maximum(), 0);
}

// The menu item of that name.
vcl::TMenuItem* MenuItem(QObject* AForm, const QString& AName)
{
    // Searches every component of the form, not the menu tree, so items of any depth are found;
    // the first one with the name wins, and nullptr comes back when none matches.
    for (QObject* component : vcl::Components(AForm))
        if (auto* item = qobject_cast<vcl::TMenuItem*>(component); item && item->objectName() == AName)
            return item;
    return nullptr;
}

TEST_F(GridToolsTest, MenuHoldsEveryItemInOrderWithItsCaptionAndImage)
{
    // The image list must hold exactly the pictures the menu indexes into, each 32 pixels wide,
    // and the popup must draw from that same list.
    EXPECT_EQ(Tools->sAlphaImageList1->Count(), GridToolsImageCount);
    EXPECT_EQ(Tools->sAlphaImageList1->Width(), 32);
    EXPECT_EQ(Tools->PopupGrid->Images(), Tools->sAlphaImageList1);
    // One row per expected item, in menu order: an empty parent means the top level, and -1 as
    // image means the item has no picture.
    struct Item {
        const char* Parent;
        const char* Name;
        const char* Caption;
        int Image;
    };
    const Item items[] = {
        {"", "GridArrange1", "Tablo Yerleşimi", 21},
        {"GridArrange1", "TabloYerleiminiKaydet1", "Tablo Yerleşimini Kaydet", 0},
        {"GridArrange1", "KayitliTabloYerlesiminiYukle1", "Kayıtlı Tablo Yerleşimini Yükle", 1},
        {"GridArrange1", "N9", "-", -1},
        {"GridArrange1", "OrjinalTabloYerleiminiYukle1", "Orjinal Tablo Yerleşimini Yükle", 2},
        {"", "N12", "-", -1},
        {"", "DisaAktar1", "Aktar", 18},
        {"DisaAktar1", "ExceleAktar1", "Excel' e Aktar", 3},
        {"DisaAktar1", "OpenOfficeAktar1", "Open Office Aktar", 4},
        {"DisaAktar1", "ExceleAktar2", "Excel'e Formatlı Aktar", 3},
        {"DisaAktar1", "ExceleAktar3", "Excel'e Formatlı Aktar (Detaylı)", 3},
        {"DisaAktar1", "N3", "-", -1},
        {"DisaAktar1", "HTMLyeAktar1", "HTML' ye Aktar", 5},
        {"DisaAktar1", "XMLAktar1", "XML'e Aktar", 10},
        {"DisaAktar1", "N4", "-", -1},
        {"DisaAktar1", "ExceldenAktar1", "Excel' den Aktar", 3},
        {"", "GrafikRaporu", "Grafik Raporu", 11},
        {"GrafikRaporu", "GrfOnizleme", "Grafik Raporu Önizleme", 13},
        {"GrafikRaporu", "N2", "-", -1},
        {"GrafikRaporu", "GrfEkle", "Yeni Grafik Raporu Ekle", 12},
        {"GrafikRaporu", "GrfTasarla", "Kayıtlı Grafik Raporu Tasarla", 15},
        {"GrafikRaporu", "GrfSil", "Grafik Raporu Sil", 14},
        {"", "SeciliCikti1", "Seçili Çıktı", 6},
        {"", "N13", "-", -1},
        {"", "CokluSecim1", "Çoklu Seçim", 9},
        {"", "Ozelletir1", "Özelleştir", 7},
        {"", "TabCustomize1", "Tab Sıralaması Özelleştir", 7},
        {"", "N1", "-", -1},
        {"", "AltToplam", "Alt Toplamı Göster", 22},
        {"", "AlToplamCizgi", "-", -1},
        {"", "TamEkran1", "Tam Ekran", 8},
        {"", "N5", "-", -1},
        {"", "AlanAl1", "****** Alan Al ******", -1},
    };
    // Keeps, per parent name, the index the next listed child should sit at, so the table checks
    // both membership and order without storing indices.
    QHash<QString, int> next;
    for (const Item& item : items) {
        SCOPED_TRACE(item.Name);
        const QString parentName = QString::fromLatin1(item.Parent);
        vcl::TMenuItem* parent = parentName.isEmpty() ? Tools->PopupGrid->Items()
                                                      : MenuItem(Tools, parentName);
        ASSERT_NE(parent, nullptr);
        // Post-increment: the first child of a parent is compared at index 0 and the counter then
        // points to the next slot.
        const int index = next[parentName]++;
        // Asserting the bound before reading Items(index) stops an item missing from the menu from
        // being read past its end.
        ASSERT_LT(index, parent->Count());
        const vcl::TMenuItem* shown = parent->Items(index);
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(item.Name));
        EXPECT_EQ(shown->Caption(), QString::fromUtf8(item.Caption));
        EXPECT_EQ(shown->ImageIndex(), item.Image);
        // Every item, submenu children included, is owned by the tools form itself.
        EXPECT_EQ(vcl::Owner(shown), Tools);
    }
    // The top-level count must equal the number of top-level rows in the table, so an extra item
    // appended after the last one also fails.
    EXPECT_EQ(Tools->PopupGrid->Items()->Count(), next[QString()]);
    // The grid made after the popup owner takes its menu.
    EXPECT_EQ(vcl::GetPopupMenu(Grid), Tools->PopupGrid);
}

TEST_F(GridToolsTest, ItemsShowByTheGridsMenuKindAndSettings)
{
    Fill();
    PopUp(Grid);
    // With the default grid, the graphic report, multi-select, tab order, footer and field-list
    // items stay hidden; separators still appear as "-".
    EXPECT_EQ(Shown(Tools->PopupGrid->Items()),
              QStringList({"GridArrange1", "-", "DisaAktar1", "SeciliCikti1", "-", "Ozelletir1", "-", "TamEkran1", "-"}));
    EXPECT_EQ(Shown(Tools->GridArrange1), QStringList({"TabloYerleiminiKaydet1", "KayitliTabloYerlesiminiYukle1", "-",
                                                       "OrjinalTabloYerleiminiYukle1"}));
    // No related grids: the detailed export stays away.
    EXPECT_EQ(Shown(Tools->DisaAktar1), QStringList({"ExceleAktar1", "OpenOfficeAktar1", "ExceleAktar2", "-",
                                                     "HTMLyeAktar1", "XMLAktar1", "-", "ExceldenAktar1"}));
    // The footer and multi-select captions are set for the current state even while the item is
    // hidden: off gives the "show" and "make" wording.
    EXPECT_EQ(Tools->AltToplam->Caption(), "Alt Toplamı Göster");
    EXPECT_EQ(Tools->CokluSecim1->Caption(), "Çoklu Seçim Yap");

    // The reduced menu: only the exports.
    Grid->SetVt_PopupMenuType(gptExcel);
    PopUp(Grid);
    // Only the export submenu remains visible; the separators around hidden items are not removed,
    // which is why four "-" entries remain.
    EXPECT_EQ(Shown(Tools->PopupGrid->Items()), QStringList({"-", "DisaAktar1", "-", "-", "-"}));

    // Each switch of a full menu.
    Grid->SetVt_PopupMenuType(gptFullMenu);
    // Each following setting opens one item: an origin enables multi-select, custom tab order
    // shows TabCustomize1, the graphics flag shows GrafikRaporu, and a detail grid shows the
    // detailed Excel export.
    Grid->SetF_FieldOrigin(QStringLiteral("STK.ID"));
    Grid->SetVt_CustomTabOrder(true);
    Grid->SetVt_Options(Export_Graphics);
    Grid->SetOptions(Grid->Options() | vcl::dgMultiSelect);
    Grid->SetVt_SummaryFooter(true);
    Grid->VT_DetailGrid()->Add();
    // Turning off this right hides SeciliCikti1, which is why it is absent from the list expected
    // below.
    Tools->GridYetki->SeciliCikti = false;
    PopUp(Grid);
    EXPECT_EQ(Shown(Tools->PopupGrid->Items()),
              QStringList({"GridArrange1", "-", "DisaAktar1", "GrafikRaporu", "-", "CokluSecim1", "Ozelletir1",
                           "TabCustomize1", "-", "TamEkran1", "-"}));
    EXPECT_TRUE(Tools->ExceleAktar3->isVisible());
    // With the footer and multi-select switched on, both captions change to the wording that
    // switches them off.
    EXPECT_EQ(Tools->AltToplam->Caption(), "Alt Toplamı Gizle");
    EXPECT_EQ(Tools->CokluSecim1->Caption(), "Çoklu Seçimi Kaldır");

    // A read-only grid has no Enter order to change; without an origin, multi-select is
    // offered only to every grid at once.
    Grid->SetReadOnly(true);
    Grid->SetF_FieldOrigin(QString());
    PopUp(Grid);
    EXPECT_FALSE(Tools->TabCustomize1->isVisible());
    EXPECT_FALSE(Tools->CokluSecim1->isVisible());
    // The form-wide multi-select flag brings the item back even though the grid still has no
    // origin.
    Tools->CookluSecim = true;
    PopUp(Grid);
    EXPECT_TRUE(Tools->CokluSecim1->isVisible());

    // The import needs an open data set and a column it can fill, and no tag 7777.
    struct Case {
        const char* Name;
        std::function<void()> Change;
        bool Import;
    };
    // The cases run in sequence on one grid, each change building on the state left by the one
    // before, so the order matters: "opened" undoes "closed", and "its field read-only" locks the
    // only column "one writable" left editable.
    const Case cases[] = {
        {"open", [] {}, true},
        {"tag 7777", [&] { vcl::SetTag(Grid, 7777); }, false},
        {"other tag", [&] { vcl::SetTag(Grid, 7); }, true},
        {"closed", [&] { Table->Close(); }, false},
        {"opened", [&] { Table->Open(); }, true},
        {"read-only columns",
         [&] {
             for (int i = 0; i < Grid->Columns()->Count(); ++i)
                 Grid->Columns()->Items(i)->SetReadOnly(true);
         },
         false},
        {"one writable", [&] { Column("ADET")->SetReadOnly(false); }, true},
        {"its field read-only", [&] { Table->FieldByName(QStringLiteral("ADET"))->SetReadOnly(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        // The popup must be shown again after every change, since item visibility is worked out
        // when the menu pops up.
        PopUp(Grid);
        EXPECT_EQ(Tools->ExceldenAktar1->isVisible(), c.Import);
    }
}

TEST_F(GridToolsTest, HostHidingTheExcelItemHidesTheFormattedOnesAtOnceAndXmlFromTheNextPopup)
{
    Fill();
    Grid->VT_DetailGrid()->Add();
    int shown = 0;
    // The host's show handler runs during each popup and hides the plain Excel item; it counts its
    // calls and checks that the popup menu is the sender.
    Popup->OnShowPopup = [&](QObject* Sender) {
        ++shown;
        EXPECT_EQ(Sender, Tools->PopupGrid);
        Tools->ExceleAktar1->setVisible(false);
    };
    PopUp(Grid);
    EXPECT_EQ(shown, 1);
    // The two formatted exports depend on the plain Excel item and are hidden in the same popup,
    // even the detailed one that the detail grid would otherwise show.
    EXPECT_FALSE(Tools->ExceleAktar2->isVisible());
    EXPECT_FALSE(Tools->ExceleAktar3->isVisible());
    // XML visibility is decided before the host handler runs, so it only follows the hidden Excel
    // item on the following popup.
    EXPECT_TRUE(Tools->XMLAktar1->isVisible());
    PopUp(Grid);
    EXPECT_FALSE(Tools->XMLAktar1->isVisible());
    // A right click runs the same popup.
    Tools->PopupGrid->Popup(100, 100);
    EXPECT_EQ(shown, 3);
    // Closes the menu opened above so it does not stay open after the test.
    Tools->PopupGrid->Menu()->close();
}

// --- layouts -----------------------------------------------------------------------------------

TEST_F(GridToolsTest, SavedLayoutsAreNamedByTheGridAndTheColumnListKey)
{
    Fill();
    // The extra parameter is appended to the grid's name in every layout file name, giving
    // "Grid1X".
    Grid->SetVT_IniEkParam(QStringLiteral("X"));
    Grid->SetVtGenel1(Genel.get());
    const QString folder = Genel->GridDizini();
    // The plain user file is named from the form class and the grid name with its extra parameter.
    const QString plain = folder + QStringLiteral("TForm_Grid1X.ini");
    QString names;
    for (const char* field : kFields)
        names += QString::fromLatin1(field);
    // The key is the upper-case hex MD5 of the field names joined without separators and converted
    // to ANSI, so it changes whenever the column list changes.
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(ToAnsi(names), QCryptographicHash::Md5).toHex()).toUpper();
    // The keyed name inserts that key between the form class and the grid name.
    const QString keyed = folder + QStringLiteral("TForm_") + key + QStringLiteral("_Grid1X.ini");

    Tools->PopupGrid->SetPopupComponent(Grid);
    Column("ADI")->SetVisible(false);
    // Without GridSaveMD5 the save command writes only the plain name.
    Tools->TabloYerleiminiKaydet1->Click();
    EXPECT_TRUE(QFile::exists(VtGridLayoutFile(plain)));
    EXPECT_FALSE(QFile::exists(VtGridLayoutFile(keyed)));

    // Removing the first file keeps the next checks about the second save alone.
    QFile::remove(VtGridLayoutFile(plain));
    Grid->SetGridSaveMD5(true);
    // With GridSaveMD5 on, the same command writes only the keyed name.
    Tools->TabloYerleiminiKaydet1->Click();
    EXPECT_TRUE(QFile::exists(VtGridLayoutFile(keyed)));
    EXPECT_FALSE(QFile::exists(VtGridLayoutFile(plain)));

    // Loading reads the plain user name also for a keyed grid: there is none now, so the
    // column stays as it is; and each load is followed by OnCustomize.
    QList<QObject*> customized;
    Grid->OnCustomize = [&](QObject* Sender) { customized.append(Sender); };
    Column("ADI")->SetVisible(true);
    // Only the keyed file exists now, and loading reads the plain one, so ADI stays visible.
    Tools->KayitliTabloYerlesiminiYukle1->Click();
    EXPECT_TRUE(Column("ADI")->Visible());
    Column("KOD")->SetVisible(false);
    // Writes the plain user file directly, so that the load command that follows has a file to
    // read.
    Grid->Save(plain);
    Column("KOD")->SetVisible(true);
    Tools->KayitliTabloYerlesiminiYukle1->Click();
    EXPECT_FALSE(Column("KOD")->Visible());
    // The design-time layout was saved when the component was linked.
    Tools->OrjinalTabloYerleiminiYukle1->Click();
    // The original layout brings back KOD and ADI, both visible when the grid was linked.
    EXPECT_TRUE(Column("KOD")->Visible());
    EXPECT_TRUE(Column("ADI")->Visible());
    // Two user loads and one original load give three events, each with the grid as sender.
    EXPECT_EQ(customized, QList<QObject*>({Grid, Grid, Grid}));

    // Not a data grid: nothing.
    Tools->PopupGrid->SetPopupComponent(Form.get());
    Tools->TabloYerleiminiKaydet1->Click();
    Tools->OrjinalTabloYerleiminiYukle1->Click();
    EXPECT_EQ(customized.size(), 3);
}

TEST_F(GridToolsTest, CustomisingKeepsTheDesignLayoutOfALinkedGrid)
{
    Fill();
    // Linking first stores the design layout while TUTAR is still visible; the column is hidden
    // only afterwards.
    Grid->SetVtGenel1(Genel.get());
    Column("TUTAR")->SetVisible(false);
    test::TModalDriver driver;
    // Queues a press of the cancel button for the customise dialog, so the test goes on without a
    // person.
    driver.Press(QStringLiteral("Vazgeç"));
    Tools->PopupGrid->SetPopupComponent(Grid);
    Tools->Ozelletir1->Click();
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen().first().Caption, QStringLiteral("Tablo Özelleştirme"));
    // Loading the original layout returns to the state captured at linking, so TUTAR is visible
    // again.
    Tools->OrjinalTabloYerleiminiYukle1->Click();
    EXPECT_TRUE(Column("TUTAR")->Visible());

    // An unlinked grid is linked to the component first.
    auto* other = MakeGrid(Form.get(), "Grid2", kFields, Source.get());
    driver.Press(QStringLiteral("Vazgeç"));
    Tools->PopupGrid->SetPopupComponent(other);
    Tools->Ozelletir1->Click();
    // After customising, the unlinked grid points to the same helper component as the first grid.
    EXPECT_EQ(other->VtGenel1(), Genel.get());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    delete other;
}

// --- the grid commands -------------------------------------------------------------------------

TEST_F(GridToolsTest, CommandsReachTheGridOperationsTheyName)
{
    Fill();
    Grid->SetVtGenel1(Genel.get());
    // The form is shown and events are pumped so the footer and dialogs have a visible window to
    // attach to.
    Form->show();
    Pump();
    Tools->PopupGrid->SetPopupComponent(Grid);

    // The item toggles: the first click sets dgMultiSelect and the second clears it.
    Tools->CokluSecim1->Click();
    EXPECT_TRUE(Grid->Options() & vcl::dgMultiSelect);
    Tools->CokluSecim1->Click();
    EXPECT_FALSE(Grid->Options() & vcl::dgMultiSelect);

    // The first click creates and shows the footer; the second only hides it, so the pointer stays
    // valid.
    Tools->AltToplam->Click();
    ASSERT_NE(Grid->SummaryFooter(), nullptr);
    EXPECT_FALSE(Grid->SummaryFooter()->isHidden());
    Tools->AltToplam->Click();
    EXPECT_TRUE(Grid->SummaryFooter()->isHidden());

    // The dialogs: each is closed as it comes up; their captions name them.
    QStringList classes;
    test::TModalDriver driver;
    const auto close = [&](QWidget* AWindow) {
        classes.append(vcl::ClassName(AWindow));
        AWindow->close();
    };
    // Custom tab order must be on for the tab-order command to open its dialog.
    Grid->SetVt_CustomTabOrder(true);
    for (vcl::TMenuItem* item : {Tools->TabCustomize1, Tools->SeciliCikti1, Tools->TamEkran1}) {
        // A fresh closing handler is queued before each click, since each command opens one modal
        // window.
        driver.Handle(close);
        item->Click();
    }
    // The class names show which dialog each command opened, in click order.
    EXPECT_EQ(classes, QStringList({"TVTDG_TabOrderF", "TVt_SecCiktiF", "TK_VtRXDBGridTamEkranF"}));

    // The working grid is TempGrid when it is set.
    auto* other = MakeGrid(Form.get(), "Grid2", kFields, Source.get());
    // With TempGrid set, commands act on it rather than on the popup component, leaving the first
    // grid unchanged.
    Tools->TempGrid = other;
    EXPECT_EQ(Tools->GetVtRxDbGrid(), other);
    Tools->CokluSecim1->Click();
    EXPECT_TRUE(other->Options() & vcl::dgMultiSelect);
    EXPECT_FALSE(Grid->Options() & vcl::dgMultiSelect);
    // TempGrid is cleared before the grid is deleted, so the form keeps no pointer to a deleted
    // grid.
    Tools->TempGrid = nullptr;
    delete other;
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GridToolsTest, ChartItemsRunTheChartReportCommandsForTheWorkingGrid)
{
    Fill();
    // The graphics flag is what makes the chart submenu visible.
    Grid->SetVt_Options(Export_Graphics);
    PopUp(Grid);
    ASSERT_TRUE(Tools->GrafikRaporu->isVisible());
    // No stored report: the list commands say so.
    for (vcl::TMenuItem* item : {Tools->GrfOnizleme, Tools->GrfTasarla, Tools->GrfSil})
        item->Click();
    EXPECT_EQ(Messages, QStringList(3, QStringLiteral("Kayıtlı grafik rapor yok")));
    // A new report opens the design dialog on the form's panel.
    test::TModalDriver driver;
    driver.Handle([&](QWidget* AWindow) {
        // The design dialog is built around the form's add-report panel, so the panel must be
        // inside the window shown.
        EXPECT_TRUE(AWindow->isAncestorOf(Tools->GrfRaporTasarim()->PanelGrfRaporEkle));
        AWindow->close();
    });
    Tools->GrfEkle->Click();
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // After the dialog closes, the panel is returned to the tools form as its parent.
    EXPECT_EQ(Tools->GrfRaporTasarim()->PanelGrfRaporEkle->parentWidget(), Tools);
}

TEST_F(GridToolsTest, DatePanelKeysAndMemoEscapeBehaveAsInAnyForm)
{
    // An apostrophe is passed by reference to the key handler, which is expected to clear it to
    // the null character, dropping the key.
    QChar key = u'\'';
    ASSERT_TRUE(Tools->sDBDateEdit1->OnKeyPress);
    Tools->sDBDateEdit1->OnKeyPress(*Tools->sDBDateEdit1, key);
    EXPECT_EQ(key, QChar(0));

    test::TModalDriver driver;
    // Escape is sent to the memo inside the shown panel; the memo handles it the same way as in
    // any other form.
    driver.Handle([&](QWidget* AWindow) {
        EXPECT_TRUE(AWindow->isAncestorOf(Tools->MemoBLOB));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Tools->MemoBLOB, &escape);
    });
    // The panel dialog reports cancel after Escape, and the panel goes back to the tools form
    // afterwards.
    EXPECT_EQ(Genel->PanelFormGoster(Tools->PanelBLOB, QStringLiteral("Not"), true, true), vcl::mrCancel);
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(Tools->PanelBLOB->parentWidget(), Tools);
}

// --- the column chooser ------------------------------------------------------------------------

TEST(ColumnChooserPlaceTest, FitsBelowAboveOrAtTheScreensTop)
{
    // Origin is the grid's top on screen, Title the title row height, Columns the number of
    // entries and Screen the screen height; the expected place gives list columns, top and height.
    struct Case {
        const char* Name;
        int Origin, Title, Columns, Screen;
        TColumnChooserPlace Place;
    };
    // Worked: ten rows take 10 × 14 + 4 = 144; "below" starts at 100 + 17 = 117; forty rows would
    // need 564, and two list columns of 20 need 284, so 317 + 284 = 601 fits under 768.
    const Case cases[] = {
        // One list column of 40 rows (564) fits neither below nor above; two of 20 fit below.
        {"forty columns", 300, 17, 40, 768, {2, 317, 284}},
        {"below", 100, 17, 10, 768, {1, 117, 144}},
        // Below would reach the screen's edge (the bottom row must stay inside): above.
        {"above", 610, 17, 10, 768, {1, 466, 144}},
        {"just below", 100, 17, 10, 262, {1, 117, 144}},
        {"just not below", 100, 17, 10, 261, {2, 117, 74}},
        // Even one row per list column fits nowhere: one column from the top, cut to the screen.
        {"nowhere", 10, 17, 3, 40, {1, 0, 40}},
        {"no columns", 50, 17, 0, 768, {1, 67, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TColumnChooserPlace place = ColumnChooserPlace(c.Origin, c.Title, c.Columns, c.Screen);
        EXPECT_EQ(place.ListColumns, c.Place.ListColumns);
        EXPECT_EQ(place.Top, c.Place.Top);
        EXPECT_EQ(place.Height, c.Place.Height);
    }
}

TEST_F(GridToolsTest, ChooserListsTheColumnsAndStoresItsChangesWhenItCloses)
{
    Fill();
    Grid->SetVtGenel1(Genel.get());
    Column("NOTLAR")->SetVisible(false);
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Pump();

    // The reduced menu opens no chooser.
    Grid->SetVt_PopupMenuType(gptExcel);
    // gptExcel makes the call return before a popup form exists.
    Tools->ColVisibleFormAc(Grid, 11, Grid->RowHeights(0));
    EXPECT_EQ(Tools->VtPopup1->PopupForm(), nullptr);
    Grid->SetVt_PopupMenuType(gptFullMenu);

    // The corner is marked pressed so the test can check that closing the chooser releases it.
    Grid->SetCornerPressed(true);
    Tools->ColVisibleFormAc(Grid, 11, Grid->RowHeights(0));
    Pump();
    ASSERT_NE(Tools->VtPopup1->PopupForm(), nullptr);
    // The chooser shows PanelColVisbleState and remembers the grid it was opened for.
    EXPECT_EQ(Tools->VtPopup1->PopupControl(), Tools->PanelColVisbleState);
    EXPECT_EQ(Tools->GccVtRxDbGrid, Grid);
    vcl::TCheckListBox* list = Tools->CheckListBoxCol;
    ASSERT_EQ(list->count(), 7);
    for (int i = 0; i < 7; ++i) {
        // Entries are the lower-cased field names in column order, and only the hidden sixth
        // column is unchecked.
        EXPECT_EQ(list->item(i)->text(), QString::fromLatin1(kFields[i]).toLower());
        EXPECT_EQ(list->Checked(i), i != 5);
    }
    // Seven rows of 14 and the frame; at least the widest caption and 25 wide, and every caption
    // shown whole.
    const TColumnChooserPlace place =
        ColumnChooserPlace(Grid->mapToGlobal(Grid->contentsRect().topLeft()).y(), Grid->RowHeights(0), 7,
                           QGuiApplication::primaryScreen()->geometry().height());
    EXPECT_EQ(place.ListColumns, 1);
    // Seven rows of 14 and 4 of frame give 102.
    EXPECT_EQ(Tools->PanelColVisbleState->height(), 7 * 14 + 4);
    const int widest = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("notlar"));
    // The panel is at least the widest caption plus 25 pixels wide.
    EXPECT_GE(Tools->PanelColVisbleState->width(), widest + 25);
    ExpectEveryItemShown(list);
    vcl::test::SavePicture(Tools->PanelColVisbleState, QStringLiteral("gridtools_columnchooser.png"));

    QList<QObject*> customize, panel;
    Grid->OnCustomize = [&](QObject* Sender) { customize.append(Sender); };
    Grid->OnCustomizePanel = [&](QObject* Sender) { panel.append(Sender); };
    // Unchecking row 1 and running the click handler hides its column, ADI, while the rest stay as
    // they were.
    list->SetChecked(1, false);
    Tools->CheckListBoxColClickCheck();
    EXPECT_FALSE(Column("ADI")->Visible());
    EXPECT_TRUE(Column("KOD")->Visible());
    // Both events for every item, with the form as sender.
    EXPECT_EQ(customize.size(), 7);
    EXPECT_EQ(panel.size(), 7);
    EXPECT_EQ(customize.first(), Tools);

    // A dragged item takes its column with it.
    Tools->MovingIndex = 0;
    Tools->CheckListBoxColDragDrop(list->item(2));
    EXPECT_EQ(list->item(2)->text(), "kod");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(Grid->Columns()->Items(2)->FieldName(), "KOD");
    // A move raises one more pair of events, making eight each.
    EXPECT_EQ(customize.size(), 8);
    EXPECT_EQ(panel.size(), 8);
    // A drop with no target item changes nothing.
    Tools->CheckListBoxColDragDrop(nullptr);
    EXPECT_EQ(Grid->Columns()->Items(2)->FieldName(), "KOD");

    // The scroll timer runs only while an item is being dragged.
    EXPECT_EQ(Tools->TimerMOVE->Interval(), 50);
    // Enabled while nothing is being dragged, the timer turns itself off at its first tick.
    Tools->TimerMOVE->SetEnabled(true);
    Tools->TimerMOVETimer();
    EXPECT_FALSE(Tools->TimerMOVE->Enabled());

    // Closing the chooser releases the corner and stores the layout without another command.
    Tools->PopupGrid->SetPopupComponent(nullptr);
    Tools->VtPopup1->PopupForm()->close();
    Pump();
    EXPECT_EQ(Tools->VtPopup1->PopupForm(), nullptr);
    EXPECT_FALSE(Grid->CornerPressed());
    EXPECT_EQ(Tools->PopupGrid->PopupComponent(), Grid);
    // The user layout file name comes from the grid, and closing must have written it.
    const QString user = Grid->GetIniFileNameUser();
    ASSERT_TRUE(QFile::exists(VtGridLayoutFile(user)));
    // A fresh grid with the same name and fields reads the stored layout, showing that the move
    // and both hidden columns were saved.
    auto* copy = MakeGrid(Form.get(), "Grid1", kFields, Source.get());
    copy->Load(user);
    EXPECT_EQ(copy->Columns()->Items(2)->FieldName(), "KOD");
    for (int i = 0; i < copy->Columns()->Count(); ++i) {
        const vcl::TColumn* column = copy->Columns()->Items(i);
        EXPECT_EQ(column->Visible(), column->FieldName() != "ADI" && column->FieldName() != "NOTLAR")
            << column->FieldName().toStdString();
    }
    delete copy;
}

TEST_F(GridToolsTest, ChooserOfManyColumnsSplitsIntoListColumns)
{
    Fill();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Enough columns that one list column would not fit the screen above or below the grid.
    const int count = screen.height() / 14 + 10;
    for (int i = 0; i < count; ++i) {
        vcl::TColumn* column = Grid->Columns()->Add();
        // All added columns show the same field; only their titles differ, which is enough to fill
        // the list.
        column->SetFieldName(QStringLiteral("KOD"));
        column->Title()->SetCaption(QStringLiteral("Sütun %1").arg(i));
    }
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Pump();
    Tools->ColVisibleFormAc(Grid, 11, Grid->RowHeights(0));
    Pump();
    const int rows = Grid->Columns()->Count();
    const TColumnChooserPlace place = ColumnChooserPlace(Grid->mapToGlobal(Grid->contentsRect().topLeft()).y(),
                                                         Grid->RowHeights(0), rows, screen.height());
    ASSERT_GE(place.ListColumns, 2);
    // The panel takes the height computed for its split layout.
    EXPECT_EQ(Tools->PanelColVisbleState->height(), place.Height);
    // Wrapping makes the list flow its items into several columns instead of one tall column.
    EXPECT_TRUE(Tools->CheckListBoxCol->isWrapping());
    ExpectEveryItemShown(Tools->CheckListBoxCol);
    vcl::test::SavePicture(Tools->PanelColVisbleState, QStringLiteral("gridtools_columnchooser_split.png"));
    // Closes the chooser directly so it does not outlive the test.
    Tools->VtPopup1->FormPopupClose();
}

// --- the field list ----------------------------------------------------------------------------

TEST_F(GridToolsTest, FieldListWritesOneLinePerFieldNamedByTheDataSetsDisplayName)
{
    Fill();
    Tools->PopupGrid->SetPopupComponent(Grid);
    // Queues one handler per text: each records the prompt's title, types the text into its line
    // edit and presses OK, so the four prompts are answered in order.
    const auto answer = [](const QStringList& ATexts, test::TModalDriver& ADriver, QStringList& ATitles) {
        for (const QString& text : ATexts)
            ADriver.Handle([text, &ATitles](QWidget* AWindow) {
                ATitles.append(AWindow->windowTitle());
                AWindow->findChild<QLineEdit*>()->setText(text);
                test::TModalDriver::PressButton(AWindow, QStringLiteral("OK"));
            });
    };
    test::TModalDriver driver;
    QStringList titles;
    Tools->SetCaption(QStringLiteral("Araçlar"));
    answer({"STOK", "Stok", "STK", "stok_liste"}, driver, titles);
    Tools->AlanAl1->Click();
    // All four prompts take the tools form's caption as their title.
    EXPECT_EQ(titles, QStringList(4, QStringLiteral("Araçlar")));
    ASSERT_EQ(driver.Seen().size(), 4);
    EXPECT_TRUE(driver.Seen().at(2).Text.contains(QStringLiteral("DataSet Adı")));
    const QString file = Program() + QStringLiteral("stok_liste.txt");
    TStringList lines;
    lines.LoadFromFile(file);
    // One line per field, seven in all, written to the program folder under the name of the fourth
    // answer.
    ASSERT_EQ(lines.Count(), 7);
    // The first line carries all four answers before the field name and its lower-cased display
    // name; later lines leave the second and fourth places empty.
    EXPECT_EQ(lines.Strings(0), "STOK|Stok|STK|stok_liste|KOD|kod|");
    EXPECT_EQ(lines.Strings(1), "STOK||STK||ADI|adi|");
    EXPECT_EQ(lines.Strings(6), "STOK||STK||DURUM|durum|");

    // A name that would leave the folder writes nothing and says so.
    answer({"G", "G", "D", "../disari"}, driver, titles);
    Tools->AlanAl1->Click();
    // A name with ".." is refused, so no file is made outside the program folder and a message
    // names the rejected input.
    EXPECT_FALSE(QFile::exists(Program() + QStringLiteral("../disari.txt")));
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), QStringLiteral("Geçersiz dosya adı: ../disari"));
    // A backslash or a blank name yields an empty result, while a name with an inner space is kept
    // and given ".txt".
    EXPECT_EQ(FieldListFileName(QStringLiteral("/p/"), QStringLiteral("a\\b")), QString());
    EXPECT_EQ(FieldListFileName(QStringLiteral("/p/"), QStringLiteral(" ")), QString());
    EXPECT_EQ(FieldListFileName(QStringLiteral("/p/"), QStringLiteral("Stok Kartı")), QStringLiteral("/p/Stok Kartı.txt"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// --- exports: file names -----------------------------------------------------------------------

TEST_F(GridToolsTest, ExportNameSkipsNamesInUse)
{
    const QString folder = Path(QStringLiteral("out/"));
    // Four ways a numbered name can be in use: a folder, a file locked by another handle, a file
    // with an office lock file beside it, and a plain old file.
    QDir().mkpath(folder + QStringLiteral("Temp1.xlsx"));  // a folder of that name
    QFile held(folder + QStringLiteral("Temp2.xlsx"));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    // An exclusive flock on the open handle makes Temp2 look held by another process.
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);  // as a program holding it open would
    WriteFile(QStringLiteral("out/Temp3.xlsx"), "kept");
    WriteFile(QStringLiteral("out/.~lock.Temp3.xlsx#"), "Calc");
    WriteFile(QStringLiteral("out/Temp4.xlsx"), "old export");
    // The first three names are skipped and the plain old file is taken.
    EXPECT_EQ(FormattedExportFileName(folder), folder + QStringLiteral("Temp4.xlsx"));
    // The name taken is emptied; the one an office holds is not touched.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Temp4.xlsx")), QByteArray());
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Temp3.xlsx")), QByteArray("kept"));
    // Releasing the lock before the second part lets Temp2 be removed.
    held.close();

    // Every numbered name taken: a dated name, never one that is there already.
    for (int i = 2; i <= 4; ++i)
        QFile::remove(folder + QStringLiteral("Temp%1.xlsx").arg(i));
    // Folders now occupy every numbered name from Temp1 to Temp51, so the function must fall back
    // to a dated name.
    for (int i = 1; i <= 51; ++i)
        QDir().mkpath(folder + QStringLiteral("Temp%1.xlsx").arg(i));
    const TDateTime now = Now();
    // Files already exist for this second and the next one (one day over 86400), so a dated name
    // made in either second is already there and must be avoided.
    for (TDateTime at : {now, now + 1.0 / 86400})
        WriteFile(QStringLiteral("out/Temp_") + FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), at)
                      + QStringLiteral(".xlsx"), "earlier");
    const QString dated = FormattedExportFileName(folder);
    EXPECT_TRUE(dated.startsWith(folder + QStringLiteral("Temp_"))) << dated.toStdString();
    EXPECT_TRUE(dated.endsWith(QStringLiteral(".xlsx")));
    EXPECT_FALSE(QFile::exists(dated));
}

// --- exports: the grid's own ones --------------------------------------------------------------

TEST_F(GridToolsTest, TextHtmlAndXmlExportsGoThroughTheGridWithTheHostsPassword)
{
    Fill();
    // The launcher only records the program and parameters it is asked to start and reports
    // success, so no spreadsheet program runs.
    struct TLauncher : win::TSpreadsheetLauncher {
        bool Launch(const QString& AProgram, const QString& AParams) override
        {
            Calls.append(AProgram + u' ' + AParams);
            return true;
        }
        QStringList Calls;
    } launcher;
    // The previous launcher is kept so it can be put back at the end.
    win::TSpreadsheetLauncher* previous = win::SetSpreadsheetLauncher(&launcher);
    test::TRecordingShell shell;
    QList<TVTRXDBGrid*> asked;
    // The host supplies the password for each of the two exports, and the test records which grid
    // each time.
    Popup->OnExceleAktar = [&](QObject* Sender, TVTRXDBGrid* AGrid, QString& APassword) {
        EXPECT_EQ(Sender, Popup.get());
        asked.append(AGrid);
        APassword = QStringLiteral("gizli");
    };
    Tools->PopupGrid->SetPopupComponent(Grid);
    Tools->ExceleAktar1->Click();
    Tools->OpenOfficeAktar1->Click();
    const QString base = Program() + QStringLiteral("TEMP/Temp");
    EXPECT_EQ(asked, QList<TVTRXDBGrid*>({Grid, Grid}));
    EXPECT_EQ(Popup->ExcelSifreStr, "gizli");
    ASSERT_EQ(launcher.Calls.size(), 2);
    // Excel gets the file path in quotes after its program name, and the office program gets "-o"
    // before it; both paths begin with the temp base.
    EXPECT_TRUE(launcher.Calls.at(0).startsWith(QStringLiteral("Excel.exe \"") + base)) << launcher.Calls.at(0).toStdString();
    EXPECT_TRUE(launcher.Calls.at(1).startsWith(QStringLiteral("scalc.exe -o \"") + base));
    // The password enciphers the cells: the plain text is not in the file.
    const QString text = launcher.Calls.at(0).section(u'"', 1, 1);
    ASSERT_TRUE(QFile::exists(text));
    // "Kalem" is a value from the data; it must not appear in the enciphered file, though it does
    // in the HTML export.
    EXPECT_FALSE(ReadFile(text).contains("Kalem"));

    Tools->HTMLyeAktar1->Click();
    Tools->XMLAktar1->Click();
    // HTML and XML are opened through the shell as documents, not through the launcher, one call
    // each.
    ASSERT_EQ(shell.Calls.size(), 2);
    EXPECT_EQ(shell.Calls.at(0).File, base + QStringLiteral(".html"));
    EXPECT_EQ(shell.Calls.at(1).File, base + QStringLiteral(".xml"));
    EXPECT_TRUE(shell.Calls.at(0).IsDocument && shell.Calls.at(1).IsDocument);
    EXPECT_TRUE(ReadFile(base + QStringLiteral(".html")).contains("Kalem"));
    win::SetSpreadsheetLauncher(previous);
}

// --- the import's refusals and settings --------------------------------------------------------

TEST_F(GridToolsTest, ImportRefusesAGridWithoutImportColumnsAndAMissingFile)
{
    Fill();
    // Every column read-only leaves nothing the import could fill.
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->Items(i)->SetReadOnly(true);
    test::TModalDriver driver;
    Tools->PopupGrid->SetPopupComponent(Grid);
    Tools->ExceldenAktar1->Click();
    // The check's text, then the information it shows before the silent abort.
    EXPECT_EQ(Messages, QStringList(2, QStringLiteral("Aktarılacak alan bulunamadı.")));
    // Called directly, the import throws EAbort after adding the same two messages again, and
    // opens no dialog.
    EXPECT_THROW(Tools->ExcelImport(Grid), EAbort);
    EXPECT_EQ(Messages.size(), 4);
    EXPECT_EQ(driver.Seen().size(), 0);
    Messages.clear();

    Column("KOD")->SetReadOnly(false);
    Column("ADET")->SetReadOnly(false);
    Column("DURUM")->SetReadOnly(false);
    // DURUM's column is writable but its field is not, so the import list keeps only KOD and ADET.
    Table->FieldByName(QStringLiteral("DURUM"))->SetReadOnly(true);
    // Stored settings of an earlier import.
    {
        TIniFile ini(Genel->IniDizini() + QStringLiteral("GlbGridSettings.ini"));
        ini.WriteInteger(QString(), QStringLiteral("EXCELDEN_AKTARIM_TURU"), 1);
        ini.WriteBool(QString(), QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU"), false);
    }
    QStringList title;
    driver.Handle([&](QWidget* AWindow) {
        vcl::test::SavePicture(AWindow, QStringLiteral("gridtools_importpanel.png"));
        const QWidget* header = AWindow->findChild<QWidget*>(QStringLiteral("VTFormHeader1"));
        // The title is recorded with a marker when the form header is hidden, checked after the
        // dialog.
        title.append(AWindow->windowTitle() + (header && header->isHidden() ? QStringLiteral(" without header") : QString()));
        // The panel starts with no file, page 1, the stored type 1 and the stored header flag off.
        EXPECT_EQ(Tools->FilenameEditExcel->FileName(), QString());
        EXPECT_EQ(Tools->SpinEditExcelPage->Value(), 1);
        EXPECT_EQ(Tools->RadioGroupExcelType->ItemIndex(), 1);
        EXPECT_EQ(Tools->VtExcel1->ExcelTuru(), OOExcel);
        EXPECT_FALSE(Tools->CheckBASLIK->Checked());
        EXPECT_EQ(Tools->ListBoxAktarimList->Items(), QStringList({"A-) kod", "B-) adet"}));
        // No file chosen: the panel stays open with the message at the file edit.
        Tools->RadioGroupExcelType->SetItemIndex(0);
        Tools->CheckBASLIK->SetChecked(true);
        Tools->FilenameEditExcel->SetFileName(Path(QStringLiteral("yok.xlsx")));
        // The file does not exist, so pressing the button leaves the panel open with the message;
        // cancel then ends it.
        Tools->sBitBtnAS6->click();
        EXPECT_TRUE(AWindow->isVisible());
        test::TModalDriver::PressButton(AWindow, QStringLiteral("İptal"));
    });
    Tools->ExceldenAktar1->Click();
    EXPECT_EQ(title.size(), 1);
    EXPECT_TRUE(title.value(0).endsWith(QStringLiteral(" without header"))) << title.value(0).toStdString();
    EXPECT_EQ(Messages, QStringList(2, QStringLiteral("Lütfen excel dosyası seçiniz.")));
    // The table still has its three records, so nothing was imported.
    EXPECT_EQ(Table->RecordCount(), 3);
    EXPECT_EQ(Tools->ImportGrid(), Grid);
    // The settings went into the section without a name, Booleans as digits.
    const QString stored = QString::fromUtf8(ReadFile(Genel->IniDizini() + QStringLiteral("GlbGridSettings.ini")));
    // The settings are in the section with an empty name, and the Boolean is stored as 1.
    EXPECT_TRUE(stored.contains(QStringLiteral("[]"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("EXCELDEN_AKTARIM_TURU=0")));
    EXPECT_TRUE(stored.contains(QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU=1")));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// --- pictures and the registry -----------------------------------------------------------------

TEST_F(GridToolsTest, PicturesOfTheMenu)
{
    Fill();
    // Every switch that opens an item is set, so the pictures show the fullest menu.
    Grid->SetF_FieldOrigin(QStringLiteral("STK.ID"));
    Grid->SetVt_CustomTabOrder(true);
    Grid->SetVt_Options(Export_Graphics);
    Grid->VT_DetailGrid()->Add();
    Tools->AlanAl1->setVisible(true);
    Form->show();
    Pump();
    Tools->PopupGrid->SetPopupComponent(Grid);
    // The menu opens at a point inside the shown form.
    Tools->PopupGrid->Popup(Form->x() + 40, Form->y() + 40);
    Pump();
    QMenu* menu = Tools->PopupGrid->Menu();
    ASSERT_TRUE(menu->isVisible());
    vcl::test::SavePicture(menu, QStringLiteral("gridtools_menu.png"));
    for (vcl::TMenuItem* sub : {Tools->DisaAktar1, Tools->GridArrange1, Tools->GrafikRaporu}) {
        // Submenus are not opened by the popup, so each is sized before its picture is taken.
        sub->SubMenu()->adjustSize();
        vcl::test::SavePicture(sub->SubMenu(), QStringLiteral("gridtools_menu_%1.png").arg(sub->objectName()));
    }
    menu->close();
    // Every picture is drawn.
    for (int i = 0; i < GridToolsImageCount; ++i) {
        const QImage image = Tools->sAlphaImageList1->GetBitmap(i).toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 60) << i;
    }
}

// Some classes need the helper component and a program folder to be made.
using GridToolsRegistryTest = test::GenelTest;

TEST_F(GridToolsRegistryTest, TheFormAndItsRightsAreDescribed)
{
    // The registry reports no problems.
    EXPECT_EQ(rtti::RegistryProblems(), QStringList());
    const rtti::TRttiClass* form = rtti::FindRttiClass(u"TK_VtRxDBGridGenelF");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Parent()->Name(), QStringLiteral("TK_VtRxDBGridGenelBaseF"));
    // Each name must exist on the form class as a property, a field or a method.
    for (const char* member : {"GridYetki", "TempGrid", "CookluSecim", "GetVtRxDbGrid", "PopupGridPopup",
                               "ExportGridToExcel", "ExcelImport", "ColVisibleFormAc", "sBitBtnAS6Click"})
        EXPECT_TRUE(form->FindProperty(QString::fromLatin1(member)) || form->FindField(QString::fromLatin1(member))
                    || form->FindMethod(QString::fromLatin1(member)))
            << member;
    // The rights class must be registered and expose SeciliCikti, the right the menu checks.
    const rtti::TRttiClass* rights = rtti::FindRttiClass(u"TGridYetki");
    ASSERT_NE(rights, nullptr);
    EXPECT_NE(rights->FindField(QStringLiteral("SeciliCikti")), nullptr);
    EXPECT_NE(rtti::FindRttiClass(u"TsFilenameEdit"), nullptr);
    test::ExpectOneClassAnswerForEveryClass();
}

}  // namespace
}  // namespace vt
