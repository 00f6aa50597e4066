// SPDX-License-Identifier: GPL-3.0-or-later
// An .xls (BIFF8 in a compound file) read here where freexl gives up: it
// refuses a workbook with an empty shared string, which machine-made
// exports are full of. Only what a bank's sheet holds: the first
// worksheet's strings, numbers and formula results, dates by their formats.
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <QStringList>

#include "calc/bank/cells.h"  // kMaxBankLines
#include "spreadsheet/spreadsheet.h"

namespace {

constexpr int kMaxColumns = 256;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

std::uint16_t u16(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}
std::uint32_t u32(const char* p)
{
    return static_cast<std::uint32_t>(u16(p)) | static_cast<std::uint32_t>(u16(p + 2)) << 16;
}

// The compound file's streams, by the FAT's chains; every read is bounded
// by the file, every chain by the number of sectors it could have.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& bytes) : b_(bytes) {}

    std::optional<QByteArray> stream(const QString& wanted)
    {
        if (b_.size() < 512 || !b_.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return std::nullopt;
        const std::uint16_t shift = u16(b_.constData() + 0x1E), miniShift = u16(b_.constData() + 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return std::nullopt;
        sector_ = 1U << shift;
        // The FAT: its sectors from the header's 109 and the DIFAT chain.
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(u32(b_.constData() + 0x4C + 4 * i));
        std::uint32_t difat = u32(b_.constData() + 0x44);
        for (std::size_t guard = 0; difat < kEndOfChain - 2 && guard < sectors(); ++guard) {
            const std::optional<QByteArray> s = at(difat);
            if (!s)
                return std::nullopt;
            for (std::uint32_t i = 0; i + 1 < sector_ / 4; ++i)
                fatSectors.push_back(u32(s->constData() + 4 * i));
            difat = u32(s->constData() + sector_ - 4);
        }
        for (std::uint32_t f : fatSectors) {
            if (f >= kEndOfChain - 2)
                continue;
            const std::optional<QByteArray> s = at(f);
            if (!s)
                return std::nullopt;
            for (std::uint32_t i = 0; i < sector_ / 4; ++i)
                fat_.push_back(u32(s->constData() + 4 * i));
        }
        const std::optional<QByteArray> dir = chain(u32(b_.constData() + 0x30), fat_, sector_, nullptr);
        if (!dir)
            return std::nullopt;
        // The root entry holds the mini stream; streams below the cutoff live there.
        const std::uint32_t cutoff = u32(b_.constData() + 0x38);
        std::optional<QByteArray> mini;
        std::vector<std::uint32_t> miniFat;
        for (qsizetype e = 0; e + 128 <= dir->size(); e += 128) {
            const char* entry = dir->constData() + e;
            const std::uint16_t nameBytes = u16(entry + 0x40);
            const unsigned char type = static_cast<unsigned char>(entry[0x42]);
            const std::uint32_t start = u32(entry + 0x74), size = u32(entry + 0x78);
            if (type == 5) {
                mini = chain(start, fat_, sector_, nullptr, size);
                if (const std::optional<QByteArray> m = chain(u32(b_.constData() + 0x3C), fat_, sector_, nullptr))
                    for (qsizetype i = 0; i + 4 <= m->size(); i += 4)
                        miniFat.push_back(u32(m->constData() + i));
                continue;
            }
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), nameBytes / 2 - 1);
            if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            if (size >= cutoff)
                return chain(start, fat_, sector_, nullptr, size);
            if (!mini)
                return std::nullopt;
            return chain(start, miniFat, 64, &*mini, size);
        }
        return std::nullopt;
    }

private:
    std::size_t sectors() const { return static_cast<std::size_t>(b_.size()) / sector_ + 1; }

    std::optional<QByteArray> at(std::uint32_t s) const
    {
        const qint64 offset = (static_cast<qint64>(s) + 1) * sector_;
        if (offset + sector_ > b_.size())
            return std::nullopt;
        return b_.mid(static_cast<qsizetype>(offset), sector_);
    }

    // A chain of sectors of the given size, from the file or from the
    // mini stream; cut to size where one is given.
    std::optional<QByteArray> chain(std::uint32_t s, const std::vector<std::uint32_t>& table, std::uint32_t size,
                                    const QByteArray* from, std::optional<std::uint32_t> length = std::nullopt) const
    {
        QByteArray out;
        const std::size_t most = static_cast<std::size_t>((from ? from->size() : b_.size()) / size) + 1;
        for (std::size_t guard = 0; s < kEndOfChain - 2; ++guard) {
            if (guard > most || s >= table.size())
                return std::nullopt;
            if (from) {
                const qint64 offset = static_cast<qint64>(s) * size;
                if (offset + size > from->size())
                    return std::nullopt;
                out += from->mid(static_cast<qsizetype>(offset), size);
            } else {
                const std::optional<QByteArray> sector = at(s);
                if (!sector)
                    return std::nullopt;
                out += *sector;
            }
            if (length && static_cast<std::uint32_t>(out.size()) >= *length)
                break;
            s = table[s];
        }
        if (length) {
            if (static_cast<std::uint32_t>(out.size()) < *length)
                return std::nullopt;
            out.truncate(static_cast<qsizetype>(*length));
        }
        return out;
    }

    const QByteArray& b_;
    std::uint32_t sector_ = 512;
    std::vector<std::uint32_t> fat_;
};

struct Record {
    std::uint16_t type = 0;
    QByteArray data;
};

// The stream's records, each CONTINUE kept apart (a string across one
// starts its rest with a flags byte of its own).
std::vector<Record> records(const QByteArray& s)
{
    std::vector<Record> out;
    for (qsizetype at = 0; at + 4 <= s.size();) {
        const std::uint16_t type = u16(s.constData() + at), length = u16(s.constData() + at + 2);
        if (at + 4 + length > s.size())
            break;
        out.push_back({type, s.mid(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

// Reads BIFF8 strings across a record and its CONTINUEs.
class Reader {
public:
    Reader(const std::vector<Record>& r, std::size_t first) : r_(r), i_(first) {}

    bool more() const { return i_ < r_.size() && (at_ < data().size() || nextIsContinue()); }
    std::optional<std::uint32_t> number(int bytes)
    {
        if (!ensure(bytes))
            return std::nullopt;
        const char* p = data().constData() + at_;
        at_ += bytes;
        return bytes == 1 ? static_cast<unsigned char>(*p) : bytes == 2 ? u16(p) : u32(p);
    }
    // cch, flags, then the characters (16-bit or 8-bit, the width set anew
    // at each CONTINUE), then rich runs and phonetic data, skipped.
    std::optional<QString> string(bool lengthIs16Bits = true)
    {
        const std::optional<std::uint32_t> cch = number(lengthIs16Bits ? 2 : 1), flags = number(1);
        if (!cch || !flags)
            return std::nullopt;
        bool wide = (*flags & 1) != 0;
        std::uint32_t runs = 0, phonetic = 0;
        if (*flags & 8) {
            const std::optional<std::uint32_t> n = number(2);
            if (!n)
                return std::nullopt;
            runs = *n;
        }
        if (*flags & 4) {
            const std::optional<std::uint32_t> n = number(4);
            if (!n)
                return std::nullopt;
            phonetic = *n;
        }
        QString text;
        for (std::uint32_t left = *cch; left > 0;) {
            if (at_ >= data().size()) {
                if (!nextIsContinue())
                    return std::nullopt;
                ++i_;
                at_ = 0;
                const std::optional<std::uint32_t> f = number(1);
                if (!f)
                    return std::nullopt;
                wide = (*f & 1) != 0;
                continue;
            }
            const qsizetype width = wide ? 2 : 1;
            const qsizetype fit = std::min<qsizetype>(left, (data().size() - at_) / width);
            if (fit == 0)
                return std::nullopt;
            const char* p = data().constData() + at_;
            for (qsizetype k = 0; k < fit; ++k)
                text += wide ? QChar(u16(p + 2 * k)) : QChar(static_cast<unsigned char>(p[k]));
            at_ += fit * width;
            left -= static_cast<std::uint32_t>(fit);
        }
        if (!skip(4 * static_cast<qint64>(runs) + phonetic))
            return std::nullopt;
        return text;
    }

private:
    const QByteArray& data() const { return r_[i_].data; }
    bool nextIsContinue() const { return i_ + 1 < r_.size() && r_[i_ + 1].type == 0x003C; }
    bool ensure(int bytes)
    {
        while (at_ >= data().size() && nextIsContinue()) {
            ++i_;
            at_ = 0;
        }
        return at_ + bytes <= data().size();
    }
    bool skip(qint64 bytes)
    {
        while (bytes > 0) {
            if (at_ >= data().size()) {
                if (!nextIsContinue())
                    return false;
                ++i_;
                at_ = 0;
            }
            const qint64 step = std::min<qint64>(bytes, data().size() - at_);
            at_ += static_cast<qsizetype>(step);
            bytes -= step;
        }
        return true;
    }

    const std::vector<Record>& r_;
    std::size_t i_;
    qsizetype at_ = 0;
};

double rkValue(std::uint32_t rk)
{
    double v = 0;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

double ieee(const char* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(p[i]);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

SheetText xlsText(const QByteArray& bytes)
{
    SheetText out;
    CompoundFile file(bytes);
    std::optional<QByteArray> stream = file.stream(QStringLiteral("Workbook"));
    if (!stream) {
        out.notice = QStringLiteral("不是可读的 Excel（.xls）文件");
        return out;
    }
    const std::vector<Record> r = records(*stream);
    // The globals: shared strings, formats, cell styles, the date system,
    // the first worksheet's place.
    std::vector<QString> strings;
    std::map<std::uint32_t, QString> formats;
    std::vector<std::uint16_t> styles;  // each XF's format
    bool from1904 = false;
    std::optional<std::uint32_t> sheetAt;
    std::size_t i = 0;
    for (; i < r.size() && r[i].type != 0x000A; ++i) {
        const Record& x = r[i];
        if (x.type == 0x00FC && x.data.size() >= 8) {
            Reader read(r, i);
            read.number(4);
            const std::optional<std::uint32_t> unique = read.number(4);
            for (std::uint32_t k = 0; unique && k < *unique && read.more(); ++k) {
                const std::optional<QString> s = read.string();
                if (!s)
                    break;
                strings.push_back(*s);
            }
        } else if (x.type == 0x041E && x.data.size() >= 5) {
            Reader read(r, i);
            const std::optional<std::uint32_t> index = read.number(2);
            if (const std::optional<QString> code = read.string(); index && code)
                formats[*index] = *code;
        } else if (x.type == 0x00E0 && x.data.size() >= 4) {
            styles.push_back(u16(x.data.constData() + 2));
        } else if (x.type == 0x0022 && x.data.size() >= 2) {
            from1904 = u16(x.data.constData()) == 1;
        } else if (x.type == 0x0085 && x.data.size() >= 6 && !sheetAt && x.data[5] == 0) {
            sheetAt = u32(x.data.constData());
        }
    }
    if (!sheetAt) {
        out.notice = QStringLiteral("Excel 文件里没有可读的工作表");
        return out;
    }
    // The worksheet's records: from the record at its offset to its EOF.
    qsizetype offset = 0;
    std::size_t first = r.size();
    for (std::size_t k = 0; k < r.size(); ++k) {
        if (offset == static_cast<qsizetype>(*sheetAt)) {
            first = k;
            break;
        }
        offset += 4 + r[k].data.size();
    }
    const auto isDate = [&](std::uint16_t xf) {
        if (xf >= styles.size())
            return false;
        const std::uint16_t id = styles[xf];
        const auto code = formats.find(id);
        return sheetFormatIsDate(id, code == formats.end() ? QString() : code->second);
    };
    std::vector<QStringList> rows;
    const auto put = [&](std::uint16_t row, std::uint16_t column, const QString& text) {
        if (row >= calc::kMaxBankLines || column >= kMaxColumns)
            return;
        if (rows.size() <= row)
            rows.resize(row + 1u);
        QStringList& cells = rows[row];
        while (cells.size() <= column)
            cells << QString();
        QString t = text;
        for (const QChar c : {u'\t', u'\n', u'\r'})
            t.replace(c, QLatin1Char(' '));
        cells[column] = t;
    };
    const auto numberText = [&](std::uint16_t xf, double v) {
        return isDate(xf) ? sheetDate(v, from1904) : sheetNumber(v);
    };
    std::optional<std::pair<std::uint16_t, std::uint16_t>> formulaString;
    for (std::size_t k = first + 1; k < r.size() && r[k].type != 0x000A; ++k) {
        const Record& x = r[k];
        const char* d = x.data.constData();
        const qsizetype n = x.data.size();
        if (n < 6 && x.type != 0x0207)
            continue;
        const std::uint16_t row = n >= 2 ? u16(d) : 0, column = n >= 4 ? u16(d + 2) : 0;
        switch (x.type) {
        case 0x00FD:  // LABELSST
            if (n >= 10) {
                const std::uint32_t s = u32(d + 6);
                put(row, column, s < strings.size() ? strings[s] : QString());
            }
            break;
        case 0x0203:  // NUMBER
            if (n >= 14)
                put(row, column, numberText(u16(d + 4), ieee(d + 6)));
            break;
        case 0x027E:  // RK
            if (n >= 10)
                put(row, column, numberText(u16(d + 4), rkValue(u32(d + 6))));
            break;
        case 0x00BD:  // MULRK
            for (qsizetype at = 4, c = column; at + 6 <= n - 2; at += 6, ++c)
                put(row, static_cast<std::uint16_t>(c), numberText(u16(d + at), rkValue(u32(d + at + 2))));
            break;
        case 0x0204: {  // LABEL
            Reader read(r, k);
            read.number(4);
            read.number(2);
            if (const std::optional<QString> s = read.string())
                put(row, column, *s);
            break;
        }
        case 0x0006:  // FORMULA: a number's result, or a string's in the STRING after it
            if (n >= 14) {
                if (static_cast<unsigned char>(d[12]) == 0xFF && static_cast<unsigned char>(d[13]) == 0xFF) {
                    if (d[6] == 0)
                        formulaString = std::pair{row, column};
                } else {
                    put(row, column, numberText(u16(d + 4), ieee(d + 6)));
                }
            }
            break;
        case 0x0207:  // STRING
            if (formulaString) {
                Reader read(r, k);
                if (const std::optional<QString> s = read.string())
                    put(formulaString->first, formulaString->second, *s);
                formulaString.reset();
            }
            break;
        default: break;
        }
    }
    for (const QStringList& cells : rows)
        out.text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    if (out.text.trimmed().isEmpty()) {
        out.text.clear();
        out.notice = QStringLiteral("Excel 文件的第一张工作表是空的");
    }
    return out;
}
