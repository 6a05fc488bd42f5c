// A whole form as the form display prepares it: its main menu, its form actions and its record
// actions take their shortcuts from the user's three files, its navigator the large template's
// glyphs and hints, its tool bar shortened captions, its combo box a wide enough list and its
// grid the height of its records. The picture (kisayol_form.png beside the test binary) shows the
// form with the opened menu, the actions' shortcuts, a navigator hint and the combo's list.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

// Ten glyphs of a navigator: a letter on a coloured square each.
void Glyphs(vcl::TImageList& AList, int ASize)
{
    AList.SetWidth(ASize);
    AList.SetHeight(ASize);
    const char* const marks[] = {"|<", "<", ">", ">|", "+", "-", "E", "K", "V", "Y"};
    for (const char* mark : marks) {
        QPixmap glyph(ASize, ASize);
        glyph.fill(QColor(70, 110, 170));
        QPainter p(&glyph);
        p.setPen(Qt::white);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(ASize / 2);
        font.setBold(true);
        p.setFont(font);
        p.drawText(glyph.rect(), Qt::AlignCenter, QLatin1String(mark));
        AList.Add(glyph);
    }
}

class KisayolFormTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        LoadTable({});  // another language than Turkish: the tool bar is shortened
        WriteShortcuts(u"MainMenu.ini"_s, u"MnYeni=Ctrl+N\r\nMnKaydet=Ctrl+S\r\nMnBul=Ctrl+F\r\n"_s);
        WriteShortcuts(u"ShortCuts.ini"_s, u"[CariF]\r\nActYazdir=Ctrl+P\r\nActKaydet=F9\r\n"_s);
        WriteShortcuts(u"Database.ini"_s, u"INSERT=Ins\r\nDELETE=Ctrl+Del\r\nPOST=F10\r\nPRIOR=PgUp\r\nNEXT=PgDn\r\n"_s);

        // The main form's template navigators.
        Glyphs(Glyphs16, 16);
        Glyphs(Glyphs32, 32);
        const QStringList hints{u"İlk Kayıt"_s, u"Önceki Kayıt"_s, u"Sonraki Kayıt"_s, u"Son Kayıt"_s, u"Kayıt Ekle"_s,
                                u"Kayıt Sil"_s, u"Düzenle"_s, u"Kaydet"_s, u"Vazgeç"_s, u"Yenile"_s};
        for (vcl::TsDBNavigator* nav : {&Nav16, &Nav32}) {
            nav->SetHints(hints);
            const QList<QObject*> buttons = vcl::Components(nav);
            for (int i = 0; i < buttons.size(); ++i)
                qobject_cast<vcl::TNavButton*>(buttons.at(i))->SetCaption(hints.at(i));
        }
        Nav16.SetImages(&Glyphs16);
        Nav32.SetImages(&Glyphs32);
        Genel->SetDBNavigator16(&Nav16);
        Genel->SetDBNavigator32(&Nav32);

        BuildForm();
    }

    void WriteShortcuts(const QString& AName, const QString& AText)
    {
        QFile file(Genel->KisayolDizini() + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AText.toUtf8());
    }

    template <class T>
    T* Make(QWidget* AParent, const QString& AName)
    {
        auto* object = new T(AParent);
        object->setObjectName(AName);
        vcl::SetOwner(object, &Form);
        return object;
    }

    vcl::TMenuItem* MenuItem(vcl::TMenuItem* AParent, const QString& AName, const QString& ACaption,
                             const QString& ADesignKeys = QString())
    {
        auto* item = new vcl::TMenuItem(&Form);
        item->setObjectName(AName);
        item->SetCaption(ACaption);
        item->SetShortCut(vcl::TextToShortCut(ADesignKeys));
        item->OnClick = [](vcl::TMenuItem&) {};
        AParent->Add(item);
        return item;
    }

    vcl::TAction* Action(vcl::TActionList* AList, const QString& AName, const QString& ACaption,
                         const QString& ADesignKeys = QString())
    {
        auto* action = new vcl::TAction(&Form);
        action->setObjectName(AName);
        action->SetCaption(ACaption);
        action->SetShortCut(vcl::TextToShortCut(ADesignKeys));
        AList->AddAction(action);
        return action;
    }

    void BuildForm()
    {
        Form.setObjectName(u"CariF"_s);
        Form.SetCaption(u"Cari Kartlar"_s);
        Form.resize(600, 300);
        Form.setFont(QFont(u"DejaVu Sans"_s, 9));

        Menu = new vcl::TMainMenu(&Form);
        vcl::TMenuItem* file = MenuItem(Menu->Items(), u"MnDosya"_s, u"&Dosya"_s);
        file->OnClick = nullptr;
        MenuItem(file, u"MnYeni"_s, u"Yeni Cari"_s, u"F2"_s);
        MenuItem(file, u"MnKaydet"_s, u"Kaydet"_s);
        MenuItem(file, u"MnCikis"_s, u"Çıkış"_s, u"Alt+X"_s);  // not in the file: loses its key
        vcl::TMenuItem* find = MenuItem(Menu->Items(), u"MnAra"_s, u"&Ara"_s);
        find->OnClick = nullptr;
        MenuItem(find, u"MnBul"_s, u"Cari Bul"_s);
        Form.SetMenu(Menu);

        ActionKS = new vcl::TActionList(&Form);
        ActionKS->setObjectName(u"ActionKS"_s);
        Action(ActionKS, u"ActKaydet"_s, u"Kaydet"_s, u"Ctrl+S"_s);
        Action(ActionKS, u"ActYazdir"_s, u"Yazdır"_s);
        Action(ActionKS, u"ActKapat"_s, u"Kapat"_s, u"Esc"_s);  // no key in the section: kept
        ActionDS = new vcl::TActionList(&Form);
        ActionDS->setObjectName(u"ActionDS"_s);
        for (const char* name : {"DsPrior", "DsNext", "DsInsert", "DsDelete", "DsPost", "DsCancel", "DsRefresh"})
            Action(ActionDS, QLatin1String(name), QLatin1String(name).mid(2), u"Ctrl+Q"_s);

        // The client area starts below the menu bar.
        const int y0 = Form.contentsRect().top();
        auto* top = Make<vcl::TsPanel>(&Form, u"PanelUst"_s);
        top->setGeometry(0, y0, 600, 44);
        Bar = Make<vcl::TsToolBar>(top, u"ToolBar1"_s);
        Bar->move(4, 4);
        Bar->SetShowCaptions(true);
        Bar->SetAutoSize(true);
        for (const char* caption : {"Yeni Cari Kart Ekle", "Seçili Kartı Düzenle", "Sil", "Cari Listesini Yazdır",
                                    "Excel'e Aktar", "Hesap Ekstresi Göster"}) {
            auto* button = new vcl::TToolButton(Bar);
            button->SetCaption(QString::fromUtf8(caption));
        }

        Navigator = Make<vcl::TsDBNavigator>(&Form, u"DBNavigator1"_s);
        Navigator->setGeometry(4, y0 + 50, 440, 38);

        Combo = Make<vcl::TsComboBox>(&Form, u"ComboGrup"_s);
        Combo->setGeometry(452, y0 + 56, 140, 26);
        Combo->SetItems({u"Alıcılar"_s, u"Satıcılar"_s, u"Hem alıcı hem satıcı olan yurt dışı cariler"_s});

        auto add = [&](std::unique_ptr<db::TField> field, const QString& name) {
            field->SetFieldName(name);
            return Table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), u"KOD"_s)->SetSize(10);
        add(std::make_unique<db::TStringField>(), u"UNVAN"_s)->SetSize(40);
        add(std::make_unique<db::TFloatField>(), u"BAKIYE"_s);
        Table.CreateDataSet();
        Table.AppendRecord({Variant(u"C001"_s), Variant(u"Acar Gıda Ltd. Şti."_s), Variant(1250.5)});
        Table.AppendRecord({Variant(u"C002"_s), Variant(u"Bora Tekstil A.Ş."_s), Variant(-320.0)});
        Table.AppendRecord({Variant(u"C003"_s), Variant(u"Çınar Yapı"_s), Variant(0.0)});
        Source.SetDataSet(&Table);
        Navigator->SetDataSource(&Source);
        Grid = Make<TVTRXDBGrid>(&Form, u"Grid1"_s);
        Grid->setGeometry(4, y0 + 96, 592, 300);
        for (const auto& [name, width] : {std::pair{"KOD", 70}, {"UNVAN", 300}, {"BAKIYE", 120}}) {
            vcl::TColumn* column = Grid->Columns()->Add();
            column->SetFieldName(QLatin1String(name));
            column->SetWidth(width);
        }
        Grid->SetDataSource(&Source);
    }

    // What the form display does for a form it shows.
    void Prepare()
    {
        Genel->KisayolAktarAnamenu(Menu);
        Genel->KisayolAktarForm(ActionKS);
        Genel->KisayolAktarNavigator(ActionDS);
        Genel->NavigatorResimAktar(Navigator);
        if (!Genel->TurkceAraYuz())
            Genel->SetToolBarWidth(Bar);
        Genel->ComboBoxAutoDropDownWidht(Combo);
        Genel->GridParentYukseklikAyarla(Grid, false, 0, 0);
    }

    static QString Keys(int AShortCut) { return vcl::ShortCutToText(AShortCut); }

    vcl::TImageList Glyphs16, Glyphs32;
    vcl::TsDBNavigator Nav16, Nav32;
    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Form;
    vcl::TMainMenu* Menu = nullptr;
    vcl::TActionList* ActionKS = nullptr;
    vcl::TActionList* ActionDS = nullptr;
    vcl::TsToolBar* Bar = nullptr;
    vcl::TsDBNavigator* Navigator = nullptr;
    vcl::TsComboBox* Combo = nullptr;
    TVTRXDBGrid* Grid = nullptr;
};

// A picture of a menu's items with their shortcuts.
QImage MenuPicture(const QList<QAction*>& AActions)
{
    QMenu menu;
    for (QAction* action : AActions) {
        menu.addAction(action);
        // The texts of actions do not show their shortcuts in a menu that is not theirs.
        action->setShortcutVisibleInContextMenu(true);
    }
    menu.popup(QPoint(0, 0));
    Pump();
    const QImage picture = menu.grab().toImage();
    menu.hide();
    return picture;
}

TEST_F(KisayolFormTest, TheFormTakesItsShortcutsHintsAndWidthsFromTheUsersFiles)
{
    Form.show();
    Form.activateWindow();
    Pump();
    Prepare();
    Pump();

    // The main menu: the file's keys; an item the file leaves out has none.
    QStringList menuKeys;
    for (const char* name : {"MnYeni", "MnKaydet", "MnCikis", "MnBul"})
        menuKeys << Keys(qobject_cast<vcl::TMenuItem*>(vcl::FindComponent(&Form, QLatin1String(name)))->ShortCut());
    EXPECT_EQ(menuKeys, QStringList({u"Ctrl+N"_s, u"Ctrl+S"_s, QString(), u"Ctrl+F"_s}));
    // The form's actions: the section's keys; one without a key keeps its own.
    QStringList formKeys;
    for (int i = 0; i < ActionKS->ActionCount(); ++i)
        formKeys << Keys(ActionKS->Actions(i)->ShortCut());
    EXPECT_EQ(formKeys, QStringList({u"F9"_s, u"Ctrl+P"_s, u"Esc"_s}));
    // The record actions: the file's keys; a key the file lacks gives none.
    QStringList recordKeys;
    for (int i = 0; i < ActionDS->ActionCount(); ++i)
        recordKeys << Keys(ActionDS->Actions(i)->ShortCut());
    EXPECT_EQ(recordKeys, QStringList({u"PgUp"_s, u"PgDn"_s, u"Ins"_s, u"Ctrl+Del"_s, u"F10"_s, QString(), QString()}));
    // The navigator is higher than 32 pixels: the large template's glyphs and keyed hints.
    EXPECT_EQ(Navigator->Images(), &Glyphs32);
    EXPECT_EQ(Navigator->Hints().at(vcl::nbInsert), u"Kayıt Ekle (Ins)"_s);
    EXPECT_EQ(Navigator->Hints().at(vcl::nbCancel), u"Vazgeç ()"_s);
    // The tool bar fits its parent; the combo's list is as wide as its widest item needs.
    EXPECT_LE(Bar->width(), 600);
    EXPECT_TRUE(Bar->Buttons(0)->Caption().endsWith(u".."_s));
    EXPECT_EQ(Bar->Buttons(2)->Caption(), u"Sil"_s);
    const int widest = TVtGenelCmp::GetTextWidth(&Form, u"Hem alıcı hem satıcı olan yurt dışı cariler"_s);
    EXPECT_EQ(Combo->view()->minimumWidth(), widest + 40);
    // Three records and the titles.
    EXPECT_EQ(Grid->height(), (Grid->RowsHeight() + 1) * 4 + 15);

    // The picture: the form, the opened file menu, the actions, a navigator hint, the combo's list.
    const QImage form = Form.grab().toImage();
    QMenu* fileMenu = Menu->Items()->Items(0)->SubMenu();
    ASSERT_NE(fileMenu, nullptr);
    fileMenu->popup(Form.mapToGlobal(QPoint(0, 0)));
    Pump();
    const QImage opened = fileMenu->grab().toImage();
    fileMenu->hide();
    QList<QAction*> actions;
    for (vcl::TActionList* list : {ActionKS, ActionDS})
        for (int i = 0; i < list->ActionCount(); ++i)
            actions << list->Actions(i);
    const QImage keys = MenuPicture(actions);
    QToolTip::showText(Navigator->mapToGlobal(QPoint(0, 0)), Navigator->Buttons(vcl::nbInsert)->toolTip(), Navigator);
    Pump();
    QImage hint;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            hint = window->grab().toImage();
    QToolTip::hideText();
    Combo->showPopup();
    Pump();
    const QImage list = Combo->view()->window()->grab().toImage();
    Combo->hidePopup();

    const int side = std::max({opened.width(), keys.width(), hint.width(), list.width()}) + 16;
    QImage sheet(form.width() + side, std::max(form.height(), opened.height() + keys.height() + hint.height() +
                                                                  list.height() + 40),
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, form);
    int y = 8;
    for (const QImage& part : {opened, keys, hint, list}) {
        p.drawImage(form.width() + 8, y, part);
        y += part.height() + 10;
    }
    p.end();
    EXPECT_FALSE(hint.isNull());
    EXPECT_TRUE(test::LooksDrawn(sheet));
    EXPECT_TRUE(test::SavePreview(sheet, u"kisayol_form.png"_s));
}

}  // namespace
}  // namespace vt
