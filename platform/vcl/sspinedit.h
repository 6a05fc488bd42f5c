#pragma once
// The skin library's spin edit over QSpinBox: an integer Value kept between MinValue and MaxValue
// (a value outside them is brought to the nearer one), with OnChange after every change of the
// value, typed, spun or set.

#include <QSpinBox>

#include <functional>

namespace vt::vcl {

class TsSpinEdit : public QSpinBox {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomEdit TWinControl TControl")
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)

public:
    // An edit from 0 to 100 showing 0.
    explicit TsSpinEdit(QWidget* AParent = nullptr);
    ~TsSpinEdit() override;

    int Value() const { return value(); }
    void SetValue(int AValue) { setValue(AValue); }
    int MinValue() const { return minimum(); }
    void SetMinValue(int AValue) { setMinimum(AValue); }
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int AValue) { setMaximum(AValue); }
    // How much an arrow key or an arrow button changes the value.
    int Increment() const { return singleStep(); }
    void SetIncrement(int AValue) { setSingleStep(AValue); }

    std::function<void(QObject* Sender)> OnChange;
};

}  // namespace vt::vcl
