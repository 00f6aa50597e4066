// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current 方案, the one record the program keeps of it: its name, the
// panel's texts last applied, and the panel's texts as they were left when
// they differ (edited, not applied). Kept in the user's settings, in the
// form of a 方案 file's fields (scenariofile/scenariofields.h), so that the
// next start shows it again; texts as typed, never figures.
//
// And 最近打开: the 方案 files last opened or saved; and whether the schedule
// window's panel was folded away.

#include <optional>
#include <vector>

#include <QSettings>
#include <QString>
#include <QStringList>

#include "calc/purchase/purchase.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/lpr.h"

struct CurrentScenario {
    QString name;
    calc::ScenarioTexts applied;
    std::optional<calc::ScenarioTexts> edited;  // none: the panel shows what is applied
    // The loan it was applied to, as the main window's four boxes held it:
    // the boxes hold it again at the next start.
    std::optional<calc::LoanTexts> loan;
    bool operator==(const CurrentScenario&) const = default;
    // What the panel shows.
    const calc::ScenarioTexts& panel() const { return edited ? *edited : applied; }
};

// Where all of this is kept: the user's settings of the program.
QSettings programSettings();

void saveCurrentScenario(const CurrentScenario& scenario);
// None when nothing was saved, or what was saved cannot be read whole (a
// damaged file, a value of the wrong kind): the panel then shows its defaults.
std::optional<CurrentScenario> loadCurrentScenario();

// 最近打开: the newest first, at most kRecentScenarioFiles of them.
inline constexpr int kRecentScenarioFiles = 6;
QStringList recentScenarioFiles();
void rememberScenarioFile(const QString& path);
// A file that is gone leaves the list.
void forgetScenarioFile(const QString& path);

bool panelFolded();
void setPanelFolded(bool folded);

// 购房成本's fields, as last left; none when nothing was kept or it cannot be
// read whole.
void savePurchaseTexts(const calc::PurchaseTexts& texts);
std::optional<calc::PurchaseTexts> loadPurchaseTexts();

// The LPR months the user added past the published table, oldest first.
std::vector<calc::LprFixing> addedLpr();
void saveAddedLpr(const std::vector<calc::LprFixing>& months);
