// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files written whole or not at all, for 方案 files and the exports alike:
// a QSaveFile opened unbuffered, so that every write is checked. Buffered, a
// QSaveFile that hits a full disk or a file-size limit can still commit the
// cut-off file as a success. On failure the old file stays and error says
// why.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace wholefile {

bool open(QSaveFile& file, QString& error);
// A short write cancels the file.
bool write(QSaveFile& file, const QByteArray& bytes, QString& error);
// The rest written, then the file put in place of the old one.
bool finish(QSaveFile& file, const QByteArray& rest, QString& error);

// The system's reason for a failed read or write, in Chinese for the common
// cases with the original in brackets: "没有权限（Permission denied）".
QString reason(const QString& original);

}  // namespace wholefile
