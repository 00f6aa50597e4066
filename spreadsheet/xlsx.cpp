// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QDate>
#include <QXmlStreamReader>

#include <zip.h>

#include "calc/bank/cells.h"  // kMaxBankLines
#include "spreadsheet/spreadsheet.h"

namespace {

// Past this column a cell is no bank's: the line would be mostly tabs.
constexpr int kMaxColumns = 256;

// Archives here are only read, so the deleter discards the handle and nothing is written back;
// unique_ptr skips it for null, so a failed open needs no special case.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// The entry unpacked; none where it is missing, too large or broken.
std::optional<QByteArray> entry(zip_t* zip, const QString& name)
{
    // Kept in a named variable because the pointer from constData() is used by both zip calls
    // below.
    const QByteArray path = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size is the unpacked one as the archive states it, and it means something only when its
    // valid bit is set. Testing it first means no buffer is allocated for an entry that states
    // more than kMaxSheetEntryBytes.
    if (zip_stat(zip, path.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > static_cast<zip_uint64_t>(kMaxSheetEntryBytes))
        return std::nullopt;
    zip_file_t* file = zip_fopen(zip, path.constData(), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    qsizetype read = 0;
    // zip_fread may return less than asked, so it is called until the buffer is full; 0 (the end)
    // or a negative count (an error) stops early and leaves read short.
    while (read < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + read, static_cast<zip_uint64_t>(bytes.size() - read));
        if (n <= 0)
            break;
        read += static_cast<qsizetype>(n);
    }
    zip_fclose(file);
    // A short read is refused as a whole, since the rest of the buffer was never initialised. An
    // entry of size 0 passes and gives an empty array, not nullopt.
    if (read != bytes.size())
        return std::nullopt;
    return bytes;
}

bool isAttribute(const QXmlStreamAttribute& a, QLatin1StringView name)
{
    // name() is the local name without its prefix, so "id" finds r:id but not sheetId.
    return a.name() == name;
}

// Gives the first match, copied out of the reader's own buffer. A missing attribute and an empty
// one look the same to isEmpty().
QString attribute(const QXmlStreamReader& xml, QLatin1StringView name)
{
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (isAttribute(a, name))
            return a.value().toString();
    return {};
}

// The workbook's first sheet's part, and whether its dates count from 1904.
struct Workbook {
    QString sheet;
    bool from1904 = false;
};

// Gives none only when xl/workbook.xml can't be read, which xlsxText takes to mean that the
// archive is no workbook. Broken XML merely ends the loop and keeps what was found before it.
std::optional<Workbook> workbook(zip_t* zip)
{
    const std::optional<QByteArray> book = entry(zip, QStringLiteral("xl/workbook.xml"));
    if (!book)
        return std::nullopt;
    Workbook out;
    QString id;
    QXmlStreamReader xml(*book);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("workbookPr")) {
            const QString v = attribute(xml, QLatin1StringView("date1904"));
            out.from1904 = v == QLatin1StringView("1") || v == QLatin1StringView("true");
        } else if (xml.name() == QLatin1StringView("sheet") && id.isEmpty()) {
            id = attribute(xml, QLatin1StringView("id"));  // r:id
        }
    }
    // Stands when the relationships can't be read or none of them matches the sheet's id.
    out.sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    if (const std::optional<QByteArray> rels = entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader r(*rels);
        while (!r.atEnd() && !r.hasError()) {
            // readNext() comes first so that each pass moves on, whichever test fails. The
            // id.isEmpty() test matters because a Relationship without an Id also gives an empty
            // string, which would equal an empty id.
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1StringView("Relationship") ||
                attribute(r, QLatin1StringView("Id")) != id || id.isEmpty())
                continue;
            const QString target = attribute(r, QLatin1StringView("Target"));
            // Entry names in the archive have no leading slash: "/xl/worksheets/sheet2.xml" loses
            // its slash, while "worksheets/sheet2.xml" is relative to xl/ and becomes
            // "xl/worksheets/sheet2.xml".
            out.sheet = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            break;
        }
    }
    return out;
}

// The shared strings: each <si>'s text runs, its phonetic runs left out.
std::vector<QString> sharedStrings(zip_t* zip)
{
    std::vector<QString> strings;
    const std::optional<QByteArray> bytes = entry(zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    QString current;
    while (!xml.atEnd() && !xml.hasError()) {
        // Skipping rPh consumes the <t> elements inside it, so they never reach the branch that
        // appends text.
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1StringView("si"))
                current.clear();
            else if (xml.name() == QLatin1StringView("rPh"))
                xml.skipCurrentElement();
            else if (xml.name() == QLatin1StringView("t"))
                current += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("si")) {
            // Empty strings are kept too: cells refer to strings by position, and one left out
            // would shift all the later ones.
            strings.push_back(current);
        }
    }
    return strings;
}

}  // namespace

// The id ranges are decided without the code, which may be empty because a file need not define
// one for them. Otherwise the code is stripped of quoted, bracketed and escaped characters and
// searched for y or d: "[Red]0.00" leaves "0.00" and is no date, though "Red" has a d. A code with
// only hours and minutes, such as "h:mm", does not count.
bool sheetFormatIsDate(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    QString plain;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (!quoted && c == u']')
            bracket = false;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted && !bracket)
            plain += c.toLower();
    }
    return plain.contains(u'y') || plain.contains(u'd');
}

namespace {

// Which cell styles (by index) show dates.
std::vector<bool> dateStyles(zip_t* zip)
{
    std::vector<bool> dates;
    const std::optional<QByteArray> bytes = entry(zip, QStringLiteral("xl/styles.xml"));
    if (!bytes)
        return dates;
    // Filled before it is looked up, since styles.xml places its numFmts ahead of cellXfs.
    std::map<int, QString> codes;
    QXmlStreamReader xml(*bytes);
    // xf elements also occur under cellStyleXfs; counting those would shift the indexes, as a
    // cell's s attribute counts within cellXfs.
    bool cellXfs = false;
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1StringView("numFmt"))
                codes[attribute(xml, QLatin1StringView("numFmtId")).toInt()] =
                    attribute(xml, QLatin1StringView("formatCode"));
            else if (xml.name() == QLatin1StringView("cellXfs"))
                cellXfs = true;
            else if (cellXfs && xml.name() == QLatin1StringView("xf")) {
                const int id = attribute(xml, QLatin1StringView("numFmtId")).toInt();
                const auto code = codes.find(id);
                dates.push_back(sheetFormatIsDate(id, code == codes.end() ? QString() : code->second));
            }
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("cellXfs")) {
            cellXfs = false;
        }
    }
    return dates;
}

// "B12" → column 1; -1 for no reference.
int columnOf(const QString& ref)
{
    // Letters are digits from A = 1 to Z = 26: "AB12" gives 1, then 1 × 26 + 2 = 28, so column 27
    // from 0. "IV" gives 255, the last column kept. The early return keeps long references from
    // overflowing and gives a column that xlsxText drops.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i) {
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
        if (column > kMaxColumns + 1)
            return kMaxColumns;
    }
    return i == 0 ? -1 : column - 1;
}

}  // namespace

QString sheetNumber(double d)
{
    if (std::isfinite(d) && std::abs(d) < 1e9 && d == std::round(d))
        return QString::number(static_cast<qint64>(d));
    // The tolerance is needed because a value such as 965.76 has no exact binary form. 4222.5
    // becomes "4222.50"; a rate such as 0.0465 is no whole number of cents and keeps 17
    // significant digits.
    const bool cents = std::isfinite(d) && std::abs(d) < 1e13 && std::abs(d * 100 - std::round(d * 100)) < 1e-6;
    return cents ? QString::number(d, 'f', 2) : QString::number(d, 'g', 17);
}

QString sheetDate(double serial, bool from1904)
{
    // Tested before the cast below, which is undefined for NaN or a value out of range. The empty
    // result becomes an empty cell.
    if (!std::isfinite(serial) || serial < 1 || serial > 3'000'000)
        return {};
    // The fraction is the time of day and is dropped. In the 1900 system 44435.5 gives 44435 days
    // after 1899-12-30, which is 2021-08-27; serial 59 gives 1900-02-28 and 61 gives 1900-03-01.
    const auto days = static_cast<qint64>(std::floor(serial));
    // Serials below 60 are off by one: the 1900 system counts a 29 February 1900.
    const QDate base = from1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate date = base.addDays(days);
    return date.isValid() && date.year() <= 9999 ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

SheetText xlsxText(const QByteArray& bytes)
{
    SheetText out;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from bytes, which therefore has
    // to outlive zip.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    Zip zip(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!zip) {
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller and is freed here.
        if (source)
            zip_source_free(source);
        out.notice = QStringLiteral("不是可读的 Excel（.xlsx）文件：压缩包已损坏");
        return out;
    }
    const std::optional<Workbook> book = workbook(zip.get());
    if (!book) {
        out.notice = QStringLiteral("这是一个压缩文件，不是还款计划：请打开其中的 CSV、Excel 或 PDF 文件");
        return out;
    }
    const std::optional<QByteArray> sheet = entry(zip.get(), book->sheet);
    if (!sheet) {
        out.notice = QStringLiteral("Excel 文件里没有可读的工作表");
        return out;
    }
    // Either may come back empty when its part is absent; the index checks below then give empty
    // text or treat a number as no date.
    const std::vector<QString> strings = sharedStrings(zip.get());
    const std::vector<bool> dates = dateStyles(zip.get());

    QXmlStreamReader xml(*sheet);
    QStringList cells;  // the row's, by column
    qint64 row = 0;  // the last row written, from 1
    qint64 current = 0;
    int column = -1;
    QString type, value;
    int style = 0;
    bool inCell = false;
    // Writes the pending row, with an empty line for each row number the sheet skips, so that line
    // numbers in the text match row numbers in the sheet. With row 2 and current 5 it adds lines
    // for 3 and 4, then the cells of 5. With nothing pending it does nothing.
    const auto flush = [&] {
        if (current <= row)
            return;
        for (; row + 1 < current; ++row)
            out.text += QLatin1Char('\n');
        out.text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        row = current;
        cells.clear();
    };
    while (!xml.atEnd() && !xml.hasError() && row < static_cast<qint64>(calc::kMaxBankLines)) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1StringView("row")) {
                // A row is complete only once the next one begins, so it is written here, before
                // current changes.
                flush();
                const qint64 r = attribute(xml, QLatin1StringView("r")).toLongLong();
                // A row number that is missing, zero or not past the last one counts as the next
                // row, so rows never go backwards.
                current = r > row ? r : row + 1;
                if (current > static_cast<qint64>(calc::kMaxBankLines))
                    break;  // past the most lines read
                column = -1;
            } else if (xml.name() == QLatin1StringView("c")) {
                const int c = columnOf(attribute(xml, QLatin1StringView("r")));
                // A cell without a reference follows the one before it; column starts each row at
                // -1, so the first such cell lands in column 0.
                column = c >= 0 ? c : column + 1;
                type = attribute(xml, QLatin1StringView("t"));
                style = attribute(xml, QLatin1StringView("s")).toInt();
                // Without this a cell that has a style but no value would repeat the previous
                // cell's.
                value.clear();
                inCell = true;
            } else if (inCell && xml.name() == QLatin1StringView("v")) {
                // A formula's <f> matches no branch, so a computed cell gives its stored result.
                value = xml.readElementText();
            } else if (inCell && xml.name() == QLatin1StringView("is")) {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("c") && inCell) {
            inCell = false;
            if (column < 0 || column >= kMaxColumns || current == 0)
                continue;
            // Stays empty for a type with no branch below, such as booleans and errors, and for a
            // number that doesn't parse.
            QString text;
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            if (type == QLatin1StringView("s")) {
                const qsizetype i = value.toLongLong(&isNumber);
                text = isNumber && i >= 0 && static_cast<std::size_t>(i) < strings.size()
                           ? strings[static_cast<std::size_t>(i)]
                           : QString();
            } else if (type == QLatin1StringView("str") || type == QLatin1StringView("inlineStr") ||
                       type == QLatin1StringView("d")) {
                text = value;
            } else if ((type.isEmpty() || type == QLatin1StringView("n")) && isNumber) {
                const bool date = style >= 0 && static_cast<std::size_t>(style) < dates.size() &&
                                  dates[static_cast<std::size_t>(style)];
                text = date ? sheetDate(number, book->from1904) : sheetNumber(number);
            }
            // Pads the gaps so that a cell's index is its column: with A and B filled, a cell in D
            // grows the list from two to four and leaves C empty.
            while (cells.size() <= column)
                cells << QString();
            // Tabs and line breaks separate cells and rows in the result, so one inside a cell
            // would split it.
            for (const QChar c : {u'\t', u'\n', u'\r'})
                text.replace(c, QLatin1Char(' '));
            cells[column] = text;
        }
    }
    // The last row has no <row> after it to trigger its writing.
    flush();
    if (out.text.trimmed().isEmpty())
        out.notice = QStringLiteral("Excel 文件的第一张工作表是空的");
    return out;
}
