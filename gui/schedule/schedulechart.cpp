// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/schedulechart.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

namespace {

const QColor kEqualColour(0x19, 0x79, 0xca);
const QColor kDecreasingColour(0xd9, 0x82, 0x2b);

// A chart with its two axes and a line for each plan, made once: drawn
// again, the lines take new points (Qt Charts 6.4 leaves items of removed
// series and axes in the scene, so a window that made them anew at every
// 应用 grew slower each time).
QChartView* makeView(const QString& title, QWidget* parent)
{
    auto* chart = new QChart;
    // In the window's own font: Qt Charts' larger default crowds its labels out.
    chart->setFont(parent->font());
    chart->setTitleFont(parent->font());
    chart->legend()->setFont(parent->font());
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("期数"));
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    for (QValueAxis* axis : {x, y}) {
        axis->setLabelsFont(chart->font());
        axis->setTitleFont(chart->font());
        axis->setTickCount(5);
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const auto& [plan, colour] :
         {std::pair(calc::Plan::EqualInstalment, kEqualColour), std::pair(calc::Plan::Decreasing, kDecreasingColour)}) {
        const QString name = QString::fromStdString(calc::planFullName(plan));
        auto* series = new QLineSeries;
        series->setName(name);
        series->setColor(colour);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(title);
    // Nothing to do with it by keyboard: no Tab stop.
    view->setFocusPolicy(Qt::NoFocus);
    view->setMinimumHeight(200);
    return view;
}

// Periods 1…n sampled evenly, the first and the last always among them.
std::vector<std::int64_t> samplePeriods(std::int64_t n)
{
    std::vector<std::int64_t> periods;
    const std::int64_t count = std::min<std::int64_t>(n, ScheduleChart::kMaxPoints);
    for (std::int64_t i = 0; i < count; ++i)
        periods.push_back(count == 1 ? 1 : 1 + i * (n - 1) / (count - 1));
    return periods;
}

// A line is drawn through the periods: a loan repaid inside its first
// period has none.
bool drawable(const calc::Schedule* schedule)
{
    return schedule && schedule->tabulated() && schedule->periods() >= 1;
}

void fill(QChart* chart, const std::vector<std::pair<QString, const calc::Schedule*>>& plans, bool balance)
{
    auto* x = static_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
    auto* y = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
    const QList<QAbstractSeries*> lines = chart->series();
    double top = 0, bottom = 0;
    std::int64_t last = 1;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const calc::Schedule* schedule = plans[i].second;
        QList<QPointF> points;
        if (drawable(schedule)) {
            for (std::int64_t k : samplePeriods(schedule->periods())) {
                const calc::ScheduleRow row = schedule->row(k);
                const double value = (balance ? row.balance : row.payment).yuan();
                points.append(QPointF(static_cast<double>(k), value));
                top = std::max(top, value);
                bottom = std::min(bottom, value);
            }
            last = std::max(last, schedule->periods());
        }
        static_cast<QLineSeries*>(lines[static_cast<qsizetype>(i)])->replace(points);
    }
    // Nothing to draw: no axes either, not a range of 1 to 1 from nowhere.
    const bool drawn = std::any_of(lines.begin(), lines.end(),
                                   [](QAbstractSeries* l) { return static_cast<QLineSeries*>(l)->count() > 0; });
    for (QValueAxis* axis : {x, y})
        axis->setVisible(drawn);
    chart->legend()->setVisible(drawn);
    if (!drawn)
        return;
    // Each 方案 its own range: a range of one point Qt ignores (keeping the
    // last one), and the nice numbers change the tick count they start from.
    x->setRange(1, static_cast<double>(std::max<std::int64_t>(last, 2)));
    y->setTickCount(5);
    y->setRange(bottom, top > bottom ? top * 1.05 : bottom + 1);
    y->applyNiceNumbers();
}

}  // namespace

ScheduleChart::ScheduleChart(QWidget* parent)
    : QWidget(parent), paymentView_(makeView(QStringLiteral("月供"), this)),
      balanceView_(makeView(QStringLiteral("剩余本金"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paymentView_);
    layout->addWidget(balanceView_);
}

namespace {

// What a screen reader says for a chart: each plan's first and last value.
QString describe(const QString& title, const std::vector<std::pair<QString, const calc::Schedule*>>& plans,
                 bool balance, const std::string& sep)
{
    QStringList parts;
    for (const auto& [name, schedule] : plans) {
        if (!drawable(schedule))
            continue;
        const std::int64_t n = schedule->periods();
        const auto figure = [&](std::int64_t k) {
            const calc::ScheduleRow row = schedule->row(k);
            return QString::fromStdString(calc::formatMoney(balance ? row.balance : row.payment, sep));
        };
        const QString first = figure(1);
        const QString last = figure(n);
        if (balance)
            parts << QStringLiteral("%1 第1期后 %2 元，第%3期后 %4 元").arg(name, first).arg(n).arg(last);
        else if (first == last)
            parts << QStringLiteral("%1 每期 %2 元").arg(name, first);
        else
            parts << QStringLiteral("%1 由 %2 元 到第%3期 %4 元").arg(name, first).arg(n).arg(last);
    }
    return parts.isEmpty() ? QStringLiteral("%1：没有可画的明细").arg(title)
                           : QStringLiteral("%1：%2").arg(title, parts.join(QStringLiteral("；")));
}

}  // namespace

void ScheduleChart::setSideBySide(bool sideBySide)
{
    static_cast<QBoxLayout*>(layout())->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ScheduleChart::render(QPainter& painter, const QRectF& band) const
{
    const qreal gap = band.width() / 40;
    const qreal width = (band.width() - gap) / 2;
    for (int i = 0; i < 2; ++i) {
        QChart* chart = (i == 0 ? paymentView_ : balanceView_)->chart();
        const QRectF target(band.left() + i * (width + gap), band.top(), width, band.height());
        // The scene as it stands: vector lines and text in a PDF.
        chart->scene()->render(&painter, target, chart->sceneBoundingRect(), Qt::KeepAspectRatio);
    }
}

void ScheduleChart::setSchedules(const calc::Schedule* equal, const calc::Schedule* decreasing, const std::string& sep)
{
    const std::vector<std::pair<QString, const calc::Schedule*>> plans{
        {QString::fromStdString(calc::planFullName(calc::Plan::EqualInstalment)), equal},
        {QString::fromStdString(calc::planFullName(calc::Plan::Decreasing)), decreasing}};
    fill(paymentView_->chart(), plans, false);
    fill(balanceView_->chart(), plans, true);
    const bool none = std::none_of(plans.begin(), plans.end(), [](const auto& p) { return drawable(p.second); });
    paymentView_->chart()->setTitle(none ? QStringLiteral("月供（没有可画的明细）") : QStringLiteral("月供"));
    balanceView_->chart()->setTitle(none ? QStringLiteral("剩余本金（没有可画的明细）") : QStringLiteral("剩余本金"));
    paymentView_->setAccessibleDescription(describe(QStringLiteral("月供"), plans, false, sep));
    balanceView_->setAccessibleDescription(describe(QStringLiteral("剩余本金"), plans, true, sep));
}
