// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 方案 file (.qirelo): the loan as typed in the main window's four boxes
// and the whole 方案 panel, as texts, never computed figures, so opening it
// recomputes with the program's own rules. Its format is the README's (方案
// files); its fields are the tables' (scenariofields.h).
// Qt Core only: no widgets.

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "calc/core/loan.h"
#include "calc/purchase/purchase.h"
#include "calc/scenario/fieldtable.h"
#include "calc/scenario/scenario.h"
#include "product.h"

inline constexpr char kScenarioFileFormat[] = "qirelo-scenario";
// The newest version a field of the tables was added in (version 2: a dated
// loan); a file of an earlier version leaves the fields added since at their
// defaults.
inline int scenarioFileVersion()
{
    return calc::newestFieldVersion();
}
// The version that made the bank's rules a choice; earlier files were
// computed by calc::kVersion2Rules and open with them.
inline constexpr int kRulesVersion = 3;
inline constexpr const char* kScenarioFileSuffix = product::kScenarioSuffix;
// Larger files are refused unread.
inline constexpr qint64 kMaxScenarioFileBytes = 1 << 20;

struct ScenarioFile {
    QString name;  // e.g. "招行 LPR−30 组合"
    calc::LoanTexts loan;
    calc::ScenarioTexts scenario;
    int version = scenarioFileVersion();  // as read; written always as the newest
    bool operator==(const ScenarioFile&) const = default;
};

// The panel's texts as the JSON object a file's "scenario" holds, and back;
// the settings keep the same. A refused object's notice names the field by
// its place under where ("scenario.prepayments[0].amount").
QJsonObject scenarioObject(const calc::ScenarioTexts& texts);
// version: the record's, which the fields added since leave at their defaults.
std::optional<calc::ScenarioTexts> readScenarioObject(const QJsonObject& object, const QString& where, QString& notice,
                                                      int version = scenarioFileVersion());

// The loan's four texts as the JSON object a file's "loan" holds, and back;
// the settings keep the loan a 方案 was applied to the same way.
QJsonObject loanObject(const calc::LoanTexts& loan);
std::optional<calc::LoanTexts> readLoanObject(const QJsonObject& object, const QString& where, QString& notice);

// 购房成本's fields as the settings keep them (choices by name, with the
// record's version), and back.
QJsonObject purchaseObject(const calc::PurchaseTexts& texts);
std::optional<calc::PurchaseTexts> readPurchaseObject(const QJsonObject& object, QString& notice);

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
