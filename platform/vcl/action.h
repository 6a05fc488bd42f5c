#pragma once
// Delphi's TAction over QAction: Caption, Hint, ImageIndex, the class library's ShortCut number
// and OnExecute. An action in an action list answers its shortcut on the list's form.

#include "platform/vcl/shortcut.h"

#include <QAction>
#include <QPointer>
#include <functional>

namespace vt::vcl {

class TActionList;

class TAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)

public:
    explicit TAction(QObject* AOwner = nullptr);
    ~TAction() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    QString Category() const { return FCategory; }
    void SetCategory(const QString& AValue) { FCategory = AValue; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int AValue);

    // The list the action belongs to, or nullptr; setting it moves the action to that list.
    TActionList* ActionList() const;
    void SetActionList(TActionList* AValue);

    // Runs OnExecute; true when the action has one (a disabled action runs nothing).
    bool Execute();

    std::function<void(TAction& Sender)> OnExecute;

signals:
    void imageIndexChanged();

private:
    friend class TActionList;
    QPointer<TActionList> FActionList;
    QString FCategory;
    int FImageIndex = -1;
    TShortCut FShortCut = scNone;
};

}  // namespace vt::vcl
