// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule window at 169,350 periods: opening it (tables, totals and the
// chart, until painted) and writing its CSV; the memory it takes on top of
// the main window, as the growth of the process's peak.
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "bench/scenarios.h"
#include "gui/Unit1.h"
#include "gui/schedule/scheduleexport.h"
#include "gui/schedulewindow.h"
#include "gui/shell/application.h"
#include "gui/shell/fonts.h"
#include "gui/shell/stylemanager.h"
#include "platform/platform.h"

namespace {

long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

const calc::TLoanInputs kLong{5000, 100, 7, 169350};

void openWindow(benchmark::State& state)
{
    TForm1 form(platform::systemPlatform());
    form.show();
    QCoreApplication::processEvents();
    const long before = peakKiB();
    QString error;
    ScheduleWindowFactory* factory = findScheduleWindowFactory(error);
    for (auto _ : state) {
        ScheduleWindow* window = factory->createScheduleWindow(&form, form);
        window->showLoan(kLong, calc::ComputeLoanFigures(kLong), ".");
        window->widget()->findChild<QTableView*>(QStringLiteral("EqualTable"))->scrollToBottom();
        window->widget()->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete window->widget();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(peakKiB() - before) / 1024;
}

void writeCsv(benchmark::State& state)
{
    const calc::Schedule s = *calc::buildSchedule(calc::Plan::EqualInstalment, calc::ScheduleMode::Exact, kLong,
                                                  calc::ComputeLoanFigures(kLong))
                                  .schedule;
    QTemporaryDir dir;
    const ScheduleDocument doc{QStringLiteral("还款明细"), QString(), &s, ".", {}, {}};
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(writeScheduleCsv(dir.filePath(QStringLiteral("s.csv")), doc, {}, error));
    }
}

// Applying a 360-month 方案 with 30 rate changes and a prepayment repeated 10
// times: both plans, the table, the summary and the charts.
void applyRateChanges(benchmark::State& state)
{
    TForm1 form(platform::systemPlatform());
    QString error;
    ScheduleWindowFactory* factory = findScheduleWindowFactory(error);
    ScheduleWindow* window = factory->createScheduleWindow(&form, form);
    const calc::TLoanInputs inputs{5000, 100, 7, 360};
    window->showLoan(inputs, calc::ComputeLoanFigures(inputs), ".");
    window->widget()->show();
    calc::ScenarioTexts texts = rateChangeScenario();
    window->setScenarioTexts(texts);
    auto* apply = window->widget()->findChild<QPushButton*>(QStringLiteral("ApplyButton"));
    for (auto _ : state) {
        apply->click();
        window->widget()->repaint();
        QCoreApplication::processEvents();
    }
    delete window->widget();
}

}  // namespace

BENCHMARK(applyRateChanges)->Name("ScheduleWindow/ApplyRateChanges360")->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow)->Name("ScheduleWindow/Open/169350")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(writeCsv)->Name("ScheduleWindow/Csv/169350")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Applying a 方案 saves it: to a folder of this run's own, not the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    Application app(argc, argv);
    installFontFallbacks();
    trySetStyle(QString::fromLatin1(kMainStyle));
    QApplication::setFont(mainWindowFont());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
