// The number forms: hand-worked texts, and the fast six-decimal form against the general
// conversion of the standard library, which gives what "%f" gives in the C locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "base/number_format.h"

namespace orvkit::base {
namespace {

std::string General(float value)
{
    char text[64];
    return std::string(
        text,
        std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6).ptr);
}

float FromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(NumberFormat, FixedRoundsToSixDecimals)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.000000"},
        {-0.5f, "-0.500000"},
        {0.1f, "0.100000"},
        {-0.0f, "-0.000000"},
        {-1e-9f, "-0.000000"},     // rounds to zero and keeps its sign
        {0.0078125f, "0.007812"},  // 7812.5 millionths: the tie goes to the even digit
        {0.0234375f, "0.023438"},
        {0.99998474f, "0.999985"},
        {16777216.0f, "16777216.000000"},
        {FLT_MAX, "340282346638528859811704183484516925440.000000"},
        {-FLT_MAX, "-340282346638528859811704183484516925440.000000"},
        {FLT_TRUE_MIN, "0.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed(c.value), c.text) << c.text;
        EXPECT_EQ(General(c.value), c.text) << c.text;
    }
    EXPECT_EQ(Fixed(INFINITY), "inf");
    EXPECT_EQ(Fixed(-INFINITY), "-inf");
    EXPECT_EQ(Fixed(NAN), "nan");
    EXPECT_EQ(Fixed(-NAN), "-nan");
}

TEST(NumberFormat, FixedMatchesTheGeneralConversionOverFloatsOfEveryMagnitude)
{
    std::mt19937 random(12);
    for (int i = 0; i < 300000; ++i) {
        const std::uint32_t bits = random();
        const float value = FromBits(bits);
        if (std::isnan(value) || std::isinf(value))
            continue;
        ASSERT_EQ(Fixed(value), General(value)) << "bits " << std::hex << bits;
    }
    // Every float around the whole numbers where the fast path ends.
    for (float value : {4.6e12f, 4.7e12f, 9.2e12f}) {
        for (int step = 0; step < 1000; ++step, value = std::nextafter(value, INFINITY))
            ASSERT_EQ(Fixed(value), General(value));
    }
}

TEST(NumberFormat, IntegerForms)
{
    EXPECT_EQ(Dec(0xFF000000u), "-16777216");
    EXPECT_EQ(Dec(0x80000000u), "-2147483648");
    EXPECT_EQ(Unsigned(0xFFFFFFFFu), "4294967295");
    EXPECT_EQ(Hex(0xABCu), "0x00000abc");
    EXPECT_EQ(Hex8(0xDEADBEEFu), "deadbeef");
}

}  // namespace
}  // namespace orvkit::base
