// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a plain Qt window with as many widgets as the
// main window (28 labels, 18 edit boxes, 4 group boxes, 2 push buttons) and
// the same font, so that it shows the same Chinese text; no style, no form,
// no resources, no menu.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(545, 527);
    QGroupBox* groups[4];
    for (int g = 0; g < 4; ++g) {
        groups[g] = new QGroupBox(QStringLiteral("组%1").arg(g), &window);
        groups[g]->setGeometry(8 + (g % 2) * 268, 24 + (g / 2) * 240, 260, 230);
    }
    for (int i = 0; i < 28; ++i) {
        auto* label = new QLabel(QStringLiteral("标签%1：").arg(i), groups[i % 4]);
        label->setGeometry(8, 16 + (i / 4) * 28, 65, 13);
    }
    for (int i = 0; i < 18; ++i) {
        auto* edit = new QLineEdit(groups[i % 4]);
        edit->setGeometry(88, 12 + (i / 4) * 28, 121, 21);
    }
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QStringLiteral("按钮%1").arg(i), &window);
        button->setGeometry(96 + i * 296, 488, 75, 25);
    }
    window.show();

    return app.exec();
}
