// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/keyfilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

void KeyPressFilter::attach(QWidget* box, Handler handler)
{
    handlers_.insert(box, std::move(handler));
    box->installEventFilter(this);
    connect(box, &QObject::destroyed, this, [this](QObject* gone) { handlers_.remove(gone); });
}

std::optional<char16_t> KeyPressFilter::deliveredChar(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = event.key();

    // Alt combinations are system keys: no character reaches the box.
    if (alt)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Backspace: return ctrl ? char16_t{127} : char16_t{8};
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? char16_t{10} : char16_t{13};
    case Qt::Key_Escape: return char16_t{27};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return std::nullopt;
    default: break;
    }
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return std::nullopt;
    return text.front().unicode();
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = handlers_.constFind(watched);
    if (found == handlers_.constEnd())
        return false;

    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        std::optional<char16_t> ch = deliveredChar(*keyEvent);
        if (!ch)
            return false;
        // Text of several units (composed keys) passes only as a whole.
        const QString text = keyEvent->text();
        const bool printable = !text.isEmpty() && text.front().isPrint() && *ch == text.front().unicode();
        const QString units = printable ? text : QString(QChar(*ch));
        for (QChar unit : units) {
            char16_t c = unit.unicode();
            found.value()(watched, c);
            if (c == 0)
                return true;
        }
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        // Text committed by an input method is typed text too.
        auto* imEvent = static_cast<QInputMethodEvent*>(event);
        for (QChar unit : imEvent->commitString()) {
            char16_t c = unit.unicode();
            found.value()(watched, c);
            if (c == 0) {
                imEvent->setCommitString(QString());
                return false;
            }
        }
    }
    return false;
}
