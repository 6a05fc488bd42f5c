// The panel family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_panel.h"

#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/k_panelpopupformf.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/image32.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/tabsheet.h"

#include <QWidget>

#include <algorithm>
#include <memory>

namespace vt {

namespace {

// Switches the skin's form-hide animation off for as long as it lives.
class TNoHideAnimation {
public:
    TNoHideAnimation() : FManager(vcl::SkinManagerActive() ? vcl::TsSkinManager::DefaultManager() : nullptr)
    {
        if (FManager) {
            FWas = FManager->AnimEffects.FormHide.Active;
            FManager->AnimEffects.FormHide.Active = false;
        }
    }
    ~TNoHideAnimation()
    {
        if (FManager)
            FManager->AnimEffects.FormHide.Active = FWas;
    }

private:
    QPointer<vcl::TsSkinManager> FManager;
    bool FWas = true;
};

// The picture window's form: no larger than the work area, at least 300 square, with APicture
// ("Image1") filling it.
template <class T>
T* PictureWindow(vcl::TForm& AForm, T* APicture)
{
    const QRect area = vcl::Application().WorkArea();
    AForm.setObjectName(QStringLiteral("FotoForm"));
    AForm.resize(100, 100);
    AForm.SetBorderIcons(vcl::biSystemMenu);
    AForm.Constraints()->SetMaxWidth(area.width());
    AForm.Constraints()->SetMaxHeight(area.height());
    AForm.Constraints()->SetMinWidth(300);
    AForm.Constraints()->SetMinHeight(300);
    APicture->setObjectName(QStringLiteral("Image1"));
    vcl::SetOwner(APicture, &AForm);
    vcl::SetAlign(APicture, vcl::alClient);
    return APicture;
}

// The 1 x 1 button that lets Esc close a dialog.
void AddEscapeButton(vcl::TForm* AForm)
{
    auto* button = new vcl::TButton(AForm);
    button->setObjectName(QStringLiteral("ButtonIptal"));
    button->SetModalResult(vcl::mrCancel);
    button->SetCancel(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(0, 0, 1, 1);
    button->lower();
}

QString MainFormCaption()
{
    QWidget* main = vcl::Application().MainForm();
    return main ? main->windowTitle() : QString();
}

}  // namespace

TVtGenelCmpPanel::TVtGenelCmpPanel() = default;
TVtGenelCmpPanel::~TVtGenelCmpPanel() = default;

TK_PanelPopupFormF* TVtGenelCmpPanel::PanelPopupForm() const
{
    return qobject_cast<TK_PanelPopupFormF*>(FPanelPopupForm.data());
}

TVtGenelCmp& TVtGenelCmpPanel::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

int TVtGenelCmpPanel::PanelFormGoster(QWidget* Panel, const QString& Title, bool OldWH, bool FormHeaderVisible,
                                      bool AInvaliDate)
{
    if (!Panel)
        return vcl::mrNone;
    TNoHideAnimation noAnimation;
    const QPointer<QWidget> oldParent = Panel->parentWidget();
    const int oldWidth = Panel->width();
    const int oldHeight = Panel->height();

    auto dialog = std::make_unique<vcl::TForm>(vcl::Application().AsOwner());
    dialog->setObjectName(QStringLiteral("PanelForm"));
    new vcl::TsSkinProvider(dialog.get());
    dialog->SetCaption(MainFormCaption());
    dialog->SetBorderStyle(vcl::bsDialog);
    dialog->SetBorderIcons(vcl::biSystemMenu);
    dialog->SetPosition(vcl::poScreenCenter);

    auto* header = new TVTFormHeader(dialog.get(), dialog.get());
    header->setObjectName(QStringLiteral("VTFormHeader1"));
    header->SetTitle(Title);
    if (Cmp().GetTamrixVersion() == 9) {
        header->SetStartColor(9260032);
        header->SetEndColor(15790320);
        header->SetTitleFontColor(TVTFormHeader::clWhite);
    }
    if (!FormHeaderVisible) {
        header->resize(header->width(), 0);
        header->hide();
    }
    const int headerHeight = header->height();

    dialog->SetClientWidth(oldWidth + 5);
    dialog->SetClientHeight(headerHeight + oldHeight + 10);
    vcl::SetAlign(Panel, vcl::alClient);
    vcl::SetParent(Panel, dialog.get());
    Panel->show();
    AddEscapeButton(dialog.get());

    // The panel goes back whatever the dialog ends with.
    int result = vcl::mrNone;
    auto giveBack = [&] {
        Panel->hide();
        vcl::SetAlign(Panel, vcl::alNone);
        vcl::SetParent(Panel, oldParent);
        if (OldWH)
            Panel->resize(oldWidth, oldHeight);
        else
            Panel->resize(dialog->ClientWidth() - 5, dialog->ClientHeight() - headerHeight - 10);
    };
    try {
        Cmp().ControlDilYukle(dialog.get());
        result = dialog->ShowModal();
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
    dialog.reset();
    if (AInvaliDate)
        ThemeControlRefresh(vcl::Owner(Panel));
    return result;
}

QPoint TVtGenelCmpPanel::PopupPosition(const QPoint& AControlTopLeft, int AControlHeight, const QSize& APopupSize,
                                       const QRect& AWorkArea)
{
    const int bottomEdge = AControlTopLeft.y() + AControlHeight;
    int left = AControlTopLeft.x();
    int top = bottomEdge + 1;
    if (left + APopupSize.width() > AWorkArea.width())
        left = AWorkArea.width() - APopupSize.width() - 10;
    if (top + APopupSize.height() > AWorkArea.height()) {
        top = AWorkArea.height() - APopupSize.height() - 10;
        if (top <= bottomEdge && top + APopupSize.height() >= bottomEdge)
            top = AControlTopLeft.y() - APopupSize.height() - 1;
    }
    return QPoint(left, top);
}

void TVtGenelCmpPanel::PanelPopupGoster(vcl::TsPanel* Panel, QWidget* PositionComp, const QString& Title,
                                        bool ShowTitle, bool ActivateForm)
{
    if (!Panel || !PositionComp)
        return;
    TNoHideAnimation noAnimation;
    // A popup closed before has given its panel back and is of no more use.
    if (TK_PanelPopupFormF* previous = PanelPopupForm(); previous && previous->Closed)
        previous->deleteLater();

    auto* popup = new TK_PanelPopupFormF(&Cmp());
    FPanelPopupForm = popup;
    vcl::TsPanel* header = popup->VTFormHeader1->Panel();
    header->setVisible(ShowTitle);
    popup->ExTsPanel = Panel;
    popup->ExTsPanelOldParent = Panel->parentWidget();
    vcl::SetParent(Panel, popup);
    Panel->move(0, ShowTitle ? header->height() + 1 : 1);
    Panel->show();
    vcl::SetAlign(header, vcl::alNone);
    header->setGeometry(0, 0, Panel->width(), header->height());
    // The popup takes the size of what it shows.
    int width = 0;
    int height = 0;
    for (QWidget* child : popup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) {
            width = std::max(width, child->geometry().right() + 1);
            height = std::max(height, child->geometry().bottom() + 1);
        }
    popup->SetClientWidth(width);
    popup->SetClientHeight(height);
    popup->VTFormHeader1->SetTitle(Title);

    const QPoint at = PopupPosition(PositionComp->mapToGlobal(QPoint(0, 0)), PositionComp->height(),
                                    QSize(popup->Width(), popup->Height()), vcl::Application().WorkArea());
    popup->SetLeft(at.x());
    popup->SetTop(at.y());
    if (ActivateForm)
        popup->show();
    else
        popup->ShowNoActivate();
    ThemeControlRefresh(vcl::Owner(Panel));
}

void TVtGenelCmpPanel::ShowPicture(QWidget* APicture, const QSize& APictureSize)
{
    auto* form = qobject_cast<vcl::TForm*>(APicture->parentWidget());
    const QRect area = vcl::Application().WorkArea();
    form->SetClientWidth(APictureSize.width());
    form->SetClientHeight(APictureSize.height());
    form->SetBorderStyle(vcl::bsSingle);
    form->SetLeft(area.left() + (area.width() - form->Width()) / 2);
    form->SetTop(area.top() + (area.height() - form->Height()) / 2);
    AddEscapeButton(form);
    form->ShowModal();
}

void TVtGenelCmpPanel::FotoGoster(vcl::TImage* Image)
{
    if (!Image)
        return;
    vcl::TForm form(vcl::Application().AsOwner());
    auto* picture = PictureWindow(form, new vcl::TImage(&form));
    picture->SetCenter(true);
    picture->SetProportional(true);
    form.SetCaption(MainFormCaption());
    picture->Picture()->SetGraphic(Image->Picture()->Graphic());
    const vcl::TGraphic* graphic = picture->Picture()->Graphic();
    ShowPicture(picture, graphic ? QSize(graphic->Width(), graphic->Height()) : QSize());
}

void TVtGenelCmpPanel::FotoGoster32(vcl::TImage32* Image)
{
    if (!Image)
        return;
    vcl::TForm form(vcl::Application().AsOwner());
    auto* picture = PictureWindow(form, new vcl::TImage32(&form));
    picture->SetBitmapAlign(vcl::baCenter);
    picture->SetResampler(QStringLiteral("TLinearResampler"));
    picture->SetScaleMode(vcl::smOptimalScaled);
    form.SetCaption(MainFormCaption());
    picture->SetBitmap(Image->Bitmap());
    ShowPicture(picture, Image->Bitmap().size());
}

void TVtGenelCmpPanel::PageControlHideAllTabs(vcl::TPageControl* PageCnt, vcl::TTabSheet* ActiveTab)
{
    if (!PageCnt)
        return;
    for (int i = 0; i < PageCnt->PageCount(); ++i)
        PageCnt->Pages(i)->SetTabVisible(false);
    PageCnt->SetActivePage(ActiveTab);
}

void TVtGenelCmpPanel::PageControlChange(QObject* Sender, bool&)
{
    if (auto* pages = qobject_cast<vcl::TPageControl*>(Sender); pages && pages->ActivePage())
        TabSheetOnShow(pages->ActivePage());
}

void TVtGenelCmpPanel::TabSheetOnShow(QObject* Sender)
{
    auto* sheet = qobject_cast<QWidget*>(Sender);
    if (sheet && sheet->isVisible() && sheet->isEnabled())
        sheet->setFocus();
}

void TVtGenelCmpPanel::PanelBackground(const QList<vcl::TPanel*>& Panels)
{
    for (vcl::TPanel* panel : Panels)
        if (panel) {
            panel->SetParentBackground(true);
            panel->SetParentBackground(false);
        }
}

void TVtGenelCmpPanel::ThemeControlRefresh(QObject* Control)
{
    for (QObject* owned : vcl::Components(Control)) {
        try {
            if (auto* control = qobject_cast<QWidget*>(owned))
                control->update();
        } catch (...) {
        }
    }
}

int TVtGenelCmpPanel::ControlGetTopStart(QObject* Control)
{
    int height = 0;
    for (QObject* owned : vcl::Components(Control))
        if (auto* control = qobject_cast<QWidget*>(owned); control && !control->isHidden() && vcl::GetAlign(control) == vcl::alTop)
            height += control->height();
    return height;
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_panel)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        // A method of the component for scripts, as the class library has it.
        .Method("PanelBackground", [](TVtGenelCmp&, const QList<vcl::TPanel*>& Panels) { TVtGenelCmp::PanelBackground(Panels); },
                "Panels")
        .Method("PanelFormGoster", &TVtGenelCmp::PanelFormGoster,
                "Panel, Title, OldWH = True, FormHeaderVisible = True, AInvaliDate = False")
        .Method("PanelPopupGoster", &TVtGenelCmp::PanelPopupGoster,
                "Panel, PositionComp, Title, ShowTitle = True, ActivateForm = True")
        .Method("FotoGoster", &TVtGenelCmp::FotoGoster, "Image")
        .Method("FotoGoster32", &TVtGenelCmp::FotoGoster32, "Image")
        .Method("PageControlHideAllTabs", &TVtGenelCmp::PageControlHideAllTabs, "PageCnt, ActiveTab").OfInstance().AcceptsNil("ActiveTab")
        .Method("PageControlChange", &TVtGenelCmp::PageControlChange, "Sender, AllowChange").OfInstance()
        .Method("TabSheetOnShow", &TVtGenelCmp::TabSheetOnShow, "Sender").OfInstance()
        .Method("ThemeControlRefresh", &TVtGenelCmp::ThemeControlRefresh, "Control").OfInstance()
        .Method("ControlGetTopStart", &TVtGenelCmp::ControlGetTopStart, "Control").OfInstance();
}
