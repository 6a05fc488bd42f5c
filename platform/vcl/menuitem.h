#pragma once
// Delphi's TMenuItem over QAction: Caption keeps its "&" accelerator mark, ImageIndex points into
// the menu's image list, ShortCut is the class library's shortcut number. Items added to an item
// make its submenu.

#include "platform/vcl/shortcut.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <functional>

class QMenu;

namespace vt::vcl {

class TMenuItem : public QAction {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TMenuItem(QObject* AOwner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int AValue);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool AValue);

    // The submenu: items in order.
    void Add(TMenuItem* AItem);
    void Remove(TMenuItem* AItem);
    int Count() const;
    TMenuItem* Items(int AIndex) const;
    // The item whose submenu holds this one, or nullptr.
    TMenuItem* Parent() const { return FParent; }
    // The Qt menu showing the submenu; nullptr while the item has none.
    QMenu* SubMenu() const { return FMenu; }

    // Runs OnClick as choosing the item does.
    void Click() { trigger(); }

    std::function<void(TMenuItem& Sender)> OnClick;

signals:
    // ImageIndex changed.
    void imageIndexChanged();

private:
    QList<QPointer<TMenuItem>> FItems;
    QPointer<TMenuItem> FParent;
    QMenu* FMenu = nullptr;
    int FImageIndex = -1;
    TShortCut FShortCut = scNone;
};

}  // namespace vt::vcl
