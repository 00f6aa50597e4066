// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scheduleexport.h"

#include <string_view>

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "gui/schedule/schedulemodel.h"
#include "scenariofile/wholefile.h"

namespace {

// A field with the separator or a quote in it is quoted (a locale whose
// decimal separator is a comma writes "1234,56").
void appendField(QByteArray& line, const char* text, std::size_t size)
{
    const std::string_view field(text, size);
    if (field.find_first_of(",\"") == std::string_view::npos) {
        line.append(text, static_cast<qsizetype>(size));
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void appendField(QByteArray& line, const std::string& text)
{
    appendField(line, text.data(), text.size());
}

QByteArray csvLine(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const QByteArray utf8 = fields[i].toUtf8();
        appendField(line, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    return line + "\r\n";
}

constexpr std::int64_t kProgressStep = 2000;

bool report(const ExportProgress& progress, std::int64_t done)
{
    return !progress || progress(done);
}

}  // namespace

bool writeScheduleCsv(const QString& path, const ScheduleDocument& doc, const ExportProgress& progress, QString& error)
{
    error.clear();
    QSaveFile file(path);
    if (!wholefile::open(file, error))
        return false;
    QByteArray out("\xEF\xBB\xBF");
    out += csvLine(columnTitles(doc.columns));
    // Written from the figures, each cell as the table shows it.
    const calc::Schedule& s = *doc.schedule;
    const std::vector<calc::Column> columns = doc.columns.columns();
    const std::int64_t lines = s.lineCount();
    for (std::int64_t i = 0; i < lines; ++i) {
        const calc::ScheduleRow row = s.line(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out += ',';
            appendField(out, calc::cellText(s, row, columns[c], doc.columns, doc.decimalSeparator));
        }
        out += "\r\n";
        if ((i + 1) % kProgressStep == 0) {
            if (!wholefile::write(file, out, error))
                return false;
            out.clear();
            if (!report(progress, i + 1)) {
                file.cancelWriting();
                return false;
            }
        }
    }
    out += csvLine(totalCells(s, doc.columns, doc.decimalSeparator));
    if (!doc.appendix.isEmpty()) {
        out += "\r\n";
        for (const QStringList& row : doc.appendix)
            out += csvLine(row);
    }
    return wholefile::finish(file, out, error);
}

bool writeCsvTable(const QString& path, const QList<QStringList>& rows, QString& error)
{
    error.clear();
    QSaveFile file(path);
    if (!wholefile::open(file, error))
        return false;
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        out += csvLine(row);
    return wholefile::finish(file, out, error);
}

QString scheduleDocumentFontFamily()
{
    for (const QString& family : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                  QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")}) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFont().family();
}

bool paintSchedule(QPagedPaintDevice& device, const ScheduleDocument& doc, const ExportProgress& progress)
{
    QPainter painter(&device);
    const QRect page = painter.viewport();
    QFont font(scheduleDocumentFontFamily());
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int line = metrics.height() * 13 / 10;
    const QStringList titles = columnTitles(doc.columns);
    const int columns = static_cast<int>(titles.size());
    const int columnWidth = page.width() / columns;
    const calc::Schedule& s = *doc.schedule;

    // First page: title and summary; every page: the header, then rows.
    QFont titleFont = font;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    const int titleHeight = QFontMetrics(titleFont, &device).height() * 3 / 2;
    const int summaryHeight =
        metrics.boundingRect(QRect(0, 0, page.width(), page.height()), Qt::TextWordWrap, doc.summary).height() + line;
    const int footer = line * 2;
    // The charts side by side under the summary, in the window's proportions.
    const int chartsHeight = doc.drawCharts ? page.width() * 3 / 10 + line : 0;
    const int firstRows = (page.height() - titleHeight - summaryHeight - chartsHeight - footer) / line - 1;
    const int otherRows = (page.height() - footer) / line - 1;
    const std::int64_t rows = s.lineCount() + 1;  // and the totals
    const std::int64_t pages = rows <= firstRows ? 1 : 1 + (rows - firstRows + otherRows - 1) / otherRows;

    const auto drawRow = [&](int y, const QStringList& cells, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        for (int c = 0; c < columns; ++c)
            painter.drawText(QRect(c * columnWidth, y, columnWidth - metrics.averageCharWidth(), line),
                             Qt::AlignRight | Qt::AlignVCenter, cells.value(c));
    };

    std::int64_t k = 0;
    for (std::int64_t p = 1; p <= pages; ++p) {
        if (p > 1 && !device.newPage())
            return false;
        int y = 0;
        if (p == 1) {
            painter.setFont(titleFont);
            painter.drawText(QRect(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop, doc.title);
            painter.setFont(font);
            y = titleHeight;
            painter.drawText(QRect(0, y, page.width(), summaryHeight), Qt::TextWordWrap, doc.summary);
            y += summaryHeight;
            if (doc.drawCharts) {
                painter.save();
                doc.drawCharts(painter, QRectF(0, y, page.width(), chartsHeight - line));
                painter.restore();
                painter.setFont(font);
                y += chartsHeight;
            }
        }
        drawRow(y, titles, true);
        y += line;
        painter.drawLine(0, y, page.width(), y);
        const int capacity = p == 1 ? firstRows : otherRows;
        for (int r = 0; r < capacity && k < s.lineCount(); ++r, ++k, y += line) {
            drawRow(y, lineCells(s, k, doc.columns, doc.decimalSeparator), false);
            if ((k + 1) % kProgressStep == 0 && !report(progress, k + 1))
                return false;
        }
        if (p == pages) {
            painter.drawLine(0, y, page.width(), y);
            drawRow(y, totalCells(s, doc.columns, doc.decimalSeparator), true);
        }
        painter.setFont(font);
        painter.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignCenter,
                         QStringLiteral("第 %1 页，共 %2 页").arg(p).arg(pages));
    }
    return true;
}

void setSchedulePage(QPagedPaintDevice& device)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

bool writeSchedulePdf(const QString& path, const ScheduleDocument& doc, const ExportProgress& progress, QString& error)
{
    error.clear();
    // Drawn into memory first, so that the file is written in one go, whole.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setSchedulePage(writer);
        writer.setResolution(300);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Qirelo"));
        if (!paintSchedule(writer, doc, progress))
            return false;
    }
    QSaveFile file(path);
    return wholefile::open(file, error) && wholefile::finish(file, buffer.data(), error);
}
