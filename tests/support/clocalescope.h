#pragma once
// The tests' calls into the Firebird client library (directly or through Qt's QIBASE driver) run
// under the C locale's rules with UTF-8 for the code set (C.UTF-8), as the program's own do: the
// library reads its configuration with the C library's case rules, which the Turkish locale
// breaks, and keeps the code set of its first call for the file names it is given, which are
// UTF-8 here.

#include <locale.h>

namespace vt::test {

class CLocaleScope {
public:
    CLocaleScope()
    {
        static const locale_t c = [] {
            locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
            return made ? made : newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        }();
        FOld = uselocale(c);
    }
    ~CLocaleScope() { uselocale(FOld); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t FOld;
};

}  // namespace vt::test
