// A stand-in report library for the start-up check. VT_REPORTLIB_KIND picks what it exports:
// 1 the expected version and the entry point, 2 an older version, 3 no GetVersion at all.

#ifndef VT_REPORTLIB_KIND
#error "VT_REPORTLIB_KIND must be set"
#endif

#if VT_REPORTLIB_KIND == 1
extern "C" __attribute__((visibility("default"))) const char16_t* GetVersion()
{
    return u"26.02.02";
}
#elif VT_REPORTLIB_KIND == 2
extern "C" __attribute__((visibility("default"))) const char16_t* GetVersion()
{
    return u"26.02.01";
}
#endif

// The tests call it to see that the entry point came from this library.
extern "C" __attribute__((visibility("default"))) int ReportDLL()
{
    return 2600 + VT_REPORTLIB_KIND;
}
