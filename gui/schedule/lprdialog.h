// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LPR表: the LPR as published, and the months the user adds past it (kept
// in the settings), which a dated LPR 方案 then fills its repricings from.

#include <memory>

#include <QDialog>

namespace Ui {
class LprDialog;
}

class LprDialog : public QDialog {
    Q_OBJECT
public:
    explicit LprDialog(QWidget* parent = nullptr);
    ~LprDialog() override;

    // The user's months checked and kept; a month that does not read keeps
    // the dialog open with a notice on its cell.
    void accept() override;

private:
    void addRow(const QString& date, const QString& oneYear, const QString& fiveYear, bool own);

    std::unique_ptr<Ui::LprDialog> ui;
    int published_ = 0;  // the published table's rows, first
};
