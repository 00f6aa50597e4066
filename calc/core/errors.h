// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors a calculation can end in. Each carries the exact message the user
// reads in the error report (before its full stop is added).

#include <stdexcept>
#include <string>

// Both number types can live in one program (the differential fuzzer links
// both): each build of the library sits in its own inline namespace.
#if defined(CALC_EMULATED_EXTENDED)
#define CALC_ABI emulated
#else
#define CALC_ABI hardware
#endif

namespace calc {
inline namespace CALC_ABI {

class CalcError : public std::runtime_error {
public:
    explicit CalcError(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message: what() would stop at a NUL pasted into a box.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

inline const char kDivisionByZero[] = "Floating point division by zero";
inline const char kInvalidOperation[] = "Invalid floating point operation";
inline const char kOverflow[] = "Floating point overflow";

std::string invalidFloatMessage(const std::string& text);
std::string invalidIntegerMessage(const std::string& text);

}  // namespace CALC_ABI
}  // namespace calc
