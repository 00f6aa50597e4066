// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's 方案 panel: the rate, a combined loan, the list of
// prepayments (an amount, or 还清, once or repeated), their effect, which
// part of a combined loan they go to first, the first payment month and the
// list of rate changes (by period, or by repricing year), as typed. It reads
// itself into the texts calc/ checks and is filled from them; 应用 (or Enter
// in a field) asks the window to apply them, 恢复默认 resets the fields first.
// What a field is called and what a row's labels say are calc/'s
// (calc/fields.h).

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QList>

#include "calc/scenario/evaluation.h"
#include "calc/scenario/fieldtable.h"
#include "calc/scenario/scenario.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RowModel;
class RowView;
namespace Ui {
class ScenarioPanel;
}

class ScenarioPanel : public QGroupBox {
    Q_OBJECT
public:
    // A field of the 方案's table (calc/scenario/fieldtable.h) and its
    // widgets in the form.
    struct Field {
        calc::FieldInfo info;
        QWidget* input = nullptr;  // its edit or combo box
        QAbstractButton* check = nullptr;  // ticked: the field holds a value
        QList<QWidget*> beside;  // its label, unit, hint
        std::array<QAbstractButton*, 3> radios{};  // a choice by radio buttons
        int choice() const;
        void select(int value);
    };

    explicit ScenarioPanel(QWidget* parent = nullptr);
    ~ScenarioPanel() override;

    // The fields as typed, trimmed.
    calc::ScenarioTexts texts() const;
    // Fills the fields (and the rows) as typed.
    void setTexts(const calc::ScenarioTexts& texts);
    // A date field whose text reads as no date: its notice, to refuse 应用
    // with before anything is evaluated.
    std::optional<calc::Refusal> unreadDate() const;
    // Gives the field a notice named the focus, its text selected.
    void focusField(const calc::ScenarioField& field);
    // The loan's term: the periods a repricing year can fall in.
    void setTerm(std::int32_t periods);

    void AddPrepaymentButtonClick();
    void AddRateChangeButtonClick();
    void ResetButtonClick();

signals:
    void applyRequested();
    // Any field, or the rows, changed: by the user or by setTexts.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As the main window reads numbers: the locale's.
    std::string decimalSeparator() const;
    void updateFields();
    // The LPR published before the 放款日 (row none) or a rate change row's
    // repricing date, for a field that is empty or holds the last one
    // suggested: its text and placeholder. None: the field is left alone.
    struct Suggestion {
        QString text;
        QString placeholder;
    };
    std::optional<Suggestion> lprSuggestion(std::optional<std::size_t> row, const QString& now,
                                            const QString& suggested) const;
    void suggestLpr(QLineEdit* edit);
    void suggestRowLpr(std::size_t row);
    // The dates changed by the user: a 首期天数 typed for the old ones goes.
    void clearFirstDays();
    // The lists' columns, from the table of the 方案's fields and the
    // labels between them.
    void makeLists();
    void addRows(RowModel* model, RowView* view);
    void prepaymentEdited(int row, int column);
    void rateChangeEdited(int row, int column);
    void removeRow(RowModel* model, RowView* view, QWidget* after, int row);
    int column(const RowModel* model, const char* name) const;
    // The rows' numbers and names, and the texts that follow the rate kind,
    // the repricing and the first month: as calc/ names them.
    void nameRows();
    // Tells of every change in the field; reshapes: the panel follows it.
    void watch(QWidget* field, bool reshapes = false);
    // The table's fields' widgets, found by their names.
    void findFields();
    const Field* field(calc::ScenarioField::Kind kind) const;
    // The width of text in the panel's font.
    int advance(const QString& text);

    // Past this many rows a list scrolls.
    static constexpr int kVisiblePrepaymentRows = 5;
    static constexpr int kVisibleRateChangeRows = 4;

    std::unique_ptr<Ui::ScenarioPanel> ui;
    std::vector<Field> fields_;
    RowModel* prepayments_ = nullptr;
    RowModel* rateChanges_ = nullptr;
    std::int32_t term_ = 0;
    QHash<QString, int> advances_;
    QFont advanceFont_;
    // The rate kind the rows' labels were last named by.
    calc::RateKind kindShown_ = calc::RateKind::Default;
    // While setTexts fills the fields.
    bool filling_ = false;
    // The 首期天数 the dates' last change cleared, as the hint names it.
    QString clearedDays_;
};
