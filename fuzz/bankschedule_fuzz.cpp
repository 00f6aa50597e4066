// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's 还款计划 reader on any text: it reads rows or says why not,
// never crashes or hangs; every line it takes or lists is a line of the
// text; the 方案 it implies is evaluated and held against the rows. An
// input that starts with byte 1 is a printed table's words with their
// boxes (per word four bytes: left, top, right, bottom; then its text to the
// line's end; a form feed starts a page), laid out into the text first: no
// word is lost or doubled. Byte 2 before either says it was read from a
// picture: its figures held to their rows' arithmetic, a misread one
// marked, never a balance that is not there.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "calc/bank/bank.h"
#include "calc/bank/layout.h"
#include "calc/scenario/evaluation.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The bytes of the text other than blanks, tabs and line ends, counted.
std::array<std::size_t, 256> inked(std::string_view text)
{
    std::array<std::size_t, 256> counts{};
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            ++counts[c];
    return counts;
}

// The words' pages laid out as the PDF reader lays them out.
std::string laidOut(std::string_view input)
{
    calc::TableLayout layout;
    std::string text, words;
    std::vector<calc::PageWord> page;
    std::size_t at = 0;
    while (at < input.size()) {
        if (input[at] == '\f') {
            text += layout.page(std::move(page));
            page.clear();
            ++at;
            continue;
        }
        if (input.size() - at < 4)
            break;
        const auto byte = [&](std::size_t i) { return static_cast<double>(static_cast<unsigned char>(input[at + i])); };
        calc::PageWord w{byte(0) * 3, byte(1) * 3, byte(2) * 3, byte(3) * 3, {}};
        at += 4;
        const std::size_t end = std::min(input.find('\n', at), input.size());
        w.text = std::string(input.substr(at, end - at));
        words += w.text;
        page.push_back(std::move(w));
        at = end + 1;
    }
    text += layout.page(std::move(page));
    if (inked(text) != inked(words))
        fail("the layout lost or doubled a word");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool recognised = !text.empty() && text[0] == '\x02';
    if (recognised)
        text.remove_prefix(1);
    std::string words;
    if (!text.empty() && text[0] == '\x01') {
        words = laidOut(text.substr(1));
        text = words;
    }
    const std::vector<calc::TextLine> lines = calc::splitTable(text);
    for (const calc::TextLine& l : lines)
        for (const std::string& cell : l.cells)
            if (const std::optional<std::int64_t> a = calc::readBankAmount(cell);
                a && calc::readScannedAmount(cell) != a)
                fail("a scan's reading of an amount differs where it stands as written");
    const calc::BankSchedule bank = calc::readBankSchedule(lines, recognised);
    if (!bank.read()) {
        if (bank.notice.empty())
            fail("nothing read, and no notice");
        return 0;
    }
    std::set<std::size_t> known;
    for (const calc::TextLine& l : lines)
        known.insert(l.line);
    std::set<std::size_t> seen;
    for (const calc::BankRow& r : bank.rows)
        if (!known.count(r.line) || !seen.insert(r.line).second)
            fail("a row of no line, or of a line taken twice");
    for (const calc::UnreadLine& u : bank.unread)
        if (!known.count(u.line) || u.reason.empty() || !seen.insert(u.line).second)
            fail("a line listed without its reason, twice, or not in the text");
    for (const calc::BankRow& r : bank.rows)
        if ((r.unconfirmed & calc::kUnconfirmedBalance) && !r.balance)
            fail("a balance marked that was not read");
    // By period; a prepayment line follows the row of the period before it.
    for (std::size_t i = 1; i < bank.rows.size(); ++i)
        if (bank.rows[i].period < bank.rows[i - 1].period ||
            (bank.rows[i].period == bank.rows[i - 1].period && !bank.rows[i].prepaymentLine))
            fail("rows out of order");

    // As the window reads it: the rules its rows follow found too.
    const calc::BankReconciliation read = calc::reconcileBank(text, std::nullopt, ".", recognised);
    if (read.bank.rows.size() != bank.rows.size())
        fail("the one evaluation reads other rows");
    const calc::ImpliedScenario& implied = read.implied;
    std::string note;
    const calc::LoanTexts loan = calc::impliedLoanTexts(implied, note);
    const calc::ScenarioTexts texts = calc::impliedScenarioTexts(implied);
    if (implied.periods < 1 || implied.periods > 600)
        return 0;
    const calc::Evaluation e = calc::evaluate(loan, texts, calc::ScheduleMode::WholeCents, ".");
    if (e.fault)
        fail(("the implied 方案 stopped the evaluation: " + *e.fault).c_str());
    const std::size_t plan = implied.plan == calc::Plan::EqualInstalment ? 0 : 1;
    const calc::Schedule* ours = e.shown(plan, calc::LoanShare::Whole);
    if (!ours)
        return 0;
    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours);
    if (r.rows.size() != bank.rows.size() || r.same + r.differing != static_cast<std::int64_t>(r.rows.size()))
        fail("rows compared do not add up");
    if ((r.differing > 0) == r.firstDifference.empty())
        fail("a difference without its first row, or the reverse");
    // Against that 方案 as the window holds it: its causes tried on it, and
    // what 按此设置方案 would set.
    calc::BankReconciliation held = read;
    calc::compareBank(held, e, ".");
    if (held.comparison.rows.size() != bank.rows.size())
        fail("the window's comparison holds other rows");
    const calc::ImpliedSetting setting = calc::impliedSetting(held, e, ".");
    if (setting.agreeing > static_cast<std::int64_t>(bank.rows.size()) || setting.agreeingNow != held.comparison.same)
        fail("按此设置方案 counts rows it does not have");
    return 0;
}
