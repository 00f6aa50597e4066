// SPDX-License-Identifier: GPL-3.0-or-later
// 对账's printed tables: a bank's 还款计划 laid out on pages as office suites
// and banks print it (each alignment, wrapped headings, headings on the
// first page only, a 合计 line, page furniture), its words given with their
// boxes as a PDF gives them, read back row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_support.h"
#include "calc/bank/bank.h"
#include "calc/bank/layout.h"

namespace {

enum class Align { Left, Centre, Right };

struct LayoutCase {
    const char* name;
    Align heading, figures;
    bool wrapped = false;  // 剩余本金 over two lines, the others on the lower one
    bool headingOnFirstPageOnly = false;
    bool furniture = false;  // a title, a print date, page numbers, a 合计 line
    bool headed = true;
    // The rows from this one on: the last years', whose figures differ in
    // width, so that centred ones show it.
    std::size_t from = 0;
};

// Widths as a 9-point font gives them: a digit 5, a Chinese character 9.
double widthOf(const std::string& text)
{
    double w = 0;
    for (unsigned char c : text)
        w += c < 0x80 ? 5 : (c & 0xC0) == 0xC0 ? 9 : 0;
    return w;
}

// The words of a page, each cell one word, in cells wider than the figures
// (as spreadsheets print them), with 3 of padding.
class Page {
public:
    void put(const std::string& text, double cellLeft, double cellWidth, double top, Align a)
    {
        const double w = widthOf(text);
        const double left = a == Align::Left    ? cellLeft + 3
                            : a == Align::Right ? cellLeft + cellWidth - 3 - w
                                                : cellLeft + (cellWidth - w) / 2;
        words.push_back({left, top, left + w, top + 9, text});
    }
    std::vector<calc::PageWord> words;
};

constexpr double kCell[] = {40, 90, 110, 110, 110, 110};
double cellLeft(std::size_t c)
{
    double x = 30;
    for (std::size_t i = 0; i < c; ++i)
        x += kCell[i];
    return x;
}

std::string laidOut(const std::vector<BankLine>& lines, const LayoutCase& c)
{
    const std::vector<std::string> heading{"期数", "还款日期", "月供", "本金", "利息", c.wrapped ? "" : "剩余本金"};
    calc::TableLayout layout;
    std::string text;
    constexpr std::size_t kRowsAPage = 40;
    const std::size_t pages = (lines.size() + kRowsAPage - 1) / kRowsAPage;
    for (std::size_t p = 0; p < pages; ++p) {
        Page page;
        double y = 40;
        if (c.furniture) {
            page.put("中国某银行个人贷款还款计划", 150, 300, 20, Align::Centre);
            page.put("打印日期：2026-12-01", 330, 200, 40, Align::Right);
            y = 60;
        }
        if (c.headed && (p == 0 || !c.headingOnFirstPageOnly)) {
            for (std::size_t k = 0; k < heading.size(); ++k) {
                const bool split = c.wrapped && k == 5;
                page.put(split ? "剩余" : heading[k], cellLeft(k), kCell[k], split ? y : y + 12, c.heading);
                if (split)
                    page.put("本金", cellLeft(k), kCell[k], y + 12, c.heading);
            }
            y += 24;
        }
        for (std::size_t i = p * kRowsAPage; i < lines.size() && i < (p + 1) * kRowsAPage; ++i, y += 12) {
            const BankLine& l = lines[i];
            const std::vector<std::string> cells{std::to_string(l.period),     l.date,
                                                 bankAmount(l.payment, true),  bankAmount(l.principal, true),
                                                 bankAmount(l.interest, true), bankAmount(l.balance, true)};
            for (std::size_t k = 0; k < cells.size(); ++k)
                page.put(cells[k], cellLeft(k), kCell[k], y, c.figures);
        }
        if (c.furniture) {
            if (p + 1 == pages) {
                std::int64_t payments = 0, principal = 0, interest = 0;
                for (const BankLine& l : lines) {
                    payments += l.payment;
                    principal += l.principal;
                    interest += l.interest;
                }
                page.put("合计", cellLeft(0), kCell[0], y, Align::Left);
                page.put(bankAmount(payments, true), cellLeft(2), kCell[2], y, c.figures);
                page.put(bankAmount(principal, true), cellLeft(3), kCell[3], y, c.figures);
                page.put(bankAmount(interest, true), cellLeft(4), kCell[4], y, c.figures);
            }
            page.put("第 " + std::to_string(p + 1) + " 页 共 " + std::to_string(pages) + " 页", 250, 100, 800,
                     Align::Centre);
        }
        text += layout.page(page.words);
    }
    return text;
}

class BankLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BankLayoutTest, EveryRowReadsInItsColumns)
{
    const LayoutCase& c = GetParam();
    std::vector<BankLine> lines = bankLines(calc::evaluate(kBankLoan, datedLpr(), Cents, "."));
    ASSERT_EQ(lines.size(), 240U);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.from));
    const std::string text = laidOut(lines, c);
    const calc::BankSchedule bank = calc::readBankText(text);
    EXPECT_EQ(bank.byHeading, c.headed) << text.substr(0, 400);
    ASSERT_EQ(bank.rows.size(), lines.size())
        << bank.notice << "\n"
        << text.substr(0, 400) << [&] {
               std::string u;
               for (const auto& x : bank.unread)
                   u += std::to_string(x.line) + ": " + x.text + " — " + x.reason + "\n";
               return u;
           }();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const calc::BankRow& r = bank.rows[i];
        const BankLine& l = lines[i];
        ASSERT_EQ(r.period, l.period);
        EXPECT_EQ(r.payment, l.payment) << "period " << l.period;
        EXPECT_EQ(r.principal, l.principal) << "period " << l.period;
        EXPECT_EQ(r.interest, l.interest) << "period " << l.period;
        EXPECT_EQ(r.balance, l.balance) << "period " << l.period;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BankLayoutTest,
    testing::Values(LayoutCase{"AsASpreadsheetPrints", Align::Left, Align::Right},
                    LayoutCase{"AllRight", Align::Right, Align::Right}, LayoutCase{"AllLeft", Align::Left, Align::Left},
                    LayoutCase{"AllCentred", Align::Centre, Align::Centre},
                    LayoutCase{"CentredHeadingsOverFiguresSetRight", Align::Centre, Align::Right},
                    LayoutCase{"HeadingsSetRightOverCentredFigures", Align::Right, Align::Centre, false, false, false,
                               true, 200},
                    LayoutCase{"WrappedHeading", Align::Left, Align::Right, true},
                    LayoutCase{"HeadingOnTheFirstPageOnly", Align::Left, Align::Right, false, true},
                    LayoutCase{"WithTitleTotalsAndPageNumbers", Align::Left, Align::Right, false, false, true},
                    LayoutCase{"WithoutHeadings", Align::Left, Align::Right, false, false, false, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
