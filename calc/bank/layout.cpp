// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/bank/cells.h"
#include "calc/bank/rows.h"
#include "calc/core/parse.h"

namespace calc {
inline namespace CALC_ABI {

namespace {

// A run of touching words on a line, as a number or a word is printed.
struct Cell {
    double left = 0, right = 0;
    std::string text;
    bool figure = false;
    double height = 1;
};

// A Chinese character's bytes: a recognised heading comes a character to
// a word, with the gaps of a character's side bearings between them.
bool wide(const std::string& text, bool atEnd)
{
    if (text.empty())
        return false;
    if (!atEnd)
        return static_cast<unsigned char>(text.front()) >= 0xE0;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return static_cast<unsigned char>(text[i]) >= 0xE0;
}
using Line = std::vector<Cell>;
using Band = TableLayout::Band;

bool isFigure(const std::string& text)
{
    const std::string n = narrowWidth(text);
    return readBankAmount(n) || readBankDate(n) || isBankMonth(n) || bankcells::readPeriod(n);
}

// The page's lines, top to bottom, each its cells left to right.
std::vector<Line> linesOf(std::vector<PageWord> words)
{
    const auto middle = [](const PageWord& w) { return (w.top + w.bottom) / 2; };
    const auto height = [](const PageWord& w) { return std::max(1.0, w.bottom - w.top); };
    // Lines: words whose middles lie within half a word's height of each other.
    std::stable_sort(words.begin(), words.end(),
                     [&](const PageWord& a, const PageWord& b) { return middle(a) < middle(b); });
    std::vector<std::vector<PageWord>> rows;
    double rowMiddle = 0;
    for (PageWord& w : words) {
        if (rows.empty() || std::abs(middle(w) - rowMiddle) > height(w) / 2) {
            rows.emplace_back();
            rowMiddle = middle(w);
        }
        rows.back().push_back(std::move(w));
    }
    std::vector<Line> lines;
    for (std::vector<PageWord>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const PageWord& a, const PageWord& b) { return a.left < b.left; });
        Line cells;
        for (PageWord& w : row) {
            std::replace(w.text.begin(), w.text.end(), '\t', ' ');
            const double joins = !cells.empty() && wide(cells.back().text, true) && wide(w.text, false) ? 0.6 : 0.15;
            if (cells.empty() || w.left - cells.back().right > joins * height(w)) {
                cells.push_back({w.left, w.right, std::move(w.text), false, height(w)});
                continue;
            }
            cells.back().text += w.text;
            cells.back().right = std::max(cells.back().right, w.right);
        }
        for (Cell& c : cells)
            c.figure = isFigure(c.text);
        lines.push_back(std::move(cells));
    }
    return lines;
}

// A line of the table's body: three figures or more, and no more other words.
bool isBody(const Line& line)
{
    const auto figures =
        static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](const Cell& c) { return c.figure; }));
    return figures >= 3 && 2 * figures >= line.size();
}

// The table's own lines: of the body's, those with the most common number
// of cells (on a tie the most cells), so that a 合计 line, wider figures
// under fewer cells, neither joins two bands nor finds its own.
std::vector<const Line*> tableLines(const std::vector<Line>& lines)
{
    std::vector<std::size_t> counts;
    for (const Line& line : lines)
        if (isBody(line))
            counts.push_back(line.size());
    std::size_t common = 0, most = 0;
    for (std::size_t n : counts) {
        const auto times = static_cast<std::size_t>(std::count(counts.begin(), counts.end(), n));
        if (times > most || (times == most && n > common)) {
            most = times;
            common = n;
        }
    }
    std::vector<const Line*> table;
    for (const Line& line : lines)
        if (isBody(line) && line.size() == common)
            table.push_back(&line);
    return table;
}

// The bands the table's cells cover, each with the edge its cells line up on.
std::vector<Band> bandsOf(const std::vector<const Line*>& table)
{
    std::vector<Band> spans;
    for (const Line* line : table)
        for (const Cell& c : *line)
            spans.push_back({c.left, c.right, TableLayout::Edge::Right, c.height,
                             c.figure && c.text.find('.') != std::string::npos});
    std::sort(spans.begin(), spans.end(), [](const Band& a, const Band& b) { return a.left < b.left; });
    std::vector<Band> bands;
    std::vector<std::vector<Band>> cells;
    for (const Band& s : spans) {
        if (!bands.empty() && s.left <= bands.back().right) {
            bands.back().right = std::max(bands.back().right, s.right);
            cells.back().push_back(s);
        } else {
            bands.push_back(s);
            cells.push_back({s});
        }
    }
    // How far each edge strays over the band's cells; the least is the edge.
    std::vector<std::optional<TableLayout::Edge>> edges;
    std::size_t byEdge[3] = {};
    for (const std::vector<Band>& inBand : cells) {
        double spread[3] = {};
        const auto strays = [&](auto edge) {
            const auto [low, high] = std::minmax_element(
                inBand.begin(), inBand.end(), [&](const Band& a, const Band& b) { return edge(a) < edge(b); });
            return edge(*high) - edge(*low);
        };
        spread[0] = strays([](const Band& c) { return c.right; });
        spread[1] = strays([](const Band& c) { return c.left; });
        spread[2] = strays([](const Band& c) { return c.left + c.right; }) / 2;
        const auto least = static_cast<std::size_t>(std::min_element(spread, spread + 3) - spread);
        // An edge shows only where it strays well under the others (half
        // as far, and they a tenth of a line's height or more): a scan's
        // ink-tight boxes stray a little on every edge, and figures of one
        // width show none.
        std::vector<double> heights;
        for (const Band& c : inBand)
            heights.push_back(c.height);
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                         heights.end());
        double next = std::numeric_limits<double>::infinity();
        for (std::size_t e = 0; e < 3; ++e)
            if (e != least)
                next = std::min(next, spread[e]);
        const bool shows = next - spread[least] >= heights[heights.size() / 2] / 5 && spread[least] <= next / 2;
        edges.push_back(shows ? std::optional(static_cast<TableLayout::Edge>(least)) : std::nullopt);
        // The amounts' edges tell the table's: a period or a date column is
        // set as it is, apart from the figures.
        const auto amounts = std::count_if(inBand.begin(), inBand.end(), [](const Band& c) { return c.amounts; });
        byEdge[least] += shows && 2 * static_cast<std::size_t>(amounts) > inBand.size() ? 1 : 0;
    }
    // Where no amounts' band shows its edge, figures set right, as office
    // suites set them.
    const auto common = byEdge[0] + byEdge[1] + byEdge[2] == 0
                            ? TableLayout::Edge::Right
                            : static_cast<TableLayout::Edge>(std::max_element(byEdge, byEdge + 3) - byEdge);
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i].edge = edges[i].value_or(common);
    return bands;
}

// Every cell of the table lies over one band.
bool fits(const std::vector<const Line*>& table, const std::vector<Band>& bands)
{
    for (const Line* line : table)
        for (const Cell& c : *line) {
            const auto over = std::count_if(bands.begin(), bands.end(),
                                            [&](const Band& b) { return c.left <= b.right && c.right >= b.left; });
            if (over != 1)
                return false;
        }
    return true;
}

// The band the span lies over most; a span over none, the band whose room
// (by the edge its figures line up on) it covers most.
std::size_t placeOf(double left, double right, const std::vector<Band>& bands)
{
    constexpr double kFar = std::numeric_limits<double>::infinity();
    const auto most = [&](auto from, auto to) {
        std::size_t best = 0;
        double bestOverlap = -kFar;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const double overlap = std::min(right, to(i)) - std::max(left, from(i));
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = i;
            }
        }
        return std::pair{best, bestOverlap};
    };
    const auto [over, overlap] =
        most([&](std::size_t i) { return bands[i].left; }, [&](std::size_t i) { return bands[i].right; });
    if (overlap > 0)
        return over;
    const std::size_t last = bands.size() - 1;
    const auto middle = [&](std::size_t i) { return (bands[i].left + bands[i].right) / 2; };
    const auto from = [&](std::size_t i) {
        switch (bands[i].edge) {
        case TableLayout::Edge::Right: return i == 0 ? -kFar : bands[i - 1].right;
        case TableLayout::Edge::Left: return i == 0 ? -kFar : bands[i].left;
        case TableLayout::Edge::Middle: break;
        }
        return i == 0 ? -kFar : (middle(i - 1) + middle(i)) / 2;
    };
    const auto to = [&](std::size_t i) {
        switch (bands[i].edge) {
        case TableLayout::Edge::Right: return i == last ? kFar : bands[i].right;
        case TableLayout::Edge::Left: return i == last ? kFar : bands[i + 1].left;
        case TableLayout::Edge::Middle: break;
        }
        return i == last ? kFar : (middle(i) + middle(i + 1)) / 2;
    };
    return most(from, to).first;
}

// Each band's text: the cells over it, joined by a blank (or, for a
// heading's lines, run together: "剩余" over "本金" is 剩余本金).
std::vector<std::string> placed(const std::vector<const Line*>& lines, const std::vector<Band>& bands,
                                const char* joint)
{
    std::vector<std::string> places(bands.size());
    for (const Line* line : lines)
        for (const Cell& c : *line) {
            std::string& place = places[placeOf(c.left, c.right, bands)];
            place += (place.empty() ? "" : joint) + c.text;
        }
    return places;
}

std::string joined(const std::vector<std::string>& cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += (i == 0 ? "" : "\t") + cells[i];
    return text + "\n";
}

// The columns the cells name, each once: a wrapped 剩余 over 本金 names one
// more than its lower line, which names 本金 twice.
std::size_t named(const std::vector<std::string>& cells)
{
    std::vector<BankColumn> columns;
    for (const std::string& c : cells)
        if (const std::optional<BankColumn> column = bankHeading(c))
            if (std::find(columns.begin(), columns.end(), *column) == columns.end())
                columns.push_back(*column);
    return columns.size();
}

}  // namespace

std::string TableLayout::page(std::vector<PageWord> words)
{
    const std::vector<Line> lines = linesOf(std::move(words));
    const auto firstBody = std::find_if(lines.begin(), lines.end(), isBody);
    const std::vector<const Line*> table = tableLines(lines);
    if (!table.empty() && (bands_.empty() || !fits(table, bands_)))
        bands_ = bandsOf(table);

    std::string text;
    if (bands_.size() < 2) {
        for (const Line& line : lines) {
            std::vector<std::string> cells;
            for (const Cell& c : line)
                cells.push_back(c.text);
            text += joined(cells);
        }
        return text;
    }
    // The heading: the one, two or three lines without figures right above
    // the body that name most columns.
    const auto body = static_cast<std::size_t>(firstBody - lines.begin());
    std::size_t headingLines = 0;
    std::vector<std::string> heading;
    for (std::size_t k = 1; k <= 3 && k <= body && firstBody != lines.end(); ++k) {
        const Line& top = lines[body - k];
        if (std::any_of(top.begin(), top.end(), [](const Cell& c) { return c.figure; }))
            break;
        std::vector<const Line*> block;
        for (std::size_t i = body - k; i < body; ++i)
            block.push_back(&lines[i]);
        std::vector<std::string> names = placed(block, bands_, "");
        if (named(names) >= 2 && named(names) > named(heading)) {
            heading = std::move(names);
            headingLines = k;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (headingLines > 0 && i == body - headingLines) {
            text += joined(heading);
            i = body - 1;
        } else {
            text += joined(placed({&lines[i]}, bands_, " "));
        }
    }
    return text;
}

}  // namespace CALC_ABI
}  // namespace calc
