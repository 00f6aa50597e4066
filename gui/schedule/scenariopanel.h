// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's 方案 panel: the rate, a combined loan, the list of
// prepayments (an amount, or 还清, once or repeated), their effect, which
// part of a combined loan they go to first, the first payment month and the
// list of rate changes (by period, or by repricing year), as typed. It reads
// itself into the texts calc/ checks and is filled from them; 应用 (or Enter
// in a field) asks the window to apply them, 恢复默认 resets the fields first.

#include <memory>
#include <vector>

#include <QGroupBox>
#include <QPointer>

#include "calc/scenario.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace Ui {
class ScenarioPanel;
}

class ScenarioPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ScenarioPanel(QWidget* parent = nullptr);
    ~ScenarioPanel() override;

    // The fields as typed, trimmed.
    calc::ScenarioTexts texts() const;
    // Fills the fields (and the prepayment rows) as typed.
    void setTexts(const calc::ScenarioTexts& texts);
    // Gives the field a notice named the focus, its text selected.
    void focusField(const calc::ScenarioField& field);

    void AddPrepaymentButtonClick();
    void AddRateChangeButtonClick();
    void ResetButtonClick();

signals:
    void applyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PrepaymentRow {
        QWidget* row;
        QLabel* number;
        QLineEdit* period;
        QLineEdit* amount;
        QCheckBox* payOff;
        QLineEdit* every;
        QLineEdit* times;
        QToolButton* remove;
    };
    struct RateChangeRow {
        QWidget* row;
        QLabel* number;
        QLineEdit* start;
        QLabel* startUnit;  // 期起, or 年 by date
        QLabel* kind;  // 年利率 or LPR
        QLineEdit* rate;
        QCheckBox* provident;
        QLabel* period;  // by date: the period it gives
        QToolButton* remove;
    };

    void updateFields();
    PrepaymentRow& addPrepaymentRow();
    void removePrepaymentRow(QWidget* row);
    void numberPrepaymentRows();
    void fitPrepaymentList();
    RateChangeRow& addRateChangeRow();
    void removeRateChangeRow(QWidget* row);
    void fitRateChangeList();
    // The rows' numbers and names, and the texts that follow the rate kind,
    // the repricing and the first month.
    void updateRateChangeRows();

    // Past this many rows the list scrolls.
    static constexpr int kVisiblePrepaymentRows = 5;
    static constexpr int kVisibleRateChangeRows = 4;

    std::unique_ptr<Ui::ScenarioPanel> ui;
    std::vector<PrepaymentRow> prepaymentRows_;
    std::vector<RateChangeRow> rateChangeRows_;
    int rowHeight_ = 0;
    // While setTexts fills the fields.
    bool filling_ = false;
    QPointer<QWidget> scrollTo_;
};
