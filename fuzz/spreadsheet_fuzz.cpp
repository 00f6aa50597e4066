// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet readers on any bytes: they read a sheet or say why not,
// never crash, hang or unpack without bound. Input that starts as a
// compound file is an .xls; as a zip archive, an .xlsx read as it is; any
// other is an .xlsx workbook's parts, separated by
// NUL bytes in the order workbook, its relations, shared strings, styles,
// first sheet, zipped here so the XML is what the mutations reach.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QList>

#include <zip.h>

#include "calc/bank/bank.h"
#include "spreadsheet/spreadsheet.h"

namespace {

QByteArray zipped(const QList<QByteArray>& parts)
{
    static const char* const kNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                         "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (qsizetype i = 0; zip && i < parts.size() && i < 5; ++i) {
        zip_source_t* part =
            zip_source_buffer(zip, parts[i].constData(), static_cast<zip_uint64_t>(parts[i].size()), 0);
        zip_int64_t at = zip_file_add(zip, kNames[i], part, ZIP_FL_OVERWRITE);
        if (at >= 0)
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SheetText sheet = input.startsWith("\xD0\xCF\x11\xE0") ? xlsText(input)
                            : input.startsWith("PK")             ? xlsxText(input)
                                                                 : xlsxText(zipped(input.split('\0')));
    if (sheet.notice.isEmpty() == sheet.text.trimmed().isEmpty()) {
        std::fprintf(stderr, "a sheet read with a notice, or none read without one\n");
        std::abort();
    }
    if (sheet.text.count(u'\n') > static_cast<qsizetype>(calc::kMaxBankLines) + 1) {
        std::fprintf(stderr, "more lines than are read\n");
        std::abort();
    }
    if (!sheet.text.isEmpty())
        (void)calc::readBankText(sheet.text.toStdString());
    return 0;
}
