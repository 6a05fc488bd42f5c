#pragma once
// The class library's standard edit actions (its StdActns unit): undo, cut, copy, paste, delete
// and select all. Each works on its Control when one is set, else on the edit control that has
// the focus (a line edit or a memo), with Delphi's captions and shortcuts; Update enables it
// only where it can act, as the class library's action update does.

#include "platform/vcl/action.h"

#include <QPointer>

class QWidget;

namespace vt::vcl {

class TEditAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(QWidget* Control READ Control WRITE SetControl)

public:
    // The action runs on its target unless an OnExecute handler is set.
    explicit TEditAction(QObject* AOwner = nullptr);

    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* AValue) { FControl = AValue; }
    // Control, else the focused edit control; nullptr when neither is one.
    QWidget* Target() const;
    // Whether AControl is an edit control these actions work on.
    static bool IsEdit(const QWidget* AControl);

    // Enables the action when its target can take it now.
    void Update();
    // Does the action on ATarget (an edit control).
    virtual void ExecuteTarget(QWidget* ATarget) = 0;
    // Whether ATarget can take the action now.
    virtual bool CanExecute(const QWidget* ATarget) const = 0;

private:
    QPointer<QWidget> FControl;
};

class TEditUndo : public TEditAction {
    Q_OBJECT
public:
    explicit TEditUndo(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

class TEditCut : public TEditAction {
    Q_OBJECT
public:
    explicit TEditCut(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

class TEditCopy : public TEditAction {
    Q_OBJECT
public:
    explicit TEditCopy(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

class TEditPaste : public TEditAction {
    Q_OBJECT
public:
    explicit TEditPaste(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

class TEditDelete : public TEditAction {
    Q_OBJECT
public:
    explicit TEditDelete(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

class TEditSelectAll : public TEditAction {
    Q_OBJECT
public:
    explicit TEditSelectAll(QObject* AOwner = nullptr);
    void ExecuteTarget(QWidget* ATarget) override;
    bool CanExecute(const QWidget* ATarget) const override;
};

}  // namespace vt::vcl
