// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofile/wholefile.h"

#include <utility>

namespace wholefile {

bool open(QSaveFile& file, QString& error)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    error = reason(file.errorString());
    file.cancelWriting();
    return false;
}

bool write(QSaveFile& file, const QByteArray& bytes, QString& error)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    error = written < 0 ? reason(file.errorString())
                        : QStringLiteral("只写入了%1字节中的%2字节，磁盘可能已满").arg(bytes.size()).arg(written);
    file.cancelWriting();
    return false;
}

bool finish(QSaveFile& file, const QByteArray& rest, QString& error)
{
    if (!write(file, rest, error))
        return false;
    if (!file.commit()) {
        error = reason(file.errorString());
        return false;
    }
    return true;
}

QString reason(const QString& original)
{
    // The C library's texts, which Qt passes on; matched anywhere, since Qt
    // may put the file's name or its own words around them.
    static const std::pair<const char*, const char*> kReasons[] = {
        {"Permission denied", "没有权限"},
        {"Operation not permitted", "没有权限"},
        {"Read-only file system", "文件系统是只读的"},
        {"No space left on device", "磁盘已满"},
        {"Disk quota exceeded", "磁盘配额已用完"},
        {"File too large", "文件太大"},
        {"File name too long", "文件名太长"},
        {"No such file or directory", "找不到文件或文件夹"},
        {"Is a directory", "这是一个文件夹"},
        {"Not a directory", "路径中有一项不是文件夹"},
    };
    for (const auto& [english, chinese] : kReasons)
        if (original.contains(QLatin1String(english), Qt::CaseInsensitive))
            return QStringLiteral("%1（%2）").arg(QString::fromUtf8(chinese), original);
    return original;
}

}  // namespace wholefile
