// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/datefield.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps a line edit and the date it stands for in step. Text goes through date(), which trims it
// and leaves the reading to calc::readDate, and last_ holds the latest date read or set, so a
// half-typed text loses nothing. Typing that yields a different date updates last_ and emits
// dateChanged, while setDate stores last_ before the text and so stays silent. The drop-down
// calendar goes through setDate and then emits the signal itself.
DateField::DateField(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("如2027-03-10"));
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setText(QStringLiteral("选择日期"));
    calendar->setToolTip(QStringLiteral("选择日期（Alt+下箭头）"));
    connect(calendar, &QAction::triggered, this, &DateField::openCalendar);
    // The button the action becomes is named by it, for a screen reader.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setAccessibleName(calendar->text());
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text that reads as no date leaves last_ alone. Respelling the same date, as when
        // leaving the field turns "20270310" into "2027-03-10", changes the text but emits no
        // dateChanged.
        if (const std::optional<calc::Date> d = date(); d && !(*d == last_)) {
            last_ = *d;
            emit dateChanged();
        }
    });
    // Left, the field shows the date it read, in the one form.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Text that reads as no date stays as typed, so it can be corrected.
        if (const std::optional<calc::Date> d = date()) {
            const QString shown = QString::fromStdString(calc::dateText(*d));
            if (text() != shown)
                setText(shown);
        }
    });
}

std::optional<calc::Date> DateField::date() const
{
    return calc::readDate(text().trimmed().toStdString());
}

void DateField::setDate(calc::Date date)
{
    // last_ has to be set before setText: the textChanged handler then finds the date equal to
    // last_ and emits nothing.
    last_ = date;
    setText(QString::fromStdString(calc::dateText(date)));
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::openCalendar()
{
    auto* popup = new QWidget(this, Qt::Popup);
    // Closing the popup deletes it together with its layout, calendar and connections, so a new
    // one is built at each opening.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setAccessibleName(accessibleName());
    calendar->setDateRange(QDate(calc::kEarliestYear, 1, 1), QDate(calc::kLatestYear, 12, 31));
    // While the text reads as no date the calendar opens on last_, the date the field still stands
    // for.
    const calc::Date d = date().value_or(last_);
    calendar->setSelectedDate(QDate(d.year, d.month, d.day));
    layout->addWidget(calendar);
    // A day clicked, or Enter on it, takes it; Escape leaves the field as it was.
    const auto take = [this, popup](QDate chosen) {
        setDate(calc::Date{chosen.year(), chosen.month(), chosen.day()});
        // Emitted by hand because setDate is silent; picking the day already shown therefore emits
        // it too.
        emit dateChanged();
        popup->close();
    };
    connect(calendar, &QCalendarWidget::clicked, popup, take);
    connect(calendar, &QCalendarWidget::activated, popup, take);
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}
