#pragma once
// Delphi's TActionList: the actions of a form. Its actions' shortcuts work while the form the
// list belongs to (its owner's form) is the active window, from whichever control has the focus.

#include "platform/vcl/imagelist.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace vt::vcl {

class TAction;

class TActionList : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomActionList")
    Q_PROPERTY(int ActionCount READ ActionCount)

public:
    explicit TActionList(QObject* AOwner = nullptr);
    ~TActionList() override;

    // Adds AAction at the end (taking it from another list); it answers its shortcut on the form.
    void AddAction(TAction* AAction);
    void RemoveAction(TAction* AAction);
    int ActionCount() const { return int(FActions.size()); }
    TAction* Actions(int AIndex) const;
    // The action of that name (without regard to case), or nullptr.
    TAction* FindAction(const QString& AName) const;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue) { FImages = AValue; }

    // The form whose keys the shortcuts answer: the owner's form, or nullptr.
    QWidget* Form() const;

protected:
    bool event(QEvent* AEvent) override;

private:
    void Attach();

    QList<TAction*> FActions;
    QPointer<TImageList> FImages;
    QPointer<QWidget> FAttachedTo;
};

}  // namespace vt::vcl
