/*
 * Binds libwebp at run time and hands out its decode, encode and free functions. All state sits in
 * one function-local TBinding behind one mutex. WebPFunctions loads the library named by
 * SetWebPLibraryFileName, or else by TAMRIX_LIBWEBP, or else libwebp.so.7, and caches the function
 * table only when every symbol resolves. SetWebPLibraryFileName drops the cached table, so the
 * next WebPFunctions call binds afresh, while libraries already bound stay in Loaded.
 */
#include "vtlib/controls/webplibrary.h"

#include "platform/rtl/exception.h"

#include <QLibrary>

#include <list>
#include <memory>
#include <mutex>
#include <type_traits>

#include <webp/decode.h>
#include <webp/encode.h>

namespace vt {

// The headers give the signatures; the functions themselves come from the library at run time.
static_assert(std::is_same_v<TWebPFunctions::TDecode, decltype(&WebPDecodeBGRA)>);
static_assert(std::is_same_v<TWebPFunctions::TEncode, decltype(&WebPEncodeBGRA)>);
static_assert(std::is_same_v<TWebPFunctions::TEncodeLossless, decltype(&WebPEncodeLosslessBGRA)>);
static_assert(std::is_same_v<TWebPFunctions::TFree, decltype(&WebPFree)>);

namespace {

struct TBinding {
    std::mutex Lock;
    QString FileName;
    // Libraries once bound stay loaded: their blocks may outlive a change of the file name.
    std::list<std::unique_ptr<QLibrary>> Loaded;
    std::unique_ptr<TWebPFunctions> Functions;
};

TBinding& Binding()
{
    static TBinding binding;
    return binding;
}

// Read on each bind, so a changed environment counts from the next bind on; an unset or empty
// variable gives libwebp.so.7.
QString DefaultFileName()
{
    const QString configured = qEnvironmentVariable("TAMRIX_LIBWEBP");
    return configured.isEmpty() ? QStringLiteral("libwebp.so.7") : configured;
}

// A missing symbol leaves AFunction null and adds its name, so one error lists every absent
// function.
template <class T>
void Resolve(QLibrary& ALibrary, const char* AName, T& AFunction, QStringList& AMissing)
{
    AFunction = reinterpret_cast<T>(ALibrary.resolve(AName));
    if (!AFunction)
        AMissing.append(QLatin1String(AName));
}

}  // namespace

const TWebPFunctions& WebPFunctions()
{
    TBinding& binding = Binding();
    std::lock_guard lock(binding.Lock);
    if (binding.Functions)
        return *binding.Functions;
    const QString fileName = binding.FileName.isEmpty() ? DefaultFileName() : binding.FileName;
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load())
        throw Exception(QStringLiteral("libwebp could not be loaded (%1): %2").arg(fileName, library->errorString()));
    auto functions = std::make_unique<TWebPFunctions>();
    QStringList missing;
    Resolve(*library, "WebPDecodeRGB", functions->DecodeRGB, missing);
    Resolve(*library, "WebPDecodeRGBA", functions->DecodeRGBA, missing);
    Resolve(*library, "WebPDecodeBGR", functions->DecodeBGR, missing);
    Resolve(*library, "WebPDecodeBGRA", functions->DecodeBGRA, missing);
    Resolve(*library, "WebPEncodeRGB", functions->EncodeRGB, missing);
    Resolve(*library, "WebPEncodeRGBA", functions->EncodeRGBA, missing);
    Resolve(*library, "WebPEncodeBGR", functions->EncodeBGR, missing);
    Resolve(*library, "WebPEncodeBGRA", functions->EncodeBGRA, missing);
    Resolve(*library, "WebPEncodeLosslessRGB", functions->EncodeLosslessRGB, missing);
    Resolve(*library, "WebPEncodeLosslessRGBA", functions->EncodeLosslessRGBA, missing);
    Resolve(*library, "WebPEncodeLosslessBGR", functions->EncodeLosslessBGR, missing);
    Resolve(*library, "WebPEncodeLosslessBGRA", functions->EncodeLosslessBGRA, missing);
    Resolve(*library, "WebPFree", functions->Free, missing);
    // For example, a library lacking only WebPFree raises "libwebp could not be loaded
    // (libwebp.so.7): WebPFree missing", and Functions stays null so the next call tries the whole
    // bind again.
    if (!missing.isEmpty())
        throw Exception(QStringLiteral("libwebp could not be loaded (%1): %2 missing")
                            .arg(fileName, missing.join(QStringLiteral(", "))));
    // Stored only after all 13 symbols resolved, so a cached table never holds a null pointer.
    binding.Loaded.push_back(std::move(library));
    binding.Functions = std::move(functions);
    return *binding.Functions;
}

// Computes the name the way WebPFunctions would for its next bind, so after an environment change
// it need not match a library already bound.
QString WebPLibraryFileName()
{
    TBinding& binding = Binding();
    std::lock_guard lock(binding.Lock);
    return binding.FileName.isEmpty() ? DefaultFileName() : binding.FileName;
}

void SetWebPLibraryFileName(const QString& AFileName)
{
    TBinding& binding = Binding();
    std::lock_guard lock(binding.Lock);
    binding.FileName = AFileName;
    // Only the table is dropped; the new name is not tried until the next WebPFunctions call.
    binding.Functions.reset();
}

}  // namespace vt
