#pragma once
// The tests' calls into the Firebird client library (directly or through Qt's QIBASE driver) run
// under the C locale, as the program's own do: the library reads its configuration with the C
// library's case rules, which the Turkish locale breaks.

#include <locale.h>

namespace vt::test {

class CLocaleScope {
public:
    CLocaleScope()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        FOld = uselocale(c);
    }
    ~CLocaleScope() { uselocale(FOld); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t FOld;
};

}  // namespace vt::test
