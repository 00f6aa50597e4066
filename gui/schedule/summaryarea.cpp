// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/summaryarea.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextOption>
#include <QtMath>

int SummaryLabel::heightForWidth(int width) const
{
    // Plain text in the label's font, wrapped at words, without margins: as
    // QLabel lays out a word-wrapped text it lets the user select.
    if (text() != measured_ || measure_.defaultFont() != font()) {
        measured_ = text();
        heights_.clear();
        measure_.setDefaultFont(font());
        measure_.setDocumentMargin(0);
        QTextOption option = measure_.defaultTextOption();
        option.setAlignment(alignment());
        option.setWrapMode(QTextOption::WordWrap);
        measure_.setDefaultTextOption(option);
        measure_.setPlainText(measured_);
    }
    const auto known = heights_.find(width);
    if (known != heights_.end())
        return known->second;
    const QMargins margins = contentsMargins();
    measure_.setTextWidth(std::max(0, width - margins.left() - margins.right()));
    return heights_[width] = qCeil(measure_.size().height()) + margins.top() + margins.bottom();
}

QSize SummaryLabel::sizeHint() const
{
    return {std::max(1, width()), fontMetrics().lineSpacing()};
}

QSize SummaryLabel::minimumSizeHint() const
{
    return {fontMetrics().height(), fontMetrics().height()};
}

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

namespace {

// Whether text takes more than lines lines at width for certain: its Chinese
// characters alone, each as wide as "中", fill them. Laying a long summary
// out only to learn that it scrolls would cost more than the rest of 应用.
bool surelyLonger(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    qsizetype wide = 0;
    for (const QChar c : text)
        wide += c.unicode() >= 0x3000;
    return width > 0 && wide * metrics.horizontalAdvance(QChar(0x4E2D)) > qint64(lines + 1) * width;
}

}  // namespace

void SummaryArea::fit(int width)
{
    const int most = text_->fontMetrics().lineSpacing() * kLines;
    const int needed =
        surelyLonger(text_->text(), text_->fontMetrics(), width, kLines) ? most + 1 : text_->heightForWidth(width);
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
