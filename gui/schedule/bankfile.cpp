// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/bankfile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <freexl.h>
#include <poppler-qt6.h>

#include "calc/bank/bank.h"

namespace {

// A run of touching words on a PDF line, as a number or a word is printed.
struct Cell {
    double left = 0, right = 0;
    QString text;
};
using Line = std::vector<Cell>;
// The left and right edges of each column.
using Columns = std::vector<std::pair<double, double>>;

// The page's lines, top to bottom, each its cells left to right.
std::vector<Line> pageLines(const Poppler::Page& page)
{
    struct Word {
        QRectF box;
        QString text;
    };
    std::vector<Word> words;
    for (const std::unique_ptr<Poppler::TextBox>& box : page.textList())
        words.push_back({box->boundingBox(), box->text()});
    // Lines: words whose middles lie within half a word's height of each other.
    std::sort(words.begin(), words.end(),
              [](const Word& a, const Word& b) { return a.box.center().y() < b.box.center().y(); });
    std::vector<std::vector<Word>> rows;
    double rowMiddle = 0;
    for (Word& w : words) {
        const double h = std::max(1.0, w.box.height());
        if (rows.empty() || std::abs(w.box.center().y() - rowMiddle) > h / 2) {
            rows.emplace_back();
            rowMiddle = w.box.center().y();
        }
        rows.back().push_back(std::move(w));
    }
    std::vector<Line> lines;
    for (std::vector<Word>& row : rows) {
        std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
        Line cells;
        for (const Word& w : row) {
            const double h = std::max(1.0, w.box.height());
            const QString word = QString(w.text).replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (cells.empty() || w.box.left() - cells.back().right > 0.15 * h) {
                cells.push_back({w.box.left(), w.box.right(), word});
                continue;
            }
            cells.back().text += word;
            cells.back().right = w.box.right();
        }
        lines.push_back(std::move(cells));
    }
    return lines;
}

Columns columnsOf(const Line& line)
{
    Columns columns;
    for (const Cell& c : line)
        columns.emplace_back(c.left, c.right);
    return columns;
}

// The line as tab-separated text: each cell in the column it overlaps most,
// else the nearest, so that a cell left empty keeps its place.
QString placed(const Line& cells, const Columns& columns)
{
    QStringList places;
    if (columns.size() < 2) {
        for (const Cell& c : cells)
            places << c.text;
        return places.join(QLatin1Char('\t'));
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        places << QString();
    for (const Cell& c : cells) {
        std::size_t best = 0;
        double bestScore = -1e300;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double overlap = std::min(c.right, columns[i].second) - std::max(c.left, columns[i].first);
            const double centre = std::abs((c.left + c.right) / 2 - (columns[i].first + columns[i].second) / 2);
            const double score = overlap > 0 ? overlap : -centre;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        QString& place = places[static_cast<qsizetype>(best)];
        place += (place.isEmpty() ? QString() : QStringLiteral(" ")) + c.text;
    }
    return places.join(QLatin1Char('\t'));
}

QString pdfText(const QString& path, const std::function<bool(int, int)>& progress, BankFile& out)
{
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc) {
        out.notice = QStringLiteral("不是可读的 PDF 文件");
        return {};
    }
    if (doc->isLocked()) {
        out.notice = QStringLiteral("这个 PDF 文件有密码保护，无法读取");
        return {};
    }
    QString text;
    const int pages = doc->numPages();
    std::size_t lineCount = 0;
    // The heading's columns, kept from page to page.
    Columns columns;
    const auto named = [](const Line& cells) {
        return std::count_if(cells.begin(), cells.end(),
                             [](const Cell& c) { return calc::bankHeading(c.text.toStdString()).has_value(); });
    };
    for (int p = 0; p < pages; ++p) {
        if (progress && !progress(p, pages)) {
            out.partial = QStringLiteral("已取消：只读取了前 %1 页（共 %2 页）").arg(p).arg(pages);
            break;
        }
        if (lineCount >= calc::kMaxBankLines) {
            out.partial = QStringLiteral("只读取了前 %1 页（共 %2 页）：行数已超过上限").arg(p).arg(pages);
            break;
        }
        const std::unique_ptr<Poppler::Page> page = doc->page(p);
        if (!page)
            continue;
        const std::vector<Line> lines = pageLines(*page);
        // Columns: the table's heading line (the line naming most columns), or
        // on a page without one the last page's, else the page's widest line.
        const Line* heading = nullptr;
        for (const Line& cells : lines)
            if (named(cells) >= 2 && (!heading || named(cells) > named(*heading)))
                heading = &cells;
        if (heading)
            columns = columnsOf(*heading);
        Columns pageColumns;
        if (columns.empty())
            for (const Line& cells : lines)
                if (cells.size() > pageColumns.size())
                    pageColumns = columnsOf(cells);
        const Columns& use = columns.empty() ? pageColumns : columns;
        for (const Line& cells : lines) {
            text += placed(cells, use) + QLatin1Char('\n');
            ++lineCount;
        }
    }
    if (progress && out.partial.isEmpty())
        progress(pages, pages);
    return text;
}

QString xlsText(const QString& path, BankFile& out)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        out.notice = QStringLiteral("不是可读的 Excel（.xls）文件");
        return {};
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    QString text;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        out.notice = QStringLiteral("Excel 文件里没有可读的工作表");
        return {};
    }
    rows = std::min<unsigned int>(rows, calc::kMaxBankLines);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                cells << QString();
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT: cells << QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: {
                // A figure of whole cents as its cents; any other as it is, which
                // the reading then names.
                const double d = v.value.double_value;
                if (std::isfinite(d) && std::abs(d) < 1e9 && d == std::round(d)) {
                    cells << QString::number(static_cast<qint64>(d));
                    break;
                }
                const bool cents =
                    std::isfinite(d) && std::abs(d) < 1e13 && std::abs(d * 100 - std::round(d * 100)) < 1e-6;
                cells << (cents ? QString::number(d, 'f', 2) : QString::number(d, 'g', 17));
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                cells << QString::fromUtf8(v.value.text_value).replace(QLatin1Char('\t'), QLatin1Char(' '));
                break;
            default: cells << QString();
            }
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    freexl_close(handle);
    return text;
}

}  // namespace

QString decodeBankText(const QByteArray& bytes)
{
    // Spreadsheets save "Unicode text" as UTF-16 with its mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    return gb.isValid() ? QString(gb.decode(bytes)) : text;
}

BankFile readBankFile(const QString& path, const std::function<bool(int, int)>& progress)
{
    BankFile out;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        out.notice = QStringLiteral("无法打开文件：%1").arg(file.errorString());
        return out;
    }
    if (file.size() > kMaxBankFileBytes) {
        out.notice = QStringLiteral("文件太大（%1 MB）：银行的还款计划不会超过 %2 MB")
                         .arg(file.size() / (1024 * 1024))
                         .arg(kMaxBankFileBytes / (1024 * 1024));
        return out;
    }
    const QByteArray head = file.peek(8);
    if (head.startsWith("%PDF")) {
        file.close();
        out.text = pdfText(path, progress, out);
        return out;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        file.close();
        out.text = xlsText(path, out);
        return out;
    }
    if (head.startsWith("PK\x03\x04")) {
        out.notice = info.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("不能读取 .xlsx 文件（本机没有读取它的程序库）：请在 Excel 或 WPS 中另存为 "
                                          ".xls 或 CSV 后再打开")
                         : QStringLiteral("这是一个压缩文件，不是还款计划：请打开其中的 CSV、Excel 或 PDF 文件");
        return out;
    }
    if (info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        out.notice = QStringLiteral("不是可读的 PDF 文件");
        return out;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        out.notice = QStringLiteral("不是文本、Excel（.xls）或 PDF 文件，无法读取");
        return out;
    }
    out.text = decodeBankText(bytes);
    return out;
}
