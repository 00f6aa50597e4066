// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A growing list of rows in the 方案 panel (the prepayments, the rate
// changes): each row a widget of fields made by the panel. The list shows a
// few rows and scrolls past them, so the window fits a small screen whatever
// their number; it is as wide as its widest row from the start, so the first
// row added does not widen the panel; Tab walks the rows in their place,
// from the field before the list to the button after it.
//
// The list walks Tab through its rows itself: a row's widgets join the
// window's focus chain at its end, and moving each into place costs Qt a walk
// of the whole chain, which made a 方案 of 500 rows take seconds to show.

#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>

#include <QScrollArea>

class QEvent;
class QLayout;
class QVBoxLayout;
class QWidget;

// The area a list scrolls in: as wide as it was measured and as high as it
// is fixed, whatever its rows (asking every row's size each time the window
// lays itself out cost more than the rows themselves).
class RowScrollArea : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return {minimumWidth(), height()}; }
    QSize minimumSizeHint() const override { return {minimumWidth(), 0}; }
};

class RowList : public QObject {
    Q_OBJECT
public:
    // rows: the layout inside scroll's widget; before and after: the
    // controls Tab comes from and goes to; visible: the rows shown at once.
    // relayout: the layouts that hold the list, told when its height changes.
    RowList(QScrollArea* scroll, QVBoxLayout* rows, QWidget* before, QWidget* after, int visible,
            QList<QLayout*> relayout, QObject* parent);

    // The width and height a row takes, from a row made only to be measured;
    // the list keeps that width even when empty.
    void measure(QWidget* probe);
    // Appends row, whose controls Tab visits in the order of focus.
    void append(QWidget* row, const QList<QWidget*>& focus);
    // Takes row i out (and deletes it later); the focus goes to the button
    // after the list.
    void removeAt(int i);
    // Keeps the first n rows.
    void truncate(int n);
    int count() const { return static_cast<int>(rows_.size()); }
    QWidget* row(int i) const { return rows_[static_cast<std::size_t>(i)].widget; }
    // Scrolls row into view, now or once the list has grown to hold it.
    void reveal(QWidget* row);
    // Tells the layouts around the list of its new height: after a batch of
    // rows (a panel filled whole) once, not at every row.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* widget;
        QList<QWidget*> focus;  // its controls in Tab's order
    };

    // The control Tab (forward) or Shift+Tab reaches from row's control at,
    // past the list's ends to the window's controls around it.
    void moveFocus(int row, int at, bool forward);
    // The next control outside the list that takes Tab, from the list's
    // own place in the window's chain.
    QWidget* outside(bool forward) const;

    QScrollArea* scroll_;
    // Kept from the start: the filter still sees the body's events while
    // the scroll area is being destroyed, when it is no longer one.
    QPointer<QWidget> body_;
    QVBoxLayout* layout_;
    QWidget* before_;
    QWidget* after_;
    int visible_;
    QList<QLayout*> relayout_;
    int rowHeight_ = 0;
    std::vector<Row> rows_;
    // While the list moves the focus itself.
    bool moving_ = false;
    QPointer<QWidget> revealing_;
};
