#pragma once
// The small types the helper component's families share with their callers: the database type
// every SQL helper builds for, the operators and date kinds of the SQL text builders, the SQL
// Server generations, and the link to a database that is either of the two data-access packs.

#include "vtlib/controls/ivtgeneltypes.h"

#include <cstddef>

namespace vt {

namespace db {
class TADConnection;
class TIBDatabase;
}  // namespace db


// The operators of a built SQL condition.
enum TSQLFilterTypeA {
    sftEsitA, sftKucukA, sftBuyukA, sftEsitDegilA, sftKucukEsitA, sftBuyukEsitA, sftLike1A, sftNotLike1A,
    sftLike2A, sftNotLike2A, sftIsNullA, sftIsNotNullA
};

// How a date literal is written: adtDefault follows the component's DBDateType.
enum TVtGenelDateType { adtDefault, adtTimeStamp, adtDateOrTime };

// The SQL Server generation by the engine's major version: 9 2005, 10 2008, 11 2012, 12 2014,
// 13 2016, 14 2017, 15 to 20 msDBEngVrs2017Over; any other number msDBEngVrsOther.
enum TMSSQLDBEnginge {
    msDBEngVrsOther, msDBEngVrs2005, msDBEngVrs2008, msDBEngVrs2012, msDBEngVrs2014, msDBEngVrs2016,
    msDBEngVrs2017, msDBEngVrs2017Over
};

// A database the server helpers are handed where the program passes "a connection or a database":
// an AnyDAC connection, an IBX database, or nothing. Not owning.
class TDBLink {
public:
    TDBLink() = default;
    TDBLink(std::nullptr_t) {}
    TDBLink(db::TADConnection* AConnection) : FConnection(AConnection) {}
    TDBLink(db::TIBDatabase* ADatabase) : FDatabase(ADatabase) {}

    // The AnyDAC connection, or nullptr.
    db::TADConnection* Connection() const { return FConnection; }
    // The IBX database, or nullptr.
    db::TIBDatabase* Database() const { return FDatabase; }
    // A connection or a database is set.
    explicit operator bool() const { return FConnection || FDatabase; }

    friend bool operator==(const TDBLink& A, const TDBLink& B)
    {
        return A.FConnection == B.FConnection && A.FDatabase == B.FDatabase;
    }

private:
    db::TADConnection* FConnection = nullptr;
    db::TIBDatabase* FDatabase = nullptr;
};

}  // namespace vt
