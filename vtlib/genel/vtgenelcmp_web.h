#pragma once
// The web family of TVtGenelCmp: opening addresses with the desktop's opener. The mail, SMS and
// web-service helpers join it.
//
// Like every family of the component, this is a base class of TVtGenelCmp with no life of its
// own (see vtgenelcmp_mesaj.h for the pattern).

#include <QString>

namespace vt {

class TVtGenelCmp;

class TVtGenelCmpWeb {
public:
    // Opens the address with the desktop's opener (the default browser for a web address) and
    // returns without waiting; a failure is logged, nothing is reported.
    static void WebTo(const QString& Adress);

protected:
    TVtGenelCmpWeb();
    ~TVtGenelCmpWeb() = default;
    TVtGenelCmpWeb(const TVtGenelCmpWeb&) = delete;
    TVtGenelCmpWeb& operator=(const TVtGenelCmpWeb&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
