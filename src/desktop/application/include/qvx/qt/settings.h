#pragma once
// The settings of one desktop program: an INI file of the organisation "Quorvex/<release year>" below the
// user's configuration folder, with typed access to keys addressed by a section and a key, and the stored
// geometry of dialogs, splitter positions, fonts, folder paths and the recent-file list.
//
// A full key is the section, "/" when the section is not empty, and the key; doubled and leading "/" do
// not count, so section "/Konfiguration" with key "/Language" is "Konfiguration/Language". Keys are
// case-sensitive.
//
// The file is in Qt's INI format. The object keeps its changes itself and writes them into the file as it is then,
// under the lock that every program of the suite takes beside the file, waiting for that lock a bounded time: a
// lock that another program holds that long, or one of which no lock can be made (a named pipe, a folder), leaves
// the changes unwritten, as a file that cannot be written whole (a full disk) does, which stays as it was. sync()
// then reports QSettings::AccessError in status(), and a later sync that can write them does. Changes still
// unwritten when the object ends are named, with the file, on the program's error output.
//
// The object holds its QSettings rather than being one: the value(), setValue(), remove() and the like of a plain
// QSettings know nothing of the changes kept here, so a caller holding it as one would read stale values and write
// around them.

#include <QFont>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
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
/// The largest point or pixel size a stored font may have: far beyond any text a screen or page shows. Qt draws much
/// larger sizes in another font, and from about 1e10 points on nothing at all; a larger stored size counts as none.
inline constexpr double qvx_qt_largest_font_size = 10000;
/// Whether the point and pixel sizes of a font's stored text, as QFont::toString writes it, can be drawn with: no
/// more than qvx_qt_largest_font_size, and finite.
bool qvx_qt_drawableFontSizes(const QString& text);

/// The files that a settings object of `format`, `scope`, `organisation` and `program` reads, as Qt names them.
QStringList qvx_qt_settingsFiles(QSettings::Format format, QSettings::Scope scope, const QString& organisation,
                                 const QString& program);
/// Readies `files`, as qvx_qt_settingsFilesReady does, and answers `format`.
QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, const QStringList& files);

class QVX_QT_Settings : public QObject {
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

    /// Writes the changes now and reads what the files hold, as QSettings::sync() does, without waiting on a file
    /// that has become a named pipe since the object was made, nor longer than about a minute on the lock beside
    /// the file (a lock that a program of another user left as it ended while writing it is removed once it is older
    /// than Qt's stale time, where this user may). With nothing to write, no lock is waited on.
    void sync();
    QString fileName() const;
    QSettings::Format format() const;
    QSettings::Scope scope() const;
    bool isWritable() const;
    /// Keys of later calls lie below `prefix`, as QSettings::beginGroup() has them.
    void beginGroup(const QString& prefix);
    void endGroup();
    QString group() const;

    /// Whether every change of this object is written: false where a write failed and no later one made it good.
    /// status() keeps the first error of the object's life.
    bool fileHoldsChanges();
    /// QSettings::status(), or QSettings::AccessError once a write of the changes failed.
    QSettings::Status status() const;

    /// Keeps the change, to be written by the next sync(), the event loop or the end of the object. Keys as
    /// QSettings takes them, below the current group.
    void setValue(const QString& key, const QVariant& value);
    /// Keeps the removal of `key` and every key below it, as setValue() keeps a change.
    void remove(const QString& key);
    /// The value as QSettings gives it, this object's changes not written yet included.
    QVariant value(const QString& key, const QVariant& default_value = QVariant()) const;
    bool contains(const QString& key) const;
    QStringList allKeys() const;
    QStringList childKeys() const;
    QStringList childGroups() const;
    /// The value of `key` (its section, "/" and key, no "/" doubled or at either end) that the file holds now,
    /// whichever program wrote it last: an invalid value where the file or the key is missing, nothing where the
    /// file cannot be read. value() may answer what was read before, since a file of the same length written again
    /// by another program within the moment of the last reading or writing is taken as unchanged. Reading it afresh
    /// makes a link to it beside it for a moment, or where none can be made there, in a folder of the user's own in
    /// the temporary folder.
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

    /// The font stored under "Font/<key>", or `default_font` when there is none or its point or pixel size is no
    /// finite number up to 10000, which no text could be drawn with.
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
    /// Restores it; false for a null splitter, no stored state, or a damaged one: claiming more sizes than it holds,
    /// cut short, or in neither orientation.
    bool restoreSplitterPosition(QSplitter* splitter, const QString& owner);

    /// The recent files, in stored order, without gaps.
    QStringList getRecentFileList();
    /// Stores the first getMaxRecentFileListCount() files and removes the places behind them.
    void setRecentFileList(const QStringList& files);
    static int getMaxRecentFileListCount();
    /// Raises the number of recent files kept; it never drops below 8.
    static void setMaxRecentFileListCount(int count);

  protected:
    /// Writes the changes as the event loop goes on, as sync() does.
    bool event(QEvent* event) override;

  private:
    QVX_QT_Settings(const QStringList& files, QSettings::Scope scope, const QString& organisation,
                    const QString& program);
    void readyFiles() const;
    /// Has the changes written as the event loop goes on.
    void postWrite();
    /// The full key of `key` below the current group, as QSettings spells it.
    QString fullKey(const QString& key) const;
    /// The change kept for the full key `key`: a value, nothing for a removal, or no change.
    std::optional<std::optional<QVariant>> changeOf(const QString& key) const;
    /// The value that the files after the program's own give for the full key `key`, where fallbacks are on.
    QVariant fallbackValue(const QString& key, const QVariant& default_value) const;

    /// Reads the files; Qt never holds a change of this object.
    QSettings settings_;
    /// Named once as the object is made: the statics through which Qt names them may have ended when a settings
    /// object of static lifetime ends.
    QStringList files_;

    /// Shared by the objects of this program on the same file, as Qt shares its changes.
    std::shared_ptr<std::map<QString, std::optional<QVariant>>> changes_;
    bool write_failed_ = false;
    bool write_posted_ = false;
};
