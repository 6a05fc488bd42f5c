// The language-file developer tools of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_dildosya.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/vcl/windowmessage.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/win/drives.h"

#include <QComboBox>

#include <exception>

namespace vt {

namespace {

// The message the form display sends a form it has just shown.
constexpr quint32 kFormShown = 5120;
// The menu item that must not be opened by the run.
const QString kSkippedItem = QStringLiteral("YYeniUretimYapParcalama1");

// A Windows path of the developer's computer on this one; empty when its drive is not mapped.
QString DeveloperPath(const QString& AWindowsPath)
{
    try {
        return win::MapWindowsPath(AWindowsPath);
    } catch (const Exception&) {
        return QString();
    }
}

// Whether a line of AList has AKey as the text before its first "=".
bool HasKey(const TStringList& AList, const QString& AKey)
{
    for (int i = 0; i < AList.Count(); ++i) {
        const QString line = AList.Strings(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if ((eq < 0 ? QString() : line.left(eq)) == AKey)
            return true;
    }
    return false;
}

// The menu items below AItem, depth first.
void CollectItems(vcl::TMenuItem* AItem, QList<vcl::TMenuItem*>& AItems)
{
    for (int i = 0; i < AItem->Count(); ++i) {
        vcl::TMenuItem* item = AItem->Items(i);
        AItems.append(item);
        CollectItems(item, AItems);
    }
}

QList<vcl::TMenuItem*> MenuItems(vcl::TForm* AMainForm)
{
    QList<vcl::TMenuItem*> items;
    if (AMainForm && AMainForm->Menu())
        CollectItems(AMainForm->Menu()->Items(), items);
    return items;
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpDilDosya::TVtGenelCmpDilDosya() = default;

TVtGenelCmp& TVtGenelCmpDilDosya::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpDilDosya::VeritabaniDilDosyasiCikarTek(const QString& DosyaAdi, QWidget* Form)
{
    const QString marker = DeveloperPath(QStringLiteral("D:\\Veltrosa\\programci_dil_dosyasi.txt"));
    if (marker.isEmpty() || !FileExists(marker) || !Form)
        return;
    QObject* owner = vcl::FindComponent(Form, QStringLiteral("FR_FilterSort1"));
    auto* combo = qobject_cast<QComboBox*>(vcl::FindComponent(owner ? owner : Form, QStringLiteral("ComboSIRA2")));
    if (!combo)
        return;

    TStringList lines;
    if (FileExists(DosyaAdi))
        lines.LoadFromFile(DosyaAdi);
    for (int i = 1; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.contains(QStringLiteral("OZELALANTANIM_")))
            continue;
        if (!HasKey(lines, item))
            lines.Add(item + QStringLiteral("= "));
        const qsizetype dot = item.indexOf(QLatin1Char('.'));
        const QString table = dot < 0 ? QString() : item.left(dot);
        if (!table.trimmed().isEmpty() && !HasKey(lines, table))
            lines.Add(table + QStringLiteral("= "));
    }
    lines.SaveToFile(DosyaAdi);
}

void TVtGenelCmpDilDosya::VeritabaniDilDosyasiCikarToplu(const QString& DosyaAdi)
{
    Cmp().VeritabaniDilIslemi = true;
    // The switch goes off however the run ends, so that later forms open for their users again.
    struct TSwitch {
        TVtGenelCmp& Genel;
        ~TSwitch() { Genel.VeritabaniDilIslemi = false; }
    } off{Cmp()};

    auto* mainForm = qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
    const QString workFile = DeveloperPath(QStringLiteral("c:\\dil_dosyasi_menuler.txt"));
    if (workFile.isEmpty())
        throw EInOutError(QStringLiteral("Drive C is not mapped"));
    TStringList work;
    if (FileExists(workFile)) {
        work.LoadFromFile(workFile);
    } else {
        for (const vcl::TMenuItem* item : MenuItems(mainForm))
            if (item->OnClick && item->objectName() != kSkippedItem)
                work.Add(item->objectName());
        work.SaveToFile(workFile);
        DeleteFile(DosyaAdi);
    }

    while (work.Count() > 0) {
        const QString name = work.Strings(0);
        for (vcl::TMenuItem* item : MenuItems(mainForm))
            if (item->objectName() == name) {
                try {
                    item->Click();
                } catch (...) {
                }
                break;
            }
        std::exception_ptr failure;
        if (vcl::TForm* child = mainForm ? mainForm->ActiveMDIChild() : nullptr) {
            try {
                vcl::SendWindowMessage(child, kFormShown);
                VeritabaniDilDosyasiCikarTek(DosyaAdi, child);
                child->Close();
                vcl::Application().ProcessMessages();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        work.Delete(0);
        work.SaveToFile(workFile);
        if (failure)
            std::rethrow_exception(failure);
    }

    const QString extra = ExtractFilePath(DosyaAdi) + QStringLiteral("Database_Ekler.lng");
    if (FileExists(extra)) {
        TStringList lines;
        if (FileExists(DosyaAdi))
            lines.LoadFromFile(DosyaAdi);
        TStringList more;
        more.LoadFromFile(extra);
        lines.AddStrings(more);
        lines.SaveToFile(DosyaAdi);
    }
    Cmp().VeritabaniDilIslemi = false;
    DeleteFile(workFile);
    Cmp().MesajBilgiB(Cmp()._(QStringLiteral("İşlem tamamlandı.")));
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_dildosya)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("VeritabaniDilDosyasiCikarTek", &TVtGenelCmp::VeritabaniDilDosyasiCikarTek, "DosyaAdi, Form: TForm")
        .Method("VeritabaniDilDosyasiCikarToplu", &TVtGenelCmp::VeritabaniDilDosyasiCikarToplu, "DosyaAdi");
}
