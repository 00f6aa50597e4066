// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the window tests: a platform fake that records and feeds,
// and a way to read and close the modal dialog an action opens.

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "gui/scenariostore.h"  // programSettings(): in the tests' own folder
#include "gui/shell/dialogs.h"
#include "platform/platform.h"

// A failed comparison of texts prints them as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A window's control found by its object name, as a test sees the window
// from outside; null when there is none.
template <typename T = QWidget>
T* child(const QObject& root, const QString& name)
{
    return root.findChild<T*>(name);
}
template <typename T = QWidget>
T* child(const QObject* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// EditN of the main window.
inline QLineEdit* edit(const QObject& form, int number)
{
    return child<QLineEdit>(form, QStringLiteral("Edit%1").arg(number));
}

// The main window's popup menu.
inline QMenu* popupMenu(const QObject& form)
{
    return child<QMenu>(form, QStringLiteral("PopupMenu1"));
}

class FakePlatform : public platform::Platform {
public:
    void MessageBeep(unsigned type) override { beeps.push_back(type); }
    std::uint64_t totalPhysicalMemory() override
    {
        if (failMemory)
            throw std::runtime_error("no memory figure");
        return memoryBytes;
    }
    platform::OsVersion osVersion() override { return os; }

    std::vector<unsigned> beeps;
    std::uint64_t memoryBytes = 8ull << 30;
    bool failMemory = false;
    platform::OsVersion os{2, 6, 1, 7601, "Service Pack 1", ""};
};

// Runs then once timeoutMs have passed, unless widget has closed (or been
// freed) before. Polls from the running loop, so it works inside a dialog's
// modal loop without a nested one.
inline void ifStillOpenAfter(QWidget* widget, int timeoutMs, std::function<void()> then)
{
    auto* poll = new QTimer(widget);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, widget, [=] {
        if (!widget->isVisible()) {
            poll->stop();
        } else if (clock.elapsed() >= timeoutMs) {
            poll->stop();
            then();
        }
    });
    poll->start(10);
}

// Answers the modal dialogs that open while it lives, in turn: the n-th one
// to appear gets the n-th response, and the last response every later one.
// Progress windows are left to run, as in withModal.
class ModalAnswers {
public:
    explicit ModalAnswers(std::vector<std::function<void(QWidget*)>> responses) : responses_(std::move(responses))
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || responses_.empty() || qobject_cast<QProgressDialog*>(modal))
                return;
            last_ = modal;
            // Queued: a response that opens the next dialog from inside this
            // one's loop must leave the poll free to see it.
            const std::size_t index = std::min(answered_++, responses_.size() - 1);
            QTimer::singleShot(0, modal, [this, modal, index] { responses_[index](modal); });
        });
        poll_.start();
    }
    std::size_t answered() const { return answered_; }

private:
    std::vector<std::function<void(QWidget*)>> responses_;
    std::size_t answered_ = 0;
    QPointer<QWidget> last_;
    QTimer poll_;
};

struct SeenDialog {
    QString className;
    QString caption;
    QString text;
    DialogIcon icon = DialogIcon::None;
    QStringList buttons;
    bool firstIsDefault = false;
};

// Enter on the control that has the dialog's focus (its default button).
// Types text key by key, as a keyboard (or an input method) sends it:
// characters beyond ASCII as key events that carry their text.
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void pressEnter(QWidget* dialog)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

// How long a dialog may take to close once answered before a test closes it
// itself, so that a response that never closes it does not hang the run.
inline constexpr qint64 kModalLimitMs = 30000;

// Runs action, which is expected to open a modal dialog; the first one that
// appears is read, then answered by respond (Enter by default). Returns what
// was seen, or nothing when no dialog opened. A progress window is not such a
// dialog: it shows only when the work runs long (a loaded machine), and Enter
// on it would cancel the work.
inline std::optional<SeenDialog> withModal(const std::function<void()>& action,
                                           const std::function<void(QWidget*)>& respond = pressEnter)
{
    std::optional<SeenDialog> seen;
    QTimer poll;
    poll.setInterval(5);
    // A generous limit, in time rather than in ticks (a loaded machine's
    // timers fire late): only a response that never closes the dialog
    // reaches it.
    QElapsedTimer answered;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qobject_cast<QProgressDialog*>(modal)) {
            return;
        }
        if (!seen) {
            SeenDialog d;
            d.className = QString::fromLatin1(modal->metaObject()->className());
            d.caption = modal->windowTitle();
            if (auto* box = qobject_cast<MessageDialog*>(modal)) {
                d.text = box->text();
                d.icon = box->icon();
                for (QPushButton* b : box->buttons())
                    d.buttons << b->text();
                d.firstIsDefault = !box->buttons().isEmpty() && box->buttons().front()->isDefault();
            }
            seen = d;
            answered.start();
            respond(modal);
        } else if (answered.elapsed() > kModalLimitMs) {
            modal->close();  // the response did not close it: do not hang
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
