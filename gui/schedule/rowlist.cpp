// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/rowlist.h"

#include <algorithm>

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

RowList::RowList(QScrollArea* scroll, QVBoxLayout* rows, QWidget* before, QWidget* after, int visible,
                 QList<QLayout*> relayout, QObject* parent)
    : QObject(parent), scroll_(scroll), layout_(rows), before_(before), after_(after), visible_(visible),
      relayout_(std::move(relayout))
{
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (revealing_ && scroll_->widget()->isAncestorOf(revealing_))
            scroll_->ensureWidgetVisible(revealing_);
        revealing_ = nullptr;
    });
}

void RowList::measure(QWidget* probe)
{
    rowHeight_ = probe->sizeHint().height();
    scroll_->setMinimumWidth(
        std::max(scroll_->minimumWidth(),
                 probe->sizeHint().width() + scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

void RowList::append(QWidget* row, const QList<QWidget*>& focus)
{
    layout_->addWidget(row);
    QWidget* previous = rows_.empty() ? before_ : rows_.back().last;
    for (QWidget* w : focus) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, after_);
    rows_.push_back({row, previous});
}

void RowList::removeAt(int i)
{
    QWidget* row = rows_[static_cast<std::size_t>(i)].widget;
    rows_.erase(rows_.begin() + i);
    row->hide();
    row->deleteLater();
    fit();
    after_->setFocus();
}

void RowList::truncate(int n)
{
    while (count() > n) {
        delete rows_.back().widget;
        rows_.pop_back();
    }
}

void RowList::reveal(QWidget* row)
{
    scroll_->ensureWidgetVisible(row);
    revealing_ = row;
}

void RowList::fit()
{
    const int shown = std::min(count(), visible_);
    scroll_->setFixedHeight(shown == 0 ? 0 : shown * rowHeight_ + (shown - 1) * layout_->spacing());
    // Otherwise the grid kept the list's old height as its minimum once the
    // last rows went, and the window did not shrink back.
    for (QLayout* l : relayout_)
        l->invalidate();
}
