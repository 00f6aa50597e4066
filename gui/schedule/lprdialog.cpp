// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/lprdialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "calc/core/parse.h"
#include "calc/schedule/lpr.h"
#include "gui/scenariostore.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "ui_lprdialog.h"

namespace {

// Shows the LPR months in one table and keeps those the user adds. The constructor fills it with
// the published months as read-only rows, then the months saved earlier as editable ones, and
// published_ marks where the second group begins. Adding appends an editable row at the end, and
// removing works only from published_ on. On OK, accept() reads the user's rows back from the
// cells and saves them together once each has passed. Rates are written and read with "." as the
// decimal separator, so the two directions must agree.
QString rateText(const calc::DecimalRate& r)
{
    return fromCalc(calc::percentText(r, "."));
}

}  // namespace

LprDialog::LprDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LprDialog>())
{
    ui->setupUi(this);
    const QString checked = fromCalc(calc::dateText(calc::lprCheckedOn()));
    ui->LprNote->setText(QStringLiteral("全国银行间同业拆借中心公布的贷款市场报价利率，核对至%1。此后公布的月份"
                                        "可以自行添加（保存在本机设置中），按日期的LPR方案会用它填写重定价的LPR。")
                             .arg(checked));
    QTableWidget* t = ui->LprTable;
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const calc::LprFixing& f : calc::publishedLpr())
        addRow(fromCalc(calc::dateText(f.date)), rateText(f.oneYear), rateText(f.fiveYear), false);
    // Counted between the two loops, when just the published rows are in. With 80 of them,
    // published_ is 80 and rows 80 and up are the user's.
    published_ = t->rowCount();
    for (const calc::LprFixing& f : addedLpr())
        addRow(fromCalc(calc::dateText(f.date)), rateText(f.oneYear), rateText(f.fiveYear), true);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    // Every column, and a dozen months, without scrolling sideways.
    const int scroll = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Needs the column widths just fitted to their contents: the header's length, a vertical
    // scroll bar, the frame on both sides and 4 pixels to spare.
    t->setMinimumWidth(t->horizontalHeader()->length() + scroll + 2 * t->frameWidth() + 4);
    t->setMinimumHeight(t->horizontalHeader()->height() + 12 * t->verticalHeader()->defaultSectionSize());
    t->scrollToBottom();
    connect(ui->AddLprButton, &QPushButton::clicked, this, [this] {
        addRow(QString(), QString(), QString(), true);
        QTableWidget* table = ui->LprTable;
        table->setCurrentCell(table->rowCount() - 1, 0);
        table->setFocus();
    });
    connect(ui->RemoveLprButton, &QPushButton::clicked, this, [this] {
        const int row = ui->LprTable->currentRow();
        // With no current cell the row is -1, which is below published_ too, so nothing is
        // removed.
        if (row >= published_)
            ui->LprTable->removeRow(row);
    });
    connect(ui->LprBox, &QDialogButtonBox::accepted, this, &LprDialog::accept);
    connect(ui->LprBox, &QDialogButtonBox::rejected, this, &LprDialog::reject);
}

LprDialog::~LprDialog() = default;

void LprDialog::addRow(const QString& date, const QString& oneYear, const QString& fiveYear, bool own)
{
    QTableWidget* t = ui->LprTable;
    const int row = t->rowCount();
    t->insertRow(row);
    int column = 0;
    // Each cell gets an item even when its text is empty, because accept() uses the items of the
    // user's rows without a null check.
    for (const QString& text : {date, oneYear, fiveYear}) {
        auto* item = new QTableWidgetItem(text);
        // The published months are the table's; the user's are theirs to edit.
        if (!own)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setData(Qt::AccessibleDescriptionRole, own ? QStringLiteral("自行添加") : QStringLiteral("已公布"));
        t->setItem(row, column++, item);
    }
}

void LprDialog::accept()
{
    QTableWidget* t = ui->LprTable;
    std::vector<calc::LprFixing> months;
    // Returning through this leaves accept() before anything is saved and before
    // QDialog::accept(), so the dialog stays open. The number shown counts the user's months from
    // 1: with 80 published rows, row 81 is the second added month.
    const auto refuse = [&](int row, int column, const QString& why) {
        t->setCurrentCell(row, column);
        t->setFocus();
        showWindowNotice(this, QStringLiteral("添加的第%1个月份：%2").arg(row - published_ + 1).arg(why));
    };
    for (int row = published_; row < t->rowCount(); ++row) {
        const QString date = t->item(row, 0)->text().trimmed();
        const std::optional<calc::Date> d = calc::readDate(date.toStdString());
        if (!d)
            return refuse(row, 0, QStringLiteral("公布日期“%1”不是有效的日期（如2026-11-20）").arg(date));
        // The date must be strictly later than the checked one; the checked day itself is refused.
        if (!(calc::lprCheckedOn() < *d))
            return refuse(row, 0,
                          QStringLiteral("公布日期须在%1之后（此前的月份已在表中）")
                              .arg(fromCalc(calc::dateText(calc::lprCheckedOn()))));
        // The two rates start empty and are filled by the loop below, column 1 into oneYear and
        // column 2 into fiveYear.
        calc::LprFixing f{*d, {}, {}};
        for (int column : {1, 2}) {
            const QString typed = t->item(row, column)->text().trimmed();
            const std::optional<calc::DecimalRate> r =
                calc::parseRate(calc::readAsNumber(typed.toStdString(), "."), ".");
            // Two ways to fail share one notice: a text that is no rate, and a rate outside the
            // accepted range.
            if (!r || !calc::rateInRange(*r))
                return refuse(row, column,
                              QStringLiteral("%1“%2”不是0%到%3%之间的利率")
                                  .arg(t->horizontalHeaderItem(column)->text(), typed)
                                  .arg(calc::kMaxAnnualPercent));
            (column == 1 ? f.oneYear : f.fiveYear) = *r;
        }
        months.push_back(f);
    }
    // Reached only when no row was refused, so a bad month never leaves a partly saved list.
    // Removing all added rows saves an empty list.
    saveAddedLpr(months);
    QDialog::accept();
}
