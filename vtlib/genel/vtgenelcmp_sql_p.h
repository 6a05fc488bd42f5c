#pragma once
// What the SQL families of TVtGenelCmp share in their sources.

#include "platform/vcl/application.h"

namespace vt::genel {

// Shows the application's cursor number 1 while it lives, when asked to; the default cursor
// comes back however the scope is left.
class TImlecDegistir {
public:
    explicit TImlecDegistir(bool AOn) : FOn(AOn)
    {
        if (FOn)
            vcl::Application().SetCursor(1);
    }
    ~TImlecDegistir()
    {
        if (FOn)
            vcl::Application().SetCursor(vcl::crDefault);
    }
    TImlecDegistir(const TImlecDegistir&) = delete;
    TImlecDegistir& operator=(const TImlecDegistir&) = delete;

private:
    bool FOn;
};

}  // namespace vt::genel
