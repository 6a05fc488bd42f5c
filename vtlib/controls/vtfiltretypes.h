#pragma once
// Types the filter editors share with the helper component.

#include <QString>

#include <functional>

namespace vt {

// How a date goes into SQL: as a time stamp, or as a date or a time alone.
enum TFiltreDateType { dtTimeStamp, dtDateOrTime };

// The comparison of a text or combo filter.
enum TFilterType {
    ftEsit, ftKucuk, ftBuyuk, ftEsitDegil, ftKucukEsit, ftBuyukEsit, ftLike1, ftNotLike1, ftLike2, ftNotLike2,
    ftIsNull, ftIsNotNull, ftEmpty, ftSQLCode
};
// The comparison of a date, time or number filter.
enum TDateFilterType {
    dftEsit, dftKucuk, dftBuyuk, dftEsitDegil, dftKucukEsit, dftBuyukEsit, dftIsNull, dftIsNotNull, dftEmpty
};
// Whether a text condition leaves a blank after each value (sutSART, sutVTSART) or not.
enum TVTFSQLUpperType { sutYok, sutVT, sutSART, sutVTSART };
// The comparison of a structured filter criterion.
enum TVtFilterServiceCompOperator {
    afcoEqual, afcoGreater, afcoLess, afcoGreaterAndEqual, afcoLessAndEqual, afcoNotEqual, afcoLike1,
    afcoNotLike1, afcoLike2, afcoNotLike2, afcoIsNull, afcoIsNotNull, afcoEmpty, afcoSQLCode
};

// A custom filter's answer for a filter group: it sets AResult to its condition.
using TGetSqlEvent = std::function<void(const QString& AFiltreGrubu, QString& AResult)>;

}  // namespace vt
