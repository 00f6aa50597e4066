// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About dialog: product texts and the two lines that describe the
// machine, filled once when the dialog is created. It frees itself when it
// closes; the main window creates a new one for the next request.

#include <memory>

#include <QDialog>

namespace platform {
class Platform;
}
namespace Ui {
class TaboutF;
}

class TaboutF : public QDialog {
    Q_OBJECT
public:
    enum class CloseAction { Hide, Free };
    // What the OK button and the title bar's close button return.
    static constexpr int kModalResult = 2;

    explicit TaboutF(platform::Platform& os, QWidget* owner);
    ~TaboutF() override;

    // Shows the dialog modally; returns its modal result.
    int ShowModal();

    void FormCreate();
    void FormClose(QObject* sender, CloseAction& action);
    void BitBtn1Click();

    void done(int result) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowMemoryInfo();
    void ShowOsInfo();
    void centreOverOwner();

    std::unique_ptr<Ui::TaboutF> ui;
    platform::Platform& os_;
    bool shownBefore_ = false;
};
