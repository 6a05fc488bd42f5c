// The smart tab strip's menu search: the search box at the strip's right end, which grows from
// 80 to 240 pixels while the user searches, its results shown below it through the popup host,
// and the strip's form's keys that steer the results while the box has the focus.
//
// The search machinery is made when the strip is loaded (vcl::EndLoading, or Loaded called by
// the code that builds the form). The results form is one for the whole program, shared by the
// strips that use it and freed with the last of them.
#include "vtlib/controls/vtsmarttabs.h"

#include "vtlib/controls/f_smarttabsf.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/menusearch.h"
#include "vtlib/controls/mycomboedit.h"
#include "vtlib/controls/popupform.h"
#include "vtlib/controls/vtpopup.h"

#include "platform/rtl/ownerkept.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvimagelistbox.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/timer.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vt {

namespace {

constexpr int cIdleWidth = 80;
constexpr int cSearchWidth = 240;
constexpr int cIdleColor = 10921638;
constexpr int cSearchColor = 16744448;

// The one results form, shared by the strips that use it.
std::weak_ptr<TF_SmartTabsF>& SharedResults()
{
    static std::weak_ptr<TF_SmartTabsF> results;
    return results;
}

std::shared_ptr<TF_SmartTabsF> TakeResults()
{
    std::shared_ptr<TF_SmartTabsF> results = SharedResults().lock();
    if (!results) {
        results = std::shared_ptr<TF_SmartTabsF>(new TF_SmartTabsF, [](TF_SmartTabsF* AForm) { delete AForm; });
        SharedResults() = results;
    }
    return results;
}

// The class-level helpers of the helper component; nullptr while none was ever plugged in.
IVtGenel* ClassServices()
{
    try {
        return &VtGenelClass();
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString Upper(const QString& AText, bool ALatin)
{
    if (IVtGenel* services = ClassServices())
        return ALatin ? services->FUPEng(AText) : services->VtUpperCase(AText);
    return AText.toUpper();
}

void SetTextColor(QWidget* AControl, int ATColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::Text, vcl::ColorToQColor(ATColor));
    AControl->setPalette(palette);
}

}  // namespace

void TVtSmartTabs::CreateSearchBox()
{
    FAramaBtnEdit = new TMyComboEdit(this);
    // The search box is a part of the strip.
    KeepForOwner(FAramaBtnEdit);
    FAramaBtnEdit->setObjectName(QStringLiteral("VtSmartTabsAramaBtnEdit"));
    FAramaBtnEdit->SetText(QStringLiteral("Arama..."));
    // The box has no use for the combo edit's button, and at its idle width the button would
    // leave the placeholder no room.
    FAramaBtnEdit->SetShowButton(false);
    QFont font = FAramaBtnEdit->font();
    font.setBold(true);
    FAramaBtnEdit->setFont(font);
    SetTextColor(FAramaBtnEdit, cIdleColor);
    FAramaBtnEdit->setFocusPolicy(Qt::ClickFocus);
    FAramaBtnEdit->resize(cIdleWidth, FAramaBtnEdit->height());
    AramaDurum = true;
    UpdateSearchBox();
}

void TVtSmartTabs::PlaceSearchBox()
{
    if (!FAramaBtnEdit)
        return;
    // Aligned right inside the strip, 10 pixels from its end, with the usual 3 above and below.
    FAramaBtnEdit->setGeometry(width() - 10 - FAramaBtnEdit->width(), 3, FAramaBtnEdit->width(), height() - 6);
}

void TVtSmartTabs::UpdateSearchBox()
{
    const bool shown = FAramaVisible && FMainMenu;
    FAramaBtnEdit->resize(shown ? cIdleWidth : 0, FAramaBtnEdit->height());
    FAramaBtnEdit->setVisible(shown);
    PlaceSearchBox();
    update();
}

vcl::TMainMenu* TVtSmartTabs::Vt_MainMenu() const
{
    return FMainMenu;
}

void TVtSmartTabs::SetVt_MainMenu(vcl::TMainMenu* AValue)
{
    FMainMenu = AValue;
    UpdateSearchBox();
}

void TVtSmartTabs::SetVt_AramaVisible(bool AValue)
{
    FAramaVisible = AValue;
    UpdateSearchBox();
}

void TVtSmartTabs::Loaded()
{
    if (vcl::ComponentState(this).testFlag(vcl::csDesigning))
        return;
    // The form's keys: while the box has the focus, the keys that move through the results go
    // to the results list. The form keeps the handlers it had; they are called first, and alone
    // once the strip is gone.
    if (auto* form = qobject_cast<vcl::TForm*>(vcl::GetParentForm(this))) {
        FSearchForm = form;
        FOldKeyPreview = form->KeyPreview();
        form->SetKeyPreview(true);
        QPointer<TVtSmartTabs> self = this;
        const bool preview = FOldKeyPreview;
        auto keyDown = std::exchange(form->OnKeyDown, nullptr);
        FFormOldOnKeyDown = keyDown;
        form->OnKeyDown = [self, keyDown, preview](vcl::TForm& Sender, int& Key, Qt::KeyboardModifiers Shift) {
            if (self)
                self->FormKeyDown(Key, Shift);
            else if (preview && keyDown)
                keyDown(Sender, Key, Shift);
        };
        auto shortCut = std::exchange(form->OnShortCut, nullptr);
        FFormOldShortCut = shortCut;
        form->OnShortCut = [self, shortCut](vcl::TForm& Sender, vcl::TShortCut Key, bool& Handled) {
            if (self)
                self->FormShortCut(&Sender, Key, Handled);
            else if (shortCut)
                shortCut(Sender, Key, Handled);
        };
    }
    SetupSearch();
}

void TVtSmartTabs::SetupSearch()
{
    FAramaBtnEdit->OnChange = [this](vcl::TsMaskEdit&) { SearchChange(); };
    FAramaBtnEdit->OnEnter = [this](vcl::TsMaskEdit&) { AramaDurumAyarla(true); };
    FAramaBtnEdit->OnExit = [this](vcl::TsMaskEdit&) { AramaDurumAyarla(false); };
    FAramaBtnEdit->OnKeyPress = [this](vcl::TsMaskEdit&, QChar& Key) { SearchKeyPress(Key); };
    FAramaBtnEdit->installEventFilter(this);
    UpdateSearchBox();
    FTimerAramaBar = new vcl::TTimer(this);
    FTimerAramaBar->SetInterval(1);
    FTimerAramaBar->SetEnabled(false);
    FTimerAramaBar->OnTimer = [this](vcl::TTimer&) { SearchBarTimer(); };
    FResults = TakeResults();
    VtPopupArama = new TVtPopup(this);
    // The box's timer looks at where the focus went (a grown box left for another control
    // collapses); it runs only while the box has something to do.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (FAramaBtnEdit->width() >= cSearchWidth && !AramaDurum)
            FTimerAramaBar->SetEnabled(true);
    });
    SetSearchPlaceholder();
}

void TVtSmartTabs::ReleaseSearch()
{
    // The host gives the results panel back to the results form before either goes.
    delete VtPopupArama;
    VtPopupArama = nullptr;
    if (FResults && FResults->FAsSmartTabs == this)
        FResults->FAsSmartTabs = nullptr;
    FResults.reset();
}

bool TVtSmartTabs::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FAramaBtnEdit && AEvent->type() == QEvent::MouseButtonPress)
        AramaDurumAyarla(true);
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TVtSmartTabs::FocusInSearch() const
{
    return FAramaBtnEdit && QApplication::focusWidget() == FAramaBtnEdit;
}

bool TVtSmartTabs::ResultsShowing() const
{
    return VtPopupArama && VtPopupArama->PopupForm() && VtPopupArama->PopupForm()->isVisible();
}

void TVtSmartTabs::FormShortCut(QObject* ASender, int AKey, bool& AHandled)
{
    if (FFormOldShortCut)
        if (auto* form = qobject_cast<vcl::TForm*>(ASender))
            FFormOldShortCut(*form, vcl::TShortCut(AKey), AHandled);
    // Esc in the box ends the search and goes no further.
    if (AKey == vcl::VK_ESCAPE && FocusInSearch() && !AramaDurum) {
        AramaDurumAyarla(false);
        AHandled = true;
    }
}

void TVtSmartTabs::FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift)
{
    if (FOldKeyPreview && FFormOldOnKeyDown && FSearchForm)
        FFormOldOnKeyDown(*FSearchForm, AKey, AShift);
    if (!FResults || !ResultsShowing() || FResults->JvImageListBox1->Count() == 0 ||
        QApplication::focusWidget() == FResults->JvImageListBox1)
        return;
    const bool ctrl = AShift & Qt::ControlModifier;
    const bool steer = AKey == vcl::VK_PRIOR || AKey == vcl::VK_NEXT || AKey == vcl::VK_UP || AKey == vcl::VK_DOWN ||
                       ((AKey == vcl::VK_END || AKey == vcl::VK_HOME) && ctrl);
    if (!steer)
        return;
    QKeyEvent key(QEvent::KeyPress, vcl::QtKeyOf(AKey), AShift);
    QCoreApplication::sendEvent(FResults->JvImageListBox1, &key);
    if (AKey == vcl::VK_UP || AKey == vcl::VK_DOWN) {
        // The box moves its caret on these keys after this: it goes back where it was.
        const int caret = FAramaBtnEdit->cursorPosition();
        QPointer<TMyComboEdit> box = FAramaBtnEdit;
        vcl::PostCall(this, [box, caret] {
            if (box)
                box->setCursorPosition(caret);
        });
    }
}

void TVtSmartTabs::AramaDurumAyarla(bool AEnable)
{
    if (AEnable) {
        AramaDurum = false;
    } else {
        HideSearchResults();
        AramaDurum = true;
        if (FocusInSearch()) {
            auto* frame = qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
            vcl::TForm* child = frame ? frame->ActiveMDIChild() : nullptr;
            if (QWidget* control = child ? child->focusWidget() : nullptr)
                control->setFocus(Qt::OtherFocusReason);
        }
    }
    if (FTimerAramaBar)
        FTimerAramaBar->SetEnabled(true);
}

void TVtSmartTabs::SetSearchPlaceholder()
{
    IVtGenel* genel = DefaultVtGenel();
    FAramaBtnEdit->SetText((genel ? genel->_(QStringLiteral("Arama")) : QStringLiteral("Arama")) + QStringLiteral("..."));
}

void TVtSmartTabs::RefreshData()
{
    if (IVtGenel* genel = DefaultVtGenel()) {
        const QString file = genel->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini");
        if (QFileInfo::exists(file)) {
            if (!MainMenu_MacroList)
                MainMenu_MacroList = std::make_unique<TStringList>();
            // A file that cannot be read leaves the texts as they were.
            try {
                TStringList fresh;
                fresh.LoadFromFile(file);
                MainMenu_MacroList->Assign(fresh);
            } catch (const std::exception&) {
            }
        }
    }
    SetSearchPlaceholder();
}

void TVtSmartTabs::SearchBarTimer()
{
    TMyComboEdit* box = FAramaBtnEdit;
    if (!isVisible() || !FResults || box->isHidden()) {
        FTimerAramaBar->SetEnabled(false);
        return;
    }
    if (!FocusInSearch() && QApplication::focusWidget() != FResults->JvImageListBox1 && box->width() >= cSearchWidth)
        AramaDurum = true;
    const bool expanding = !AramaDurum;
    if ((expanding && box->width() >= cSearchWidth) || (!expanding && box->width() <= cIdleWidth)) {
        FTimerAramaBar->SetEnabled(false);
        return;
    }
    if (vcl::SkinManagerActive()) {
        box->resize(expanding ? cSearchWidth : cIdleWidth, box->height());
        PlaceSearchBox();
        update();
        return;
    }
    if (expanding)
        box->clear();
    const int width = box->width();
    // The steps land on 100, then on every 20 up to 240, and back down to 80.
    const int step = width < 0 ? 0 : width <= 10 ? 5 : width < 100 ? 10 : 20;
    box->resize(width + (expanding ? step : -step), box->height());
    PlaceSearchBox();
    if (expanding && box->width() >= cSearchWidth) {
        SetTextColor(box, cSearchColor);
        box->setFocus(Qt::OtherFocusReason);
        FResults->PanelPopupAramaSonuc->resize(box->width(), 275);
    }
    if (!expanding && box->width() <= cIdleWidth) {
        SetSearchPlaceholder();
        HideSearchResults();
        SetTextColor(box, cIdleColor);
        box->setCursorPosition(0);
    }
    update();
}

void TVtSmartTabs::SearchKeyPress(QChar& AKey)
{
    if (!AKey.isNull() && AKey.isLetter())
        AKey = Upper(QString(AKey), false).at(0);
    if (AKey == QChar(13)) {
        if (ResultsShowing() && FResults->JvImageListBox1->Count() > 0)
            RunSelectedResult();
        else
            FAramaBtnEdit->selectAll();
    } else if (AKey == QChar(27)) {
        HideSearchResults();
    }
}

void TVtSmartTabs::RunSelectedResult()
{
    if (FResults) {
        FResults->FAsSmartTabs = this;
        FResults->RunSelected();
    }
}

void TVtSmartTabs::SearchChange()
{
    if (!FResults || !FMainMenu || AramaDurum || FAramaBtnEdit->Text().trimmed().isEmpty())
        return;
    FResults->FAsSmartTabs = this;
    vcl::TJvImageListBox* list = FResults->JvImageListBox1;
    TMenuSearchTexts texts;
    texts.FUPEng = [](const QString& s) { return Upper(s, true); };
    texts.VtUpperCase = [](const QString& s) { return Upper(s, false); };
    texts.Shortcuts = MainMenu_MacroList.get();
    texts.MatchShortcuts = DefaultVtGenel() != nullptr;
    IVtGenel* services = ClassServices();
    if (services)
        texts.ShownCaption = [services](const QString& ACaption) { return services->AccellTemizle(ACaption); };
    list->setUpdatesEnabled(false);
    list->clear();
    list->SetImages(FMainMenu->Images());
    const QString key = MenuSearchKey(FAramaBtnEdit->Text(), texts);
    for (vcl::TMenuItem* item : SearchMenuItems(FMainMenu->Items(), key, texts))
        list->AddItem(MenuSearchShownCaption(item, texts), item->ImageIndex(), item);
    if (list->Count() > 0)
        list->SetItemIndex(0);
    list->setUpdatesEnabled(true);
    if (FAramaBtnEdit->width() > cSearchWidth - 1)
        ShowSearchResults();
}

void TVtSmartTabs::ShowSearchResults()
{
    TF_SmartTabsF* results = FResults.get();
    if (!results || !VtPopupArama)
        return;
    if (results->JvImageListBox1->Count() == 0 || FAramaBtnEdit->Text().trimmed().isEmpty()) {
        HideSearchResults();
    } else if (!VtPopupArama->PopupForm()) {
        VtPopupArama->ShowPopup(results->PanelPopupAramaSonuc, FAramaBtnEdit, vcl::alBottom);
        VtPopupArama->NotClosePopup = true;
    } else if (!VtPopupArama->PopupForm()->isVisible()) {
        VtPopupArama->PopupForm()->show();
        PlaceSearchResults();
    }
    if (!AramaDurum) {
        // The popup took the activation as it showed: the box's window takes it back.
        FAramaBtnEdit->activateWindow();
        FAramaBtnEdit->setFocus(Qt::OtherFocusReason);
        FAramaBtnEdit->end(false);
    }
}

void TVtSmartTabs::PlaceSearchResults()
{
    QWidget* panel = FResults->PanelPopupAramaSonuc;
    const QPoint p = VtPopupArama->ControlPositionAyarla(panel, FAramaBtnEdit, vcl::alBottom);
    const QPoint q = VtPopupArama->PositionTasmaAyarla(p, panel);
    VtPopupArama->PopupForm()->move(q.x() - 2, q.y() - 2);
}

void TVtSmartTabs::HideSearchResults()
{
    // Hidden, not closed: the popup stays for the next search.
    if (VtPopupArama && VtPopupArama->PopupForm())
        VtPopupArama->PopupForm()->hide();
}

}  // namespace vt
