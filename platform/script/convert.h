#pragma once
// Values of script types to Variants and back, with the run-time library's Variant rules; what
// the Variant conversions of the language, the host's typed access and the call-by-name use.

#include "platform/script/srcpos.h"

#include "platform/rtl/variant.h"

namespace vt::script {

class Type;

// The value of type t at p as a Variant; raises EVariantError for kinds a Variant cannot hold.
Variant ValueToVariant(const Type* t, const void* p);
// Stores v, converted, into the value of type t at p; raises EVariantError when it cannot.
void VariantToValue(const Variant& v, const Type* t, void* p);
// The type is one of the date-time names (TDateTime, TDate, TTime).
bool IsDateType(const Type* t);

}  // namespace vt::script
