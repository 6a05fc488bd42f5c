#include "vtlib/genel/vtdbdosya.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/sqltext.h"
#include "platform/rtl/exception.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/component.h"

namespace vt {

TVtDBDosya::TVtDBDosya(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

db::TADConnection* TVtDBDosya::Connection() const
{
    return FConnection;
}

void TVtDBDosya::SetConnection(db::TADConnection* AValue)
{
    FConnection = AValue;
}

int DosyaSayisi(TVtDBDosya* ADosya, const QString& BagKodu)
{
    if (!ADosya || !ADosya->Connection())
        throw EArgumentException(QStringLiteral("DosyaSayisi needs a file-archive component with a connection"));
    // The link code is data: it goes in as a bound text value, never as SQL.
    return ADosya->Connection()
        ->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU=:BAGKODU"),
                        {db::MakeParam(QStringLiteral("BAGKODU"), BagKodu, db::ftString)})
        .toInt();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_vtdbdosya)
{
    using namespace vt;
    rtti::Class<TVtDBDosya>(r, "TVtDBDosya", "VtDBDosya")
        .Property("Connection", &TVtDBDosya::Connection, &TVtDBDosya::SetConnection).AcceptsNil();
}
