// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/fields.h"

#include "calc/errors.h"
#include "calc/parse.h"

namespace calc {
inline namespace CALC_ABI {

std::string prepaymentRowName(std::size_t row)
{
    return "第" + std::to_string(row + 1) + "笔提前还款";
}

std::string rateChangeRowName(std::size_t row)
{
    return "第" + std::to_string(row + 1) + "次利率调整";
}

namespace {

bool providentRow(const ScenarioTexts& texts, std::size_t row)
{
    return texts.combined && row < texts.rateChanges.size() && texts.rateChanges[row].provident;
}

}  // namespace

std::string rateChangeRateName(const ScenarioTexts& texts, std::size_t row)
{
    if (providentRow(texts, row))
        return "公积金贷款年利率";
    return texts.rateKind == RateKind::Lpr ? "LPR" : "年利率";
}

std::string rateChangeLabel(const ScenarioTexts& texts, std::size_t row)
{
    return texts.rateKind == RateKind::Lpr && !providentRow(texts, row) ? "LPR" : "年利率";
}

std::string fieldName(const ScenarioTexts& texts, const ScenarioField& field)
{
    using F = ScenarioField;
    switch (field.kind) {
    case F::AnnualRate: return "年利率";
    case F::Lpr: return "LPR";
    case F::BasisPoints: return "基点";
    case F::ProvidentAmount: return "公积金贷款金额";
    case F::ProvidentRate: return "公积金贷款年利率";
    case F::PrepaymentPeriod: return prepaymentRowName(field.row) + "的期数";
    case F::PrepaymentAmount: return prepaymentRowName(field.row) + "的金额";
    case F::PrepaymentEvery: return prepaymentRowName(field.row) + "的间隔期数";
    case F::PrepaymentTimes: return prepaymentRowName(field.row) + "的次数";
    case F::RateChangeStart:
        return rateChangeRowName(field.row) + (texts.repricing == RepricingBasis::ByPeriod ? "的期数" : "的年份");
    case F::RateChangeRate: return rateChangeRowName(field.row) + "的" + rateChangeRateName(texts, field.row);
    case F::None: break;
    }
    return {};
}

std::string repricingLabel(RepricingBasis basis, std::optional<YearMonth> first, const std::string& yearText,
                           std::int32_t periods)
{
    if (basis == RepricingBasis::ByPeriod || !first || yearText.empty())
        return {};
    std::int32_t year = 0;
    try {
        year = parseInteger(yearText);
    } catch (const CalcError&) {
        return {};
    }
    const std::optional<std::int32_t> k = repricingPeriod(basis, *first, year, periods);
    return k ? "第" + std::to_string(*k) + "期起" : "不在还款期内";
}

}  // namespace CALC_ABI
}  // namespace calc
