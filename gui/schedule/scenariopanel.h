// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's 方案 panel: the rate, a combined loan, the list of
// prepayments, their effect and the first payment month, as typed. It reads
// itself into the texts calc/ checks; 应用 (or Enter in a field) asks the
// window to apply them.

#include <memory>
#include <vector>

#include <QGroupBox>

#include "calc/scenario.h"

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

    void AddPrepaymentButtonClick();

signals:
    void applyRequested();

private:
    struct PrepaymentRow {
        QWidget* row;
        QLabel* number;
        QLineEdit* period;
        QLineEdit* amount;
        QToolButton* remove;
    };

    void updateFields();
    void removePrepaymentRow(QWidget* row);
    void numberPrepaymentRows();

    std::unique_ptr<Ui::ScenarioPanel> ui;
    std::vector<PrepaymentRow> prepaymentRows_;
};
