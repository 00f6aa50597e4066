// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/format.h"

#include <cstdint>
#include <vector>

namespace calc {
inline namespace CALC_ABI {
namespace {

constexpr int kDigits = 18;
constexpr int kGeneralDigits = 15;

// Unsigned big integer in base 10^9, least significant limb first; just
// enough to write a binary fraction out exactly.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t v)
    {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t % kBase);
            carry = t / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    void multiplyByPower(std::uint32_t base, int count, std::uint32_t chunk, int chunkCount)
    {
        for (; count >= chunkCount; count -= chunkCount)
            multiply(chunk);
        for (; count > 0; --count)
            multiply(base);
    }

    std::string toString() const
    {
        std::string s = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            std::string part = std::to_string(*it);
            s += std::string(9 - part.size(), '0') + part;
        }
        return s;
    }

private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// Adds one unit in the last place of a digit string. False when every digit
// was 9: the string then holds only zeros and the caller owes a leading 1.
bool increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

}  // namespace

Decimal18 toDecimal18(Extended value)
{
    const Decomposed d = decompose(value);
    Decimal18 out;
    out.negative = d.negative;
    if (d.mantissa == 0)
        return out;

    BigDecimal exact(d.mantissa);
    int pointShift = 0;  // value = exact * 10^pointShift
    if (d.exponent >= 0) {
        exact.multiplyByPower(2, d.exponent, 1u << 29, 29);
    } else {
        exact.multiplyByPower(5, -d.exponent, 1'220'703'125u, 13);  // 5^13
        pointShift = d.exponent;
    }
    std::string all = exact.toString();
    out.exponent = static_cast<int>(all.size()) + pointShift;

    if (all.size() <= kDigits) {
        out.digits = all + std::string(kDigits - all.size(), '0');
        return out;
    }
    out.digits = all.substr(0, kDigits);
    const char next = all[kDigits];
    const bool restZero = all.find_first_not_of('0', kDigits + 1) == std::string::npos;
    const bool roundUp = next > '5' || (next == '5' && (!restZero || (out.digits.back() - '0') % 2 == 1));
    if (roundUp && !increment(out.digits)) {
        out.digits[0] = '1';
        ++out.exponent;
    }
    return out;
}

std::string FormatAmount(Extended value, const std::string& sep)
{
    const Decimal18 dec = toDecimal18(value);
    if (dec.digits.empty())
        return "0" + sep + "00";

    if (dec.exponent > kDigits) {
        // General form, 15 significant digits, halves away from zero.
        int exponent = dec.exponent;
        std::string kept = dec.digits.substr(0, kGeneralDigits);
        if (dec.digits[kGeneralDigits] >= '5' && !increment(kept)) {
            kept[0] = '1';
            ++exponent;
        }
        kept.erase(kept.find_last_not_of('0') + 1);
        std::string text = dec.negative ? "-" : "";
        text += kept[0];
        if (kept.size() > 1)
            text += sep + kept.substr(1);
        return text + "E" + std::to_string(exponent - 1);
    }

    // Fixed form: the value in hundredths, halves away from zero.
    const int keep = dec.exponent + 2;
    std::string hundredths;
    if (keep < 0) {
        hundredths = "0";
    } else if (keep == 0) {
        hundredths = dec.digits[0] >= '5' ? "1" : "0";
    } else if (keep >= kDigits) {
        hundredths = dec.digits + std::string(static_cast<std::size_t>(keep - kDigits), '0');
    } else {
        hundredths = dec.digits.substr(0, static_cast<std::size_t>(keep));
        if (dec.digits[static_cast<std::size_t>(keep)] >= '5' && !increment(hundredths))
            hundredths.insert(0, "1");
    }
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');

    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    const std::size_t units = hundredths.size() - 2;
    return (dec.negative && !zero ? "-" : "") + hundredths.substr(0, units) + sep + hundredths.substr(units);
}

}  // namespace CALC_ABI
}  // namespace calc
