// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/rowlist.h"

#include <algorithm>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Marks a list's body, so that a row's control knows it is one.
constexpr const char* kBodyProperty = "rowListBody";

}  // namespace

RowList::RowList(QScrollArea* scroll, QVBoxLayout* rows, QWidget* before, QWidget* after, int visible,
                 QList<QLayout*> relayout, QObject* parent)
    : QObject(parent), scroll_(scroll), layout_(rows), before_(before), after_(after), visible_(visible),
      relayout_(std::move(relayout))
{
    // The list's body stands in the chain between the controls around it;
    // Tab to it goes on to the first row (Shift+Tab to the last), and never
    // stops on it.
    body_ = scroll_->widget();
    QWidget* body = body_;
    scroll_->setFocusPolicy(Qt::NoFocus);
    body->setFocusPolicy(Qt::TabFocus);
    body->setProperty(kBodyProperty, true);
    // Passed through on the way to a row: named as the list is.
    body->setAccessibleName(scroll_->accessibleName());
    body->installEventFilter(this);
    QWidget::setTabOrder(before_, body);
    QWidget::setTabOrder(body, after_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (revealing_ && body_ && body_->isAncestorOf(revealing_))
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
    for (QWidget* w : focus)
        w->installEventFilter(this);
    rows_.push_back({row, focus});
}

namespace {

bool takesTab(const QWidget* w)
{
    return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
}

// Inside a list's body: a row's control.
bool inAList(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property(kBodyProperty).toBool())
            return true;
    return false;
}

}  // namespace

bool RowList::eventFilter(QObject* watched, QEvent* event)
{
    if (!body_)
        return QObject::eventFilter(watched, event);
    if (watched == body_ && event->type() == QEvent::FocusIn) {
        // On to a row once the body's own focus is told: moved from inside
        // its focus-in, a screen reader heard the body after the row's field.
        const bool back = static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason;
        QTimer::singleShot(0, this, [this, back] {
            if (body_ && body_->hasFocus())
                moveFocus(back ? count() : -1, 0, !back);
        });
        return false;
    }
    // A row's controls join the window's focus chain where they are made:
    // at its end, after the window's last button. Tab from there lands in
    // them; it goes on where the chain would without the rows (to the top
    // of the window), as Shift+Tab does the other way.
    if (event->type() == QEvent::FocusIn && !moving_ && watched != body_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const bool forward = reason == Qt::TabFocusReason;
            auto* w = static_cast<QWidget*>(watched);
            for (QWidget* next = forward ? w->nextInFocusChain() : w->previousInFocusChain(); next && next != w;
                 next = forward ? next->nextInFocusChain() : next->previousInFocusChain())
                // As Qt's own Tab passes over a widget that hands its focus on.
                if (next->window() == w->window() && !inAList(next) && !next->focusProxy() && takesTab(next)) {
                    next->setFocus(reason);
                    break;
                }
            return false;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool backtab =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!tab && !backtab)
        return QObject::eventFilter(watched, event);
    for (int r = 0; r < count(); ++r) {
        const qsizetype at = rows_[static_cast<std::size_t>(r)].focus.indexOf(static_cast<QWidget*>(watched));
        if (at >= 0) {
            moveFocus(r, static_cast<int>(at), !backtab);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RowList::moveFocus(int row, int at, bool forward)
{
    // row -1 (forward) or count() (back): from outside, before the first or
    // after the last row.
    const int step = forward ? 1 : -1;
    const auto size = [this](int r) { return static_cast<int>(rows_[static_cast<std::size_t>(r)].focus.size()); };
    int r = row;
    int c = at;
    // The next place, row by row; false past the list's end.
    const auto advance = [&] {
        if (r >= 0 && r < count() && c + step >= 0 && c + step < size(r)) {
            c += step;
            return true;
        }
        for (r += step; r >= 0 && r < count(); r += step)
            if (size(r) > 0) {
                c = forward ? 0 : size(r) - 1;
                return true;
            }
        return false;
    };
    while (advance()) {
        QWidget* w = rows_[static_cast<std::size_t>(r)].focus[c];
        if (takesTab(w)) {
            moving_ = true;
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            moving_ = false;
            return;
        }
    }
    if (QWidget* w = outside(forward))
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QWidget* RowList::outside(bool forward) const
{
    QWidget* body = body_;
    for (QWidget* w = forward ? body->nextInFocusChain() : body->previousInFocusChain(); w && w != body;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
        if (w->window() == body->window() && !body->isAncestorOf(w) && takesTab(w))
            return w;
    return nullptr;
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
