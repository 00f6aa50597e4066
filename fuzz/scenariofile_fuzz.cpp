// SPDX-License-Identifier: GPL-3.0-or-later
// The 方案 file reader on any bytes: it refuses or reads them, never
// crashes; what it reads writes back to a file that reads as the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "scenariofile/scenariofile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString notice;
    const std::optional<ScenarioFile> read = readScenarioFile(bytes, notice);
    if (!read) {
        if (notice.isEmpty()) {
            std::fprintf(stderr, "refused without a notice\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray written = writeScenarioFile(*read);
    const std::optional<ScenarioFile> again = readScenarioFile(written, notice);
    if (!again || writeScenarioFile(*again) != written) {
        std::fprintf(stderr, "a file read does not write back the same:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
