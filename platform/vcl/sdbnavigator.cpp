/*
 * Builds the navigator's ten buttons in TNavigateBtn order and keeps their enabled state in step
 * with the data set. A private data link calls UpdateButtons on every activation, state, data set
 * or record change. A click runs BtnClick inside CallEventHandler. BtnClick calls BeforeAction,
 * performs the data set operation, refreshes the buttons and then calls OnClick. Glyphs come from
 * an optional image list; a button without one shows symbol text.
 */
#include "platform/vcl/sdbnavigator.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/messagebox.h"

#include <QHBoxLayout>
#include <QIcon>

namespace vt::vcl {

namespace {

// kButtonNames, kDefaultHints and kSymbols are indexed by TNavigateBtn, so their order must match
// the enum's ten values.
const char* const kButtonNames[] = {"First", "Prior", "Next", "Last", "Insert",
                                    "Delete", "Edit", "Post", "Cancel", "Refresh"};
const char* const kDefaultHints[] = {"First record", "Prior record", "Next record", "Last record",
                                     "Insert record", "Delete record", "Edit record", "Post edit",
                                     "Cancel edit", "Refresh data"};
// Drawn when no image list gives the button a glyph.
const char* const kSymbols[] = {"|◀", "◀", "▶", "▶|", "+", "−", "✎", "✓", "✕", "↻"};

}  // namespace

// Hears the data set's state and position.
class TsDBNavigator::Link : public db::TDataLink {
public:
    explicit Link(TsDBNavigator* navigator) : FNavigator(navigator) {}

protected:
    // Each notification recomputes every button, whatever changed.
    void ActiveChanged() override { FNavigator->UpdateButtons(); }
    void EditingChanged() override { FNavigator->UpdateButtons(); }
    void DataSetChanged() override { FNavigator->UpdateButtons(); }
    void RecordChanged(db::TField*) override { FNavigator->UpdateButtons(); }

private:
    TsDBNavigator* FNavigator;
};

TNavButton::TNavButton(TNavigateBtn AIndex, QWidget* AParent) : QToolButton(AParent), FIndex(AIndex)
{
    setObjectName(QLatin1String(kButtonNames[AIndex]));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    UpdateText();
}

void TNavButton::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    UpdateText();
}

void TNavButton::SetShowCaption(bool AValue)
{
    FShowCaption = AValue;
    UpdateText();
}

void TNavButton::UpdateText()
{
    // A shown, non-empty caption wins; otherwise the symbol appears only when there is no icon, so
    // an image replaces the symbol text.
    if (FShowCaption && !FCaption.isEmpty())
        setText(FCaption);
    else
        setText(icon().isNull() ? QString::fromUtf8(kSymbols[FIndex]) : QString());
}

TsDBNavigator::TsDBNavigator(QWidget* AParent) : QFrame(AParent), FLink(std::make_unique<Link>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Buttons are appended in enum order, so FButtons[i] is the button for TNavigateBtn(i);
    // Buttons, Hints and VisibleButtons rely on this.
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        auto* button = new TNavButton(TNavigateBtn(i), this);
        button->setToolTip(QLatin1String(kDefaultHints[i]));
        SetOwner(button, this);
        layout->addWidget(button);
        // A refused post or delete is told, as the application does for an event's error.
        connect(button, &QToolButton::clicked, this,
                [this, i] { CallEventHandler([this, i] { BtnClick(TNavigateBtn(i)); }); });
        FButtons.append(button);
    }
    resize(240, 25);
    // With no data source yet, every button starts disabled.
    UpdateButtons();
}

TsDBNavigator::~TsDBNavigator() = default;

void TsDBNavigator::resizeEvent(QResizeEvent* AEvent)
{
    QFrame::resizeEvent(AEvent);
    if (OnResize)
        CallEventHandler([this] { OnResize(this); });
}

db::TDataSource* TsDBNavigator::DataSource() const
{
    return FLink->DataSource();
}

void TsDBNavigator::SetDataSource(db::TDataSource* AValue)
{
    FLink->SetDataSource(AValue);
    UpdateButtons();
}

QStringList TsDBNavigator::Hints() const
{
    QStringList hints;
    for (const TNavButton* button : FButtons)
        hints.append(button->toolTip());
    return hints;
}

void TsDBNavigator::SetHints(const QStringList& AValue)
{
    for (int i = 0; i < AValue.size() && i < FButtons.size(); ++i)
        FButtons[i]->setToolTip(AValue[i]);
}

void TsDBNavigator::SetVisibleButtons(int AValue)
{
    FVisibleButtons = AValue;
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setVisible(AValue & (1 << i));
}

void TsDBNavigator::SetImages(TImageList* AValue)
{
    // Disconnecting the old list stops its changes from redrawing this navigator's glyphs.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = AValue;
    if (FImages)
        connect(FImages, &TImageList::changed, this, &TsDBNavigator::UpdateGlyphs);
    UpdateGlyphs();
}

void TsDBNavigator::SetFirstImageIndex(int AValue)
{
    FFirstImageIndex = AValue;
    UpdateGlyphs();
}

void TsDBNavigator::UpdateGlyphs()
{
    for (int i = 0; i < FButtons.size(); ++i) {
        // No list, or a null bitmap at FirstImageIndex + i, leaves the button without an icon.
        const QPixmap glyph = FImages ? FImages->GetBitmap(FFirstImageIndex + i) : QPixmap();
        FButtons[i]->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
        // Re-applying ShowCaption runs UpdateText, so the symbol text appears or goes with the
        // icon.
        FButtons[i]->SetShowCaption(FButtons[i]->ShowCaption());
    }
}

void TsDBNavigator::UpdateButtons()
{
    // An inactive link counts as no data set, which disables every button below.
    db::TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    const bool browsing = ds && ds->State() == db::dsBrowse;
    const bool editing = ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert);
    // The link's ReadOnly also counts: a read-only link on an editable data set still disables
    // insert, delete, edit, post and cancel.
    const bool canModify = ds && ds->CanModify() && !FLink->ReadOnly();
    const bool empty = !ds || ds->IsEmpty();
    // First and Prior share the Bof test; Next and Last share the Eof test.
    FButtons[nbFirst]->setEnabled(ds && !ds->Bof());
    FButtons[nbPrior]->setEnabled(ds && !ds->Bof());
    FButtons[nbNext]->setEnabled(ds && !ds->Eof());
    FButtons[nbLast]->setEnabled(ds && !ds->Eof());
    FButtons[nbInsert]->setEnabled(canModify);
    FButtons[nbDelete]->setEnabled(canModify && browsing && !empty);
    FButtons[nbEdit]->setEnabled(canModify && browsing && !empty);
    FButtons[nbPost]->setEnabled(canModify && editing);
    FButtons[nbCancel]->setEnabled(canModify && editing);
    FButtons[nbRefresh]->setEnabled(ds && browsing);
}

void TsDBNavigator::BtnClick(TNavigateBtn AIndex)
{
    db::TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    if (!ds)
        return;
    // EAbort from BeforeAction or from the action ends the click quietly, with no button update
    // and no OnClick. Other exceptions propagate to the caller, which for a click is
    // CallEventHandler.
    try {
        if (BeforeAction)
            BeforeAction(*this, AIndex);
        switch (AIndex) {
        case nbFirst: ds->First(); break;
        case nbPrior: ds->Prior(); break;
        case nbNext: ds->Next(); break;
        case nbLast: ds->Last(); break;
        case nbInsert: ds->Insert(); break;
        case nbEdit: ds->Edit(); break;
        case nbPost: ds->Post(); break;
        case nbCancel: ds->Cancel(); break;
        case nbRefresh: ds->Refresh(); break;
        case nbDelete:
            // With ConfirmDelete off the record is deleted at once; otherwise only OK deletes it,
            // and Cancel still ends as a completed click with OnClick.
            if (!FConfirmDelete || MessageBox(QStringLiteral("Delete record?"), Application().Title(),
                                              MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
                ds->Delete();
            break;
        }
    } catch (const EAbort&) {
        return;
    }
    UpdateButtons();
    if (OnClick)
        OnClick(*this, AIndex);
}

}  // namespace vt::vcl
