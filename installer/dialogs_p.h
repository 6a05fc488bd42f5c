#pragma once
// What the installer's small dialogs share: their parts made as the form's components, the
// header strip with its title label, and the translation through the main window's table.

#include "installer/installerglobals.h"
#include "installer/installerwindow.h"
#include "platform/vcl/component.h"
#include "platform/vcl/slabel.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtformheader.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace vt::installer {

// The dialogs' header strip: a little taller than a bare header, so that the title label fits.
constexpr int kDialogHeaderHeight = 46;

// Names AComponent and makes AForm its owner: the translation walk goes through what a form owns.
template <typename T>
T* Own(QObject* AForm, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

// The Tahoma face at a Delphi font height (negative: the character height in pixels).
inline QFont TahomaFont(int AHeight, bool ABold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(AHeight < 0 ? -AHeight : AHeight);
    font.setBold(ABold);
    return font;
}

// The header at the top of AForm and its title label; the header paints no title of its own, the
// label carries it (and is what the translation walk reaches).
inline TVTFormHeader* MakeDialogHeader(QWidget* AForm, const QString& ATitle, vcl::TsLabel*& ATitleLabel)
{
    auto* header = Own(AForm, new TVTFormHeader(nullptr, AForm), "sFormHeader1");
    header->resize(AForm->width(), kDialogHeaderHeight);
    ATitleLabel = Own(AForm, new vcl::TsLabel(header), "sLabelFX1");
    ATitleLabel->setFont(TahomaFont(-16, true));
    QPalette palette = ATitleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    ATitleLabel->setPalette(palette);
    ATitleLabel->SetCaption(ATitle);
    ATitleLabel->move(14, (kDialogHeaderHeight - ATitleLabel->height()) / 2);
    return header;
}

// Translates AForm through the main window's language table; nothing while there is no main
// window (or it has no table).
inline void TranslateDialog(QWidget* AForm)
{
    if (TFileSearch* table = InstallerWindow() ? InstallerWindow()->WindowTranslations() : nullptr)
        table->DilDosyasiYukle(AForm, false);
}

// A caption wider than its fixed-size button (a longer translation, or a face wider than Tahoma
// standing in for it) gets a smaller font rather than being cut off at both ends.
inline void FitCaption(QPushButton* AButton)
{
    QFont font = AButton->font();
    const int room = AButton->width() - 16;
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(AButton->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    AButton->setFont(font);
}

}  // namespace vt::installer
