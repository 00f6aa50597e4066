// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/bankfile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QStringDecoder>

#ifdef QIRELO_HAVE_FREEXL
#include <freexl.h>
#endif
#include <poppler-qt6.h>

#include "calc/bank/bank.h"
#include "calc/bank/layout.h"
#include "ocr/ocr.h"
#include "platform/platform.h"
#include "product.h"
#include "spreadsheet/spreadsheet.h"

namespace {

// The page's words with their boxes, for the table's columns.
std::vector<calc::PageWord> pageWords(const Poppler::Page& page)
{
    std::vector<calc::PageWord> words;
    for (const std::unique_ptr<Poppler::TextBox>& box : page.textList()) {
        const QRectF r = box->boundingBox();
        words.push_back({r.left(), r.top(), r.right(), r.bottom(), box->text().toStdString()});
    }
    return words;
}

QString& recogniserDir()
{
    static QString dir;
    return dir;
}

// The recogniser, loaded the first time a picture is read; none where its
// module is missing (why in why).
QireloOcrRead recogniser(QString& why)
{
    static QLibrary library;
    static QireloOcrRead read = nullptr;
    if (read)
        return read;
    const QString dir =
        !recogniserDir().isEmpty()
            ? recogniserDir()
            : QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(product::kModuleDir));
    library.setFileName(QDir(dir).filePath(QStringLiteral("qirelo_ocr")));
    read = reinterpret_cast<QireloOcrRead>(library.resolve("qirelo_ocr_read"));
    if (!read)
        why = library.errorString();
    return read;
}

// A word the recogniser is sure of enough to place: not a speck of the
// scan read as a mark.
bool placeable(const QireloOcrWord& w)
{
    const QString text = QString::fromUtf8(w.text).trimmed();
    return w.confidence >= 10 && w.right > w.left && w.bottom > w.top &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A picture's words at dpi; progress(percent) false stops. None on a
// notice (said in out) or when stopped.
std::optional<std::vector<calc::PageWord>> recognise(const QImage& image, int dpi,
                                                     const std::function<bool(int)>& progress, BankFile& out)
{
    QString why;
    const QireloOcrRead read = recogniser(why);
    if (!read) {
        out.notice = QStringLiteral("无法识别图片中的文字：找不到文字识别模块（%1）").arg(why);
        return std::nullopt;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    struct Context {
        std::vector<calc::PageWord> words;
        const std::function<bool(int)>* progress;
    } context{{}, &progress};
    const auto sink = [](void* c, const QireloOcrWord* w) {
        if (placeable(*w))
            static_cast<Context*>(c)->words.push_back(
                {double(w->left), double(w->top), double(w->right), double(w->bottom), w->text});
    };
    const auto stop = [](void* c, int percent) {
        const auto* p = static_cast<Context*>(c)->progress;
        return *p && !(*p)(percent) ? 1 : 0;
    };
    switch (read(grey.constBits(), grey.width(), grey.height(), static_cast<int>(grey.bytesPerLine()), dpi, sink, stop,
                 &context)) {
    case kQireloOcrRead: break;
    case kQireloOcrNoLanguage:
        out.notice = QStringLiteral("无法识别图片中的文字：缺少简体中文的识别数据（tesseract-ocr-chi-sim）");
        return std::nullopt;
    case kQireloOcrStopped: return std::nullopt;
    default: out.notice = QStringLiteral("无法识别图片中的文字"); return std::nullopt;
    }
    out.recognised = true;
    return std::move(context.words);
}

// A PDF page's words; a page that holds only a picture (a scan), read at
// 300 dpi. None when stopped or on a notice.
std::optional<std::vector<calc::PageWord>> pdfPageWords(const Poppler::Page& page, int p, int pages,
                                                        const std::function<bool(int, int)>& progress, BankFile& out)
{
    std::vector<calc::PageWord> words = pageWords(page);
    if (!words.empty())
        return words;
    // 300 dpi, as scanners scan; a page larger than A0 at less, so that its
    // picture stays within reason.
    const QSizeF size = page.pageSizeF();  // points
    const double longest = std::max(size.width(), size.height());
    const int dpi = longest > 0 ? static_cast<int>(std::min(300.0, 14'000 * 72 / longest)) : 300;
    const QImage picture = page.renderToImage(dpi, dpi);
    if (picture.isNull())
        return words;
    return recognise(
        picture, dpi, [&](int percent) { return !progress || progress(p * 100 + percent, pages * 100); }, out);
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
    // The table's columns, kept from page to page.
    calc::TableLayout layout;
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
        const std::optional<std::vector<calc::PageWord>> words = pdfPageWords(*page, p, pages, progress, out);
        if (!out.notice.isEmpty())
            return {};
        if (!words) {
            out.partial = QStringLiteral("已取消：只读取了前 %1 页（共 %2 页）").arg(p).arg(pages);
            break;
        }
        const std::string lines = layout.page(*words);
        text += QString::fromStdString(lines);
        lineCount += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
    }
    if (progress && out.partial.isEmpty())
        progress(pages, pages);
    return text;
}

QString ownXlsText(const QString& path, BankFile& out)
{
    QFile file(path);
    SheetText own = file.open(QIODevice::ReadOnly) ? xlsText(file.readAll()) : SheetText{};
    out.notice = own.notice.isEmpty() && own.text.isEmpty() ? QStringLiteral("不是可读的 Excel（.xls）文件")
                                                            : std::move(own.notice);
    return own.text;
}

QString freexlText(const QString& path, BankFile& out)
{
#ifndef QIRELO_HAVE_FREEXL
    return ownXlsText(path, out);
#else
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // freexl gives up on an empty shared string, saying OK with no handle:
    // such a workbook is read by our own reader.
    if (freexl_open(name.constData(), &handle) != FREEXL_OK || !handle) {
        freexl_close(handle);
        return ownXlsText(path, out);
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
            case FREEXL_CELL_DOUBLE: cells << sheetNumber(v.value.double_value); break;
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
#endif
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
    if (gb.isValid())
        return gb.decode(bytes);
    // A Qt without ICU (Windows) converts no GB18030: the system does.
    const std::optional<std::string> converted =
        platform::gb18030ToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return converted ? QString::fromStdString(*converted) : text;
}

void setRecogniserDir(const QString& dir)
{
    recogniserDir() = dir;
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
        out.text = freexlText(path, out);
        return out;
    }
    if (head.startsWith("PK\x03\x04")) {
        SheetText sheet = xlsxText(file.readAll());
        out.text = std::move(sheet.text);
        out.notice = std::move(sheet.notice);
        return out;
    }
    if (head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8\xFF")) {
        file.close();
        QImage picture;
        if (!picture.load(path)) {
            out.notice = QStringLiteral("不是可读的图片");
            return out;
        }
        // A photo says no resolution, or a screen's: read as a 300 dpi scan.
        const int dpi = static_cast<int>(picture.dotsPerMeterX() * 0.0254 + 0.5);
        const std::optional<std::vector<calc::PageWord>> words = recognise(
            picture, dpi >= 150 && dpi <= 1200 ? dpi : 300,
            [&](int percent) { return !progress || progress(percent, 100); }, out);
        if (!words) {
            if (out.notice.isEmpty())
                out.notice = QStringLiteral("已取消");
            return out;
        }
        out.text = QString::fromStdString(calc::TableLayout().page(*words));
        if (out.text.trimmed().isEmpty())
            out.notice = QStringLiteral("图片中没有识别出文字");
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
