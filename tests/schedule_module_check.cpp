// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the schedule window's module as the program does and opens the
// window once: schedule_module_check MODULE_DIR. Exit 0 when the module
// loads and shows a schedule of 240 rows.
#include <cstdio>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "gui/schedulewindow.h"

namespace {

// The main window, as far as the window asks anything of it.
class Boxes : public LoanHost {
public:
    void openScenario(const ScenarioFile&, const QString&) override {}
};

}  // namespace

int main(int argc, char** argv)
{
    // The window opens with the 方案 last applied: not the user's here.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE_DIR\n", argv[0]);
        return 2;
    }
    QString error;
    ScheduleWindowFactory* factory = findScheduleWindowFactory(error, QString::fromLocal8Bit(argv[1]));
    if (!factory) {
        std::fprintf(stderr, "the schedule module does not load: %s\n", qPrintable(error));
        return 1;
    }
    QWidget owner;
    Boxes boxes;
    ScheduleWindow* window = factory->createScheduleWindow(&owner, boxes);
    const calc::TLoanInputs inputs{5000, 100, 7, 240};
    window->showLoan({{"5000", "100", "7", "240"}, inputs, calc::ComputeLoanFigures(inputs)}, ".");
    const auto* table = window->widget()->findChild<QTableView*>(QStringLiteral("EqualTable"));
    if (!table || table->model()->rowCount() != 240) {
        std::fprintf(stderr, "the schedule window shows no schedule\n");
        return 1;
    }
    return 0;
}
