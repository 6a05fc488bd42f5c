#pragma once
// The skin library's check box over QCheckBox. An auto-sized check box (the default) takes the
// size of its caption; its hint shows as ShowsHint (controls.h) decides.

#include "platform/vcl/controls.h"

#include <QCheckBox>
#include <functional>

namespace vt::vcl {

class TsCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)

public:
    explicit TsCheckBox(QWidget* AParent = nullptr);
    TsCheckBox(const QString& ACaption, QWidget* AParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool AValue) { setChecked(AValue); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool AValue) { FParentShowHint = AValue; }

    // Runs when the user (or code, through Checked) changes the state, as OnClick does.
    std::function<void(TsCheckBox& Sender)> OnClick;

protected:
    bool event(QEvent* AEvent) override;

private:
    bool FAutoSize = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
};

}  // namespace vt::vcl
