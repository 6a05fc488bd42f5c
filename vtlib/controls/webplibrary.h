#pragma once
// libwebp, bound when a WebP picture is first decoded or encoded: the program starts and runs
// without the library, and a missing one is an error of that first use. The library file is
// "libwebp.so.7" unless the environment variable TAMRIX_LIBWEBP or SetWebPLibraryFileName names
// another.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vt {

// The libwebp functions a picture uses, with their C signatures.
struct TWebPFunctions {
    using TDecode = uint8_t* (*)(const uint8_t* data, size_t size, int* width, int* height);
    using TEncode = size_t (*)(const uint8_t* pixels, int width, int height, int stride, float quality,
                               uint8_t** output);
    using TEncodeLossless = size_t (*)(const uint8_t* pixels, int width, int height, int stride, uint8_t** output);
    using TFree = void (*)(void* block);

    TDecode DecodeRGB = nullptr;
    TDecode DecodeRGBA = nullptr;
    TDecode DecodeBGR = nullptr;
    TDecode DecodeBGRA = nullptr;
    TEncode EncodeRGB = nullptr;
    TEncode EncodeRGBA = nullptr;
    TEncode EncodeBGR = nullptr;
    TEncode EncodeBGRA = nullptr;
    TEncodeLossless EncodeLosslessRGB = nullptr;
    TEncodeLossless EncodeLosslessRGBA = nullptr;
    TEncodeLossless EncodeLosslessBGR = nullptr;
    TEncodeLossless EncodeLosslessBGRA = nullptr;
    TFree Free = nullptr;
};

// The bound functions, binding the library on first use; raises Exception "libwebp could not be
// loaded (<file>): <reason>" when the library or one of its functions is missing (and tries again
// on the next call).
const TWebPFunctions& WebPFunctions();
// The library file bound on first use.
QString WebPLibraryFileName();
// Binds AFileName from the next use on (an empty name: the default). Functions already bound
// stay loaded, so blocks they made can still be freed.
void SetWebPLibraryFileName(const QString& AFileName);

}  // namespace vt
