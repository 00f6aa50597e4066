// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers are told beyond Qt's defaults: a top-level window made
// of a plain widget is a window named by its caption (not a filler), a modal
// dialog says it is modal, and a window that a modal dialog blocks says it
// is disabled, as its input in fact is.

class QWidget;

void installAccessibleWindows();

// Whether a modal dialog now blocks input to window.
bool blockedByModal(const QWidget* window);

// Tells screen readers that window's disabled state changed (it was blocked
// or unblocked by a modal dialog).
void announceBlockedChange(QWidget* window);
