#pragma once
// Reading and writing the whole of a file in a test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

/// The bytes of the file, empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Replaces the file's content with `bytes`.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}
