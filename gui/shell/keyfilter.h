// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key-press handlers for edit boxes: a handler sees each character a box is
// about to receive from the keyboard and may replace it with 0 to swallow it. Qt's own event text differs between
// platforms (Ctrl+V is "\x16" on xcb, "v" offscreen), so the character is
// worked out from the key and the modifiers as Windows would deliver it.

#include <functional>
#include <optional>

#include <QHash>
#include <QObject>

class QKeyEvent;
class QWidget;

class KeyPressFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender, char16_t& key)>;

    explicit KeyPressFilter(QObject* parent = nullptr) : QObject(parent) {}

    void attach(QWidget* box, Handler handler);

    // The character Windows would deliver for this key press, or nothing for
    // keys that produce none (arrows, Delete, Home, End, Insert, Tab, ...).
    static std::optional<char16_t> deliveredChar(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, Handler> handlers_;
};
