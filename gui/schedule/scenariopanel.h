// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's 方案 panel: the rate, a combined loan, the list of
// prepayments (an amount, or 还清), their effect, which part of a combined
// loan they go to first, and the first payment month, as typed. It reads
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
        QToolButton* remove;
    };

    void updateFields();
    PrepaymentRow& addPrepaymentRow();
    void removePrepaymentRow(QWidget* row);
    void numberPrepaymentRows();
    void fitPrepaymentList();

    // Past this many rows the list scrolls.
    static constexpr int kVisiblePrepaymentRows = 5;

    std::unique_ptr<Ui::ScenarioPanel> ui;
    std::vector<PrepaymentRow> prepaymentRows_;
    int rowHeight_ = 0;
    QPointer<QWidget> scrollTo_;
};
