// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/habits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

namespace {

// The texts are Qt's own, so that its translations name the items.
QString lineEditText(const char* source)
{
    return QCoreApplication::translate("QLineEdit", source);
}

class EditBoxBehaviour : public QObject {
public:
    explicit EditBoxBehaviour(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_H && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                if (!box_->isReadOnly())
                    box_->backspace();
                return true;
            }
        }
        return false;
    }

private:
    void showMenu(const QPoint& at)
    {
        const bool writable = !box_->isReadOnly();
        const bool selection = box_->hasSelectedText();
        const bool visible = box_->echoMode() == QLineEdit::Normal;
        const QString text = box_->text();
        const QClipboard* clipboard = QGuiApplication::clipboard();

        auto* menu = new QMenu(box_);
        menu->setObjectName(QStringLiteral("EditMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto add = [&](const char* name, const char* source, bool enabled, auto slot) {
            QAction* action = menu->addAction(lineEditText(source));
            action->setObjectName(QString::fromLatin1(name));
            action->setEnabled(enabled);
            QObject::connect(action, &QAction::triggered, box_, slot);
        };
        add("undo", "&Undo", writable && box_->isUndoAvailable(), &QLineEdit::undo);
        menu->addSeparator();
        add("cut", "Cu&t", writable && selection && visible, &QLineEdit::cut);
        add("copy", "&Copy", selection && visible, &QLineEdit::copy);
        add("paste", "&Paste", writable && clipboard && !clipboard->text().isEmpty(), &QLineEdit::paste);
        // With a selection, del() removes exactly the selection.
        add("delete", "Delete", writable && selection, &QLineEdit::del);
        menu->addSeparator();
        add("selectAll", "Select All", !text.isEmpty() && box_->selectedText() != text, &QLineEdit::selectAll);
        menu->popup(at);
    }

    QLineEdit* box_;
};

class LeftClickFocus : public QObject {
public:
    explicit LeftClickFocus(QAbstractButton* button) : QObject(button), button_(button)
    {
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            button_->setFocus(Qt::MouseFocusReason);
        return false;
    }

private:
    QAbstractButton* button_;
};

}  // namespace

void useSystemEditBehaviour(QLineEdit* box)
{
    new EditBoxBehaviour(box);
}

void takeFocusOnLeftClickOnly(QAbstractButton* button)
{
    new LeftClickFocus(button);
}

bool installChineseQtTranslations()
{
    return installQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
}

bool installQtTranslations(const QLocale& locale)
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

namespace {

// Escape that reaches the window itself, every control of it having let the
// key go by (an open list takes it in its own popup window first).
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                window_->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

void closeOnEscape(QWidget* window)
{
    window->installEventFilter(new EscapeCloses(window));
}
