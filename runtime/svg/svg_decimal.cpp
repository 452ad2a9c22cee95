#include "runtime/svg/svg_decimal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace reel::svg {

namespace {

// Every power of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr uint64_t kLargestExactInteger = uint64_t{1} << 53;
constexpr int kMostDigits = 19;  // fit in 64 bits whatever they are

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double byTheLibrary(std::string_view number) {
    const std::string terminated(number);
    return std::strtod(terminated.c_str(), nullptr);
}

}  // namespace

double decimalValue(std::string_view number) {
    size_t i = 0;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        ++i;
    }
    // The digits as one integer and the power of ten it is scaled by; leading zeros count for
    // nothing but the scale.
    uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c)) {
            break;
        }
        anyDigit = true;
        if (mantissa == 0 && c == '0') {
            scale -= point ? 1 : 0;
            continue;
        }
        if (++digits > kMostDigits) {
            return byTheLibrary(number);
        }
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        scale -= point ? 1 : 0;
    }
    if (!anyDigit) {
        return byTheLibrary(number);
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        if (i == number.size() || !isDigit(number[i])) {
            return byTheLibrary(number);
        }
        int exponent = 0;
        for (; i < number.size() && isDigit(number[i]); ++i) {
            if (exponent > 100000) {
                return byTheLibrary(number);
            }
            exponent = exponent * 10 + (number[i] - '0');
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (i != number.size()) {
        return byTheLibrary(number);
    }
    if (mantissa == 0) {
        return negative ? -0.0 : 0.0;
    }
    // An exact integer times or over an exact power of ten: one correctly rounded operation,
    // which is the nearest double, as strtod gives.
    if (mantissa > kLargestExactInteger || scale > kLargestExactPower ||
        scale < -kLargestExactPower) {
        return byTheLibrary(number);
    }
    double value = static_cast<double>(mantissa);
    value = scale >= 0 ? value * kExactPowers[scale] : value / kExactPowers[-scale];
    return negative ? -value : value;
}

}  // namespace reel::svg
