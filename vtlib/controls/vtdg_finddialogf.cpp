/*
 * Builds the find dialog in code and runs its searches. Find detaches the data set's after-scroll
 * handler through TDetachedWalk, walks the records cell by cell with SearchForward or
 * SearchBackward, and then either leaves the hit record current or returns to the bookmark it
 * started from. The state shared across calls is FindFirst, Finding, IsStop and LastFoundIndex:
 * FormShow and EditFINDChange reset it, Find sets and clears it, and KapatExecute sets IsStop,
 * which the walks read between columns and after handling the window's messages. After each search
 * Timer1 fires once to bring the grid's form forward.
 */
#include "vtlib/controls/vtdg_finddialogf.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/mdirequests.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtdetachedwalk_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

namespace {

QPointer<TVTDG_FindDialogF>& TheDialog()
{
    // A QPointer clears itself when the dialog is destroyed, so ExecuteFindDialog then makes a new
    // one and VTDG_FindDialogF returns nullptr.
    static QPointer<TVTDG_FindDialogF> dialog;
    return dialog;
}

constexpr int kVK_F2 = vcl::VK_F1 + 1;
constexpr int kVK_F3 = vcl::VK_F1 + 2;

db::TDataSet* DataSetOf(const TVTRXDBGrid* AGrid)
{
    // Yields nullptr for no grid and for a grid without a data source, so callers need only one
    // check.
    return AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
}

// Runs an event's step; its failure is shown as the application shows an event's failure.
template <class TStep>
void Guarded(TStep AStep)
{
    // Only std::exception is caught; anything else leaves the event handler.
    try {
        AStep();
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    }
}

}  // namespace

TVTDG_FindDialogF::TVTDG_FindDialogF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("VTDG_FindDialogF"));
    SetCaption(QStringLiteral("Metin Ara"));
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons(vcl::biSystemMenu);
    SetFormStyle(vcl::fsStayOnTop);
    SetPosition(vcl::poMainFormCenter);
    vcl::SetControlColor(this, vcl::clBtnFace);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    SetClientWidth(362);
    SetClientHeight(92);

    // The form is built here in code; Owned registers each part under the given name with this
    // form as owner.
    Label1 = Owned(this, new vcl::TsLabel(QStringLiteral("Aranacak Kelime"), this), "Label1");
    Label1->move(8, 8);
    EditFIND = Owned(this, new vcl::TsMaskEdit(this), "EditFIND");
    EditFIND->setGeometry(8, 26, 346, 22);

    ActionList1 = Owned(this, new vcl::TActionList(), "ActionList1");
    const auto action = [this](const char* AName, const QString& ACaption, int AShortCut) {
        auto* result = Owned(this, new vcl::TAction(), AName);
        result->SetCaption(ACaption);
        result->SetShortCut(AShortCut);
        ActionList1->AddAction(result);
        return result;
    };
    FindPrior = action("FindPrior", QStringLiteral("Öncekini Bul"), kVK_F2);
    FindNext = action("FindNext", QStringLiteral("Sonrakini Bul"), kVK_F3);
    Kapat = action("Kapat", QStringLiteral("Kapat"), vcl::VK_ESCAPE);
    FindPrior->OnExecute = [this](vcl::TAction&) { Guarded([this] { Find(false); }); };
    FindNext->OnExecute = [this](vcl::TAction&) { Guarded([this] { Find(true); }); };
    Kapat->OnExecute = [this](vcl::TAction&) { KapatExecute(); };

    const auto button = [this](const char* AName, vcl::TAction* AAction, int ALeft) {
        auto* result = Owned(this, new vcl::TsBitBtn(this), AName);
        result->setGeometry(ALeft, 58, 112, 28);
        result->SetAction(AAction);
        return result;
    };
    BtnFindPrior = button("BtnFindPrior", FindPrior, 8);
    BtnFindNext = button("BtnFindNext", FindNext, 125);
    BtnKapat = button("BtnKapat", Kapat, 242);

    Timer1 = Owned(this, new vcl::TTimer(), "Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(10);
    Timer1->OnTimer = [this](vcl::TTimer&) { Timer1Timer(); };

    EditFIND->OnChange = [this](vcl::TsMaskEdit&) { EditFINDChange(); };
    EditFIND->OnKeyPress = [this](vcl::TsMaskEdit&, QChar& Key) {
        // The key is cleared so the edit does not handle Enter itself. With empty text FindNext is
        // disabled, and Enter then reaches the edit unchanged.
        if (Key == QChar(vcl::VK_RETURN) && FindNext->isEnabled()) {
            Key = QChar();
            FindNext->Execute();
        }
    };
    QWidget::setTabOrder(EditFIND, BtnFindPrior);
    QWidget::setTabOrder(BtnFindPrior, BtnFindNext);
    QWidget::setTabOrder(BtnFindNext, BtnKapat);

    OnShow = [this](vcl::TForm&) { FormShow(); };
    OnClose = [this](vcl::TForm&, vcl::TCloseAction&) {
        // A hint may still be showing from an earlier miss.
        if (IVtGenel* genel = Genel(); genel && genel->BalloonHint())
            genel->BalloonHint()->CancelHint();
    };
    // Starts with the find actions disabled, because the edit is still empty.
    EditFINDChange();
    DoCreate();
}

TVTDG_FindDialogF::~TVTDG_FindDialogF()
{
    // Without this, a grid destroyed after the dialog would call the lambda on a dialog that no
    // longer exists.
    disconnect(FGridGone);
}

void TVTDG_FindDialogF::SetDBGrid(TVTRXDBGrid* AValue)
{
    // Drops the old grid's connection, so that the destruction of a grid this dialog no longer
    // searches cannot close it.
    disconnect(FGridGone);
    FDBGrid = AValue;
    if (AValue)
        FGridGone = connect(AValue, &QObject::destroyed, this, [this] {
            // The grid is half gone: closing must not ask it for its helper component.
            FDBGrid = nullptr;
            if (isVisible())
                Close();
        });
}

IVtGenel* TVTDG_FindDialogF::Genel() const
{
    if (FDBGrid)
        if (IVtGenel* linked = VtGenelOf(FDBGrid->VtGenel1()))
            return linked;
    return DefaultVtGenel();
}

QString TVTDG_FindDialogF::Translated(const QString& AText) const
{
    IVtGenel* genel = Genel();
    return genel ? genel->_(AText) : AText;
}

QString TVTDG_FindDialogF::UpperCase(const QString& AText) const
{
    IVtGenel* genel = Genel();
    return genel ? genel->VtUpperCase(AText) : VtGenelClass().VtUpperCase(AText);
}

void TVTDG_FindDialogF::FormShow()
{
    FindFirst = true;
    Finding = false;
    LastFoundIndex = -1;
    SetCaption(Translated(QStringLiteral("Metin Ara")));
    EditFIND->SetText(QString());
    EditFIND->setFocus();
}

void TVTDG_FindDialogF::EditFINDChange()
{
    // Text made only of spaces counts as empty. Any change of text restarts the next search at the
    // first record.
    const bool any = !EditFIND->Text().trimmed().isEmpty();
    FindNext->setEnabled(any);
    FindPrior->setEnabled(any);
    FindFirst = true;
    LastFoundIndex = -1;
}

void TVTDG_FindDialogF::KapatExecute()
{
    // The running search sees IsStop at its next column check or after its next message pass, and
    // then returns -1.
    if (Finding)
        IsStop = true;
    else
        Close();
}

bool TVTDG_FindDialogF::Matches(int AColumn, const QString& AText) const
{
    // FDBGrid must be set. AText is already upper-cased by Find, so only the field's text is
    // upper-cased here.
    const db::TField* field = FDBGrid->Columns()->Items(AColumn)->Field();
    // Wide-string fields are string fields here too; numbers, dates and memos are not searched.
    return dynamic_cast<const db::TStringField*>(field) && UpperCase(field->Text()).contains(AText);
}

bool TVTDG_FindDialogF::KeepsGoing(const db::TDataSet* ADataSet) const
{
    // The window's messages may have stopped the search, or taken the grid or its records away.
    return !IsStop && FDBGrid && ADataSet && ADataSet->Active() && DataSetOf(FDBGrid) == ADataSet;
}

int TVTDG_FindDialogF::SearchForward(db::TDataSet& ADataSet, const QString& AText)
{
    // The data set may be destroyed while messages are handled; the QPointer then turns null and
    // KeepsGoing stops the walk.
    QPointer<db::TDataSet> dataSet = &ADataSet;
    // On the first search the first record is checked from the selected column onwards, not from
    // column 0. Later searches start one column past the last hit, so the same cell is not found
    // again. Example: 4 columns, selected 1, not first: columns 2 and 3, then columns 0 to 3 of
    // each following record.
    int column = std::max(FDBGrid->SelectedIndex(), 0);
    if (FindFirst)
        ADataSet.First();
    else
        ++column;
    for (;;) {
        for (; column < FDBGrid->Columns()->Count(); ++column) {
            if (IsStop)
                return -1;
            if (Matches(column, AText))
                return column;
        }
        vcl::Application().ProcessMessages();
        if (!KeepsGoing(dataSet))
            return -1;
        ADataSet.Next();
        // Eof after Next means the last record has already been checked, so the search ends as a
        // miss.
        if (ADataSet.Eof())
            return -1;
        column = 0;
    }
}

int TVTDG_FindDialogF::SearchBackward(db::TDataSet& ADataSet, const QString& AText)
{
    QPointer<db::TDataSet> dataSet = &ADataSet;
    const int selected = FDBGrid->SelectedIndex();
    // Example: selected 0 gives column -1, so the inner loop is skipped and the walk moves
    // straight to the prior record. No selection starts at the last column. FindFirst is not used
    // in this direction.
    int column = selected < 0 ? FDBGrid->Columns()->Count() - 1 : selected - 1;
    for (;;) {
        // The clamp keeps the index valid if the grid lost columns while messages were handled.
        for (column = std::min(column, FDBGrid->Columns()->Count() - 1); column >= 0; --column) {
            if (IsStop)
                return -1;
            if (Matches(column, AText))
                return column;
        }
        vcl::Application().ProcessMessages();
        if (!KeepsGoing(dataSet))
            return -1;
        ADataSet.Prior();
        if (ADataSet.Bof())
            return -1;
        column = FDBGrid->Columns()->Count() - 1;
    }
}

void TVTDG_FindDialogF::Find(bool AForward)
{
    // Guards against a second Find started from inside ProcessMessages, for example by F3 during a
    // search.
    if (Finding)
        return;
    db::TDataSet* dataSet = DataSetOf(FDBGrid);
    if (!dataSet || !dataSet->Active())
        return;
    Finding = true;
    IsStop = false;
    // However the search ends, the dialog is ready for the next one.
    struct TReady {
        TVTDG_FindDialogF* Dialog;
        // Runs on every way out of Find, including an exception from the walk. After any search, a
        // hit or a miss, the next one continues from the grid's current cell.
        ~TReady()
        {
            Dialog->Kapat->SetCaption(Dialog->Translated(QStringLiteral("Kapat")));
            Dialog->IsStop = false;
            Dialog->Finding = false;
            Dialog->FindFirst = false;
        }
    } ready{this};
    Kapat->SetCaption(Translated(QStringLiteral("Dur")));
    const QString text = UpperCase(EditFIND->Text());

    QPointer<db::TDataSet> searched = dataSet;
    // Taken before the walk, so that a miss can put the records back where they were.
    const db::TBookmark start = dataSet->GetBookmark();
    int hit = -1;
    {
        // The walk ends with this block, so controls and the after-scroll handler are back before
        // the grid is told its new column. After a miss the walk's destructor gives them back
        // without calling the handler.
        TDetachedWalk walk(*dataSet);
        hit = AForward ? SearchForward(*dataSet, text) : SearchBackward(*dataSet, text);
        if (hit < 0 && searched && searched->Active() && searched->BookmarkValid(start))
            searched->GotoBookmark(start);
        if (hit >= 0)
            walk.Finish();
    }
    LastFoundIndex = hit;
    // The grid may have gone during the search.
    if (!FDBGrid)
        return;
    if (hit >= 0) {
        // The grid shows the hit's record once its controls are back, then its cell.
        FDBGrid->SetSelectedIndex(hit);
        // A short delay on a hit; after a miss the grid's form comes forward only after 2000 ms,
        // so the message can be read first.
        Timer1->SetInterval(10);
        Timer1->SetEnabled(true);
        return;
    }
    if (IVtGenel* genel = Genel())
        genel->MesajBilgi(Translated(QStringLiteral("Aranan kelime bulunamadı.")), 2, this);
    Timer1->SetInterval(2000);
    Timer1->SetEnabled(true);
}

void TVTDG_FindDialogF::Timer1Timer()
{
    // Disabled first, so that each search produces a single activation.
    Timer1->SetEnabled(false);
    if (!isVisible() || !FDBGrid)
        return;
    QWidget* form = vcl::GetParentForm(FDBGrid);
    auto* child = qobject_cast<vcl::TForm*>(form);
    auto* main = qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
    // An MDI child is activated through its main form by a posted request; any other form is
    // raised directly.
    if (child && child->FormStyle() == vcl::fsMDIChild && main && main->FormStyle() == vcl::fsMDIForm) {
        main->activateWindow();
        vcl::PostMDIActivate(child);
    } else if (form) {
        form->raise();
        form->activateWindow();
    }
}

TVTDG_FindDialogF* VTDG_FindDialogF()
{
    return TheDialog();
}

void ExecuteFindDialog(TVTRXDBGrid* AGrid)
{
    if (!AGrid)
        return;
    QPointer<TVTDG_FindDialogF>& dialog = TheDialog();
    // Owned by the application, so the dialog outlives the grid that first asked for it.
    if (!dialog)
        dialog = new TVTDG_FindDialogF(vcl::Application().AsOwner());
    dialog->SetDBGrid(AGrid);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace vt
