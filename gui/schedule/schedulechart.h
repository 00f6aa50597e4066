// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Both plans side by side over the periods: the payment of each period
// above, the remaining balance below. A long schedule is drawn from a few
// points per pixel, not from every row.

#include <string>

#include <QWidget>

#include "calc/schedule/schedule.h"

class QChart;
class QChartView;
class QPainter;
class QRectF;

class ScheduleChart : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleChart(QWidget* parent = nullptr);

    // Either may be null: that plan has no schedule to draw. The
    // description a screen reader reads uses decimalSeparator.
    void setSchedules(const calc::Schedule* equal, const calc::Schedule* decreasing,
                      const std::string& decimalSeparator = ".");

    // The two charts one above the other (beside the table), or side by
    // side (under it).
    void setSideBySide(bool sideBySide);

    // Both charts side by side into band (a page's), as drawn on screen.
    void render(QPainter& painter, const QRectF& band) const;

    // The most points a series is drawn from.
    static constexpr int kMaxPoints = 1200;

private:
    QChartView* paymentView_;
    QChartView* balanceView_;
};
