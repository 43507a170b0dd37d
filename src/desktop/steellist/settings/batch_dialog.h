#pragma once
// Batch processing: steel lists opened and closed one after the other, each writing its report and the files
// of its close, under a small dialog that names the file in work and lets the user stop.

#include <QString>
#include <QStringList>
#include <QTimer>

#include "qvx/qt/dialog.h"

class QLabel;

class CBatch : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    enum Mode {
        listMode = 0,     ///< the files chosen by the user
        patternMode = 1,  ///< every file that a search pattern matches
    };

    /// A pattern-mode batch over the files that `pattern` matches ("*" and "?" in its last component).
    CBatch(int mode, const QString& pattern, QWidget* parent = nullptr);
    /// A list-mode batch over `files`, in their order.
    CBatch(int mode, const QStringList& files, QWidget* parent = nullptr);

    /// Prepares the first file and runs the dialog until every file is done or the user cancels; Rejected
    /// at once when a pattern matches nothing or names other files than steel lists.
    int exec() override;

    /// Prepares the first file; ends the dialog with Rejected when there is nothing to do. True.
    bool OnInitDialog();
    /// Processes one file; 1 while more are left, 0 after the dialog was asked to end.
    int OnKickIdle();

  public slots:
    void done(int result) override;

  private:
    void processFile(const QString& path, const QString& shownName);
    bool findMatches();

    QString m_strStatus;  ///< the status line: the file in work
    QString m_strCurrentFile;
    bool m_bMoreFiles = false;
    int m_nMode = listMode;
    QString m_strFile;      ///< pattern mode: the pattern; list mode: the file in work
    QStringList m_aFiles;   ///< list mode: the chosen files
    int m_nIndex = 0;
    QStringList m_aMatches; ///< pattern mode: the matching files, in name order
    int m_nMatch = 0;
    bool m_bEnded = false;
    QLabel* statusLabel_ = nullptr;
    QTimer idle_;
};

/// Shows the file dialog for the steel lists of a batch and fills `files` with the chosen paths as chosen, in
/// the ascending order of their names in lower case without the extension ".klt"; their number.
int ChooseBatchFiles(QStringList& files);

/// The batch command: the steel lists and the project database asked for, then the batch in list mode.
void RunBatchCommand();

/// The batch of a command line that holds "*": pattern mode over `pattern`.
void RunBatchPattern(const QString& pattern);
