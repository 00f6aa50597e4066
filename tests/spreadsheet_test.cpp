// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's .xlsx as the text 对账 reads: workbooks written here part by part,
// as office suites and banks' exports write them, and the one in data/.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <QFile>

#include "spreadsheet/spreadsheet.h"
#include "zip_parts.h"

namespace {

// The first listed sheet carries rId7 and the second rId1, so picking by the lowest id or by part
// name would land on the wrong sheet. With date1904 set, the same serial falls 1462 days later
// than in the 1900 system.
const QByteArray kWorkbook1904 = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/><sheets><sheet name="还款计划" sheetId="1" r:id="rId7"/>
<sheet name="说明" sheetId="2" r:id="rId1"/></sheets></workbook>)";
// One target is relative to xl/, the other starts at the package root; both forms must resolve to
// a part under xl/worksheets/.
const QByteArray kRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/plan.xml"/></Relationships>)";
// Cells refer to these by position from 0. Entry 1 is joined from its two runs to 还款日期, leaving
// out the phonetic rPh text; entry 2 is empty.
const QByteArray kStrings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>期数</t></si><si><r><t>还款</t></r><r><t>日期</t></r><rPh><t>ひづけ</t></rPh></si><si><t></t></si></sst>)";
// Style 1: a date by its own code; 2: money; 3: the built-in date 14.
const QByteArray kStyles = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>
<numFmt numFmtId="165" formatCode="[Red]#,##0.00&quot;元&quot;"/></numFmts>
<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>
<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
// Cell A1 holds a literal tab, which has to come out as a space or it would split the column. Row
// 2 and C3 are absent, and the last row and its cells carry no references, so they take the next
// places: A5 and B5. An s value counts within cellXfs alone; counting the cellStyleXfs entry too
// would shift each style by one.
const QByteArray kSheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>个人贷款	还款计划</t></is></c></row>
<row r="3"><c r="A3" t="s"><v>0</v></c><c r="B3" t="s"><v>1</v></c><c r="D3" t="s"><v>2</v></c></row>
<row r="4"><c r="A4"><v>1</v></c><c r="B4" s="1"><v>44607</v></c><c r="C4" s="2"><v>1787.9800000000002</v></c>
<c r="D4" s="3"><v>44607.5</v></c><c r="E4" t="b"><v>1</v></c></row>
<row><c><v>2</v></c><c t="s"><v>99</v></c></row>
</sheetData></worksheet>)";

TEST(Xlsx, TheFirstSheetAsItsStylesSayIt)
{
    const SheetText t = xlsxText(zipped({{"xl/workbook.xml", kWorkbook1904},
                                         {"xl/_rels/workbook.xml.rels", kRels},
                                         {"xl/sharedStrings.xml", kStrings},
                                         {"xl/styles.xml", kStyles},
                                         {"xl/worksheets/plan.xml", kSheet},
                                         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c "
                                                                      "t=\"inlineStr\"><is><t>说明</t></is></c></row>"
                                                                      "</sheetData></worksheet>"}}));
    // A line runs to its row's last cell even when that is empty: row 3 ends at D3, hence three
    // tabs, and row 4 ends in a tab for E4. The half day in D4 is dropped, and C4's floating-point
    // tail is gone at 1787.98.
    EXPECT_TRUE(t.notice.isEmpty()) << t.notice.toStdString();
    // Row 2 is empty, so row 3 is line 3; 1904's serial 44607 is 2026-02-16;
    // an unknown shared string and a boolean are no text.
    EXPECT_EQ(t.text,
              QStringLiteral("个人贷款 还款计划\n\n期数\t还款日期\t\t\n1\t2026-02-16\t1787.98\t2026-02-16\t\n2\t\n"));
}

TEST(Xlsx, WhatIsNoWorkbookIsSaid)
{
    // One byte past the limit. Spaces deflate to very little, so the archive stays small and only
    // the unpacked size is too large.
    QByteArray huge(kMaxSheetEntryBytes + 1, ' ');
    // The last case shows that xl/worksheets/sheet1.xml is found even when the workbook lists no
    // sheets, so the oversized part before it is refused for its size, with the same notice as a
    // missing sheet.
    const std::pair<const char*, QByteArray> cases[] = {
        {"不是可读的 Excel（.xlsx）文件", "PK\x03\x04 broken"},
        {"这是一个压缩文件，不是还款计划", zipped({{"readme.txt", "hello"}})},
        {"Excel 文件里没有可读的工作表", zipped({{"xl/workbook.xml", "<workbook/>"}})},
        // A part that unpacks past the limit is not unpacked.
        {"Excel 文件里没有可读的工作表",
         zipped({{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/sheet1.xml", huge}})},
        {"Excel 文件的第一张工作表是空的",
         zipped({{"xl/workbook.xml", "<workbook/>"},
                 {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"}})},
    };
    for (const auto& [notice, bytes] : cases) {
        const SheetText t = xlsxText(bytes);
        // Only the beginning is compared, so a notice may go on with further detail.
        EXPECT_TRUE(t.notice.startsWith(QString::fromUtf8(notice))) << notice << ": " << t.notice.toStdString();
        EXPECT_TRUE(t.text.trimmed().isEmpty()) << notice;
    }
}

TEST(Xlsx, TheBankFileOfTheTestsReads)
{
    QFile f(QStringLiteral(QIRELO_TEST_DATA "/bank-schedule.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = xlsxText(f.readAll()).text.split(u'\n');
    // An assertion rather than an expectation, because indexing past the end of the list below
    // would abort the run.
    ASSERT_GE(lines.size(), 242);
    EXPECT_EQ(lines[0], QStringLiteral("个人住房贷款还款计划"));
    EXPECT_EQ(lines[2], QStringLiteral("1\t2027-02-15\t3974.65\t1787.98\t2186.67\t598212.02"));
}

// The .xls freexl reads, and the one it refuses (an empty string in every
// row's 备注), read alike by our own reader.
TEST(Xls, BothBankFilesOfTheTestsRead)
{
    // The second file has an empty cell after the date; it keeps its place as an empty field, so
    // the amounts stand one column further right.
    const std::pair<const char*, const char*> cases[] = {
        {"/bank-schedule.xls", "1\t2027-02-15\t3974.65\t1787.98\t2186.67\t598212.02"},
        {"/bank-schedule-blanks.xls", "1\t2027-02-15\t\t3974.65\t1787.98\t2186.67\t598212.02"},
    };
    for (const auto& [name, third] : cases) {
        QFile f(QStringLiteral(QIRELO_TEST_DATA) + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const SheetText t = xlsText(f.readAll());
        EXPECT_TRUE(t.notice.isEmpty()) << name << t.notice.toStdString();
        const QStringList lines = t.text.split(u'\n');
        ASSERT_GE(lines.size(), 242) << name;
        EXPECT_EQ(lines[0], QStringLiteral("个人住房贷款还款计划")) << name;
        EXPECT_EQ(lines[2], QString::fromUtf8(third)) << name;
        // Term 1 is on line index 2, so term 240 is on 2 + 239 = 241, the last index that the size
        // check above guarantees.
        EXPECT_TRUE(lines[241].startsWith(QStringLiteral("240\t2047-01-15\t"))) << name << lines[241].toStdString();
    }
    // The first has the compound-file signature but no usable content after it; the second is
    // longer than a 512-byte header but has no signature.
    for (const QByteArray& bad : {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken"), QByteArray(600, '\0')})
        EXPECT_EQ(xlsText(bad).notice, QStringLiteral("不是可读的 Excel（.xls）文件"));
}

TEST(Xlsx, DateSerials)
{
    // The 1900 system counts a 29 February 1900 that never was as serial 60, so 59 and 61 are
    // neighbouring real days. In the 1904 system day 0 is 1 January, so 1 is the 2nd. A fraction
    // is time of day and is cut, not rounded: 46433.99 stays on the 15th. An empty date means the
    // serial has none: negative, NaN, or past 9999-12-31.
    const struct {
        double serial;
        bool from1904;
        const char* date;
    } cases[] = {
        {46433, false, "2027-02-15"},
        {46433.99, false, "2027-02-15"},
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {61, false, "1900-03-01"},
        {1, true, "1904-01-02"},
        {-3, false, ""},
        {std::nan(""), false, ""},
        {2958465, false, "9999-12-31"},
        {2958466, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheetDate(c.serial, c.from1904), QString::fromUtf8(c.date)) << c.serial;
}

}  // namespace
