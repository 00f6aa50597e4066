// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scheduleexporter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include "gui/filedialogs.h"

namespace {

// "（商业贷款）" or "-商业贷款", by the part shown.
QString partName(calc::LoanShare share)
{
    switch (share) {
    case calc::LoanShare::Commercial: return QStringLiteral("商业贷款");
    case calc::LoanShare::Provident: return QStringLiteral("公积金贷款");
    case calc::LoanShare::Whole: break;
    }
    return {};
}

}  // namespace

QString documentTitle(const ExportSubject& s)
{
    // Inside the document the plan has the banks' name too; the file name
    // keeps it short.
    const QString plan = s.planFullName.isEmpty() ? s.planName : s.planFullName;
    QString title = s.scenarioName.isEmpty() ? QStringLiteral("还款明细 — %1").arg(plan)
                                             : QStringLiteral("还款明细 — %1 — %2").arg(s.scenarioName, plan);
    if (const QString part = partName(s.share); !part.isEmpty())
        title += QStringLiteral("（%1）").arg(part);
    return title;
}

QString documentFileName(const ExportSubject& s)
{
    QString name = QStringLiteral("还款明细-%1").arg(s.planName);
    if (const QString scenario = fileNamePart(s.scenarioName); !scenario.isEmpty())
        name = QStringLiteral("还款明细-%1-%2").arg(scenario, s.planName);
    if (const QString part = partName(s.share); !part.isEmpty())
        name += u'-' + part;
    return name;
}

void ScheduleExporter::exportCsv(const ExportSubject& subject, const ScheduleDocument& document)
{
    exportTo(QStringLiteral("导出CSV"), QStringLiteral("csv"), QStringLiteral("CSV 文件 (*.csv)"), Format::Csv, subject,
             document);
}

void ScheduleExporter::exportPdf(const ExportSubject& subject, const ScheduleDocument& document)
{
    exportTo(QStringLiteral("导出PDF"), QStringLiteral("pdf"), QStringLiteral("PDF 文件 (*.pdf)"), Format::Pdf, subject,
             document);
}

void ScheduleExporter::exportTo(const QString& title, const QString& extension, const QString& filter, Format format,
                                const ExportSubject& subject, const ScheduleDocument& doc)
{
    const QString path = chooseSaveFile(
        window_, title, {}, QStringLiteral("%1.%2").arg(documentFileName(subject), extension), filter, extension);
    if (path.isEmpty())
        return;
    QProgressDialog progress(QStringLiteral("正在导出%1…").arg(subject.planName), QStringLiteral("取消"), 0,
                             static_cast<int>(doc.schedule->lineCount()), window_);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ExportProgress report = [&](std::int64_t done) {
        progress.setValue(static_cast<int>(done));
        return !progress.wasCanceled();
    };
    QString error;
    const bool written =
        format == Format::Pdf ? writeSchedulePdf(path, doc, report, error) : writeScheduleCsv(path, doc, report, error);
    progress.reset();
    if (!written && !error.isEmpty())
        showFileError(window_, title, path, error);
}

void ScheduleExporter::print(const ScheduleDocument& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    setSchedulePage(printer);
    printer.setDocName(doc.title);
    QPrintPreviewDialog preview(&printer, window_);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("打印 — %1").arg(doc.title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&doc](QPrinter* target) { paintSchedule(*target, doc, {}); });
    preview.exec();
}
