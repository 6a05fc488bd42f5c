/*
 * Builds a test form holding one control of each kind, with a data grid and a navigator reading a
 * three-record in-memory table through a data source. Put makes every object: widgets are created
 * on a parent widget, everything else on an owner object, and both are passed to SetOwner and
 * given an object name. The constructor defines, creates and fills the table and binds the source
 * before the navigator and grid are pointed at it. The destructor tears down the form while the
 * table and source still exist.
 */
#include "platform/vcl/tests/everycontrol.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/slistview.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/treeview.h"

#include <QPainter>

namespace vt::vcl::test {

namespace {

// Returns the new object typed as T, so callers can set type-specific properties straight away.
template <class T>
T* Put(QObject* owner, QWidget* parent, const char* name, QRect bounds = QRect())
{
    T* control;
    // The branch is decided at compile time, so a non-widget type such as the timer or the action
    // never needs a constructor taking a QWidget*. Widgets get the parent widget and the rest get
    // the owner object, which is why the menu item, action list, action, image list and timer pass
    // nullptr as parent.
    if constexpr (std::is_base_of_v<QWidget, T>)
        control = new T(parent);
    else
        control = new T(owner);
    // Owner and parent are passed separately, so ownership is set through SetOwner for every
    // object, even one whose parent widget differs or is nullptr.
    SetOwner(control, owner);
    control->setObjectName(QLatin1String(name));
    // A default QRect() is invalid, so leaving bounds out keeps the geometry the control was
    // constructed with.
    if constexpr (std::is_base_of_v<QWidget, T>)
        if (bounds.isValid())
            control->setGeometry(bounds);
    return control;
}

// One solid colour fills the whole 16 by 16 pixmap, which is enough for a button glyph or an image
// list entry.
QPixmap Square(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

}  // namespace

TEveryControlForm::TEveryControlForm() : Form(std::make_unique<TForm>())
{
    Table.FieldDefs().Add("NAME", db::ftString, 20);
    Table.FieldDefs().Add("CITY", db::ftString, 20);
    Table.FieldDefs().Add("QTY", db::ftInteger);
    // The table is created only after all three field definitions are added, and records are
    // appended only once it exists.
    Table.CreateDataSet();
    Table.AppendRecord({"Ayşe", "Ankara", 3});
    Table.AppendRecord({"Burak", "Bursa", 5});
    Table.AppendRecord({"Cem", "Çorum", 8});
    // Puts the cursor on the first record, Ayşe, before any control is bound to the source.
    Table.First();
    Source.SetDataSet(&Table);

    TForm* form = Form.get();
    form->setObjectName(QStringLiteral("EveryControlF"));
    form->SetCaption(QStringLiteral("Her denetim"));
    form->SetClientWidth(640);
    form->SetClientHeight(560);

    auto* header = Put<TsPanel>(form, form, "Header", QRect(0, 0, 640, 30));
    header->SetAlign(alTop);
    header->SetBevelOuter(bvLowered);
    header->SetBevelWidth(2);
    header->SetCaption(QStringLiteral("Başlık"));

    // The frame sits to the right of the left column, at x 330, with a box outline so it shows up
    // in pictures.
    auto* frame = Put<TFrame>(form, form, "Frame1", QRect(330, 40, 300, 40));
    frame->setFrameStyle(QFrame::Box);
    // The frame is both owner and parent here, so the label's bounds are in the frame's
    // coordinates, not the form's.
    auto* inFrame = Put<TsLabel>(frame, frame, "FrameLabel", QRect(8, 10, 10, 10));
    inFrame->SetCaption(QStringLiteral("Sıralanacak Alanlar"));

    auto* label = Put<TsLabel>(form, form, "LabelAdi", QRect(10, 40, 10, 10));
    label->SetCaption(QStringLiteral("&Adı"));
    auto* check = Put<TsCheckBox>(form, form, "CheckDSA", QRect(10, 60, 10, 10));
    check->SetCaption(QStringLiteral("Bu mesajı bir daha gösterme"));
    auto* combo = Put<TsComboBox>(form, form, "ComboSIRA1", QRect(10, 90, 150, 24));
    combo->SetItems({QStringLiteral("Birinci"), QStringLiteral("İkinci")});
    combo->SetItemIndex(1);
    auto* list = Put<TsListBox>(form, form, "ListBox1", QRect(170, 90, 150, 60));
    list->SetItems({QStringLiteral("Sunucu"), QStringLiteral("İstemci")});
    auto* memo = Put<TsMemo>(form, form, "MemoTeam", QRect(330, 90, 300, 60));
    memo->SetText(QStringLiteral("bir\r\niki"));
    auto* radio = Put<TRadioGroup>(form, form, "RadioGroup1", QRect(10, 160, 150, 90));
    radio->SetCaption(QStringLiteral("Kurulum Tipi"));
    radio->SetItems({QStringLiteral("Sunucu"), QStringLiteral("İstemci")});
    radio->SetItemIndex(0);
    auto* tree = Put<TTreeView>(form, form, "TreeView1", QRect(170, 160, 150, 90));
    TTreeNode* root = tree->Items().AddChild(nullptr, QStringLiteral("Programlar"));
    tree->Items().AddChild(root, QStringLiteral("Muhasebe"));
    tree->expandAll();
    auto* listView = Put<TsListView>(form, form, "ListView1", QRect(330, 160, 300, 90));
    // Both columns are added before the item, so the single subitem string fills the second
    // column.
    listView->Columns()->Add()->SetCaption(QStringLiteral("Program Adı"));
    listView->Columns()->Add()->SetCaption(QStringLiteral("Yüklü Sürüm"));
    listView->AddItem(QStringLiteral("Kurulum"), {QStringLiteral("26.02.07")});
    // The navigator and the grid below share Source, so they both move over the same three
    // records.
    auto* navigator = Put<TsDBNavigator>(form, form, "Navigator", QRect(10, 260, 300, 25));
    navigator->SetDataSource(&Source);
    auto* tool = Put<TToolButton>(form, form, "ToolButton1", QRect(320, 260, 80, 25));
    tool->SetCaption(QStringLiteral("Yenile"));
    auto* edit = Put<TLabeledEdit>(form, form, "Arama", QRect(420, 280, 200, 24));
    edit->BoundLabel()->SetCaption(QStringLiteral("Hızlı arama..."));
    edit->SetTextHint(QStringLiteral("Ara"));

    auto* grid = Put<TDBGrid>(form, form, "Grid", QRect(10, 310, 620, 130));
    grid->SetDataSource(&Source);
    // Columns are added CITY first and NAME second, with their own titles; QTY is given no column.
    TColumn* city = grid->Columns()->Add();
    city->SetFieldName(QStringLiteral("CITY"));
    city->Title()->SetCaption(QStringLiteral("Şehir"));
    TColumn* name = grid->Columns()->Add();
    name->SetFieldName(QStringLiteral("NAME"));
    name->Title()->SetCaption(QStringLiteral("Ad"));
    name->SetWidth(120);

    // OK carries mrOk and is the default button, while the bitmap button below carries mrCancel
    // and is the cancel button with a red glyph.
    auto* ok = Put<TButton>(form, form, "ButtonTamam", QRect(450, 450, 80, 28));
    ok->SetCaption(QStringLiteral("Tamam"));
    ok->setToolTip(QStringLiteral("Kaydet ve kapat"));
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = Put<TsBitBtn>(form, form, "ButtonIptal", QRect(540, 450, 90, 28));
    cancel->SetCaption(QStringLiteral("İptal"));
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetGlyph(Square(Qt::red));

    auto* status = Put<TsStatusBar>(form, form, "StatusBar1", QRect(0, 0, 640, 22));
    status->Panels()->Add()->SetText(QStringLiteral("Hazır"));
    // Items(0) is the panel added on the line above; the second panel keeps its default width.
    status->Panels()->Items(0)->SetWidth(120);
    status->Panels()->Add()->SetText(QStringLiteral("Sürüm"));

    // Non-visual components get nullptr as parent and are tied to the form only through SetOwner.
    auto* menuItem = Put<TMenuItem>(form, nullptr, "TumunuSec");
    menuItem->SetCaption(QStringLiteral("&Tümünü Seç"));
    auto* actions = Put<TActionList>(form, nullptr, "ActionList1");
    auto* close = Put<TAction>(form, nullptr, "Kapat");
    close->SetCaption(QStringLiteral("Kapat"));
    close->SetShortCut(27);
    actions->AddAction(close);
    auto* images = Put<TImageList>(form, nullptr, "ImgList_x24");
    images->Add(Square(Qt::darkGreen));
    // Disabled so that it never fires while tests walk or draw the form.
    auto* timer = Put<TTimer>(form, nullptr, "TimerProgramYukle");
    timer->SetEnabled(false);
}

TEveryControlForm::~TEveryControlForm()
{
    // Resetting here runs the form's teardown, with every control it owns, while the Table and
    // Source members are still alive.
    Form.reset();  // the grid and the navigator let go of the data source first
}

}  // namespace vt::vcl::test
