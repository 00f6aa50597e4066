// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's file dialogs as the schedule window and the 方案对比 use them, each
// with an object name a test finds it by: "SaveDialog", "OpenDialog".

#include <QString>

class QWidget;

// A file to write, starting at fileName in folder (the documents folder when
// empty); empty when cancelled. A name typed without an extension gets
// suffix.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& fileName,
                       const QString& filter, const QString& suffix);

// An existing file to read, starting in folder; empty when cancelled.
QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

// The filter of 方案 files.
QString scenarioFileFilter();

// A 方案's name as part of a file name: without the characters file systems
// refuse, and short enough for any of them (the name inside the file stays
// whole).
QString fileNamePart(const QString& name);

// "不能写入文件“path”：reason" in an error box captioned title.
void showFileError(QWidget* parent, const QString& title, const QString& path, const QString& reason);
