/*
 * Builds the search-results form in code: a hidden, frameless panel that an image list box fills,
 * where a double click and the Enter key both lead to RunSelected. RunSelected finds the menu item
 * linked to the selected row, posts that item's click to run later through the event-handler
 * wrapper, and ends the owning strip's search straight away.
 */
#include "vtlib/controls/f_smarttabsf.h"

#include "vtlib/controls/vtsmarttabs.h"

#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/jvimagelistbox.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/spanel.h"

namespace vt {

TF_SmartTabsF::TF_SmartTabsF(QObject* AOwner)
    : vcl::TForm(AOwner), PanelPopupAramaSonuc(new vcl::TsPanel(this)), JvImageListBox1(new vcl::TJvImageListBox)
{
    setObjectName(QStringLiteral("F_SmartTabsF"));
    PanelPopupAramaSonuc->setObjectName(QStringLiteral("PanelPopupAramaSonuc"));
    PanelPopupAramaSonuc->SetBevelOuter(vcl::bvNone);
    PanelPopupAramaSonuc->SetSkinSection(QStringLiteral("PANEL"));
    PanelPopupAramaSonuc->resize(240, 275);
    PanelPopupAramaSonuc->hide();

    JvImageListBox1->setObjectName(QStringLiteral("JvImageListBox1"));
    // Parented and client-aligned so that the list fills the panel, the part the strip shows.
    vcl::SetParent(JvImageListBox1, PanelPopupAramaSonuc);
    vcl::SetAlign(JvImageListBox1, vcl::alClient);
    JvImageListBox1->setFrameShape(QFrame::NoFrame);
    vcl::SetControlColor(JvImageListBox1, vcl::clWhite);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    JvImageListBox1->setFont(font);
    QPalette palette = JvImageListBox1->palette();
    palette.setColor(QPalette::Text, Qt::black);
    JvImageListBox1->setPalette(palette);
    JvImageListBox1->setCursor(Qt::PointingHandCursor);
    JvImageListBox1->SetItemHeight(40);
    JvImageListBox1->OnDblClick = [this](QObject*) { JvImageListBox1DblClick(); };
    JvImageListBox1->OnKeyPress = [this](QObject*, QChar& Key) { JvImageListBox1KeyPress(Key); };
    DoCreate();
}

TF_SmartTabsF::~TF_SmartTabsF() = default;

void TF_SmartTabsF::RunSelected()
{
    const int index = JvImageListBox1->ItemIndex();
    if (index < 0)
        return;
    // A guard holds the item, so the posted call does nothing if the menu item is freed before it
    // runs.
    QPointer<vcl::TMenuItem> item = qobject_cast<vcl::TMenuItem*>(JvImageListBox1->LinkedObject(index));
    if (!item)
        return;
    // The command runs once the search has ended and the popup has gone.
    vcl::PostCall(this, [item] {
        if (item && item->OnClick)
            vcl::CallEventHandler([item] { item->OnClick(*item); });
    });
    // FAsSmartTabs is a guard: with no strip set, or the strip already freed, only the command is
    // posted.
    if (FAsSmartTabs)
        FAsSmartTabs->AramaDurumAyarla(false);
}

void TF_SmartTabsF::JvImageListBox1DblClick()
{
    RunSelected();
}

void TF_SmartTabsF::JvImageListBox1KeyPress(QChar& Key)
{
    // Character 13 is Enter. Key is cleared once it has been handled, so the list box gets it back
    // as no character.
    if (Key == QChar(13)) {
        RunSelected();
        Key = QChar();
    }
}

}  // namespace vt
