#pragma once
// The skin library's record navigator: a row of ten buttons, owned by the navigator in the
// order first, prior, next, last, insert, delete, edit, post, cancel, refresh, that move through
// and change the data set of its DataSource. Hints holds the buttons' tool tips in that order.
// The buttons are enabled as the data set allows: moving back at its first record, forward at
// its last, changing only when it can be changed, post and cancel only while it edits.

#include "platform/db/datasource.h"
#include "platform/vcl/imagelist.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <memory>

namespace vt::vcl {

// Delphi's TNavigateBtn.
enum TNavigateBtn {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh
};

// One button of a navigator.
class TNavButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)

public:
    TNavButton(TNavigateBtn AIndex, QWidget* AParent);
    TNavigateBtn Index() const { return FIndex; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool AValue);

private:
    void UpdateText();
    TNavigateBtn FIndex;
    QString FCaption;
    bool FShowCaption = false;
};

class TsDBNavigator : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TDBNavigator TCustomPanel TCustomControl TWinControl TControl")
    Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
    Q_PROPERTY(int VisibleButtons READ VisibleButtons WRITE SetVisibleButtons)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
    Q_PROPERTY(int FirstImageIndex READ FirstImageIndex WRITE SetFirstImageIndex)

public:
    explicit TsDBNavigator(QWidget* AParent = nullptr);
    ~TsDBNavigator() override;

    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* AValue);

    // The tool tips of the ten buttons; a shorter list leaves the remaining ones as they were.
    QStringList Hints() const;
    void SetHints(const QStringList& AValue);
    // The buttons shown: bit (1 << TNavigateBtn) for each.
    int VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(int AValue);
    // Delete asks first (OK or Cancel).
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool AValue) { FConfirmDelete = AValue; }
    // Button i shows image FirstImageIndex + i of Images.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);
    int FirstImageIndex() const { return FFirstImageIndex; }
    void SetFirstImageIndex(int AValue);

    TNavButton* Buttons(TNavigateBtn AIndex) const { return FButtons[AIndex]; }
    // Does what the button does, as a click on it.
    void BtnClick(TNavigateBtn AIndex);

    // Before a button's action; raising EAbort stops it.
    std::function<void(TsDBNavigator& Sender, TNavigateBtn Button)> BeforeAction;
    // After a button's action.
    std::function<void(TsDBNavigator& Sender, TNavigateBtn Button)> OnClick;
    // The navigator's size changed.
    std::function<void(QObject* Sender)> OnResize;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class Link;
    void UpdateButtons();
    void UpdateGlyphs();

    QList<TNavButton*> FButtons;
    std::unique_ptr<Link> FLink;
    QPointer<TImageList> FImages;
    int FFirstImageIndex = 0;
    int FVisibleButtons = 0x3FF;
    bool FConfirmDelete = true;
};

}  // namespace vt::vcl
