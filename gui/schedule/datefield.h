// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A date typed as people type it ("2027-03-10", "20270310", "2027/3/10",
// "2027年3月10日"), read by calc/ and shown as read when the field is left;
// a calendar drops down from its arrow or Alt+Down. Unlike a date spin box,
// typing over part of it never mixes the old date into the new one.

#include <optional>

#include <QLineEdit>

#include "calc/schedule/calendar.h"

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date the text reads as; none while it reads as no date.
    std::optional<calc::Date> date() const;
    // The date last read or set: what the field stands for while its text
    // reads as none.
    calc::Date lastDate() const { return last_; }
    void setDate(calc::Date date);

signals:
    // The date read changed, by typing or by the calendar.
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openCalendar();

    calc::Date last_;
};
