// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's tests start from these: the main window with its
// boxes typed, the window opened from its menu, files named in Qt's file
// dialog, and the 方案 panel driven as a user does.

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include "gui/Unit1.h"
#include "gui/schedule/SCHEDULEU.h"
#include "gui_support.h"

namespace {

// An offer a bank makes: LPR 3.5 % − 30 基点 on 1,750,000 yuan over 30 years,
// 600,000 of it from the 公积金 at 2.85 %, paid from January 2027.
inline const QStringList kOfferLoan{"25000", "100", "7", "360"};
inline calc::ScenarioTexts lprCombinedOffer()
{
    calc::ScenarioTexts t;
    t.rateKind = calc::RateKind::Lpr;
    t.lpr = "3.5";
    t.basisPoints = "-30";
    t.combined = true;
    t.providentAmount = "600000";
    t.providentRate = "2.85";
    t.firstMonth = calc::YearMonth{2027, 1};
    return t;
}

// Runs action, which opens a file dialog, and names path in it as a user
// types it; a question about replacing the file is answered yes, and
// any later dialog goes to afterwards. The dialog's proposed file name
// goes to proposed.
inline void namePath(const std::function<void()>& action, const QString& path,
                     const std::function<void(QWidget*)>& afterwards = {}, QString* proposed = nullptr)
{
    std::vector<std::function<void(QWidget*)>> answers{[&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        if (proposed)
            *proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(files)->accept();
        // A folder's name opens the folder instead: the test must not hang.
        if (files->isVisible()) {
            ADD_FAILURE() << "the file dialog took no file " << path.toStdString();
            static_cast<QDialog*>(files)->reject();
        }
    }};
    answers.push_back([afterwards](QWidget* next) {
        if (auto* question = qobject_cast<QMessageBox*>(next))
            question->button(QMessageBox::Yes)->click();
        else if (afterwards)
            afterwards(next);
        else
            ADD_FAILURE() << "unexpected dialog " << next->windowTitle().toStdString(), next->close();
    });
    ModalAnswers answering(std::move(answers));
    action();
    EXPECT_GE(answering.answered(), 1u);
}

class ScheduleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts as a first start: no 方案 saved.
        QSettings(QStringLiteral("Qirelo"), QStringLiteral("Qirelo")).clear();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override
    {
        if (QWidget* w = window())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void type(const QStringList& inputs)
    {
        for (int i = 0; i < inputs.size(); ++i)
            edit(form, i + 1)->setText(inputs[i]);
    }

    // Chooses 还款明细… from the window's popup menu; returns the dialog a
    // check showed instead, if any.
    std::optional<SeenDialog> chooseSchedule()
    {
        QWidget* label = child(form, QStringLiteral("Label1"));
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, label->mapTo(&form, label->rect().center()));
        QMenu* menu = popupMenu(form);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("还款明细…"))
                item = a;
        EXPECT_NE(item, nullptr);
        return withModal([&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center()); });
    }

    TscheduleF* window() const { return form.findChild<TscheduleF*>(); }
    QTableView* table(const char* name) const { return child<QTableView>(window(), QString::fromLatin1(name)); }
    QString cell(const char* tableName, int row, int column) const
    {
        QTableView* t = table(tableName);
        return t->model()->index(row, column).data().toString();
    }
    QLabel* label(const char* name) const { return child<QLabel>(window(), QString::fromLatin1(name)); }
    // The space bar on a check box, as a keyboard user toggles it.
    static void press(QAbstractButton* button)
    {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }

    FakePlatform os;
    TForm1 form{os};
};

// Saves through the window's own file dialog, answered from the test.
class ScheduleExportTest : public ScheduleTest {
protected:
    // Clicks button, names path in the file dialog, confirms replacing an
    // existing file, then hands a following dialog to afterwards.
    void exportTo(const char* button, const QString& path, const std::function<void(QWidget*)>& afterwards = {})
    {
        QString proposed;
        namePath([&] { QTest::mouseClick(child<QPushButton>(window(), QString::fromLatin1(button)), Qt::LeftButton); },
                 path, afterwards, &proposed);
        EXPECT_EQ(proposed, defaultName);
    }
    QTemporaryDir dir;
    QString defaultName = QStringLiteral("还款明细-等额法.csv");
};

// The 方案 panel, driven as a user does: keys into its fields, clicks on its
// buttons; Enter in a field applies it as 应用 does.
class SchemeTest : public ScheduleTest {
protected:
    QLineEdit* field(const char* name) const { return child<QLineEdit>(window(), QString::fromLatin1(name)); }
    template <typename W = QAbstractButton>
    W* control(const char* name) const
    {
        return child<W>(window(), QString::fromLatin1(name));
    }
    void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void chooseRate(int index)
    {
        auto* combo = control<QComboBox>("RateKindCombo");
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    // 利率 LPR, with its value and 基点 typed.
    void chooseLpr(const QString& lpr, const QString& basisPoints)
    {
        chooseRate(2);
        typeInto(field("LprEdit"), lpr);
        typeInto(field("BasisPointsEdit"), basisPoints);
    }
    void addPrepayment(const QString& period, const QString& amount)
    {
        QTest::mouseClick(control("AddPrepaymentButton"), Qt::LeftButton);
        const auto periods = window()->findChildren<QLineEdit*>(QStringLiteral("PrepaymentPeriod"));
        const auto amounts = window()->findChildren<QLineEdit*>(QStringLiteral("PrepaymentAmount"));
        typeInto(periods.back(), period);
        typeInto(amounts.back(), amount);
    }
    // Applies the panel; the notice it showed, if any.
    std::optional<SeenDialog> apply()
    {
        return withModal([&] { QTest::mouseClick(control("ApplyButton"), Qt::LeftButton); });
    }
    QString summary() const { return label("Summary")->text(); }
    // 组合贷款 ticked by keyboard, with the provident part's amount and rate.
    void combine(const QString& amount, const QString& rate)
    {
        press(control<QCheckBox>("CombinedCheck"));
        typeInto(field("ProvidentAmountEdit"), amount);
        typeInto(field("ProvidentRateEdit"), rate);
    }
};

}  // namespace
