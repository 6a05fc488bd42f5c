#pragma once
// A form holding one control of every kind the framework's forms use, each owned by the form
// (the label in the frame by the frame), for the tests that walk, translate and draw a form.

#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/vcl/form.h"

#include <memory>

namespace vt::vcl::test {

struct TEveryControlForm {
    TEveryControlForm();
    ~TEveryControlForm();

    db::TMemTable Table;  // NAME, CITY, QTY with three records
    db::TDataSource Source;
    std::unique_ptr<TForm> Form;
};

}  // namespace vt::vcl::test
