// SPDX-License-Identifier: GPL-3.0-or-later
// 购房成本 as a buyer reaches it: from the main window's menu and the
// schedule window, following the 方案 applied, its fields typed, a refused
// field said, and its figures in the schedule's CSV.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTableWidget>

#include "gui/schedule/purchasewindow.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"

namespace {

class PurchaseTest : public ScheduleExportTest {
protected:
    PurchaseWindow* purchase() const { return window() ? window()->findChild<PurchaseWindow*>() : nullptr; }
    QLineEdit* purchaseField(const char* name) const { return child<QLineEdit>(purchase(), QString::fromLatin1(name)); }
    QString result(const char* name) const { return child<QLabel>(purchase(), QString::fromLatin1(name))->text(); }
    QString cost(const QString& item) const
    {
        auto* table = child<QTableWidget>(purchase(), QStringLiteral("CostTable"));
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == item)
                return table->item(r, 2)->text();
        return {};
    }
    void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // 购房成本… from the main window's popup menu.
    void chooseFromMenu()
    {
        QWidget* label = child(form, QStringLiteral("Label1"));
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, label->mapTo(&form, label->rect().center()));
        QMenu* menu = popupMenu(form);
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("购房成本…"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
};

// A 120 ㎡ 二手房 at 30,000 a ㎡, 7 成: the cash on the day, and what an
// income of 30,000 carries; the window follows the 方案 applied.
TEST_F(PurchaseTest, FromTheMenuAndFollowingThePlan)
{
    type({"30000", "120", "7", "360"});
    chooseFromMenu();
    ASSERT_NE(purchase(), nullptr);
    EXPECT_TRUE(purchase()->isVisible());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(cost(QStringLiteral("房价")), QStringLiteral("3600000.00"));
    // 首套, 140 ㎡ or less: 1 % of the price without the developer's 9 %.
    EXPECT_EQ(cost(QStringLiteral("契税")), QStringLiteral("33027.52"));
    auto* kind = child<QComboBox>(purchase(), QStringLiteral("KindCombo"));
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    auto* holding = child<QComboBox>(purchase(), QStringLiteral("HoldingCombo"));
    holding->setCurrentIndex(0);  // 不满2年
    EXPECT_EQ(cost(QStringLiteral("增值税")), QStringLiteral("104854.37"));  // 3600000 × 3 ÷ 103
    // Sold at a loss: no 个人所得税, and every other figure still there.
    typeInto(purchaseField("SellerPriceEdit"), QStringLiteral("4000000"));
    EXPECT_EQ(cost(QStringLiteral("个人所得税")), QStringLiteral("0.00"));
    EXPECT_FALSE(child<QLabel>(purchase(), QStringLiteral("Notice"))->isVisible());
    EXPECT_EQ(cost(QStringLiteral("增值税")), QStringLiteral("104854.37"));
    typeInto(purchaseField("SellerPriceEdit"), QStringLiteral("2600000"));
    EXPECT_EQ(cost(QStringLiteral("个人所得税")), QStringLiteral("176512.62"));
    typeInto(purchaseField("AppraisalEdit"), QStringLiteral("2000"));
    EXPECT_TRUE(result("Cash").startsWith(QStringLiteral("购房时需准备的现金："))) << result("Cash").toStdString();
    typeInto(purchaseField("IncomeEdit"), QStringLiteral("30000"));
    const QString before = result("EqualResult");
    EXPECT_TRUE(before.contains(QStringLiteral("月供收入比"))) << before.toStdString();
    // Another rate applied in the schedule window: the figures follow.
    auto* rateKind = child<QComboBox>(window(), QStringLiteral("RateKindCombo"));
    rateKind->setFocus();
    QTest::keyClick(rateKind, Qt::Key_Down);
    typeInto(child<QLineEdit>(window(), QStringLiteral("AnnualRateEdit")), QStringLiteral("3"));
    EXPECT_FALSE(withModal(
        [&] { QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("ApplyButton")), Qt::LeftButton); }));
    EXPECT_NE(result("EqualResult"), before);
    EXPECT_TRUE(result("EqualResult").contains(QStringLiteral("实际年化利率 3.00%")))
        << result("EqualResult").toStdString();
}

// 城建税 by where the home is: the place chosen types its rate, the rate
// typed shows its place, and the line follows.
TEST_F(PurchaseTest, TheCityTaxFollowsThePlace)
{
    type({"10000", "140", "7", "360"});
    chooseFromMenu();
    ASSERT_NE(purchase(), nullptr);
    auto* kind = child<QComboBox>(purchase(), QStringLiteral("KindCombo"));
    kind->setCurrentIndex(kind->findData(int(calc::HomeKind::Resale)));
    child<QComboBox>(purchase(), QStringLiteral("HoldingCombo"))->setCurrentIndex(0);  // 不满2年
    auto* place = child<QComboBox>(purchase(), QStringLiteral("CityKindCombo"));
    EXPECT_EQ(place->currentText(), QStringLiteral("市区（7%）"));
    place->setFocus();
    QTest::keyClick(place, Qt::Key_Down);
    EXPECT_EQ(purchaseField("CityRateEdit")->text(), QStringLiteral("5"));
    EXPECT_EQ(cost(QStringLiteral("城市维护建设税")), QStringLiteral("2038.84"));  // 5 % of 40,776.70
    typeInto(purchaseField("CityRateEdit"), QStringLiteral("1"));
    EXPECT_EQ(place->currentText(), QStringLiteral("其他地区（1%）"));
    typeInto(purchaseField("CityRateEdit"), QStringLiteral("6"));
    EXPECT_EQ(place->currentText(), QStringLiteral("其他税率"));
}

// A refused field is said where the figures are and by the field itself,
// without a box in the way of typing.
TEST_F(PurchaseTest, ARefusedFieldIsSaidInPlace)
{
    type({"30000", "120", "7", "360"});
    EXPECT_FALSE(chooseSchedule());
    QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("PurchaseButton")), Qt::LeftButton);
    ASSERT_NE(purchase(), nullptr);
    std::optional<SeenDialog> box = withModal([&] { typeInto(purchaseField("IncomeEdit"), QStringLiteral("0")); });
    EXPECT_FALSE(box);
    auto* notice = child<QLabel>(purchase(), QStringLiteral("Notice"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("月收入必须大于0"));
    EXPECT_EQ(purchaseField("IncomeEdit")->accessibleDescription(), QStringLiteral("月收入必须大于0"));
    // While the notice shows, a screen reader hears no figure the screen no longer shows.
    EXPECT_TRUE(child<QLabel>(purchase(), QStringLiteral("Cash"))->accessibleName().isEmpty());
    EXPECT_TRUE(child<QLabel>(purchase(), QStringLiteral("EqualResult"))->accessibleName().isEmpty());
    // Pasted as a bank's page shows it.
    purchaseField("IncomeEdit")->selectAll();
    purchaseField("IncomeEdit")->insert(QStringLiteral("３００００"));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(result("EqualResult").contains(QStringLiteral("月供收入比")));
    // Mended, the field says again what it is.
    EXPECT_EQ(purchaseField("IncomeEdit")->accessibleDescription(), QStringLiteral("家庭每月的税后收入，元"));
    // Kept for the next window.
    QTest::mouseClick(child<QPushButton>(purchase(), QStringLiteral("CloseButton")), Qt::LeftButton);
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chooseSchedule());
    QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("PurchaseButton")), Qt::LeftButton);
    EXPECT_EQ(purchaseField("IncomeEdit")->text(), QStringLiteral("３００００"));
}

// Its figures go with the schedule into the CSV and the PDF, whether its
// window was opened in this run or only its fields were kept from the last.
class PurchaseExportTest : public PurchaseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PurchaseExportTest, TheCsvCarriesTheCosts)
{
    type({"30000", "120", "7", "360"});
    EXPECT_FALSE(chooseSchedule());
    if (GetParam())
        QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("PurchaseButton")), Qt::LeftButton);
    EXPECT_EQ(purchase() != nullptr, GetParam());
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    exportTo("ExportCsvButton", path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n\r\n购房成本,依据,金额（元）\r\n"))) << csv.right(400).toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n契税,")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n购房时需准备的现金,,")));
    // The plans' lines as the window words them.
    EXPECT_TRUE(csv.contains(QStringLiteral("房屋总成本（房价、税费、利息）"))) << csv.right(400).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowOpened, PurchaseExportTest, ::testing::Bool());

// Escape on the open 房屋 list closes the list, not the window.
TEST_F(PurchaseTest, EscapeClosesAnOpenListOnly)
{
    type({"30000", "120", "7", "360"});
    chooseFromMenu();
    ASSERT_NE(purchase(), nullptr);
    QApplication::setActiveWindow(purchase());
    ASSERT_TRUE(QTest::qWaitForWindowActive(purchase()));
    auto* kind = child<QComboBox>(purchase(), QStringLiteral("KindCombo"));
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list->window()->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NE(purchase(), nullptr);
    EXPECT_TRUE(purchase()->isVisible());
}

// Every field says what it is to a screen reader, and the results are
// reached by Tab, as every field is.
TEST_F(PurchaseTest, FieldsAreDescribedAndResultsReachedByTab)
{
    type({"30000", "120", "7", "360"});
    chooseFromMenu();
    ASSERT_NE(purchase(), nullptr);
    for (QLineEdit* edit : purchase()->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(edit->parentWidget())) {
            EXPECT_FALSE(edit->accessibleDescription().isEmpty()) << edit->objectName().toStdString();
        }
    }
    for (QComboBox* combo : purchase()->findChildren<QComboBox*>())
        EXPECT_FALSE(combo->accessibleDescription().isEmpty()) << combo->objectName().toStdString();
    QApplication::setActiveWindow(purchase());
    ASSERT_TRUE(QTest::qWaitForWindowActive(purchase()));
    child<QComboBox>(purchase(), QStringLiteral("KindCombo"))->setFocus();
    QSet<QString> reached;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char* name : {"Cash", "EqualResult", "DecreasingResult"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name;
}

}  // namespace
