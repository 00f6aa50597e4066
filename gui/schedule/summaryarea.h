// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's summary: as tall as its text up to a few lines; a
// longer summary (one line per rate change and plan) scrolls, and is then
// scrolled by the keyboard too, so the panel and the tables keep the room a
// small screen has.

#include <map>

#include <QLabel>
#include <QObject>
#include <QString>
#include <QTextDocument>

class QScrollArea;

// The summary's text. Laying a long summary out (thousands of Chinese
// characters shaped into lines) is what its window's layout asks for most,
// at the same few widths; QLabel lays its own text out twice for each
// height asked (at that width, and back). The height is measured on a
// document of its own, laid out as the label's, once per width and text.
class SummaryLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override;
    // Its own area sets its width: no hint need lay the text out at another.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    mutable QTextDocument measure_;
    mutable QString measured_;
    mutable std::map<int, int> heights_;
};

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
