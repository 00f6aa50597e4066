// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's exports: the visible plan's schedule (the part a
// combined loan shows) as a CSV file, an A4 PDF or on paper, named after the
// 方案, the plan and the part, with progress and 取消 on a long schedule.

#include <functional>

#include <QString>

#include "calc/scenario/scenario.h"
#include "gui/schedule/scheduleexport.h"

class QWidget;

// What the window shows: a 方案's name, the plan tab in front and the part,
// and how to draw its charts.
struct ExportSubject {
    QString scenarioName;  // may be empty
    QString planName;  // "等额法"
    calc::LoanShare share = calc::LoanShare::Whole;
    QString planFullName;  // "等额法（等额本息）", in the title
};

// "还款明细 — 招行 LPR−30 组合 — 等额法（等额本息）（商业贷款）": the
// document's title.
QString documentTitle(const ExportSubject& subject);
// "还款明细-招行 LPR−30 组合-等额法-商业贷款": the file name proposed, without
// its extension; each part has a name of its own.
QString documentFileName(const ExportSubject& subject);

class ScheduleExporter {
public:
    explicit ScheduleExporter(QWidget* window) : window_(window) {}

    void exportCsv(const ExportSubject& subject, const ScheduleDocument& document);
    void exportPdf(const ExportSubject& subject, const ScheduleDocument& document);
    void print(const ScheduleDocument& document);

private:
    enum class Format { Csv, Pdf };
    void exportTo(const QString& title, const QString& extension, const QString& filter, Format format,
                  const ExportSubject& subject, const ScheduleDocument& document);

    QWidget* window_;
};
