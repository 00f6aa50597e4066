// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A zip archive of named parts, in memory, as the .xlsx tests and the
// spreadsheet fuzzer write workbooks: stored, so that a fuzzer's bytes are
// the parts' own, or deflated as office suites write them.

#include <string>
#include <utility>
#include <vector>

#include <QByteArray>

#include <zip.h>

inline QByteArray zipped(const std::vector<std::pair<std::string, QByteArray>>& parts, bool stored = false)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (std::size_t i = 0; zip && i < parts.size(); ++i) {
        const QByteArray& bytes = parts[i].second;
        zip_source_t* part = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t at = zip_file_add(zip, parts[i].first.c_str(), part, ZIP_FL_OVERWRITE);
        if (stored && at >= 0)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
    }
    if (zip)
        zip_close(zip);
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
            out.append(chunk, static_cast<qsizetype>(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}
