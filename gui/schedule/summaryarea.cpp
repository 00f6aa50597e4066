// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/summaryarea.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>

SummaryArea::SummaryArea(QScrollArea* scroll, QLabel* text, QObject* parent)
    : QObject(parent), scroll_(scroll), text_(text)
{
    scroll_->viewport()->setAutoFillBackground(false);
    text_->setAutoFillBackground(false);
    scroll_->installEventFilter(this);
}

void SummaryArea::setText(const QString& text)
{
    text_->setText(text);
    fit(scroll_->width());
}

QString SummaryArea::text() const
{
    return text_->text();
}

void SummaryArea::fit(int width)
{
    const int needed = text_->heightForWidth(width);
    const int most = text_->fontMetrics().lineSpacing() * kLines;
    scroll_->setFixedHeight(std::min(needed, most));
    const bool scrolls = needed > most;
    scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
}

bool SummaryArea::eventFilter(QObject* watched, QEvent* event)
{
    // Before the area lays itself out: its new width, not its viewport's.
    if (watched == scroll_ && event->type() == QEvent::Resize)
        fit(static_cast<QResizeEvent*>(event)->size().width());
    return QObject::eventFilter(watched, event);
}
