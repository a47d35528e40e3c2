// SMPTE time codes through the exports, natively: every frame of a day at every rate against
// the plain reference, the known values, and every refusal.
#include <cstring>
#include <string>

#include "smpte_checks.h"

namespace {

class SmpteEveryFrame : public testing::TestWithParam<smpteref::Rate> {};

TEST_P(SmpteEveryFrame, OneDayBothWays) {
    smptecheck::WalkLabels(GetParam(), 0, 24 * smpteref::FramesPerHour(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Rates, SmpteEveryFrame, testing::ValuesIn(smpteref::kRates),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(Smpte, KnownValues) {
    smptecheck::CheckKnownValues();
}

TEST(Smpte, OtherTextsOfALabel) {
    smptecheck::CheckOtherTexts();
}

TEST(Smpte, RefusalsLeaveOutputsUntouched) {
    smptecheck::CheckRefusals();
}

// The text and its terminator fit a buffer of exactly their size; nothing after them is
// written.
TEST(Smpte, FormatWritesTheTextAndItsTerminatorOnly) {
    const ZEV_SMPTE_TIME tc{1, 2, 3, 4, 1};
    char text[16];
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(vxSmpteFormat(&tc, ZEV_SMPTE_NEGATIVE | ZEV_SMPTE_DROPFRAME, text, 13), 12);
    EXPECT_EQ(std::string(text, sizeof text), std::string("-01:02:03;04\0###", sizeof text));
}

} // namespace
