// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Drawn flat, like the style; the @2x pictures serve a screen at 200 %.
QString iconFile(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Question: return QStringLiteral(":/icons/dialog-question.png");
    case DialogIcon::Information: return QStringLiteral(":/icons/dialog-information.png");
    case DialogIcon::Warning: return QStringLiteral(":/icons/dialog-warning.png");
    case DialogIcon::Error:
    case DialogIcon::None: break;
    }
    return QStringLiteral(":/icons/dialog-error.png");
}

// Room the frame, the margins and the button row take around the text.
constexpr int kChromeHeight = 140;

// The screen that holds the active window, else the one under the parent.
QScreen* screenForDialogs(const QWidget* parent)
{
    if (const QWidget* active = QApplication::activeWindow())
        return active->screen();
    if (parent)
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent, const QString& caption, const QString& text, DialogIcon icon,
                             const QStringList& buttons, int escapeButton)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      text_(new QTextEdit), message_(text), icon_(icon), escapeButton_(escapeButton)
{
    setWindowTitle(caption);
    setModal(true);
    setObjectName(QStringLiteral("MessageDialog"));
    layOutText(screenForDialogs(parent));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (icon != DialogIcon::None) {
        auto* iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("icon"));
        iconLabel->setPixmap(QIcon(iconFile(icon)).pixmap(QSize(32, 32), devicePixelRatioF()));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    row->addWidget(text_, 1, Qt::AlignVCenter);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (const QString& caption : buttons) {
        auto* button = new QPushButton(caption);
        button->setMinimumWidth(75);
        const int index = static_cast<int>(buttons_.size());
        connect(button, &QPushButton::clicked, this, [this, index] { done(index + 1); });
        buttonRow->addWidget(button);
        buttons_.push_back(button);
    }
    buttonRow->addStretch();
    if (!buttons_.isEmpty()) {
        buttons_.front()->setDefault(true);
        buttons_.front()->setFocus();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(row);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::layOutText(const QScreen* screen)
{
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setFocusPolicy(Qt::NoFocus);  // Enter and Esc stay with the buttons
    text_->setFrameShape(QFrame::NoFrame);
    text_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    text_->viewport()->setAutoFillBackground(false);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->document()->setDocumentMargin(0);
    // Lines break at blanks, and inside a word that is wider than a line.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->document()->setDefaultTextOption(option);
    text_->setPlainText(message_);

    // As wide as the longest line, at most half the screen; as tall as the
    // wrapped text, at most what fits on the screen, beyond which it scrolls.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int wrapWidth = (screen ? screen->geometry().width() : area.width()) / 2;
    const QFontMetrics metrics(text_->font());
    int natural = 0;
    for (const QString& line : message_.split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line) + 1);
    const int width = std::max(1, std::min(natural, wrapWidth));
    text_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    text_->setLineWrapColumnOrWidth(width);
    text_->document()->setTextWidth(width);
    const int height = static_cast<int>(std::ceil(text_->document()->size().height()));
    const int maxHeight = std::max(metrics.height(), area.height() - kChromeHeight);
    if (height > maxHeight) {
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text_->setFixedSize(width + text_->verticalScrollBar()->sizeHint().width(), maxHeight);
    } else {
        text_->setFixedSize(width, height);
    }
}

QString MessageDialog::text() const
{
    return message_;
}

void MessageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred in the work area of the screen that holds the active window,
    // and wholly inside it.
    if (const QScreen* screen = screenForDialogs(parentWidget())) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
        move(frame.topLeft());
    }
}

void MessageDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (escapeButton_ >= 0 && escapeButton_ < buttons_.size())
            buttons_[escapeButton_]->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showNotice(QWidget* parent, const QString& text)
{
    MessageDialog dialog(parent, QStringLiteral("Confirm"), text, DialogIcon::Question, {QStringLiteral("OK")}, 0);
    dialog.exec();
}

void showWindowNotice(QWidget* parent, const QString& text, DialogIcon icon)
{
    MessageDialog dialog(parent, icon == DialogIcon::Information ? QStringLiteral("提示") : QStringLiteral("注意"),
                         text, icon, {QStringLiteral("确定")}, 0);
    dialog.exec();
}

int askQuestion(QWidget* parent, const QString& title, const QString& text, const QStringList& answers,
                int escapeButton)
{
    MessageDialog dialog(parent, title, text, DialogIcon::Question, answers, escapeButton);
    const int answer = dialog.exec() - 1;
    return answer >= 0 && answer < answers.size() ? answer : escapeButton;
}

QString errorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void showErrorReport(QWidget* parent, const QString& message)
{
    MessageDialog dialog(parent, QCoreApplication::applicationName(), errorReportText(message), DialogIcon::Error,
                         {QStringLiteral("OK")}, 0);
    dialog.exec();
}

void reportEscapedError(QWidget* owner, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showErrorReport(owner, QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorReport(owner, QStringLiteral("Unknown error"));
    }
}
