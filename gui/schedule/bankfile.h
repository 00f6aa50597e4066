// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank's 还款计划 from a file, as text for the loan library to read: CSV
// or TSV in UTF-8 or GB18030, an .xls sheet (freexl) or an .xlsx one
// (spreadsheet/) with its cells tab-separated, a PDF (Poppler) or a scan
// (Tesseract, ocr/) with its words laid into the table's columns by the
// loan library.

#include <functional>

#include <QString>

struct BankFile {
    QString text;  // empty on a notice
    QString notice;  // why nothing was read
    QString partial;  // read in part: why (pages left, Cancel)
    bool recognised = false;  // read from a picture: its figures may be misread
};

// Where the text recogniser's module is, where not beside the program's
// (the tests' build).
void setRecogniserDir(const QString& dir);

// The largest file read: no bank's schedule comes near it.
inline constexpr qint64 kMaxBankFileBytes = 20 * 1024 * 1024;

// progress(done, total) for a PDF's pages, or a picture's reading in per
// cent; false stops the reading there. A PNG or JPEG, or a PDF page that
// holds only a picture, is read by Tesseract (at 300 dpi), loaded then.
BankFile readBankFile(const QString& path, const std::function<bool(int, int)>& progress = {});
// Bytes of text as UTF-8 where they are that, else GB18030.
QString decodeBankText(const QByteArray& bytes);
