/*
 * Builds and runs the two-list chooser form. The constructor lays out the controls and wires the
 * buttons to the move handlers. FormShow fills the texts and lists from the linked
 * TVtDualListDialog. Every move, whether from a button, the space key or a drop, goes through
 * MoveSelected, which moves the items with MoveSelectedItems and then re-enables the buttons with
 * SetButtons. eventFilter watches both lists and their viewports, so it sees keys as well as drags
 * and drops.
 */
#include "vtlib/controls/vtduallistboxf.h"

#include "platform/vcl/application.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/button.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/vtduallistdialog.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace vt {

namespace {

int SelectedCount(const QListWidget* AList)
{
    return int(AList->selectedItems().size());
}

// The lowest row that is selected, or -1.
int FirstSelected(const QListWidget* AList)
{
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->isSelected())
            return i;
    return -1;
}

}  // namespace

void MoveSelectedItems(QListWidget* ASource, QListWidget* ATarget)
{
    // The first selected row is taken before anything moves, so the selection afterwards can land
    // at the same place.
    const int index = FirstSelected(ASource);
    {
        // The source's signals are held while items leave it, so its itemSelectionChanged does not
        // fire once for each removed item.
        const QSignalBlocker sourceQuiet(ASource);
        // FirstSelected is read again after each removal, because takeItem shifts the rows below
        // up; the loop ends when no selected row is left.
        for (int row = FirstSelected(ASource); row >= 0; row = FirstSelected(ASource)) {
            ATarget->addItem(ASource->item(row)->text());
            // takeItem only unlinks the item, so it is deleted here; the target gets a new item
            // with the same text.
            delete ASource->takeItem(row);
        }
    }
    if (ASource->isEnabled() && !ASource->isHidden())
        ASource->setFocus();
    const int count = ASource->count();
    if (count > 0) {
        // With five items and rows 1 and 3 moved, index is 1 and count is 3, so row 1 is selected;
        // moving rows 3 and 4 gives min(3, 2) = 2, the new last row.
        const int at = index < 0 ? 0 : std::min(index, count - 1);
        ASource->setCurrentRow(at, QItemSelectionModel::ClearAndSelect);
    }
}

TVtDualListBoxF::TVtDualListBoxF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("VtDualListBoxF"));
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    vcl::SetControlColor(this, vcl::clBtnFace);
    setFont(Tahoma(11, true));
    SetClientWidth(419);
    SetClientHeight(320);

    VTFormHeader1 = CreateFormHeader(this, this);
    vcl::TsPanel* header = VTFormHeader1->Panel();
    header->setObjectName(QStringLiteral("VTFormHeader1"));
    header->SetAlign(vcl::alTop);
    header->resize(header->width(), 30);
    header->SetBevelOuter(vcl::bvLowered);
    header->SetBevelWidth(2);
    header->SetCaption(QStringLiteral(" "));
    header->SetSkinSection(QStringLiteral("TOOLBAR"));
    VTFormHeader1->SetTitleFont(Tahoma(19, true));
    VTFormHeader1->SetTitleFontColor(vcl::clWhite);

    Bevel1 = Owned(this, new vcl::TsBevel(this), "Bevel1");
    Bevel1->setGeometry(1, 36, 410, 249);

    // Both labels share their top, size and placeholder caption; only the left edge differs.
    const auto label = [this](const char* AName, int ALeft) {
        auto* result = Owned(this, new vcl::TsLabel(this), AName);
        result->SetAutoSize(false);
        result->setGeometry(ALeft, 41, 180, 13);
        result->SetCaption(QStringLiteral("..."));
        return result;
    };
    Label1 = label("Label1", 11);
    Label2 = label("Label2", 227);

    // The two lists are built alike: extended selection, sorted, dragging both ways, white
    // background and black text.
    const auto list = [this](const char* AName, int ALeft) {
        auto* result = Owned(this, new vcl::TsListBox(this), AName);
        result->setGeometry(ALeft, 57, 180, 219);
        result->setSelectionMode(QAbstractItemView::ExtendedSelection);
        result->SetSorted(true);
        result->setDragEnabled(true);
        result->setDragDropMode(QAbstractItemView::DragDrop);
        result->viewport()->setAcceptDrops(true);
        result->setPalette([result] {
            QPalette palette = result->palette();
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Text, Qt::black);
            return palette;
        }());
        result->installEventFilter(this);
        // The filter is also set on the viewport, because drags and drops arrive at the viewport
        // while keys arrive at the list.
        result->viewport()->installEventFilter(this);
        // A click and any change of selection both re-enable the arrow buttons.
        result->OnClick = [this](vcl::TsListBox&) { SetButtons(); };
        connect(result, &QListWidget::itemSelectionChanged, this, [this] { SetButtons(); });
        return result;
    };
    ListBox1 = list("ListBox1", 11);

    const auto arrow = [this](const char* AName, const char* ACaption, int ATop) {
        auto* result = Owned(this, new vcl::TButton(QString::fromLatin1(ACaption), this), AName);
        result->setGeometry(197, ATop, 26, 26);
        result->setCursor(Qt::PointingHandCursor);
        result->setFont(Tahoma(12, true));
        return result;
    };
    IncBtn = arrow("IncBtn", ">", 59);
    IncAllBtn = arrow("IncAllBtn", ">>", 91);
    ExclBtn = arrow("ExclBtn", "<", 124);
    ExclAllBtn = arrow("ExclAllBtn", "<<", 156);
    ListBox2 = list("ListBox2", 227);

    OkBtn = Owned(this, new vcl::TButton(QStringLiteral("Tamam"), this), "OkBtn");
    OkBtn->setGeometry(78, 287, 130, 30);
    OkBtn->SetDefault(true);
    OkBtn->SetModalResult(vcl::mrOk);
    CancelBtn = Owned(this, new vcl::TButton(QStringLiteral("İptal"), this), "CancelBtn");
    CancelBtn->setGeometry(210, 287, 130, 30);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(vcl::mrCancel);

    // The tab order of the designer: the lists and the buttons between them, then OK and Cancel.
    QWidget::setTabOrder(ListBox1, IncBtn);
    QWidget::setTabOrder(IncBtn, IncAllBtn);
    QWidget::setTabOrder(IncAllBtn, ExclBtn);
    QWidget::setTabOrder(ExclBtn, ExclAllBtn);
    QWidget::setTabOrder(ExclAllBtn, ListBox2);
    QWidget::setTabOrder(ListBox2, OkBtn);
    QWidget::setTabOrder(OkBtn, CancelBtn);

    IncBtn->OnClick = [this](vcl::TButton&) { IncBtnClick(); };
    IncAllBtn->OnClick = [this](vcl::TButton&) { IncAllBtnClick(); };
    ExclBtn->OnClick = [this](vcl::TButton&) { ExclBtnClick(); };
    ExclAllBtn->OnClick = [this](vcl::TButton&) { ExclAllBtnClick(); };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    DoCreate();
}

TVtDualListBoxF::~TVtDualListBoxF() = default;

void TVtDualListBoxF::FormShow()
{
    // The window caption follows the main form's title when there is a main form.
    if (QWidget* main = vcl::Application().MainForm())
        SetCaption(main->windowTitle());
    // VtDualListDialog is a QPointer, so without a live chooser the form keeps its placeholder
    // captions and empty lists.
    if (TVtDualListDialog* dialog = VtDualListDialog) {
        VTFormHeader1->SetTitle(dialog->Title());
        Label1->SetCaption(dialog->Label1Caption());
        Label2->SetCaption(dialog->Label2Caption());
        OkBtn->SetCaption(dialog->Caption_BtnOK());
        CancelBtn->SetCaption(dialog->Caption_BtnCnc());
        ListBox1->clear();
        ListBox1->addItems(dialog->List1());
        ListBox2->clear();
        ListBox2->addItems(dialog->List2());
        if (IVtGenel* genel = dialog->VtGenel.Get())
            genel->ControlDilYukle(this);
    }
    // This runs after the lists are refilled, because their counts decide which buttons are
    // enabled.
    SetButtons();
}

void TVtDualListBoxF::SetButtons()
{
    IncBtn->setEnabled(ListBox1->count() > 0 && SelectedCount(ListBox1) > 0);
    IncAllBtn->setEnabled(ListBox1->count() > 0);
    ExclBtn->setEnabled(ListBox2->count() > 0 && SelectedCount(ListBox2) > 0);
    ExclAllBtn->setEnabled(ListBox2->count() > 0);
}

void TVtDualListBoxF::MoveSelected(QListWidget* ASource, QListWidget* ATarget)
{
    MoveSelectedItems(ASource, ATarget);
    SetButtons();
}

void TVtDualListBoxF::IncBtnClick()
{
    MoveSelected(ListBox1, ListBox2);
}

void TVtDualListBoxF::IncAllBtnClick()
{
    // Selecting everything first lets the move-all button reuse the same path as a single move.
    ListBox1->selectAll();
    MoveSelected(ListBox1, ListBox2);
}

void TVtDualListBoxF::ExclBtnClick()
{
    MoveSelected(ListBox2, ListBox1);
}

void TVtDualListBoxF::ExclAllBtnClick()
{
    ListBox2->selectAll();
    MoveSelected(ListBox2, ListBox1);
}

bool TVtDualListBoxF::ListBoxDragOver(QListWidget* ASender, QObject* ASource) const
{
    // A drag within one list, or from anywhere else, is refused.
    return (ASender == ListBox1 && ASource == ListBox2) || (ASender == ListBox2 && ASource == ListBox1);
}

void TVtDualListBoxF::ListBox1DragDrop(QListWidget* ASender, QObject* ASource)
{
    if (!ListBoxDragOver(ASender, ASource))
        return;
    // The cast holds because ListBoxDragOver has matched ASource to the other list.
    MoveSelected(static_cast<QListWidget*>(ASource), ASender);
}

bool TVtDualListBoxF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The list and its viewport both map to that list; any other watched object goes to the form's
    // own filter.
    QListWidget* list = AWatched == ListBox1 || AWatched == ListBox1->viewport() ? static_cast<QListWidget*>(ListBox1)
                        : AWatched == ListBox2 || AWatched == ListBox2->viewport()
                            ? static_cast<QListWidget*>(ListBox2)
                            : nullptr;
    if (!list)
        return vcl::TForm::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::KeyPress:
        // Space on the list works as its arrow button, and it is kept from the list even when that
        // button is disabled.
        if (AWatched == list && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space) {
            vcl::TButton* button = list == ListBox1 ? IncBtn : ExclBtn;
            if (button->isEnabled())
                list == ListBox1 ? IncBtnClick() : ExclBtnClick();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(AEvent);
        if (ListBoxDragOver(list, drag->source())) {
            // A copy as far as the view knows: the move is ours, so the source view removes nothing.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(AEvent);
        QObject* source = drop->source();
        // The drop is reported as a copy, like the drag; MoveSelected removes the items from the
        // source itself.
        if (ListBoxDragOver(list, source)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            ListBox1DragDrop(list, source);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

}  // namespace vt
