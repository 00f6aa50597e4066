// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Both plans side by side over the periods: the payment of each period
// above, the remaining balance below. A long schedule is drawn from a few
// points per pixel, not from every row.

#include <QWidget>

#include "calc/schedule.h"

class QChart;
class QChartView;

class ScheduleChart : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleChart(QWidget* parent = nullptr);

    // Either may be null: that plan has no schedule to draw.
    void setSchedules(const calc::Schedule* equal, const calc::Schedule* decreasing);

    // The most points a series is drawn from.
    static constexpr int kMaxPoints = 1200;

private:
    QChartView* paymentView_;
    QChartView* balanceView_;
};
