// The SMPTE time code exports of the DLL under Wine: the tables of the native tests, and at
// every rate a walk over the first eleven minutes and eleven minutes of the last hour (every
// drop-frame pattern of a ten-minute cycle, and hours of two digits). The native tests walk
// every frame of the day.
#include <windows.h>

#include <string>

#include "../core/smpte_checks.h"

namespace {

class SmpteExports : public testing::TestWithParam<smpteref::Rate> {};

TEST_P(SmpteExports, ElevenMinutesAtEitherEndOfTheDay) {
    const int nFrames = 11 * 60 * GetParam().nNominal;
    smptecheck::WalkLabels(GetParam(), 0, nFrames);
    smptecheck::WalkLabels(GetParam(), 23, nFrames);
}

INSTANTIATE_TEST_SUITE_P(Rates, SmpteExports, testing::ValuesIn(smpteref::kRates),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(SmpteExports, KnownValues) {
    smptecheck::CheckKnownValues();
    smptecheck::CheckOtherTexts();
}

TEST(SmpteExports, RefusalsLeaveOutputsUntouched) {
    smptecheck::CheckRefusals();
}

TEST(SmpteExports, FoundByTheirPlainNames) {
    const HMODULE hLibrary = GetModuleHandleA("ZEVURAZ.dll");
    ASSERT_NE(hLibrary, nullptr);
    for (const char* pszName : {"vxSmpteFromFrame", "vxSmpteToFrame", "vxSmpteFormat",
                                "vxSmpteParse", "vxSmpteTo12M", "vxSmpteFrom12M"}) {
        EXPECT_NE(GetProcAddress(hLibrary, pszName), nullptr) << pszName;
    }
}

} // namespace
