// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's tests start from these: the main window with its
// boxes typed, the window opened from its menu, files named in Qt's file
// dialog, and the 方案 panel driven as a user does.

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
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
#include "gui/schedule/rowview.h"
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
        programSettings().clear();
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

    // The 方案 panel's list (提前还款 or 利率调整) with a column named so;
    // null where none has it.
    RowView* listWith(const char* column) const
    {
        for (RowView* v : window()->findChildren<RowView*>())
            if (v->rowModel()->columnOf(QString::fromLatin1(column)) >= 0)
                return v;
        return nullptr;
    }
    RowView* listOf(const char* column) const
    {
        RowView* v = listWith(column);
        if (!v)
            ADD_FAILURE() << "no list has " << column;
        return v;
    }
    QModelIndex rowIndex(const char* column, int row) const
    {
        RowView* v = listOf(column);
        return v->model()->index(row, v->rowModel()->columnOf(QString::fromLatin1(column)));
    }
    int rows(const char* column) const { return listOf(column)->model()->rowCount(); }
    // A cell as the list holds it: its text, tick, name, whether it takes input.
    const RowCell& rowCell(const char* column, int row = 0) const
    {
        const QModelIndex i = rowIndex(column, row);
        return listOf(column)->rowModel()->cell(i.row(), i.column());
    }
    // A cell clicked, as a user does: a field's editor opens (returned), a
    // tick toggles, 删除 deletes its row.
    QLineEdit* clickCell(const char* column, int row = 0) const
    {
        RowView* v = listOf(column);
        const QModelIndex i = rowIndex(column, row);
        EXPECT_TRUE(i.isValid()) << column << " " << row;
        v->scrollTo(i);
        // Where a user's click lands: on the editor open there, if any.
        const QPoint at = v->visualRect(i).topLeft() + QPoint(8, 8);
        QWidget* target = v->viewport()->childAt(at);
        if (target && target->isVisible())
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(v->viewport(), at));
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        return v->editor() && v->currentIndex() == i ? v->editor() : nullptr;
    }
    // A list's field, clicked into: its editor.
    QLineEdit* rowField(const char* column, int row = 0) const
    {
        QLineEdit* edit = clickCell(column, row);
        EXPECT_NE(edit, nullptr) << column << " " << row << " takes no input";
        return edit;
    }
    // The editor open in a cell, if that cell's is the one open.
    QLineEdit* openField(const char* column, int row = 0) const
    {
        RowView* v = listOf(column);
        return v->editor() && v->currentIndex() == rowIndex(column, row) ? v->editor() : nullptr;
    }
    // Where the focus is: a list's cell as "column/row", else the focused
    // control's name.
    QString focusAt() const
    {
        QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : window()->focusWidget();
        for (RowView* v : window()->findChildren<RowView*>())
            if (f && (f == v || f == v->editor())) {
                const QModelIndex i = v->currentIndex();
                return v->rowModel()->columns()[static_cast<std::size_t>(i.column())].name + QLatin1Char('/') +
                       QString::number(i.row());
            }
        return f ? f->objectName() : QString();
    }
    // The space bar on a cell of a list (a tick, 删除), as a keyboard user
    // presses it.
    void pressCell(const char* column, int row = 0) const
    {
        RowView* v = listOf(column);
        v->setFocus();
        v->setCurrentIndex(rowIndex(column, row));
        QTest::keyClick(v, Qt::Key_Space);
    }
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
    // A field of the panel by its name; a list's (its first row's) clicked into.
    QLineEdit* field(const char* name) const
    {
        return listWith(name) ? rowField(name, 0) : child<QLineEdit>(window(), QString::fromLatin1(name));
    }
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
        const int last = rows("PrepaymentPeriod") - 1;
        typeInto(rowField("PrepaymentPeriod", last), period);
        typeInto(rowField("PrepaymentAmount", last), amount);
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
