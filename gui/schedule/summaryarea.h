// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's summary: as tall as its text up to a few lines; a
// longer summary (one line per rate change and plan) scrolls, and is then
// scrolled by the keyboard too, so the panel and the tables keep the room a
// small screen has.

#include <QObject>
#include <QString>

class QLabel;
class QScrollArea;

class SummaryArea : public QObject {
    Q_OBJECT
public:
    // The summary scrolls past this many lines.
    static constexpr int kLines = 6;

    SummaryArea(QScrollArea* scroll, QLabel* text, QObject* parent);
    void setText(const QString& text);
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit(int width);

    QScrollArea* scroll_;
    QLabel* text_;
};
