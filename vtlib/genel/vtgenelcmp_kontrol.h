#pragma once
// The control family of TVtGenelCmp: helpers for the controls of a form. The menu, shortcut,
// combo and grid helpers join it.
//
// Like every family of the component, this is a base class of TVtGenelCmp with no life of its
// own (see vtgenelcmp_mesaj.h for the pattern).

class QWidget;

namespace vt {

class TVtGenelCmp;

class TVtGenelCmpKontrol {
public:
    // Shows the tab pages that hold Comp, then focuses it when it can take the focus and its form
    // is visible and enabled; nothing for nullptr.
    void SetFocus(QWidget* Comp);

protected:
    TVtGenelCmpKontrol();
    ~TVtGenelCmpKontrol() = default;
    TVtGenelCmpKontrol(const TVtGenelCmpKontrol&) = delete;
    TVtGenelCmpKontrol& operator=(const TVtGenelCmpKontrol&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
