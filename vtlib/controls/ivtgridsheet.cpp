#include "vtlib/controls/ivtgridsheet.h"

#include "vtlib/core/base/vtexception.h"

namespace vt {

namespace {

TVtGridSheetFactory& Factory()
{
    static TVtGridSheetFactory factory;
    return factory;
}

}  // namespace

TVtGridSheetFactory SetVtGridSheetFactory(TVtGridSheetFactory AFactory)
{
    TVtGridSheetFactory previous = std::move(Factory());
    Factory() = std::move(AFactory);
    return previous;
}

std::unique_ptr<IVtGridSheet> CreateVtGridSheet()
{
    if (!Factory())
        throw EVtException(QStringLiteral("Bu programda hesap tablosu otomasyonu yok: XLS dosyası yazılamadı."));
    return Factory()();
}

}  // namespace vt
