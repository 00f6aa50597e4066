#pragma once
// The errors a calculation can end in. Each carries the exact message the user
// reads in the error report (before its full stop is added).

#include <stdexcept>
#include <string>

namespace calc {

class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline const char kDivisionByZero[] = "Floating point division by zero";
inline const char kInvalidOperation[] = "Invalid floating point operation";
inline const char kOverflow[] = "Floating point overflow";

std::string invalidFloatMessage(const std::string& text);
std::string invalidIntegerMessage(const std::string& text);

}  // namespace calc
