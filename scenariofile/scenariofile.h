// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 方案 file (.qirelo): the loan as typed in the main window's four boxes
// and the whole 方案 panel, as texts, never computed figures, so opening it
// recomputes with the program's own rules. JSON in UTF-8:
//   {"format": "qirelo-scenario", "version": 1, "name": "...",
//    "loan": {"unitPrice", "area", "ratio", "periods"},
//    "scenario": {"rateKind": "default|annual|lpr", "annualRate", "lpr",
//      "basisPoints", "combined": bool, "providentAmount", "providentRate",
//      "prepayments": [{"afterPeriod", "amount", "payOff": bool, "every",
//      "times"}], "effect": "shorten|lower", "order":
//      "commercial|provident", "firstMonth": "YYYY-MM" or "",
//      "repricing": "period|january|anniversary",
//      "rateChanges": [{"start", "rate", "provident": bool}],
//      since version 2: "loanDate": "YYYY-MM-DD" or "", "payDay",
//      "firstDue": "YYYY-MM-DD" or "", "firstDays", "firstPayment":
//      "days|same", and a prepayment's "date"}}
// Every field is required; a file of a newer version is refused whole.
// Qt Core only: no widgets.

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "product.h"

inline constexpr char kScenarioFileFormat[] = "qirelo-scenario";
// Version 2 added a dated loan (放款日, 还款日, 首次还款日, 首期天数, 首期月供,
// a prepayment's date); a version-1 file leaves them at their defaults.
inline constexpr int kScenarioFileVersion = 2;
inline constexpr const char* kScenarioFileSuffix = product::kScenarioSuffix;
// Larger files are refused unread.
inline constexpr qint64 kMaxScenarioFileBytes = 1 << 20;

struct ScenarioFile {
    QString name;  // e.g. "招行 LPR−30 组合"
    calc::LoanTexts loan;
    calc::ScenarioTexts scenario;
    bool operator==(const ScenarioFile&) const = default;
};

// The panel's texts as the JSON object a file's "scenario" holds, and back;
// the settings keep the same. A refused object's notice names the field by
// its place under where ("scenario.prepayments[0].amount").
QJsonObject scenarioObject(const calc::ScenarioTexts& texts);
// version: the record's, which the fields added since leave at their defaults.
std::optional<calc::ScenarioTexts> readScenarioObject(const QJsonObject& object, const QString& where, QString& notice,
                                                      int version = kScenarioFileVersion);

// The loan's four texts as the JSON object a file's "loan" holds, and back;
// the settings keep the loan a 方案 was applied to the same way.
QJsonObject loanObject(const calc::LoanTexts& loan);
std::optional<calc::LoanTexts> readLoanObject(const QJsonObject& object, const QString& where, QString& notice);

// The file's bytes.
QByteArray writeScenarioFile(const ScenarioFile& file);

// The file read from its bytes, or a notice in Chinese that names the
// problem (and the field).
std::optional<ScenarioFile> readScenarioFile(const QByteArray& bytes, QString& notice);

// Read from path: also refuses a file over kMaxScenarioFileBytes or one that
// cannot be read.
std::optional<ScenarioFile> loadScenarioFile(const QString& path, QString& notice);

// The notice for a file that path names and that was refused.
QString scenarioFileNotice(const QString& path, const QString& notice);

// Written whole or not at all (QSaveFile): on failure the old file stays and
// error says why.
bool saveScenarioFile(const QString& path, const ScenarioFile& file, QString& error);
