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

#include "calc/bank/bank.h"
#include "spreadsheet/spreadsheet.h"
#include "tests/zip_parts.h"

namespace {

// The parts in the order the header names them, stored.
QByteArray workbook(const QList<QByteArray>& parts)
{
    static const char* const kNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                         "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    std::vector<std::pair<std::string, QByteArray>> named;
    for (qsizetype i = 0; i < parts.size() && i < 5; ++i)
        named.emplace_back(kNames[i], parts[i]);
    return zipped(named, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SheetText sheet = input.startsWith("\xD0\xCF\x11\xE0") ? xlsText(input)
                            : input.startsWith("PK")             ? xlsxText(input)
                                                                 : xlsxText(workbook(input.split('\0')));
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
