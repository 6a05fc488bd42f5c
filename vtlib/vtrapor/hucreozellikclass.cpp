/*
 * The constructor gives each new cell format its own font, Tahoma 10 in black; the other defaults
 * come from the member initialisers.
 */
#include "vtlib/vtrapor/hucreozellikclass.h"

namespace vt {

THucreOzellikClass::THucreOzellikClass() : FFont(std::make_unique<THucreFont>())
{
    FFont->Name = QStringLiteral("Tahoma");
    FFont->Size = 10;
    FFont->Color = vcl::clBlack;
}

THucreOzellikClass::~THucreOzellikClass() = default;

}  // namespace vt
