// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calc/core/wide.h"

namespace calc {
inline namespace CALC_ABI {
namespace {

constexpr int kDigits = 18;
constexpr int kGeneralDigits = 15;

// Unsigned big integer in base 10^9, least significant limb first; just
// enough to write a binary fraction out exactly. The limbs of the amounts a
// schedule shows fit in place; only far exponents take the heap.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t v)
    {
        do {
            push(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        std::uint32_t* limbs = data();
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(t % kBase);
            carry = t / kBase;
        }
        while (carry != 0) {
            push(static_cast<std::uint32_t>(carry % kBase));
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

    // How many decimal digits the number has.
    std::size_t digitCount() const
    {
        std::size_t top = 1;
        for (std::uint32_t t = data()[size_ - 1]; t >= 10; t /= 10)
            ++top;
        return top + 9 * (size_ - 1);
    }

    // The first count digits into out (as many as there are, if fewer), and
    // whether every digit after them is zero.
    bool leadingDigits(char* out, std::size_t count) const
    {
        const std::uint32_t* limbs = data();
        std::size_t n = 0;
        bool restZero = true;
        for (std::size_t limb = size_; limb-- > 0;) {
            if (n >= count) {  // only whether the rest is zero
                if (limbs[limb] != 0)
                    return false;
                continue;
            }
            char digits[9];
            std::uint32_t v = limbs[limb];
            for (int d = 8; d >= 0; --d, v /= 10)
                digits[d] = static_cast<char>('0' + v % 10);
            int from = 0;
            if (limb == size_ - 1)  // the top limb without its leading zeros
                while (from < 8 && digits[from] == '0')
                    ++from;
            for (int d = from; d < 9; ++d) {
                if (n < count)
                    out[n++] = digits[d];
                else if (digits[d] != '0')
                    restZero = false;
            }
        }
        return restZero;
    }

private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    static constexpr std::size_t kInPlace = 48;

    std::uint32_t* data() { return heap_.empty() ? inPlace_ : heap_.data(); }
    const std::uint32_t* data() const { return heap_.empty() ? inPlace_ : heap_.data(); }
    void push(std::uint32_t limb)
    {
        if (heap_.empty() && size_ < kInPlace) {
            inPlace_[size_++] = limb;
            return;
        }
        if (heap_.empty())
            heap_.assign(inPlace_, inPlace_ + size_);
        heap_.push_back(limb);
        ++size_;
    }

    std::uint32_t inPlace_[kInPlace];
    std::vector<std::uint32_t> heap_;
    std::size_t size_ = 0;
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

// The fixed form's digits: the value in hundredths, halves away from zero,
// at least three digits; empty for the general form.
std::string hundredthsOf(const Decimal18& dec)
{
    if (dec.digits.empty())
        return "000";
    if (dec.exponent > kDigits)
        return {};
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
    return hundredths;
}

// The exact decimal of mantissa × 2^exponent written out in full, then
// rounded: any value, at the cost of a big integer.
Decimal18 longHand(Decomposed d)
{
    Decimal18 out;
    out.negative = d.negative;

    BigDecimal exact(d.mantissa);
    int pointShift = 0;  // value = exact * 10^pointShift
    if (d.exponent >= 0) {
        exact.multiplyByPower(2, d.exponent, 1u << 29, 29);
    } else {
        exact.multiplyByPower(5, -d.exponent, 1'220'703'125u, 13);  // 5^13
        pointShift = d.exponent;
    }
    const std::size_t count = exact.digitCount();
    out.exponent = static_cast<int>(count) + pointShift;

    char leading[kDigits + 1];
    if (count <= kDigits) {
        exact.leadingDigits(leading, count);
        out.digits.assign(leading, count);
        out.digits.append(kDigits - count, '0');
        return out;
    }
    const bool restZero = exact.leadingDigits(leading, kDigits + 1);
    out.digits.assign(leading, kDigits);
    const char next = leading[kDigits];
    const bool roundUp = next > '5' || (next == '5' && (!restZero || (out.digits.back() - '0') % 2 == 1));
    if (roundUp && !increment(out.digits)) {
        out.digits[0] = '1';
        ++out.exponent;
    }
    return out;
}

// The same digits where 128 bits hold them, as for every amount a schedule
// shows: D = mantissa × 5^s × 2^(s + exponent) for the s that makes D 18
// digits long, its fraction read from the bits shifted out. None where s is
// out of reach (far exponents, amounts from 10^18 on).
std::optional<Decimal18> shortHand(const Decomposed& d)
{
    constexpr int kMostFives = 27;  // 5^27 < 2^64
    constexpr std::uint64_t kLow = 100'000'000'000'000'000, kHigh = 10 * kLow;  // 10^17, 10^18
    const int width = 64 - std::countl_zero(d.mantissa);
    // 10^(q−1) <= value < 10^q: the estimate from the binary exponent is q or
    // one below it; each try checks its own result.
    int q = static_cast<int>(std::floor((width - 1 + d.exponent) * 0.30102999566398120)) + 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = kDigits - q;
        if (s < 0 || s > kMostFives)
            return std::nullopt;
        std::uint64_t five = 1;
        for (int i = 0; i < s; ++i)
            five *= 5;
        std::uint64_t hi = 0, lo = 0;
        multiplyWide(d.mantissa, five, hi, lo);
        const int shift = s + d.exponent;  // D = (hi, lo) × 2^shift
        std::uint64_t digits = 0;
        bool half = false, below = false;  // the bit worth ½, and any bit under it
        // A D past 64 bits has more than 18 digits: q is one too low.
        if (shift >= 0) {
            if (hi != 0 || shift >= 64 || lo > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
                ++q;
                continue;
            }
            digits = lo << shift;
        } else {
            const int right = -shift;
            if (right >= 128) {
                digits = 0;  // q too high: the next try lowers it
            } else if (right >= 64) {
                const int r = right - 64;
                if (r == 0) {
                    digits = hi;
                    half = (lo >> 63) != 0;
                    below = (lo << 1) != 0;
                } else {
                    digits = hi >> r;
                    half = ((hi >> (r - 1)) & 1) != 0;
                    below = (hi & ((std::uint64_t{1} << (r - 1)) - 1)) != 0 || lo != 0;
                }
            } else {
                if ((hi >> right) != 0) {
                    ++q;
                    continue;
                }
                digits = (lo >> right) | (hi << (64 - right));
                half = ((lo >> (right - 1)) & 1) != 0;
                below = (lo & ((std::uint64_t{1} << (right - 1)) - 1)) != 0;
            }
        }
        if (digits >= kHigh) {
            ++q;
            continue;
        }
        if (digits < kLow) {
            --q;
            continue;
        }
        // Ties to even on the eighteenth digit.
        if (half && (below || digits % 2 == 1)) {
            if (++digits == kHigh) {
                digits = kLow;
                ++q;
            }
        }
        Decimal18 out;
        out.negative = d.negative;
        out.exponent = q;
        out.digits.resize(kDigits);
        for (int i = kDigits - 1; i >= 0; --i, digits /= 10)
            out.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits % 10);
        return out;
    }
    return std::nullopt;
}

// The value's digits, by the long hand alone or trying the short first.
Decimal18 digitsOf(Extended value, bool shortFirst)
{
    Decomposed d = decompose(value);
    if (d.mantissa == 0)
        return Decimal18{d.negative, {}, 0};
    // Trailing zero bits add nothing but work: a double's mantissa has eleven.
    const int zeros = std::countr_zero(d.mantissa);
    d.mantissa >>= zeros;
    d.exponent += zeros;
    if (std::optional<Decimal18> quick = shortFirst ? shortHand(d) : std::nullopt)
        return *quick;
    return longHand(d);
}

}  // namespace

Decimal18 toDecimal18(Extended value)
{
    return digitsOf(value, true);
}

Decimal18 toDecimal18LongHand(Extended value)
{
    return digitsOf(value, false);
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
    const std::string hundredths = hundredthsOf(dec);
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    const std::size_t units = hundredths.size() - 2;
    return (dec.negative && !zero ? "-" : "") + hundredths.substr(0, units) + sep + hundredths.substr(units);
}

std::optional<std::int64_t> shownHundredths(Extended value)
{
    const Decimal18 dec = toDecimal18(value);
    const std::string hundredths = hundredthsOf(dec);
    if (hundredths.empty() || hundredths.size() > 18)
        return std::nullopt;
    std::int64_t cents = 0;
    for (const char c : hundredths)
        cents = cents * 10 + (c - '0');
    return dec.negative ? -cents : cents;
}

}  // namespace CALC_ABI
}  // namespace calc
