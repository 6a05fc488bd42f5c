// The form display: FormGoster's set-up of a new form and its edge cases (the refused form, an
// open form brought forward, the numbered titles, the accelerators), the list forms, the form
// timing, the run-time layout, the sizing kinds, the closing routines and an MDI picture.
#include "vtlib/genel/tests/formgosterforms.h"
#include "vtlib/genel/tests/listeform.h"
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/controls/vtjvtabmenu.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/genel/customcontextmenu.h"
#include "vtlib/vtrtdesigner/vtrtdesigner.h"

#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/windowmessage.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

// Keeps the window messages a form receives.
class TMessageLog : public QObject {
public:
    QList<quint32> Messages;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent))
            Messages.append(message->Msg());
        return false;
    }
};

// Fixture for the FormGoster tests: each test runs with a shown MDI main form registered as the
// application main form, so forms opened through FormGoster can be counted and looked up as its
// MDI children.
class FormGosterTest : public GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Main = std::make_unique<vcl::TForm>();
        Main->setObjectName(u"AnaForm"_s);
        Main->SetCaption(u"Tamrix Muhasebe"_s);
        // The client width and height of this 900x620 form are the figures the sizing test derives
        // its expected form sizes from.
        Main->resize(900, 620);
        Main->SetFormStyle(vcl::fsMDIForm);
        vcl::Application().SetMainForm(Main.get());
        Main->show();
        // Processes pending events so the main form is shown and laid out before the test body
        // uses its client area or active child.
        Pump();
    }

    // Undoes SetUp in reverse: the main form is unregistered before it is destroyed, and the base
    // tear-down runs last.
    void TearDown() override
    {
        vcl::Application().SetMainForm(nullptr);
        Main.reset();
        TCustomContextMenu::Finalize();
        GenelTest::TearDown();
    }

    // Opens a form of F with the defaults and the given switches.
    template <class F>
    F* Goster(bool MultiCreate = false, qint16 Kod = -1, QObject* ExtPopup = nullptr, bool KSY = false)
    {
        // Starts empty so FormGoster makes a form; qobject_cast gives null when the form is
        // refused or of another class, which is why callers assert on the result.
        QPointer<vcl::TForm> form;
        // Positions used across these tests: the third argument shows the form as an MDI child,
        // the fourth is MultiCreate, the fifth may refuse the form, the sixth receives the header,
        // the seventh is a tab bar, then KSY, ExtPopup and the status code Kod.
        Genel->FormGoster(TFormClass::Of<F>(), form, true, MultiCreate, nullptr, nullptr, nullptr, KSY, true, ExtPopup,
                          Kod);
        return qobject_cast<F*>(form.data());
    }

    std::unique_ptr<vcl::TForm> Main;
};

// TabSheetAccelCaption puts "&" before the first letter that qualifies and adds that letter to the
// used string, so later captions avoid it.
TEST(TabSheetAccel, SkipsBlanksALettersTurkishLettersAndTakenOnes)
{
    QString used;
    EXPECT_EQ(genel::TabSheetAccelCaption(u"Genel"_s, used), u"&Genel"_s);
    EXPECT_EQ(genel::TabSheetAccelCaption(u"Adres"_s, used), u"A&dres"_s);
    EXPECT_EQ(genel::TabSheetAccelCaption(u"Ayarlar"_s, used), u"A&yarlar"_s);
    // Traced: "Genel" takes G; "Adres" skips its leading A and takes d; "Ayarlar" skips A and
    // takes y, so the used string holds each picked letter as it appeared: "Gdy".
    EXPECT_EQ(used, u"Gdy"_s);

    const struct {
        const char* Caption;
        const char* Used;
        const char* Expected;
    } rows[] = {
        {"A aA", "", "A aA&"},             // nothing qualifies
        {"Ödeme", "", "Ö&deme"},           // Turkish letters are skipped
        {"Genel", "gEN", "Gene&l"},        // taken ones, compared without case, are skipped
        {"Gel", "gel", "Ge&l"},            // ... but the last character is taken all the same
        {"Abc", "bc", "Ab&c"},
        {"X", "x", "&X"},                  // a one-letter caption takes its only letter
        {"", "", "&"},
    };
    // Each row gets its own used string, so one row's picked letter cannot change the next row's
    // result.
    for (const auto& row : rows) {
        QString taken = QString::fromUtf8(row.Used);
        EXPECT_EQ(genel::TabSheetAccelCaption(QString::fromUtf8(row.Caption), taken), QString::fromUtf8(row.Expected))
            << row.Caption;
    }
    QString taken;
    genel::TabSheetAccelCaption(u"X"_s, taken);
    EXPECT_TRUE(taken.isEmpty());  // one-letter captions do not use their letter up
}

TEST_F(FormGosterTest, ANewFormGetsTheStandardSetUpAndBecomesAnMdiChild)
{
    // These settings are what the filter editors copy below; dbtSQLServer shows up there as
    // DatabaseType 1.
    Genel->SetDatabaseType(dbtSQLServer);
    Genel->DBDateType = dtDateOrTime;
    Genel->SetDBCollate(u"PXW_TURK"_s);
    int created = 0;
    int componentEvents = 0;
    QObject* createdSender = nullptr;
    // Counts form-created events and keeps the sender, to check the trigger fires once and with
    // the new form.
    Genel->AfterFormCreateTrigger = [&](QObject* Sender) {
        ++created;
        createdSender = Sender;
    };
    Genel->AfterFormComponentCreateTrigger = [&](QObject*) { ++componentEvents; };
    TMessageLog log;
    QList<TStepState> steps;
    QList<QWidget*> stepForms;
    QPointer<vcl::TForm> form;
    // The last argument is called at each set-up step; its form argument is null at ssBeforeCreate
    // because nothing exists yet.
    Genel->FormGoster(TFormClass::Of<TCariF>(), form, true, false, nullptr, nullptr, nullptr, false, true, nullptr, -1,
                      false, nullptr, [&](QWidget* Form, TStepState State) {
                          steps.append(State);
                          stepForms.append(Form);
                          // The log is installed at ssAfterCreate so it sees the messages sent
                          // during the later steps.
                          if (State == ssAfterCreate)
                              Form->installEventFilter(&log);
                      });
    auto* cari = qobject_cast<TCariF*>(form.data());
    ASSERT_NE(cari, nullptr);
    EXPECT_EQ(steps, (QList<TStepState>{ssBeforeCreate, ssAfterCreate, ssLoaded, ssCompleted}));
    EXPECT_EQ(stepForms.at(0), nullptr);
    EXPECT_EQ(stepForms.at(3), cari);
    // Only the loaded message arrives before FormGoster returns; the shown message needs the event
    // loop, hence the Pump below.
    EXPECT_EQ(log.Messages, QList<quint32>{WM_VT_FORMLOADED});  // sent; 5142 is posted
    Pump();
    EXPECT_TRUE(log.Messages.contains(WM_VT_FORMSHOWN));

    // The new form's owner is the application, not the main form, although it becomes the main
    // form's MDI child.
    EXPECT_EQ(vcl::Owner(cari), vcl::Application().AsOwner());
    EXPECT_EQ(cari->FormStyle(), vcl::fsMDIChild);
    EXPECT_EQ(Main->MDIChildCount(), 1);
    EXPECT_EQ(cari->Caption(), u"Cari Kartı"_s);
    EXPECT_EQ(cari->VtGenelB.Component(), Genel.get());
    EXPECT_NE(vcl::TsSkinProvider::Of(cari), nullptr);
    EXPECT_TRUE(cari->VtFormHeader1->OnDblClick != nullptr);

    EXPECT_EQ(cari->Sheets[0]->Caption(), u"&Genel"_s);
    EXPECT_EQ(cari->Sheets[1]->Caption(), u"A&dres"_s);
    EXPECT_EQ(cari->Sheets[2]->Caption(), u"A&yarlar"_s);
    EXPECT_TRUE(cari->Sheets[1]->OnShow != nullptr);
    EXPECT_TRUE(cari->Pages->OnChanging != nullptr);
    EXPECT_TRUE(cari->OnShortCut != nullptr);
    EXPECT_TRUE(cari->ComboGrup->OnDropDown != nullptr);

    // The filter editors take the database settings, also inside the frame.
    EXPECT_EQ(cari->FiltreAd->DatabaseType, 1);
    EXPECT_EQ(cari->FiltreSaat->DatabaseType, 1);
    EXPECT_EQ(cari->FiltreTarih->DatabaseType, 1);
    EXPECT_EQ(cari->FiltreTarih->F_FieldType(), int(dtDateOrTime));
    EXPECT_EQ(cari->Ozet->FiltreKod->DatabaseType, 1);
    EXPECT_EQ(vcl::GetStrProp(cari->FiltreAd, u"F_Collate"_s), u"PXW_TURK"_s);

    EXPECT_TRUE(cari->Bakiye->DecimalPlacesAlwaysShown());
    EXPECT_TRUE(cari->Bakiye->FormatOnEditing());
    EXPECT_FALSE(cari->KayitTarihi->ReadOnly());
    EXPECT_TRUE(cari->Grup->ParentBackground());
    EXPECT_EQ(cari->PanelUst->SkinSection(), u"BARTITLE"_s);
    EXPECT_EQ(cari->PanelUst->BevelOuter(), vcl::bvNone);  // no skin is active
    EXPECT_TRUE(cari->KAYIT_SAYISI->isVisible());
    EXPECT_TRUE(cari->KAYIT_SAYISI->isEnabled());

    // The record buttons: captions translated, shown only on buttons wider than 84.
    const QStringList captions = {u"İlk Kayıt"_s, u"Önceki"_s, u"Sonraki"_s, u"Son Kayıt"_s};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cari->Buttons[i]->Caption(), captions[i]);
        // Only the first button is wide enough to show its caption; the other three keep theirs as
        // text but hide it.
        EXPECT_EQ(cari->Buttons[i]->ShowCaption(), i == 0);
        EXPECT_FALSE(cari->Buttons[i]->font().bold());
    }

    EXPECT_EQ(created, 1);
    EXPECT_EQ(createdSender, cari);
    // Once per component of the form and of its frame.
    EXPECT_EQ(componentEvents, vcl::ComponentCount(cari) + vcl::ComponentCount(cari->Ozet) - 1);
}

// A refusal from the fifth argument stops FormGoster before any step runs, so neither the form nor
// the after-trace line appears.
TEST_F(FormGosterTest, TheTraceMarksTheStartAndEndAndARefusedFormIsNeverMade)
{
    QStringList trace;
    SetDebugOutputSink([&](const QString& S) { trace.append(S); });
    SetDebugTraceEnabled(true);
    QPointer<vcl::TForm> form;
    QList<QPair<QString, int>> asked;
    int steps = 0;
    Genel->FormGoster(
        TFormClass::Of<TCariF>(), form, true, true,
        [&](const QMetaObject* Class, int Kod) {
            asked.append({QString::fromLatin1(Class->className()), Kod});
            return false;
        },
        nullptr, nullptr, false, true, nullptr, 4, false, nullptr, [&](QWidget*, TStepState) { ++steps; });
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Main->MDIChildCount(), 0);
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).second, 4);
    EXPECT_EQ(trace, QStringList{u"FormGoster-Before:TCariF"_s});

    trace.clear();
    // With the default arguments the form is made, so both the before and after trace lines are
    // written.
    Genel->FormGoster(TFormClass::Of<TCariF>(), form);
    EXPECT_EQ(trace, (QStringList{u"FormGoster-Before:TCariF"_s, u"FormGoster-After:TCariF"_s}));
    // Restores the global trace switch and sink so later tests write no trace.
    SetDebugTraceEnabled(false);
    SetDebugOutputSink(nullptr);
}

TEST_F(FormGosterTest, AnOpenFormOfTheClassAndCodeIsBroughtForward)
{
    // The first form is opened with status code 3, which FormDurumKodu reports back.
    TCariF* first = Goster<TCariF>(true, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FormDurumKodu(), 3);
    TStokF* other = Goster<TStokF>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Main->ActiveMDIChild(), other);
    // The first form is minimised and watched so the test can see it restored and told it was
    // reactivated.
    first->SetWindowState(vcl::wsMinimized);
    TMessageLog log;
    first->installEventFilter(&log);

    QPointer<vcl::TForm> form;
    // Same class and same code 3 with MultiCreate: the open form is returned instead of a new one,
    // so the child count stays 2.
    Genel->FormGoster(TFormClass::Of<TCariF>(), form, true, true, nullptr, nullptr, nullptr, false, true, nullptr, 3);
    EXPECT_EQ(form, first);
    EXPECT_EQ(Main->MDIChildCount(), 2);
    Pump();
    // After the event loop runs, the found form is the active child and back in normal state.
    EXPECT_EQ(Main->ActiveMDIChild(), first);
    EXPECT_EQ(first->WindowState(), vcl::wsNormal);
    EXPECT_TRUE(log.Messages.contains(WM_VT_FORMREACTIVE));

    // Another status code, or no limit on the number of forms, makes a new one.
    EXPECT_NE(Goster<TCariF>(true, 5), first);
    form = nullptr;
    Genel->FormGoster(TFormClass::Of<TCariF>(), form, true, true, nullptr, nullptr, nullptr, false, true, nullptr, 3,
                      true);
    EXPECT_NE(form, first);
    EXPECT_EQ(Main->MDIChildCount(), 4);
    // FindFormClass matches on class and FormDurumKodu: code 5 finds the form just made, code 9
    // finds none, and the base form class with -1 gives the first MDI child.
    EXPECT_EQ(vcl::GetPropValue(TVtGenelCmp::FindFormClass(&TCariF::staticMetaObject, 5), u"FormDurumKodu"_s).toInt(), 5);
    EXPECT_EQ(TVtGenelCmp::FindFormClass(&vcl::TForm::staticMetaObject, -1), Main->MDIChildren(0));
    EXPECT_EQ(TVtGenelCmp::FindFormClass(&TCariF::staticMetaObject, 9), nullptr);

    // Without MultiCreate the form the caller still holds is brought forward.
    QPointer<vcl::TForm> held = other;
    // The caller's pointer still holds an open TStokF, so without MultiCreate that form is reused
    // and the count stays 4.
    Genel->FormGoster(TFormClass::Of<TStokF>(), held);
    EXPECT_EQ(held, other);
    EXPECT_EQ(Main->MDIChildCount(), 4);
}

TEST_F(FormGosterTest, FormsMadeAgainAndAgainAreNumberedAndTheCaptionFollowsTheHeader)
{
    // Two forms of one class made with MultiCreate get " (1)" and " (2)" after the title, and the
    // header title is changed to match the caption.
    TCariF* first = Goster<TCariF>(true, -1);
    TCariF* second = Goster<TCariF>(true, -1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Caption(), u"Cari Kartı (1)"_s);
    EXPECT_EQ(second->Caption(), u"Cari Kartı (2)"_s);
    EXPECT_EQ(second->VtFormHeader1->Title(), u"Cari Kartı (2)"_s);

    // No header, or an empty title: an empty caption.
    TStokF* stok = Goster<TStokF>();
    EXPECT_EQ(stok->Caption(), QString());
    QPointer<vcl::TForm> form;
    // The sixth argument receives the form's header; clearing its title there leaves the form's
    // caption empty.
    Genel->FormGoster(
        TFormClass::Of<TCariF>(), form, true, false, nullptr,
        [](QObject* Header) { static_cast<TVTFormHeader*>(Header)->SetTitle(QString()); });
    EXPECT_EQ(form->Caption(), QString());
}

TEST_F(FormGosterTest, AListFormGetsItsFilterButtonAndItsGridTheListOptions)
{
    // A one-item popup handed in as ExtPopup; OnPopup counts how often it drops down.
    vcl::TPopupMenu criteria;
    auto* item = new vcl::TMenuItem(&criteria);
    item->SetCaption(u"Varsayılan Kriterler"_s);
    criteria.Items()->Add(item);
    int popups = 0;
    criteria.OnPopup = [&](vcl::TPopupMenu&) { ++popups; };

    // A list form opened with the popup and KSY set gets the list grid options and the filter
    // button.
    TF_CariListeF* liste = Goster<TF_CariListeF>(false, -1, &criteria, true);
    ASSERT_NE(liste, nullptr);
    EXPECT_FALSE(liste->Grid->UseXPThemes());
    EXPECT_FALSE(liste->Grid->BooleanEditor());
    EXPECT_TRUE(liste->Grid->TitleButtonAllowMove());
    EXPECT_TRUE(liste->Grid->KeyVK_END());
    EXPECT_EQ(liste->Grid->VtGenel1(), Genel.get());
    EXPECT_TRUE(liste->Grid->Vt_Options().testFlag(Export_Graphics));

    auto* button = qobject_cast<vcl::TsSpeedButton*>(vcl::FindComponent(liste, u"Button_FiltreKaydet"_s));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), liste->StatusBar);
    // The button is 180 wide, 17 high and 20 from the status bar's right edge: with a 600-wide bar
    // its left edge is 600 - 180 - 20 = 400.
    EXPECT_EQ(button->geometry(), QRect(600 - 180 - 20, 3, 180, 17));
    EXPECT_EQ(button->Caption(), u"Filtreleme Seçenekleri"_s);
    EXPECT_EQ(button->toolTip(), u"Filtreleme Seçenekleri (Ctrl+G)"_s);
    EXPECT_EQ(button->ButtonStyle(), int(vcl::tbsDropDown));
    EXPECT_EQ(button->DropdownMenu(), &criteria);
    // Anchored to top and right, so it stays at the right end when the status bar is resized.
    EXPECT_EQ(vcl::GetAnchors(button), vcl::AnchorSet({vcl::akTop, vcl::akRight}));
    // Genel keeps the last ExtPopup it was given.
    EXPECT_EQ(Genel->FVtFFormExtPopup, &criteria);

    // A criteria popup gives its own menu.
    vcl::TPopupMenu sets;
    // A TKriterPopup made over its own menu: the button drops that menu rather than the
    // TKriterPopup itself, while Genel still keeps the TKriterPopup.
    TKriterPopup popup(u"CARI"_s, Genel.get(), &sets);
    TF_CariListeF* other = Goster<TF_CariListeF>(true, -1, &popup, true);
    ASSERT_NE(other, nullptr);
    auto* otherButton = qobject_cast<vcl::TsSpeedButton*>(vcl::FindComponent(other, u"Button_FiltreKaydet"_s));
    ASSERT_NE(otherButton, nullptr);
    EXPECT_EQ(otherButton->DropdownMenu(), &sets);
    EXPECT_EQ(Genel->FVtFFormExtPopup, &popup);

    // Ctrl+G presses the button, which drops the criteria down.
    vcl::TAction* ctrlG = nullptr;
    // Searches the form's action list for the action bound to Ctrl+G.
    for (int i = 0; i < liste->ActionKS->ActionCount(); ++i)
        if (liste->ActionKS->Actions(i)->ShortCut() == vcl::TextToShortCut(u"Ctrl+G"_s))
            ctrlG = liste->ActionKS->Actions(i);
    ASSERT_NE(ctrlG, nullptr);
    ctrlG->Execute();
    EXPECT_EQ(popups, 1);
    // Hides the dropped menu so it does not stay open for the rest of the test.
    if (criteria.Menu())
        criteria.Menu()->hide();

    // A card form is no list form: no button, and its grids keep their options.
    TStokF* stok = Goster<TStokF>(false, -1, &criteria);
    EXPECT_EQ(vcl::FindComponent(stok, u"Button_FiltreKaydet"_s), nullptr);
}

TEST_F(FormGosterTest, ThePerformanceSwitchesHideTheRecordCount)
{
    // With KSY set the record count is hidden and disabled; without it (the first test) it is
    // visible and enabled.
    TCariF* cari = Goster<TCariF>(false, -1, nullptr, true);
    EXPECT_FALSE(cari->KAYIT_SAYISI->isVisible());
    EXPECT_FALSE(cari->KAYIT_SAYISI->isEnabled());
}

TEST_F(FormGosterTest, ANewFormJoinsTheTabBarAndAMaximisedChildMakesRoomForOneWithoutMaximiseIcon)
{
    TVtJvTabMenu tabs(nullptr, Main.get());
    tabs.SetActive(true);
    QPointer<vcl::TForm> form;
    // The seventh argument is the tab bar; Genel keeps it and the new form is listed on it.
    Genel->FormGoster(TFormClass::Of<TCariF>(), form, true, false, nullptr, nullptr, &tabs);
    EXPECT_EQ(Genel->TabMenu, &tabs);
    EXPECT_EQ(tabs.Formlar().Count(), 1);
    form->SetWindowState(vcl::wsMaximized);

    // While the language file is built, forms get no tab.
    Genel->VeritabaniDilIslemi = true;
    QPointer<vcl::TForm> stok;
    Genel->FormGoster(TFormClass::Of<TStokF>(), stok, true, false, nullptr, nullptr, nullptr, false, true, nullptr, -1,
                      false, nullptr, [](QWidget* Form, TStepState State) {
                          if (State == ssAfterCreate)
                              static_cast<vcl::TForm*>(Form)->SetBorderIcons(vcl::biSystemMenu);
                      });
    EXPECT_EQ(tabs.Formlar().Count(), 1);
    EXPECT_EQ(form->WindowState(), vcl::wsNormal);
}

TEST_F(FormGosterTest, AFormNotShownStaysOutOfTheMdiArea)
{
    QPointer<vcl::TForm> form;
    // With the third argument false the form stays a normal window outside the MDI area, and the
    // test deletes it itself.
    Genel->FormGoster(TFormClass::Of<TStokF>(), form, false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormStyle(), vcl::fsNormal);
    EXPECT_EQ(Main->MDIChildCount(), 0);
    delete form.data();
}

TEST_F(FormGosterTest, ThePlacementStorageGetsItsIniFile)
{
    QPointer<vcl::TForm> form;
    Genel->FormGoster(TFormClass::Of<TStokF>(), form, true, false, nullptr, nullptr, nullptr, false, true, nullptr, -1,
                      false, nullptr, [](QWidget* Form, TStepState State) {
                          // A form storage is added at ssAfterCreate so FormGoster finds it and
                          // gives it an ini storage owned by the form.
                          if (State == ssAfterCreate)
                              Owned(Form, new vcl::TJvFormStorage(Form), "JvFormStorage1");
                      });
    auto* storage = qobject_cast<vcl::TJvFormStorage*>(vcl::FindComponent(form, u"JvFormStorage1"_s));
    auto* ini = qobject_cast<vcl::TJvAppIniFileStorage*>(vcl::FindComponent(form, u"JvAppIniFileStorage1"_s));
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(storage->AppStorage(), ini);
    // The path is the class name without its leading T ("StokF\\") and the file name is the full
    // class name, e.g. FormAyarDizini + "TStokF.ini".
    EXPECT_EQ(storage->AppStoragePath(), u"StokF\\"_s);
    EXPECT_EQ(ini->FileName(), Genel->FormAyarDizini() + u"TStokF.ini"_s);
    EXPECT_EQ(vcl::Owner(ini), form);

    // The placement is kept in that file when the form closes.
    form->OnClose = [](vcl::TForm&, vcl::TCloseAction& Action) { Action = vcl::caFree; };
    form->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(Genel->FormAyarDizini() + u"TStokF.ini"_s));
}

TEST_F(FormGosterTest, TheFormTimingKeepsOneRowPerFormClass)
{
    // With AU_FormCreateTimeStep set, each form creation is timed into a SQLite file under
    // Program() + "TEMP".
    Genel->AU_FormCreateTimeStep = true;
    Goster<TStokF>();
    Goster<TStokF>();
    Goster<TCariF>();
    const QString file = Program() + u"TEMP/FormCreateTime.db"_s;
    ASSERT_TRUE(QFile::exists(file));
    {
        // A named connection is used so the default connection is untouched; it is closed inside
        // this scope so no handle is alive when removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"formtiming"_s);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(u"SELECT FORM_NAME, START_TIME, END_TIME, DIFF_TIME FROM FORMCREATE_TIME ORDER BY TEMPBLKODU"_s,
                        db);
        QStringList names;
        while (query.next()) {
            names.append(query.value(0).toString());
            EXPECT_GE(query.value(2).toLongLong(), query.value(1).toLongLong());
            EXPECT_EQ(query.value(3).toLongLong(), query.value(2).toLongLong() - query.value(1).toLongLong());
        }
        // Two TStokF forms and one TCariF give two rows, in the order the classes first appeared,
        // and each row's DIFF_TIME equals END_TIME minus START_TIME.
        EXPECT_EQ(names, (QStringList{u"TStokF"_s, u"TCariF"_s}));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"formtiming"_s);
}

TEST_F(FormGosterTest, TheUserLayoutIsAppliedWhileADesignerExists)
{
    // No designer exists yet, so no FormDesign folder is written under IniDizini.
    Goster<TStokF>();  // no designer: nothing is written
    EXPECT_FALSE(QDir(Genel->IniDizini() + u"FormDesign"_s).exists());

    TVTRTDesigner designer;
    designer.SetIniDizini(Genel->IniDizini());
    // The probe form only serves to get the layout file name the designer uses for TStokF.
    TStokF probe;
    QFile cust(designer.CustFileName(&probe));
    ASSERT_TRUE(cust.open(QIODevice::WriteOnly));
    // An ini section named after a component sets its properties: here EditKod moves to x 40 and
    // is hidden on the next TStokF.
    cust.write("[EditKod]\r\nLeft=40\r\nVisible=0\r\n");
    cust.close();
    TStokF* stok = Goster<TStokF>();
    EXPECT_EQ(stok->EditKod->x(), 40);
    EXPECT_TRUE(stok->EditKod->isHidden());
    // Applying a user layout also leaves a file at the designer's OrgFileName for the form.
    EXPECT_TRUE(QFile::exists(designer.OrgFileName(stok)));
}

TEST_F(FormGosterTest, SizingKindsFitTheFormToTheMainForm)
{
    // The designed-size kind subtracts the style's scroll bar width from both sides of the client
    // area.
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = Main->ClientWidth();
    const int h = Main->ClientHeight();
    const struct {
        const char* Name;
        TVtFormGosterimTipi Kind;
        bool Maximized;
        int Icons;
        QSize Size;
        int WindowState;
    } rows[] = {
        {"none", afgtNull, false, vcl::biSystemMenu | vcl::biMinimize, {300, 200}, vcl::wsNormal},
        {"fit without title", afgtSigdirBaslikGizle, false, 0, {w - 5, h - 28}, vcl::wsNormal},
        {"fit", afgtSigdir, false, vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize, {w - 5, h - 28},
         vcl::wsNormal},
        {"fit maximised", afgtSigdir, true, vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize, {w - 5, h - 28},
         vcl::wsMaximized},
        {"designed size", afgtOrjBoyut, false, vcl::biSystemMenu | vcl::biMinimize,
         {w - scrollBar - 5, h - scrollBar - 20}, vcl::wsNormal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        auto* form = new vcl::TForm(Main.get());
        form->SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
        form->SetFormStyle(vcl::fsMDIChild);
        form->SetBounds(50, 60, 300, 200);
        QList<TVtFormGosterimTipi> told;
        // Each kind is reported once through OnFormBoyutlandir; the callback is cleared after the
        // loop because it captures the local list.
        Genel->OnFormBoyutlandir = [&](QWidget*, TVtFormGosterimTipi Kind, bool) { told.append(Kind); };
        Genel->FormBoyutlandir(form, row.Kind, row.Maximized);
        EXPECT_EQ(told, QList<TVtFormGosterimTipi>{row.Kind});
        EXPECT_EQ(form->Position(), vcl::poDefaultSizeOnly);
        EXPECT_EQ(form->BorderIcons(), row.Icons);
        EXPECT_EQ(form->WindowState(), row.WindowState);
        // Position and size are checked only for forms left in normal state; a maximised form's
        // size is not compared.
        if (row.WindowState == vcl::wsNormal) {
            EXPECT_EQ(QPoint(form->Left(), form->Top()), QPoint(0, 0));
            EXPECT_EQ(QSize(form->Width(), form->Height()), row.Size);
        }
        if (row.Kind == afgtOrjBoyut) {
            EXPECT_EQ(form->Constraints()->MinWidth(), 300);
            EXPECT_EQ(form->Constraints()->MinHeight(), 200);
        }
        delete form;
    }
    Genel->OnFormBoyutlandir = nullptr;
    // A tab bar reserves its height and 5.
    QWidget bar(Main.get());
    bar.resize(100, 30);
    Genel->TabMenu = &bar;
    auto* form = new vcl::TForm(Main.get());
    form->resize(300, 200);
    form->SetFormStyle(vcl::fsMDIChild);
    Genel->FormGosterimTipi = afgtSigdir;
    Genel->FormBoyutlandirA(form);
    EXPECT_EQ(form->Height(), h - 35);
    // TabMenu is cleared because the bar is a local that is destroyed at the end of the test.
    Genel->TabMenu = nullptr;
}

TEST_F(FormGosterTest, TheHeaderDoubleClickMaximisesAndRestores)
{
    TCariF* cari = Goster<TCariF>();
    // The header's double click toggles between maximised and normal.
    cari->VtFormHeader1->OnDblClick(cari->VtFormHeader1);
    EXPECT_EQ(cari->WindowState(), vcl::wsMaximized);
    cari->VtFormHeader1->OnDblClick(cari->VtFormHeader1);
    EXPECT_EQ(cari->WindowState(), vcl::wsNormal);
    // Without the maximise icon, FormMinimizeMaximize leaves the form in normal state.
    cari->SetBorderIcons(vcl::biSystemMenu);
    TVtGenelCmp::FormMinimizeMaximize(cari->VtFormHeader1);
    EXPECT_EQ(cari->WindowState(), vcl::wsNormal);
}

TEST_F(FormGosterTest, CtrlTabGoesToThePageControlOfTheFocusedControl)
{
    TCariF* cari = Goster<TCariF>();
    // The main window is activated and events pumped so the focus call below actually lands on the
    // edit box.
    Main->activateWindow();
    Pump();
    cari->EditUnvan->setFocus();
    Pump();
    ASSERT_EQ(cari->Pages->ActivePageIndex(), 0);
    vcl::TWMKey msg;
    // Tab (character 9) with Ctrl moves the focused control's page control from page 0 to page 1
    // and marks the key handled.
    msg.CharCode = 9;
    msg.Shift = Qt::ControlModifier;
    bool handled = false;
    TVtGenelCmp::FormShortCut(msg, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(cari->Pages->ActivePageIndex(), 1);
    // Other keys are left alone.
    msg.CharCode = 'A';
    handled = false;
    TVtGenelCmp::FormShortCut(msg, handled);
    EXPECT_FALSE(handled);
}

TEST_F(FormGosterTest, PendingEditsAreSavedDroppedOrKeepTheFormOpen)
{
    db::TMemTable table;
    auto field = std::make_unique<db::TStringField>();
    field->SetFieldName(u"ADI"_s);
    field->SetSize(20);
    table.AddField(std::move(field));
    table.Open();
    int answer = 0;
    // The hook answers the save question itself: Accept takes the question over and Result gives
    // the answer set before each call.
    Genel->FOnMessageHook = [&](bool& Accept, TMesajHookType, const QString&, int& Result) {
        Accept = true;
        Result = answer;
    };
    auto edit = [&] {
        table.Append();
        table.FieldByName(u"ADI"_s)->SetAsString(u"Ahmet"_s);
    };
    edit();
    answer = vcl::mrYes;
    // Yes posts the appended record, so the table holds 1 record and Cevap reports mrYes.
    EXPECT_TRUE(Genel->FormClose_DsKontrol(&table));
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(Genel->Cevap(), vcl::mrYes);
    edit();
    answer = vcl::mrNo;
    // No drops the new record, so the count stays 1; the null entry in the array is passed over.
    EXPECT_TRUE(Genel->FormClose_DsKontrolArray({nullptr, &table}));
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(Genel->Cevap(), vcl::mrNo);
    edit();
    answer = vcl::mrCancel;
    // Cancel throws EAbort and leaves the record in insert state, so the form stays open.
    EXPECT_THROW(Genel->FormClose_DsKontrol(&table), EAbort);
    EXPECT_EQ(table.State(), db::dsInsert);
    // A data set at rest asks nothing.
    table.Cancel();
    // With the table at rest the hook is not asked: the call returns true and Cevap is mrCancel,
    // not the hook's -1.
    answer = -1;
    EXPECT_TRUE(Genel->FormClose_DsKontrol(&table));
    EXPECT_EQ(Genel->Cevap(), vcl::mrCancel);
}

TEST_F(FormGosterTest, ChildFormsAreClosedAllOrAllButTheNamedClasses)
{
    // caFree makes closing destroy each form, so the child counts drop once deferred deletes are
    // processed.
    auto freeOnClose = [](vcl::TForm* AForm) {
        AForm->OnClose = [](vcl::TForm&, vcl::TCloseAction& Action) { Action = vcl::caFree; };
    };
    freeOnClose(Goster<TCariF>());
    freeOnClose(Goster<TStokF>());
    freeOnClose(Goster<TCariF>(true, -1));
    // Every child but those whose class is in the list is closed: of two TCariF and one TStokF
    // only the TStokF remains.
    TVtGenelCmp::ChildFormCloseB(Main.get(), {u"TStokF"_s});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Main->MDIChildCount(), 1);
    EXPECT_EQ(vcl::ClassName(Main->MDIChildren(0)), u"TStokF"_s);
    // An empty list closes every child.
    TVtGenelCmp::ChildFormCloseB(Main.get(), {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Main->MDIChildCount(), 0);

    freeOnClose(Goster<TCariF>());
    freeOnClose(Goster<TStokF>());
    // ChildFormClose returns true and leaves no children, checked here without flushing deferred
    // deletes.
    EXPECT_TRUE(TVtGenelCmp::ChildFormClose(Main.get()));
    EXPECT_EQ(Main->MDIChildCount(), 0);
}

TEST_F(FormGosterTest, AnMdiMainFormWithThreeChildren)
{
    Main->SetCaption(u"Tamrix Muhasebe - Kurulum"_s);
    TCariF* first = Goster<TCariF>(true, -1);
    TStokF* stok = Goster<TStokF>();
    TCariF* second = Goster<TCariF>(true, -1);
    // Overlapping bounds and a filled edit box give the saved pictures three visible children and
    // one form with data.
    first->SetBounds(10, 10, 540, 380);
    stok->SetBounds(300, 60, 380, 230);
    second->SetBounds(200, 200, 540, 380);
    second->EditUnvan->SetText(u"Veltrosa Yazılım A.Ş."_s);
    Pump();
    EXPECT_EQ(Main->MDIChildCount(), 3);
    vcl::test::SavePicture(Main.get(), u"formgoster_mdi.png"_s);
    vcl::test::SavePicture(second, u"formgoster_child.png"_s);
}

}  // namespace
}  // namespace vt::test
