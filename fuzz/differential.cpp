// SPDX-License-Identifier: GPL-3.0-or-later
// Differential fuzzer: four box texts and a decimal separator go through the
// checks, the parse, both plans, their schedules and FormatAmount on the
// hardware's extended type and on the software emulation; any difference in
// what the user would see is a failure, as is a fault in the books the
// hardware's side checks (side.cpp). Crashes, hangs and undefined behaviour
// are caught by the sanitizers it is built with.
//
// Input: the first line is the decimal separator (empty or longer than four
// bytes: "."), the next four lines are the texts of Edit1 to Edit4, the rest
// the schedule window's 方案 panel (see side.h).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/side.h"

namespace {

constexpr std::size_t kLines = 5 + kPanelLines;

FuzzInput decode(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' && lines.size() < kLines)
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    lines.resize(kLines);
    FuzzInput in;
    in.separator = lines[0].empty() || lines[0].size() > 4 ? "." : lines[0];
    in.texts.assign(lines.begin() + 1, lines.begin() + 5);
    in.panel.assign(lines.begin() + 5, lines.end());
    // The raw bytes of each text, read as a double, exercise FormatAmount
    // across the whole range.
    for (const std::string& text : in.texts) {
        double value = 0;
        std::memcpy(&value, text.data(), std::min(text.size(), sizeof value));
        if (std::isfinite(value))
            in.amounts.push_back(value);
    }
    return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput in = decode(data, size);
    if (runHardware(in, RowForm::Values) == runEmulated(in, RowForm::Values))
        return 0;
    // Values apart by a bit may still show alike: the texts decide.
    const std::string hardware = runHardware(in, RowForm::Texts);
    const std::string emulated = runEmulated(in, RowForm::Texts);
    if (hardware != emulated) {
        std::fprintf(stderr, "hardware:\n%s\nemulated:\n%s\n", hardware.c_str(), emulated.c_str());
        std::abort();
    }
    return 0;
}
