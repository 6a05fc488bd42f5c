/*
 * Holds one process-wide sheet maker; the setter swaps it and hands back the old one, so a caller
 * can put the earlier maker back afterwards.
 */
#include "vtlib/controls/ivtgridsheet.h"

#include "vtlib/core/base/vtexception.h"

namespace vt {

namespace {

TVtGridSheetFactory& GridSheetFactory()
{
    static TVtGridSheetFactory factory;
    return factory;
}

}  // namespace

TVtGridSheetFactory SetVtGridSheetFactory(TVtGridSheetFactory AFactory)
{
    // Moved out first, so the return carries the replaced maker.
    TVtGridSheetFactory previous = std::move(GridSheetFactory());
    GridSheetFactory() = std::move(AFactory);
    return previous;
}

std::unique_ptr<IVtGridSheet> CreateVtGridSheet()
{
    if (!GridSheetFactory())
        throw EVtException(QStringLiteral("Bu programda hesap tablosu otomasyonu yok: XLS dosyası yazılamadı."));
    return GridSheetFactory()();
}

}  // namespace vt
