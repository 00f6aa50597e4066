// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message dialogs the program shows: the notice of a missing input, the
// standard error report and the plain boxes of start-up and the About
// dialog, and the notices and questions of the schedule window and the
// 方案对比. One small dialog class draws them all in the application's style.
//
// Our own class rather than QMessageBox, because these boxes must wrap their
// text at half the screen's width (QMessageBox picks its own width), open
// centred in the work area of the active window's screen (QMessageBox centres
// on its parent), let Enter and Esc press the one button while showing the
// captions "Confirm", "OK" and "&Close" exactly as given, and tell a test
// their text, icon and buttons without it digging through private children.

#include <exception>

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QScreen;
class QTextEdit;

enum class DialogIcon { None, Question, Error, Information, Warning };

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    // buttons are captions (with & mnemonics); the first is the default one.
    // escapeButton is the button Esc presses, or -1 when Esc does nothing.
    MessageDialog(QWidget* parent, const QString& caption, const QString& text, DialogIcon icon,
                  const QStringList& buttons, int escapeButton);

    // The whole message, as given.
    QString text() const;
    DialogIcon icon() const { return icon_; }
    QList<QPushButton*> buttons() const { return buttons_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutText(const QScreen* screen);

    QTextEdit* text_;
    QString message_;
    DialogIcon icon_;
    QList<QPushButton*> buttons_;
    int escapeButton_;
};

// "Confirm", a question icon and one OK button that Enter and Esc press.
void showNotice(QWidget* parent, const QString& text);

// The schedule window's and the 方案对比's notices: "提示" with the
// information icon, or "注意" with the warning icon, and "确定".
void showWindowNotice(QWidget* parent, const QString& text, DialogIcon icon = DialogIcon::Warning);

// A question with its answers (the first the default one); the index of the
// answer, or escapeButton when Esc or the title bar's close closes it.
int askQuestion(QWidget* parent, const QString& title, const QString& text, const QStringList& answers,
                int escapeButton);

// The error's message, a full stop added when its last character's code is
// above that of ".", the application title as caption, the error icon, OK.
void showErrorReport(QWidget* parent, const QString& message);
QString errorReportText(const QString& message);

// Shows an error that escaped a handler in the error report, owned by owner.
void reportEscapedError(QWidget* owner, std::exception_ptr error);

// Runs an event handler; an error escaping it ends the handler and is shown
// in the error report. A template, since the application's last net runs it
// around every event.
template <typename Handler>
void runGuarded(QWidget* owner, Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        reportEscapedError(owner, std::current_exception());
    }
}
