// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule window at 169,350 periods: opening it (tables, totals and the
// chart, until painted) and writing its CSV; the memory it takes on top of
// the main window, as the growth of the process's peak. Opening a 方案 file
// and the 方案对比 of four, 对账 of a bank's PDF and 购房成本.
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include "bench/scenarios.h"
#include "calc/bank/bank.h"
#include "calc/scenario/evaluation.h"
#include "gui/Unit1.h"
#include "gui/schedule/bankfile.h"
#include "gui/schedule/comparewindow.h"
#include "gui/schedule/purchasewindow.h"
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

// Each window starts as at a first start: no 方案 applied before, which a
// window would apply again (and one that does not fit would stop the run
// at its notice).
void forgetAppliedScenario()
{
    QSettings(QStringLiteral("Qirelo"), QStringLiteral("Qirelo")).clear();
}

void openWindow(benchmark::State& state)
{
    forgetAppliedScenario();
    TForm1 form(platform::systemPlatform());
    form.show();
    QCoreApplication::processEvents();
    const long before = peakKiB();
    QString error;
    ScheduleWindowFactory* factory = findScheduleWindowFactory(error);
    for (auto _ : state) {
        ScheduleWindow* window = factory->createScheduleWindow(&form, form);
        window->showLoan({{"5000", "100", "7", "169350"}, kLong, calc::ComputeLoanFigures(kLong)}, ".");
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
    const ScheduleDocument doc{QStringLiteral("还款明细"), QString(), &s, ".", {}, {}, {}};
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(writeScheduleCsv(dir.filePath(QStringLiteral("s.csv")), doc, {}, error));
    }
}

// 对账 of a bank's PDF of 360 rows (the program's own export of a dated LPR
// loan repriced every 1 January, in whole cents): read by Poppler, its rows
// found, the 方案 implied and held against the 方案 row by row.
void reconcilePdf(benchmark::State& state)
{
    calc::ScenarioTexts texts = datedLpr({2027, 1, 5}, "15");
    texts.rateChanges = {{"2028", "3.3"}};
    const calc::Evaluation e =
        calc::evaluate(calc::LoanTexts{"10000", "100", "6", "360"}, texts, calc::ScheduleMode::WholeCents, ".");
    const calc::Schedule& s = *e.shown(0, calc::LoanShare::Whole);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.pdf"));
    ScheduleDocument doc{
        QStringLiteral("还款计划"), QString(), &s, ".", calc::ScheduleColumns::of(s, texts.firstMonth), {}, {}};
    QString error;
    if (!writeSchedulePdf(path, doc, {}, error)) {
        state.SkipWithError("no PDF written");
        return;
    }
    for (auto _ : state) {
        // As the window does it: the file as text, then one evaluation.
        const calc::BankReconciliation r = calc::reconcileBank(readBankFile(path).text.toStdString(), e, ".");
        if (r.comparison.rows.size() != 360 || r.comparison.differing != 0)
            state.SkipWithError("the PDF did not read back");
        benchmark::DoNotOptimize(r);
    }
}

// A scan of a bank's page (A4 at 300 dpi, 40 rows, headings over figures
// set right) read as the window reads it: recognised, laid into columns,
// held against the 方案.
void reconcileScan(benchmark::State& state)
{
    calc::ScenarioTexts texts = datedLpr({2027, 1, 5}, "15");
    const calc::Evaluation e =
        calc::evaluate(calc::LoanTexts{"10000", "100", "6", "360"}, texts, calc::ScheduleMode::WholeCents, ".");
    const calc::Schedule& s = *e.shown(0, calc::LoanShare::Whole);
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.fill(255);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    {
        QPainter p(&page);
        QFont font(scheduleDocumentFontFamily());
        font.setPixelSize(38);
        p.setFont(font);
        const int right[] = {300, 760, 1180, 1600, 2000, 2400};
        const auto cell = [&](int c, int y, const QString& text) {
            p.drawText(QRect(right[c] - 400, y - 50, 400, 60), Qt::AlignRight | Qt::AlignBottom, text);
        };
        const QStringList heading{"期数", "还款日期", "月供", "本金", "利息", "剩余本金"};
        for (int c = 0; c < heading.size(); ++c)
            cell(c, 300, heading[c]);
        for (std::int64_t k = 1; k <= 40; ++k) {
            const calc::ScheduleRow r = s.row(k);
            const int y = 390 + static_cast<int>(k - 1) * 72;
            cell(0, y, QString::number(k));
            cell(1, y, QString::fromStdString(calc::dateText(*r.date)));
            int c = 2;
            for (const calc::Money& m : {r.payment, r.principal, r.interest, r.balance})
                cell(c++, y, QString::fromStdString(calc::bankCents(m.wholeCents())));
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.png"));
    if (!page.save(path, "PNG")) {
        state.SkipWithError("no scan written");
        return;
    }
    for (auto _ : state) {
        const BankFile file = readBankFile(path);
        const calc::BankReconciliation r = calc::reconcileBank(file.text.toStdString(), e, ".", file.recognised);
        if (r.comparison.rows.size() < 35)
            state.SkipWithError("the scan did not read back");
        benchmark::DoNotOptimize(r);
    }
}

// Applying a 360-month 方案 with 30 rate changes and a prepayment repeated 10
// times: both plans, the table, the summary and the charts.
void applyRateChanges(benchmark::State& state)
{
    forgetAppliedScenario();
    TForm1 form(platform::systemPlatform());
    QString error;
    ScheduleWindowFactory* factory = findScheduleWindowFactory(error);
    ScheduleWindow* window = factory->createScheduleWindow(&form, form);
    const calc::TLoanInputs inputs{5000, 100, 7, 360};
    window->showLoan({{"5000", "100", "7", "360"}, inputs, calc::ComputeLoanFigures(inputs)}, ".");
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

// Opening a 方案 file over the default 方案: read, the main window's boxes
// filled and read, the panel's rows made and applied, both plans shown, in
// either mode (first argument). The file is a combined 30-year loan with a
// prepayment and two rate changes, or (second argument 1) the 方案 with 30
// rate changes and a repeated prepayment, whose 31 rows are made anew, or
// (2) 500 prepayments and 500 rate changes on a 100-year loan.
void openScenarioFile(benchmark::State& state)
{
    forgetAppliedScenario();
    TForm1 form(platform::systemPlatform());
    form.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("方案.qirelo"));
    ScenarioFile file{QStringLiteral("基准"), fourOffers()[2].first, fourOffers()[2].second};
    if (state.range(1) == 1) {
        file.scenario.rateChanges = rateChangeScenario().rateChanges;
        file.scenario.prepayments = rateChangeScenario().prepayments;
    } else if (state.range(1) == 2) {
        // The most rows a 方案 may hold, on a loan long enough for them all.
        file.loan.periods = "1200";
        file.scenario.prepayments.clear();
        file.scenario.rateChanges.clear();
        for (std::size_t k = 1; k <= calc::kMaxScenarioRows; ++k) {
            file.scenario.prepayments.push_back({std::to_string(k), "100"});
            file.scenario.rateChanges.push_back({std::to_string(k + 1), k % 2 ? "3.1" : "3.3"});
        }
    } else {
        file.scenario.rateChanges = {{"13", "3.3"}, {"25", "3.1"}};
    }
    QString error;
    saveScenarioFile(path, file, error);
    form.openScenarioFile(path);
    // The module's own window class, found by its name.
    QWidget* window = form.findChild<QWidget*>(QStringLiteral("scheduleF"));
    window->findChild<QCheckBox*>(QStringLiteral("CentsCheck"))->setChecked(state.range(0) == 1);
    auto* reset = window->findChild<QPushButton*>(QStringLiteral("ResetButton"));
    for (auto _ : state) {
        state.PauseTiming();
        reset->click();
        window->repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.openScenarioFile(path);
        window->repaint();
        QCoreApplication::processEvents();
    }
    window->close();
}

// 购房成本 of the dated 30-year 方案 (30 repricings, ten dated prepayments)
// with every section asked for: the taxes of a 二手房 by its gain, what an
// income carries, the real rate with fees, a quoted 月供's rate, prepaying
// against investing with a 违约金; computed and shown.
void purchaseDated(benchmark::State& state)
{
    forgetAppliedScenario();
    TForm1 form(platform::systemPlatform());
    const calc::Evaluation e =
        calc::evaluate(calc::LoanTexts{"25000", "100", "7", "360"}, datedScenario(), calc::ScheduleMode::Exact, ".");
    PurchaseWindow window(&form);
    calc::PurchaseTexts t;
    t.kind = calc::HomeKind::Resale;
    t.holding = calc::Holding::UnderTwoYears;
    t.sellerPrice = "2000000";
    t.income = "30000";
    t.lenderFee = "2000";
    t.yearlyLenderFee = "100";
    t.quotedPayment = "8000";
    t.penaltyRate = "1";
    window.setTexts(t);
    window.show();
    for (auto _ : state) {
        window.setEvaluation(e, ".");
        if (window.cost().plans[0].prepaying.empty())
            state.SkipWithError("no prepaying line");
        window.repaint();
        QCoreApplication::processEvents();
    }
    forgetAppliedScenario();
}

// 方案对比 of four 30-year offers, computed again in the other mode and
// shown: what toggling its 逐期取整到分 costs.
void compareFour(benchmark::State& state)
{
    TForm1 form(platform::systemPlatform());
    CompareWindow compare(&form);
    for (const auto& [loan, texts] : fourOffers())
        compare.addScenario({QStringLiteral("方案"), loan, texts});
    compare.show();
    auto* cents = compare.findChild<QCheckBox*>(QStringLiteral("CentsCheck"));
    for (auto _ : state) {
        cents->click();
        compare.repaint();
        QCoreApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(openScenarioFile)
    ->Name("ScheduleWindow/OpenScenarioFile360")
    ->ArgNames({"cents", "rows31"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(reconcilePdf)->Name("Reconcile/Pdf360")->Unit(benchmark::kMillisecond);
BENCHMARK(reconcileScan)->Name("Reconcile/ScanPage300dpi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(compareFour)->Name("CompareWindow/Four360")->Unit(benchmark::kMillisecond);
BENCHMARK(purchaseDated)->Name("PurchaseWindow/Dated360")->Unit(benchmark::kMillisecond);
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
    setRecogniserDir(QStringLiteral(QIRELO_MODULE_BUILD_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
