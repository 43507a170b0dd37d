#pragma once
// The settings of one desktop program: an INI file of the organisation "Quorvex/<release year>" below the
// user's configuration folder, with typed access to keys addressed by a section and a key, and the stored
// geometry of dialogs, splitter positions, fonts, folder paths and the recent-file list.
//
// A full key is the section, "/" when the section is not empty, and the key; doubled and leading "/" do
// not count, so section "/Konfiguration" with key "/Language" is "Konfiguration/Language". Keys are
// case-sensitive.
//
// The file is in Qt's INI format. A file that cannot be written whole (a full disk) leaves the earlier one as it was:
// sync() then reports QSettings::AccessError in status(), and a later sync that finds room writes the changes.
// Changes still unwritten when the object ends are named, with the file, on the program's error output.

#include <QFont>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <optional>

class QDesktopWidget;
class QDialog;
class QMainWindow;
class QSplitter;

/// Readies the files that a settings object of `format`, `scope`, `organisation` and `program` reads. Qt opens
/// each of them to read it, and a named pipe there would have it wait for a writer for ever: a writer that writes
/// nothing is held open on each such pipe for the rest of the run, so that Qt finds the pipe empty and reads no
/// settings from it, and the pipe is never written over. A pipe that the user may not write gets no writer, and Qt
/// still waits there. Answers `format`, so that it can stand where the settings
/// object is made.
QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, QSettings::Scope scope,
                                            const QString& organisation, const QString& program);
/// The files that a settings object of `format`, `scope`, `organisation` and `program` reads, as Qt names them.
QStringList qvx_qt_settingsFiles(QSettings::Format format, QSettings::Scope scope, const QString& organisation,
                                 const QString& program);
/// Readies `files`, as qvx_qt_settingsFilesReady does, and answers `format`.
QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, const QStringList& files);

class QVX_QT_Settings : public QSettings {
  public:
    /// The settings of `program` for the current user.
    explicit QVX_QT_Settings(const QString& program);
    /// The settings of `program` of another organisation, for the current user.
    QVX_QT_Settings(const QString& program, const QString& organisation);
    /// The settings of `program` in the given scope: QSettings::SystemScope holds the machine's values.
    QVX_QT_Settings(QSettings::Scope scope, const QString& program);
    /// The settings in the file `file` alone, of `format`, with no other file to fall back on. A `file` that is a
    /// link is followed anew by each write, as the settings of a program are.
    QVX_QT_Settings(const QString& file, QSettings::Format format);
    /// Writes what is still unwritten. When the file then lacks a change, says so on the program's error output.
    /// An object of static lifetime does both too, also one that ends after the program's other statics: the statics
    /// in which Qt keeps its open settings files and its formats are made as this library loads, so they end after
    /// every such object, and the files that the object reads are named as it is made.
    ~QVX_QT_Settings() override;

    /// Writes the changes now and reads what the other files hold, as QSettings::sync() does, without waiting on
    /// a file that has become a named pipe since the object was made, nor for good on a lock beside the file that a
    /// program of another user left as it ended while writing it, once it is older than Qt's stale time.
    void sync();
    /// Whether the file holds this object's own values, as sync() last wrote them: false where that write failed.
    /// status() keeps the first error of the object's life, which a later write may have made good, so after
    /// one the file itself is read.
    bool fileHoldsChanges();
    /// The value of `key` (its section, "/" and key, no "/" doubled or at either end) that the file holds now,
    /// whichever program wrote it last: an invalid value where the file or the key is missing, nothing where the
    /// file cannot be read. value() may answer what was read before, since a file of the same length written again
    /// by another program within the moment of the last reading or writing is taken as unchanged. Reading it afresh
    /// makes a link to it beside it for a moment; where no link can be made there, it is read as value() reads it.
    std::optional<QVariant> fileValue(const QString& key) const;

    /// The stored value, or `default_value` when the key is missing. `existed`, when given, tells whether
    /// the key was there.
    int getIntCommonKey(const QString& key, int default_value, const QString& section = QString(),
                        bool* existed = nullptr);
    bool getBoolCommonKey(const QString& key, bool default_value, const QString& section = QString(),
                          bool* existed = nullptr);
    double getDoubleCommonKey(const QString& key, double default_value, const QString& section = QString(),
                              bool* existed = nullptr);
    QString getStringCommonKey(const QString& key, const QString& default_value, const QString& section = QString(),
                               bool* existed = nullptr);
    /// The stored list; empty when the key is missing.
    QStringList getStringListCommonKey(const QString& key, const QString& section = QString(), bool* existed = nullptr);

    void setCommonKey(const QString& key, const QString& value, const QString& section = QString());
    void setCommonKey(const QString& key, const QStringList& value, const QString& section = QString());
    void setCommonKey(const QString& key, int value, const QString& section = QString());
    void setCommonKey(const QString& key, double value, const QString& section = QString());
    /// Stores the 8-bit text as text.
    void setCommonKey(const QString& key, const char* value, const QString& section = QString());
    void setCommonKey(const QString& key, bool value, const QString& section = QString());
    void removeCommonKey(const QString& key, const QString& section = QString());

    /// The font stored under "Font/<key>", or `default_font` when there is none.
    QFont getFont(const QString& key, const QFont& default_font);
    void setFont(const QString& key, const QFont& font);
    /// The folder stored under "Path/<key>", or `default_path`.
    QString getPath(const QString& key, const QString& default_path);
    void setPath(const QString& key, const QString& path);

    /// Stores the dialog's position, size and maximised state under "Geometry/<object name>".
    void saveGeometry(QDialog* dialog);
    /// Moves and sizes the dialog as stored, the given numbers standing in for missing values (a width or
    /// height of -1 keeps the current one, a position of -1 keeps the position). A stored width or height
    /// below the dialog's minimum, below one pixel or beyond the desktop counts as missing, and the size
    /// used is bounded by the desktop's. Nothing happens when neither the stored position nor the right edge
    /// of the dialog at the size it would be shown with lies on a screen, or when "QVX_QS_TEST" is set.
    void restoreGeometry(QDialog* dialog, int x, int y, int width, int height);
    /// Forgets the dialog's position and size.
    void removeGeometry(QDialog* dialog);
    /// Forgets the main window's stored "main" and "child" geometry.
    void removeGeometry(QMainWindow* window);
    /// True when some screen's available area holds (x, y) or (x + width - 1, y), the last column of a
    /// rectangle that wide (of one where the width is below one). `desktop` is not needed.
    bool checkVisibility(QDesktopWidget* desktop, int x, int y, int width, int height);

    /// Stores the splitter's state under "Geometry/<owner>/<splitter object name>".
    void saveSplitterPosition(QSplitter* splitter, const QString& owner);
    /// Restores it; false for a null splitter or no stored state.
    bool restoreSplitterPosition(QSplitter* splitter, const QString& owner);

    /// The recent files, in stored order, without gaps.
    QStringList getRecentFileList();
    /// Stores the first getMaxRecentFileListCount() files and removes the places behind them.
    void setRecentFileList(const QStringList& files);
    static int getMaxRecentFileListCount();
    /// Raises the number of recent files kept; it never drops below 8.
    static void setMaxRecentFileListCount(int count);

  protected:
    /// Readies the files again before Qt writes the changes: one may have become a named pipe since, and a stale lock
    /// of another user's program beside the file would be waited on for good, as sync() says.
    bool event(QEvent* event) override;

  private:
    QVX_QT_Settings(const QStringList& files, QSettings::Scope scope, const QString& organisation,
                    const QString& program);
    void readyFiles() const;

    /// Named once as the object is made: the statics through which Qt names them may have ended when a settings
    /// object of static lifetime ends.
    QStringList files_;
};
