// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank's spreadsheet as the text 对账 reads: the first worksheet, one line
// per sheet row (a row's number is its line), its cells at their columns,
// joined by tabs. With Qt Core and libzip alone, so the fuzzer links it
// without the windows.

#include <QByteArray>
#include <QString>

struct SheetText {
    QString text;
    QString notice;  // why nothing was read; empty when it was
};

// An .xlsx (Office Open XML workbook): shared and inline strings as they
// stand, numbers as the sheet holds them, a number under a date format as
// its date ("2027-01-15"), as the sheet's styles say. A zip archive that
// holds no workbook says so; an entry past kMaxSheetEntryBytes unpacked is
// not read (a small file may unpack to gigabytes).
SheetText xlsxText(const QByteArray& bytes);
inline constexpr qint64 kMaxSheetEntryBytes = 64 * 1024 * 1024;

// An .xls (BIFF8), read here: for the workbooks freexl refuses (an empty
// shared string makes it give up), the first worksheet's strings, numbers
// and formula results, dates by their formats.
SheetText xlsText(const QByteArray& bytes);

// A number format that shows a date: the built-in date formats, or a code
// with a year or a day, its quoted texts and [colours] aside
// ('yyyy"年"m"月"d"日"' is one).
bool sheetFormatIsDate(int id, const QString& code);

// A spreadsheet's number as the bank's figure: whole numbers as they are,
// whole cents with two decimals, any other as it is (the reading then
// names it).
QString sheetNumber(double value);

// A spreadsheet's date serial (days from 1899-12-30, or from 1904-01-01 in
// a workbook of the 1904 system) as "2027-01-15"; empty outside 1900–9999.
QString sheetDate(double serial, bool from1904);
