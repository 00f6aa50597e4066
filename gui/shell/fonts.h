// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two designed fonts, given by family and pixel height (a form file can
// hold only a point size), and the installed fonts that stand in for them.

#include <QFont>

// "MS Sans Serif", 11 pixels: the main window, its controls, menus and the
// message dialogs.
QFont mainWindowFont();

// "宋体", 12 pixels: the About dialog.
QFont aboutDialogFont();

// Neither designed family exists on most systems: both fall back to an
// installed CJK font, so that Chinese captions never show as boxes.
void installFontFallbacks();
