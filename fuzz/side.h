// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side of the differential fuzzer: the whole calculation of one input on
// one build of the loan library, written out as text so that the two sides
// compare as strings.

#include <string>
#include <vector>

struct FuzzInput {
    std::vector<std::string> texts;  // Edit1 to Edit4
    std::string separator;
    std::vector<double> amounts;  // fed to FormatAmount directly
};

std::string runHardware(const FuzzInput& input);
std::string runEmulated(const FuzzInput& input);
