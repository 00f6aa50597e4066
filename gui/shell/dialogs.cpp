// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QStyle::StandardPixmap pixmapFor(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Question: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxCritical;
    }
}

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
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      text_(new QLabel(text)), icon_(icon), escapeButton_(escapeButton)
{
    setWindowTitle(caption);
    setModal(true);
    setObjectName(QStringLiteral("MessageDialog"));
    text_->setObjectName(QStringLiteral("text"));
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The text wraps at half the screen's width.
    const QScreen* screen = screenForDialogs(parent);
    const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;
    const QRect bounds = text_->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, text);
    text_->setWordWrap(true);
    text_->setFixedSize(bounds.size());

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (icon != DialogIcon::None) {
        auto* iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("icon"));
        iconLabel->setPixmap(style()->standardIcon(pixmapFor(icon), nullptr, this).pixmap(32, 32));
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

QString MessageDialog::text() const
{
    return text_->text();
}

void MessageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred in the work area of the screen that holds the active window.
    if (const QScreen* screen = screenForDialogs(parentWidget())) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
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
