#pragma once
// The roots of the report classes that are no QObjects, for the class registry: an object of these
// families is reached as its root (see platform/rtti/objectref.h).

namespace vt {

struct THucreFont;
struct THucreFontRec;
class THucreOzellikClass;
struct THucreOzellikRec;
class TQREvElementFunction;
struct TXlsxStyle;

THucreFont* RttiRootOf(const THucreFont*);
THucreFontRec* RttiRootOf(const THucreFontRec*);
THucreOzellikClass* RttiRootOf(const THucreOzellikClass*);
THucreOzellikRec* RttiRootOf(const THucreOzellikRec*);
TQREvElementFunction* RttiRootOf(const TQREvElementFunction*);
TXlsxStyle* RttiRootOf(const TXlsxStyle*);

}  // namespace vt
