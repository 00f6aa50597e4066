// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan's schedule as a file or on paper: CSV for spreadsheets, and pages
// (A4 PDF, or a printer) with the summary, the table with its header on
// every page, page numbers and the totals. Files are written whole or not
// at all: an existing file is replaced only once the new one is complete.

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

struct ScheduleDocument {
    QString title;  // "还款明细 — 等额法"
    QString summary;  // the window's summary line
    const calc::Schedule* schedule = nullptr;
    std::string decimalSeparator = ".";
    calc::ScheduleColumns columns;  // as the table shows them
    // Draws the charts into a band of the first page, if given.
    std::function<void(QPainter& painter, const QRectF& band)> drawCharts;
    // Rows the CSV ends with after a blank line (购房成本, when shown).
    QList<QStringList> appendix;
};

// Told how many rows are done; returns false to cancel.
using ExportProgress = std::function<bool(std::int64_t rowsDone)>;

// UTF-8 with a byte-order mark, CRLF line ends; the header, one line per
// period with the texts the table shows, then the totals. False with the
// reason in error (cancelled: an empty reason), the old file untouched.
bool writeScheduleCsv(const QString& path, const ScheduleDocument& document, const ExportProgress& progress,
                      QString& error);

// Any table the same way (the 方案对比): rows of cells, the first the header.
bool writeCsvTable(const QString& path, const QList<QStringList>& rows, QString& error);

bool writeSchedulePdf(const QString& path, const ScheduleDocument& document, const ExportProgress& progress,
                      QString& error);

// The page the files and the printer share: A4 with 15 mm margins, so the
// preview shows the pages the PDF has.
void setSchedulePage(QPagedPaintDevice& device);

// Lays the document out on device's pages; false when cancelled.
bool paintSchedule(QPagedPaintDevice& device, const ScheduleDocument& document, const ExportProgress& progress);

// The font the pages are drawn in: one with Chinese glyphs, embedded as text.
QString scheduleDocumentFontFamily();
