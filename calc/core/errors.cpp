// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/errors.h"

namespace calc {
inline namespace CALC_ABI {

std::string invalidFloatMessage(const std::string& text)
{
    return "'" + text + "' is not a valid floating point value";
}

std::string invalidIntegerMessage(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

}  // namespace CALC_ABI
}  // namespace calc
