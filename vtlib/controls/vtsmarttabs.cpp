// The smart tab strip: construction, settings and the tab list.
#include "vtlib/controls/vtsmarttabs.h"

#include "vtlib/controls/formeventcontrol.h"
#include "vtlib/controls/mycomboedit.h"
#include "vtlib/controls/smarttabspainter.h"

#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/timer.h"

#include <QDateTime>
#include <QPainter>
#include <QResizeEvent>

namespace vt {

// The binding of a child form to the smart tab strip: the tab follows the form's activation,
// title and freeing.
class TSmartTabsFormEvent : public TFormEventControl {
public:
    // A tab titled with the form's title and holding the form is added and then made active.
    TSmartTabsFormEvent(vcl::TForm* AForm, TVtSmartTabs* ATabs) : TFormEventControl(AForm, true), FAsSmartTabs(ATabs)
    {
        ATabs->AddObject(Title(), AForm);
        ATabs->ActiveTabObj(AForm);
    }

protected:
    // catch (...) drops any exception, so the form's activation goes on.
    void FormActivated() override
    {
        // Following the activation must never stop the form's own handling of it.
        try {
            if (FAsSmartTabs)
                FAsSmartTabs->ActiveTabObj(FFormKey);
        } catch (...) {
        }
    }
    void FormShown() override { Retitle(); }
    void TitleChanged() override { Retitle(); }
    // Only caFree removes the tab; other close actions keep it.
    void FormClosed(vcl::TCloseAction Action) override
    {
        if (Action == vcl::caFree && FAsSmartTabs)
            FAsSmartTabs->DeleteTab(FFormKey);
    }

private:
    void Retitle()
    {
        if (FAsSmartTabs)
            FAsSmartTabs->ReplaceTitle(Title(), FFormKey);
    }

    // As a QPointer this becomes null once the strip is freed, and every handler then does
    // nothing.
    QPointer<TVtSmartTabs> FAsSmartTabs;
};

// The parent is AParent, or else the owner when the owner is a widget. The fixed height is
// FLayout.FTabOffsetTop + 26. SetActiveTab(0) on the empty list takes its fallback branch, so no
// TabChanged fires. InCreate is cleared only at the end, so AddObject stays quiet during
// construction.
TVtSmartTabs::TVtSmartTabs(QObject* AOwner, QWidget* AParent)
    : QWidget(AParent ? AParent : qobject_cast<QWidget*>(AOwner)), FTabs(std::make_unique<TStringList>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    resize(150, 30);
    setFixedHeight(FLayout.FTabOffsetTop + 26);
    FTabs->OnChange = [this](TStringList*) { update(); };
    SetActiveTab(0);
    ScrollTimer = new vcl::TTimer(this);
    ScrollTimer->SetEnabled(false);
    ScrollTimer->SetInterval(25);
    ScrollTimer->OnTimer = [this](vcl::TTimer&) { ScrollTimerTimer(); };
    FHintTimer = new vcl::TTimer(this);
    FHintTimer->SetInterval(20);
    FHintTimer->OnTimer = [this](vcl::TTimer&) { HintTimerTimer(); };
    CreateSearchBox();
    vcl::SetAlign(this, vcl::alTop);
    InCreate = false;
}

TVtSmartTabs::~TVtSmartTabs()
{
    ReleaseSearch();
    delete FDefPopup.data();
}

QString TVtSmartTabs::About() const
{
    return QStringLiteral("TVtSmartTabs s1.00");
}

vcl::TImageList* TVtSmartTabs::Images() const
{
    return FImages;
}

// Signals from the old list to this strip are disconnected, so a replaced list no longer causes
// repaints.
void TVtSmartTabs::SetImages(vcl::TImageList* AValue)
{
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = AValue;
    if (AValue)
        connect(AValue, &vcl::TImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

qint64 TVtSmartTabs::Now() const
{
    // FClock, when set, replaces the wall clock in milliseconds.
    return FClock ? FClock() : QDateTime::currentMSecsSinceEpoch();
}

// --- layout -------------------------------------------------------------------------------

int TVtSmartTabs::TabAreaWidth() const
{
    // A visible search box is taken off the tab area. For example, a width of 500 with a 150-pixel
    // box leaves 350.
    const bool boxShown = FAramaBtnEdit && !FAramaBtnEdit->isHidden();
    return width() - (boxShown ? FAramaBtnEdit->width() : 0);
}

int TVtSmartTabs::CountPinned() const
{
    int pinned = 0;
    for (int i = 0; i < FTabs->Count(); ++i)
        if (TabPinned(i))
            ++pinned;
    return pinned;
}

// The widget state is copied into FLayout before vt::CalcLayout runs. The returned reference is
// FLayout itself, so GetTabAtXY hit-tests a freshly computed layout.
TSmartTabsLayout& TVtSmartTabs::CalcLayout()
{
    FLayout.TabAreaWidth = TabAreaWidth();
    FLayout.Height = height();
    FLayout.Count = FTabs->Count();
    FLayout.ShowButton = FShowButton;
    FLayout.ShowClose = FShowClose;
    FLayout.AutoHideClose = FCloseHide;
    FLayout.FTabOffset = FTabOffset;
    vt::CalcLayout(FLayout, CountPinned());
    return FLayout;
}

void TVtSmartTabs::ScrollToTab(int AScrollIndex)
{
    vt::ScrollToTab(FLayout, AScrollIndex);
}

void TVtSmartTabs::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlaceSearchBox();
    // Selecting the active tab again after a resize scrolls it back into view, and it also fires
    // TabChanged.
    if (FTabs->Count() > 0 && FLayout.FActiveTab >= 0)
        SetActiveTab(FLayout.FActiveTab);
}

void TVtSmartTabs::paintEvent(QPaintEvent*)
{
    // The strip image replaces the widget's pixels in Source mode, which suits
    // WA_OpaquePaintEvent; the grey line at y = 27 is then drawn over it.
    const QImage strip = TSmartTabsPainter(*this).PaintStrip();
    QPainter canvas(this);
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    canvas.drawImage(0, 0, strip);
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setPen(QColor(0x99, 0x99, 0x99));
    canvas.drawLine(0, 27, width(), 27);
}

// --- the tab list -------------------------------------------------------------------------

void TVtSmartTabs::TabChanged()
{
    if (OnTabChange)
        OnTabChange(this);
}

TStringList* TVtSmartTabs::Tabs()
{
    // On the first call only, a list holding nothing but the About text is cleared.
    if (!TabTemizlendi) {
        if (FTabs->Count() == 1 && FTabs->Strings(0) == About())
            FTabs->Clear();
        TabTemizlendi = true;
    }
    return FTabs.get();
}

// SetTabs always fires TabChanged, and SetActiveTab may fire it as well. With an empty list,
// SetActiveTab(-1) takes its fallback and sets the active tab to 0.
void TVtSmartTabs::SetTabs(const TStringList& ATabs)
{
    FTabs->Assign(ATabs);
    CalcLayout();
    if (FLayout.FActiveTab > FTabs->Count() - 1)
        SetActiveTab(FTabs->Count() - 1);
    TabChanged();
}

vcl::TForm* TVtSmartTabs::TabForm(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FTabs->Count())
        return nullptr;
    // qobject_cast gives nullptr when the tab's object is not a form.
    return qobject_cast<vcl::TForm*>(static_cast<QObject*>(FTabs->Objects(AIndex)));
}

void TVtSmartTabs::AddForm(vcl::TForm* AForm)
{
    // Null forms and forms that already have a tab are ignored; the binding object is made with
    // new.
    if (AForm && FindTabIndex(AForm) < 0)
        new TSmartTabsFormEvent(AForm, this);
}

int TVtSmartTabs::AddTab(const QString& ATab)
{
    return AddObject(ATab, nullptr);
}

// Text starting with FPinnedStr goes to the end of the pinned block; other text is appended. For
// example, with two pinned tabs a new pinned tab lands at index 2. UniqueConnection keeps one
// destroyed link per object.
int TVtSmartTabs::AddObject(const QString& ATab, QObject* AObject)
{
    // A tab's object that goes takes its tab with it.
    if (AObject)
        connect(AObject, &QObject::destroyed, this, &TVtSmartTabs::ObjectGone, Qt::UniqueConnection);
    int index;
    if (!FPinnedStr.isEmpty() && ATab.startsWith(FPinnedStr)) {
        index = CountPinned();
        FTabs->InsertObject(index, ATab, AObject);
    } else {
        index = FTabs->AddObject(ATab, AObject);
    }
    FLayout.FActiveTab = index;
    CalcLayout();
    if (FLayout.ScrollMode && index >= FLayout.FPinnedTabs)
        ScrollToTab(index - FLayout.FPinnedTabs);
    if (!InCreate)
        TabChanged();
    update();
    return index;
}

void TVtSmartTabs::ObjectGone(QObject* AObject)
{
    // This runs from the destroyed signal, so only the pointer is compared and the object is not
    // used.
    DeleteTab(static_cast<const QObject*>(AObject));
}

void TVtSmartTabs::InsertTab(int AIndex, const QString& ATab)
{
    InsertObj(AIndex, ATab, nullptr);
}

void TVtSmartTabs::InsertObj(int AIndex, const QString& ATab, QObject* AObject)
{
    // AIndex must name an existing tab, so this cannot append and does nothing on an empty list.
    if (AIndex < 0 || AIndex >= FTabs->Count())
        return;
    if (AObject)
        connect(AObject, &QObject::destroyed, this, &TVtSmartTabs::ObjectGone, Qt::UniqueConnection);
    FTabs->InsertObject(AIndex, ATab, AObject);
    CalcLayout();
    int index = AIndex;
    const int pinned = FLayout.FPinnedTabs;
    // This keeps pinned tabs in a single leading block. A pinned tab inserted past the block moves
    // to its last slot, and an unpinned tab inserted inside the block moves just after it.
    if (TabPinned(index) && index > pinned - 1) {
        FTabs->Move(index, pinned - 1);
        index = pinned - 1;
    } else if (!TabPinned(index) && index < pinned) {
        FTabs->Move(index, pinned);
        index = pinned;
    }
    FLayout.FActiveTab = index;
    CalcLayout();
    if (FLayout.ScrollMode && index >= pinned)
        ScrollToTab(index - pinned);
    TabChanged();
    update();
}

int TVtSmartTabs::FindTabIndex(const QObject* AObject) const
{
    return AObject ? FTabs->IndexOfObject(AObject) : -1;
}

bool TVtSmartTabs::ReplaceTitle(const QString& ATitle, const QObject* AObject)
{
    const int index = FindTabIndex(AObject);
    if (index < 0)
        return false;
    FTabs->SetStrings(index, ATitle);
    update();
    return true;
}

bool TVtSmartTabs::ActiveTabObj(const QObject* AObject)
{
    const int index = FindTabIndex(AObject);
    if (index < 0)
        return false;
    SetActiveTab(index);
    return true;
}

void TVtSmartTabs::DeleteTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= FTabs->Count())
        return;
    FTabs->Delete(AIndex);
    const int count = FTabs->Count();
    // The active index is clamped to the last tab, or 0 when no tab is left, and a hot index
    // beyond the list is cleared.
    if (FLayout.FActiveTab > count - 1)
        FLayout.FActiveTab = std::max(count - 1, 0);
    if (FHotIdx >= count)
        FHotIdx = -1;
    TabChanged();
    if (count == 0)
        FLayout.FPinnedTabs = 0;
    CalcLayout();
    if (FLayout.ScrollMode && FLayout.FActiveTab >= FLayout.FPinnedTabs) {
        // When the last tab becomes active, ScrollOff is reset before scrolling, as SetActiveTab
        // does.
        if (FLayout.FActiveTab == count - 1)
            FLayout.ScrollOff = 0;
        ScrollToTab(FLayout.FActiveTab - FLayout.FPinnedTabs);
    }
    update();
}

bool TVtSmartTabs::DeleteTab(const QObject* AObject)
{
    const int index = FindTabIndex(AObject);
    if (index < 0)
        return false;
    DeleteTab(index);
    return true;
}

int TVtSmartTabs::GetTabAtXY(int X, int Y)
{
    return vt::GetTabAtXY(CalcLayout(), X, Y);
}

bool TVtSmartTabs::TabPinned(int AIndex) const
{
    // With an empty FPinnedStr no tab counts as pinned.
    if (AIndex < 0 || AIndex >= FTabs->Count() || FPinnedStr.isEmpty())
        return false;
    return FTabs->Strings(AIndex).startsWith(FPinnedStr);
}

QString TVtSmartTabs::GetTabName(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FTabs->Count())
        return QString();
    const QString text = FTabs->Strings(AIndex);
    // A pinned tab's name drops the prefix, and SetTabName adds it back.
    return TabPinned(AIndex) ? text.mid(FPinnedStr.size()) : text;
}

void TVtSmartTabs::SetTabName(int AIndex, const QString& AName)
{
    if (AIndex < 0 || AIndex >= FTabs->Count())
        return;
    FTabs->SetStrings(AIndex, TabPinned(AIndex) ? FPinnedStr + AName : AName);
}

void TVtSmartTabs::PinTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= FTabs->Count() || TabPinned(AIndex) || FPinnedStr.isEmpty())
        return;
    const int block = CountPinned();
    const QString text = FPinnedStr + FTabs->Strings(AIndex);
    FTabs->Move(AIndex, block);
    FTabs->SetStrings(block, text);
    // The tabs between the block's end and AIndex each move right by one. For example, with a
    // block of 2, pinning tab 5 makes an active tab 3 become 4.
    int& active = FLayout.FActiveTab;
    if (active == AIndex)
        active = block;
    else if (active >= block && active < AIndex && active < FTabs->Count() - 1)
        ++active;
    CalcLayout();
    update();
}

void TVtSmartTabs::UnPinTab(int AIndex)
{
    if (!TabPinned(AIndex))
        return;
    // After the move the block shrinks by one. For example, with 3 pinned tabs, unpinning tab 0
    // moves it to index 2, and an active tab 1 becomes 0.
    const int block = CountPinned() - 1;
    const QString text = FTabs->Strings(AIndex).mid(FPinnedStr.size());
    FTabs->Move(AIndex, block);
    FTabs->SetStrings(block, text);
    int& active = FLayout.FActiveTab;
    if (active == AIndex)
        active = block;
    else if (active > AIndex && active <= block && active > 0)
        --active;
    CalcLayout();
    update();
}

void TVtSmartTabs::SetActiveTab(int AValue)
{
    // An out-of-range value sets the active tab to 0 without firing TabChanged, and scrolls to the
    // start only when no tab is pinned.
    if (AValue >= 0 && AValue < FTabs->Count()) {
        FLayout.FActiveTab = AValue;
        CalcLayout();
        if (FLayout.ScrollMode && AValue >= FLayout.FPinnedTabs) {
            if (AValue == FTabs->Count() - 1)
                FLayout.ScrollOff = 0;
            ScrollToTab(AValue - FLayout.FPinnedTabs);
        }
        update();
        TabChanged();
        return;
    }
    FLayout.FActiveTab = 0;
    CalcLayout();
    if (FLayout.ScrollMode && FLayout.FPinnedTabs == 0)
        ScrollToTab(0);
    update();
}

}  // namespace vt
