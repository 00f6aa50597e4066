// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Habits of the controls that the program's users know from Windows, where
// Qt's own behaviour differs:
// - an edit box's context menu is the system's edit menu: undo, cut, copy,
//   paste, delete, select all, in the user's language, with no redo and no
//   shortcut hints (the input boxes' filters refuse those shortcuts);
// - Ctrl+H in an edit box is backspace;
// - a push button takes the keyboard focus from the left button only, so
//   that a right-click opens the window's menu and leaves the focus alone.
// Shift+F10, which opens the context menu as the Menu key does, is the
// application object's (it applies to every widget).

class QAbstractButton;
class QLineEdit;
class QLocale;

class QWidget;

void useSystemEditBehaviour(QLineEdit* box);
// Escape closes window, as a dialog's Cancel does; but an open drop-down
// list (or another popup) of it closes alone: a window's shortcut would
// take the key as the list closed, and close the window too.
void closeOnEscape(QWidget* window);
void takeFocusOnLeftClickOnly(QAbstractButton* button);

// Loads Qt's own translations for locale (the texts of its standard dialogs
// and of the edit menu); false when none are installed for it.
bool installQtTranslations(const QLocale& locale);
// The program's texts are Chinese whatever the system's language: so are
// Qt's own, in every dialog and menu.
bool installChineseQtTranslations();
