// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账's printed tables: the words of a page with their boxes (a PDF's text,
// a scan's recognised words) as lines of tab-separated cells, each cell in
// its column.
//
// A table's columns are where its figures lie: on the lines that hold three
// figures or more (amounts, dates, periods) and no fewer figures than other
// words, the bands of the page's width their cells cover. That holds for
// figures aligned right, left or centred, whatever the headings do. A
// heading (up to three lines above the first such line, a wrapped heading
// read as one) names the band it lies over most; a heading over none (set
// left over figures set right and narrower than their cells) the band whose
// room it covers most: for figures lined up on their right edges, from the
// band before's right edge to theirs; on their left edges, from theirs to
// the next band's; by their middles, between the middles of the bands on
// either side. So it stays with its figures. A page without such lines
// keeps the last page's bands; a page whose figures fall outside them finds
// its own; of a page's lines with figures, those with the most common
// number of cells (not a 合计 line) make the bands.

#include <string>
#include <vector>

#include "calc/core/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

struct PageWord {
    double left = 0, top = 0, right = 0, bottom = 0;  // the page's units, y down
    std::string text;  // UTF-8
};

class TableLayout {
public:
    // The page's lines, top to bottom, each its cells in the columns,
    // joined by tabs and ended by a newline.
    std::string page(std::vector<PageWord> words);

    // The edge its figures line up on: their right edges, left edges or
    // middles (equal widths show none: then the amounts' most common, else
    // the right).
    enum class Edge { Right, Left, Middle };
    struct Band {
        double left = 0, right = 0;
        Edge edge = Edge::Right;
        double height = 1;  // its words'
        bool amounts = false;  // its figures have cents
    };

private:
    std::vector<Band> bands_;
};

}  // namespace CALC_ABI
}  // namespace calc
