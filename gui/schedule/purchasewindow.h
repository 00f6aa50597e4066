// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 购房成本: the cash a purchase needs (taxes and fees by their rules, every
// rate changeable), what the household's income carries, the loan's real
// annual rate with the lender's fees, the rate a quoted 月供 implies, and
// prepaying against investing. All its figures are calc/'s
// (calc/purchase.h), for the 方案 the schedule window shows; it follows
// every 方案 and loan that window shows. Kept by the schedule window:
// closing only hides it. Its fields are kept in the settings.

#include <memory>
#include <string>

#include <QWidget>

#include "calc/purchase/purchase.h"

namespace Ui {
class PurchaseWindow;
}

class PurchaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseWindow(QWidget* owner);
    ~PurchaseWindow() override;

    // The 方案 the schedule window shows, and its decimal separator.
    void setEvaluation(const calc::Evaluation& evaluation, const std::string& decimalSeparator);
    calc::PurchaseTexts texts() const;
    void setTexts(const calc::PurchaseTexts& texts);
    // What it shows.
    const calc::PurchaseCost& cost() const { return cost_; }

    void ResetButtonClick();

private:
    void updateFields();
    void recompute();
    void showCost(const calc::PurchaseCost& cost);

    std::unique_ptr<Ui::PurchaseWindow> ui;
    calc::Evaluation evaluation_;
    std::string separator_ = ".";
    calc::PurchaseCost cost_;
    bool filling_ = false;
};
