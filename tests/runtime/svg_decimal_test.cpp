// The picture reader's own decimal parser gives, bit for bit, the double strtod gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "runtime/svg/svg_decimal.h"

namespace reel::svg {
namespace {

uint64_t bitsOf(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectAsStrtod(const std::string& number) {
    EXPECT_EQ(bitsOf(decimalValue(number)), bitsOf(std::strtod(number.c_str(), nullptr)))
        << number << ": " << decimalValue(number) << " vs " << std::strtod(number.c_str(), nullptr);
}

TEST(SvgDecimal, TrickyNumbersReadAsStrtodReadsThem) {
    const char* const cases[] = {
        // signs, zeros and points
        "0", "-0", "+0", "-0.0", "0.", ".0", "-.0e5", "0e999999999", "-0e-999", ".5", "5.", "+2",
        "-.5e-3", "007", "0000000000000000000000001.5", "0.000000000000000000000000001",
        // not exactly representable: the one rounding must be the nearest
        "0.1", "0.2", "0.3", "-4.35", "89.3", "123.456e-5", "1.7", "2.675", "1e-22",
        "3.14159265358979323846", "1.0000000000000000000000000", "99999999999999999999e-20",
        // the edges of the exact powers and integers
        "1e22", "1e23", "-1e-23", "9007199254740992", "9007199254740993", "9007199254740993e-3",
        "18446744073709551615", "18446744073709551616", "1234567890123456789",
        "12345678901234567890", "1E5", "1e+5", "1e-0",
        // the ends of the range
        "1.7976931348623157e308", "1.7976931348623159e308", "1e400", "-1e400",
        "2.2250738585072011e-308", "4.9e-324", "2e-324", "1e-400",
        // the unusual ones left to strtod
        "123456789012345678901234567890", "1e", "1e+", "-", "."};
    for (const char* number : cases) {
        expectAsStrtod(number);
    }
}

// Numbers shaped as editors write them (up to 20 digits, a point anywhere, an exponent or
// none), many of them, against strtod: a wrong scale or rounding shows as a different bit.
TEST(SvgDecimal, ManyWrittenNumbersReadAsStrtodReadsThem) {
    std::mt19937 random(2027);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int n = 0; n < 200000; ++n) {
        std::string number;
        if (below(3) == 0) {
            number += below(2) ? '-' : '+';
        }
        const int digits = 1 + below(below(4) == 0 ? 20 : 8);
        const int point = below(digits + 2) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                number += '.';
            }
            number += static_cast<char>('0' + below(10));
        }
        if (below(3) == 0) {
            number += below(2) ? 'e' : 'E';
            number += below(3) == 0 ? "-" : below(2) ? "+" : "";
            number += std::to_string(below(below(5) == 0 ? 330 : 30));
        }
        expectAsStrtod(number);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace reel::svg
