#pragma once
// The data grid's in-cell check box, for the fields named in the grid's BoolControlsList. It is
// made with the value texts "True" and "False". Caption2 holds two captions separated by ";":
// the first is shown while the box is checked, the second otherwise. Up and Down hand the key
// back to the grid, Enter and Tab move the grid on to the next cell; Left and Right do nothing.

#include "platform/vcl/sdbcheckbox.h"
#include "vtlib/controls/dgeditorgrid.h"

namespace vt {

class TVtDGCheckBox : public vcl::TsDBCheckBox, public TDGEditorGrid {
    Q_OBJECT
    Q_PROPERTY(QString Caption2 READ Caption2 WRITE SetCaption2)

public:
    explicit TVtDGCheckBox(QWidget* AParent = nullptr);
    ~TVtDGCheckBox() override;

    QString Caption2() const { return FCaption2; }
    void SetCaption2(const QString& AValue) { FCaption2 = AValue; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    // The caption after the state, when Caption2 holds two.
    void StateCaption();

    QString FCaption2;
};

}  // namespace vt
