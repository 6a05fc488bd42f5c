#pragma once
// A tab strip of MDI child forms over the JVCL tab bar stand-in. While Active, each child form
// with a header "VtFormHeader1" that MenuOlustur binds gets a tab, captioned with the header's
// title (cut to CaptionMaxSize with "...") and showing the header's image; the strip keeps the
// forms' component names index for index with its tabs. Selecting a tab activates (or restores)
// the child of that name; a tab's close button asks that child to close; the tab goes when the
// form closes with caFree or is freed. The strip shows only while Active and holding at least
// MinVisibleTab tabs.

#include "platform/rtl/stringlist.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/jvtabbar.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace vt {

namespace vcl {
class TForm;
}

class TVtJvTabMenu : public vcl::TJvTabBar {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int MinVisibleTab READ MinVisibleTab WRITE SetMinVisibleTab)
    Q_PROPERTY(int CaptionMaxSize READ CaptionMaxSize WRITE SetCaptionMaxSize)
    Q_PROPERTY(vt::vcl::TImageList* ImagesSource READ ImagesSource WRITE SetImagesSource)

public:
    // An inactive, hidden strip owned by AOwner (nullptr: none) on AParent.
    explicit TVtJvTabMenu(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TVtJvTabMenu() override;

    // Binds Form to a tab while the strip is Active.
    void MenuOlustur(vcl::TForm* Form);

    bool Active() const { return FActive; }
    // A change empties the strip; then Images (when both lists are set) becomes a copy of
    // ImagesSource.
    void SetActive(bool AValue);
    int MinVisibleTab() const { return FMinVisibleTab; }
    void SetMinVisibleTab(int AValue);
    int CaptionMaxSize() const { return FCaptionMaxSize; }
    void SetCaptionMaxSize(int AValue) { FCaptionMaxSize = AValue; }
    vcl::TImageList* ImagesSource() const;
    void SetImagesSource(vcl::TImageList* AValue);
    // The bound forms' names, index for index with the tabs.
    const TStringList& Formlar() const { return *FFormlar; }

    // A header title as a tab caption: cut to CaptionMaxSize - 3 characters and "..." when longer.
    QString TabCaption(const QString& ATitle) const;
    // Shows the strip exactly while Active and holding at least MinVisibleTab tabs.
    void ApplyVisibility();

private:
    friend class TJvTabMenuFormEvent;
    void TabSelected(vcl::TJvTabBarItem* Item);
    void TabClosing(vcl::TJvTabBarItem* Item, bool& AllowClose);
    // The main form's MDI child of that component name, or nullptr.
    static vcl::TForm* ChildNamed(const QString& AName);

    std::unique_ptr<TStringList> FFormlar;
    bool FActive = false;
    int FMinVisibleTab = 2;
    std::function<void(QObject*, vcl::TJvTabBarItem*)> FOnTabSelectedAs;
    std::function<void(QObject*, vcl::TJvTabBarItem*, bool&)> FAsJVTabMenuTabClosing;
    QPointer<vcl::TImageList> FImagesSource;
    // The strip itself adds, removes or selects a tab: no form is activated.
    bool FYeniTabEkleniyor = false;
    int FCaptionMaxSize = 30;
};

}  // namespace vt
