// The families of classes that are no QObjects and that scripts may hold.

#include "vtlib/script/scriptobject.h"

#include "vtlib/script/classinfo.h"
#include "vtlib/script/helpervalue.h"
#include "vtlib/script/json.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"
#include "vtlib/vtrapor/vtraporrtti.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/ibx.h"
#include "platform/db/params.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "vtlib/vtrapor/hucreozellikclass.h"
#include "vtlib/vtrapor/qrevelementfunction.h"
#include "vtlib/vtrapor/xlsxwriter.h"

namespace vt::detail {

// Registers each script family through RegisterScriptFamily, one template instantiation per class.
// The list covers string lists, exceptions, the database field, parameter, connection, transaction
// and script classes, and the helper and report classes. The 25 calls run in the order written. A
// new family needs its header included above and one more line here.
void AddKnownScriptFamilies()
{
    RegisterScriptFamily<TStringList>();
    RegisterScriptFamily<Exception>();
    // The db:: types come in pairs of a single item and its collection (TField and TFields,
    // TFieldDef and TFieldDefs, TParam and TParams), and each member of a pair is registered on
    // its own.
    RegisterScriptFamily<db::TField>();
    RegisterScriptFamily<db::TFields>();
    RegisterScriptFamily<db::TFieldDef>();
    RegisterScriptFamily<db::TFieldDefs>();
    RegisterScriptFamily<db::TParam>();
    RegisterScriptFamily<db::TParams>();
    RegisterScriptFamily<db::TADConnection>();
    RegisterScriptFamily<db::TADTransaction>();
    RegisterScriptFamily<db::TADScript>();
    RegisterScriptFamily<db::TIBDatabase>();
    RegisterScriptFamily<db::TIBTransaction>();
    RegisterScriptFamily<db::TIBSQL>();
    RegisterScriptFamily<TJSON>();
    RegisterScriptFamily<THelperValue>();
    RegisterScriptFamily<TVtCalcHelperEvent>();
    RegisterScriptFamily<TToIntClass>();
    RegisterScriptFamily<TGenelClass>();
    RegisterScriptFamily<THucreFont>();
    RegisterScriptFamily<THucreFontRec>();
    RegisterScriptFamily<THucreOzellikClass>();
    RegisterScriptFamily<THucreOzellikRec>();
    RegisterScriptFamily<TQREvElementFunction>();
    RegisterScriptFamily<TXlsxStyle>();
}

}  // namespace vt::detail
