#pragma once
// Delphi's TTabSheet: one page of a page control, a plain container whose tab shows its Caption.
// A sheet belongs to the page control given to SetPageControl and is the control's child; only
// the active page is visible. OnShow and OnHide follow the sheet's showing on screen, so OnShow
// also fires when the form holding the active page shows, as in the class library.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace vt::vcl {

class TPageControl;

class TTabSheet : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TWinControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
    Q_PROPERTY(int TabIndex READ TabIndex)

public:
    // A sheet owned by AOwner (nullptr: none), on no page control yet and hidden.
    explicit TTabSheet(QObject* AOwner = nullptr);
    ~TTabSheet() override;

    TPageControl* PageControl() const;
    // Moves the sheet to the end of APageControl's pages (nullptr: off any page control).
    void SetPageControl(TPageControl* APageControl);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    // Whether the sheet has a tab; a sheet without one can still be the active page.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool AValue);
    // The sheet's place among the pages, -1 off a page control.
    int PageIndex() const;
    void SetPageIndex(int AValue);
    // The place of its tab among the visible tabs, -1 without a tab.
    int TabIndex() const;

    std::function<void(TTabSheet& Sender)> OnShow;
    std::function<void(TTabSheet& Sender)> OnHide;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    friend class TPageControl;

    QPointer<TPageControl> FPageControl;
    QString FCaption;
    bool FTabVisible = true;
};

}  // namespace vt::vcl
