#pragma once
// The two locale presets that the helper component's number and text tests run under: the
// Turkish system (format settings 1055, Turkish linguistic casing) and locale 1033 (English, United
// States). A preset holds while its object lives and gives the previous settings back afterwards.

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/systemlocale.h"

#include <gtest/gtest.h>

#include <string>

namespace vt::test {

class TLocalePreset {
public:
    explicit TLocalePreset(int ALocaleId)
        : FOldSettings(FormatSettings()), FOldLocale(SystemDefaultLocale())
    {
        FormatSettings() = TFormatSettings::Create(ALocaleId);
        SetSystemDefaultLocale(LocaleOfId(ALocaleId));
    }
    ~TLocalePreset()
    {
        FormatSettings() = FOldSettings;
        SetSystemDefaultLocale(FOldLocale);
    }
    TLocalePreset(const TLocalePreset&) = delete;
    TLocalePreset& operator=(const TLocalePreset&) = delete;

private:
    TFormatSettings FOldSettings;
    QLocale FOldLocale;
};

// The locale ids of the presets, for INSTANTIATE_TEST_SUITE_P.
inline constexpr int kTurkish = 1055;
inline constexpr int kEnglishUS = 1033;
inline std::string PresetName(const ::testing::TestParamInfo<int>& AInfo)
{
    return AInfo.param == kEnglishUS ? "Locale1033" : "Turkish";
}

// A test run once under each preset; Turkish() tells which one holds.
class LocalePresetTest : public ::testing::TestWithParam<int> {
protected:
    bool Turkish() const { return GetParam() != kEnglishUS; }

private:
    TLocalePreset FPreset{GetParam()};
};

}  // namespace vt::test
