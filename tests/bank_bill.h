// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real bank's bill, anonymised: every debit of one housing loan from its
// first payment to 2026-09-27, as the bank stated it (date, payment,
// principal, interest and the balance after it, in yuan). The loan:
// 900,000 over 360 periods, 等额法, drawn 2021-07-27 and paid on the 27th; the
// 5-year LPR 4.65 + 98 基点, repriced every 1 January (2023: LPR 4.30; 2024:
// 4.20; 2025: 3.60; 2026: 3.50); the 基点 set to 0 on 2023-09-25 (that
// period's bill already issued) and to −30 on 2024-10-25; 100,000 prepaid on
// 2025-08-04 and 150,000 on 2026-08-19, both 减少月供. The bank's own
// arithmetic, the fixture the program's figures are held against.

#include <sstream>
#include <string>
#include <vector>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"

inline constexpr const char* kBankBill2021 = R"(date,payment,principal,interest,balance
2021-08-27,5183.75,961.25,4222.50,899038.75
2021-09-27,5183.75,965.76,4217.99,898072.99
2021-10-27,5183.75,970.30,4213.45,897102.69
2021-11-27,5183.75,974.84,4208.91,896127.85
2021-12-27,5183.75,979.42,4204.33,895148.43
2022-01-27,5183.75,984.01,4199.74,894164.42
2022-02-27,5183.75,988.63,4195.12,893175.79
2022-03-27,5183.75,993.26,4190.49,892182.53
2022-04-27,5183.75,997.93,4185.82,891184.60
2022-05-27,5183.75,1002.61,4181.14,890181.99
2022-06-27,5183.75,1007.31,4176.44,889174.68
2022-07-27,5183.75,1012.04,4171.71,888162.64
2022-08-27,5183.75,1016.79,4166.96,887145.85
2022-09-27,5183.75,1021.56,4162.19,886124.29
2022-10-27,5183.75,1026.35,4157.40,885097.94
2022-11-27,5183.75,1031.16,4152.59,884066.78
2022-12-27,5183.75,1036.00,4147.75,883030.78
2023-01-27,4992.85,1073.18,3919.67,881957.60
2023-02-27,4992.85,1112.24,3880.61,880845.36
2023-03-27,4992.85,1117.13,3875.72,879728.23
2023-04-27,4992.85,1122.04,3870.81,878606.19
2023-05-27,4992.85,1126.98,3865.87,877479.21
2023-06-27,4992.85,1131.95,3860.90,876347.26
2023-07-27,4992.85,1136.92,3855.93,875210.34
2023-08-27,4992.85,1141.92,3850.93,874068.42
2023-09-27,4992.85,1194.54,3798.31,872873.88
2023-10-27,4486.46,1358.66,3127.80,871515.22
2023-11-27,4486.46,1363.53,3122.93,870151.69
2023-12-27,4486.46,1368.42,3118.04,868783.27
2024-01-27,4436.40,1386.00,3050.40,867397.27
2024-02-27,4436.40,1400.51,3035.89,865996.76
2024-03-27,4436.40,1405.41,3030.99,864591.35
2024-04-27,4436.40,1410.33,3026.07,863181.02
2024-05-27,4436.40,1415.27,3021.13,861765.75
2024-06-27,4436.40,1420.22,3016.18,860345.53
2024-07-27,4436.40,1425.19,3011.21,858920.34
2024-08-27,4436.40,1430.18,3006.22,857490.16
2024-09-27,4436.40,1435.18,3001.22,856054.98
2024-10-27,4291.91,1309.99,2981.92,854744.99
2024-11-27,4291.91,1513.99,2777.92,853231.00
2024-12-27,4291.91,1518.91,2773.00,851712.09
2025-01-27,4013.56,1614.57,2398.99,850097.52
2025-02-27,4013.56,1675.79,2337.77,848421.73
2025-03-27,4013.56,1680.40,2333.16,846741.33
2025-04-27,4013.56,1685.02,2328.54,845056.31
2025-05-27,4013.56,1689.66,2323.90,843366.65
2025-06-27,4013.56,1694.30,2319.26,841672.35
2025-07-27,4013.56,1698.96,2314.60,839973.39
2025-08-04,100000.00,100000.00,0.00,739973.39
2025-08-27,3536.29,1437.20,2099.09,738536.19
2025-09-27,3536.29,1505.31,2030.98,737030.88
2025-10-27,3536.29,1509.46,2026.83,735521.42
2025-11-27,3536.29,1513.60,2022.69,734007.82
2025-12-27,3536.29,1517.77,2018.52,732490.05
2026-01-27,3497.46,1536.02,1961.44,730954.03
2026-02-27,3497.46,1548.25,1949.21,729405.78
2026-03-27,3497.46,1552.37,1945.09,727853.41
2026-04-27,3497.46,1556.52,1940.94,726296.89
2026-05-27,3497.46,1560.67,1936.79,724736.22
2026-06-27,3497.46,1564.83,1932.63,723171.39
2026-07-27,3497.46,1569.00,1928.46,721602.39
2026-08-19,150000.00,150000.00,0.00,571602.39
2026-08-27,2771.86,954.26,1817.60,570648.13
2026-09-27,2771.86,1250.13,1521.73,569398.00
)";

// Its lines as the bank wrote them: date, payment, principal, interest,
// balance.
inline std::vector<std::vector<std::string>> bankBillLines()
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(kBankBill2021);
    std::string text;
    std::getline(in, text);  // the heading
    while (std::getline(in, text)) {
        std::vector<std::string> cells;
        std::istringstream fields(text);
        for (std::string f; std::getline(fields, f, ',');)
            cells.push_back(f);
        lines.push_back(cells);
    }
    return lines;
}

// 900,000 over 360 periods, as the main window's boxes give it.
inline const calc::LoanTexts kBillLoan{"15000", "100", "6", "360"};

// The bill's loan as its borrower enters it, with the bank's rules.
inline calc::ScenarioTexts billScenario()
{
    calc::ScenarioTexts t;
    t.rateKind = calc::RateKind::Lpr;
    t.lpr = "4.65";
    t.basisPoints = "98";
    t.loanDate = calc::Date{2021, 7, 27};
    t.payDay = "27";
    t.repricing = calc::RepricingBasis::EveryJanuary;
    calc::RateChangeTexts september("", "0");
    september.date = "2023-09-25";
    september.basisPoints = true;
    september.billIssued = true;
    calc::RateChangeTexts october("", "-30");
    october.date = "2024-10-25";
    october.basisPoints = true;
    t.rateChanges = {{"2023", "4.30"}, september, {"2024", "4.20"}, october, {"2025", "3.60"}, {"2026", "3.50"}};
    t.prepayments = {{"", "100000", false, "", "", "2025-08-04"}, {"", "150000", false, "", "", "2026-08-19"}};
    t.effect = calc::PrepaymentEffect::LowerPayment;
    t.rules = {calc::DayCount::Thirty360,           calc::InterestRounding::TruncateCarry,
               calc::PaymentRounding::Up,           calc::PrepaymentInterest::NextDue,
               calc::SplitPayment::WithOwnInterest, calc::SplitPayment::OwnAfterPrepayment};
    return t;
}
