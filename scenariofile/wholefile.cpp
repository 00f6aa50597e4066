// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofile/wholefile.h"

namespace wholefile {

bool open(QSaveFile& file, QString& error)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

bool write(QSaveFile& file, const QByteArray& bytes, QString& error)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    error = written < 0 ? file.errorString()
                        : QStringLiteral("只写入了%1字节中的%2字节，磁盘可能已满").arg(bytes.size()).arg(written);
    file.cancelWriting();
    return false;
}

bool finish(QSaveFile& file, const QByteArray& rest, QString& error)
{
    if (!write(file, rest, error))
        return false;
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace wholefile
