#pragma once
// The version that a program writes into its HTML log: the first cell of the fourth row of the first table
// that has one, cut down to the text around its first point (or comma).

#include <QFile>
#include <QObject>
#include <QString>

class QVX_H_GetLogVersion : public QObject {
    Q_OBJECT

  public:
    QVX_H_GetLogVersion() = default;

    /// The log's version text, read as plain text line by line; the translated "not available" when the file
    /// cannot be opened, is no plain file (a named pipe or a folder is not waited for) or holds no such cell. The
    /// file is read through a file of its own: `file` keeps its name and stays closed.
    static QString getLogVersion(QFile* file);

  private:
    static QString notavailable;
    static bool isTranslated;
};
