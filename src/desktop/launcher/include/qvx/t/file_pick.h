#pragma once
// The file picker of the desktop programs: a file dialog with a list of filters and the names chosen last.
//
// A filter is a description followed by its patterns in parentheses, "Pictures (*.png *.jpg)"; a text behind
// the closing parenthesis and a comma ("Pictures (*.png *.jpg),*.png;*.jpg") is left out.

#include <QString>
#include <QStringList>

class QWidget;

/// The standard filters of AppendFilter(int).
enum QVX_T_StandardFilter { QVX_T_FilterReports = 4, QVX_T_FilterPictures = 15 };

/// The flag of SetOfnFlags that keeps the current folder where it is.
constexpr int QVX_T_KeepCurrentFolder = 8;

class QVX_T_FilePick {
  public:
    /// A picker that keeps up to `fileSlots` recent names and `filterSlots` filters.
    explicit QVX_T_FilePick(int mode = 0, int fileSlots = 10, int filterSlots = 32);
    virtual ~QVX_T_FilePick();

    /// Adds a filter; its index, or -1 for an empty text or when every filter slot is used.
    int AppendFilter(const QString& filter);
    /// Adds a standard filter; -1 for an unknown number.
    int AppendFilter(int standardFilter);
    void ClearFilterList();
    /// Keeps the filter list, to be brought back by ResetSavedFilterList.
    void SaveFilterList();
    void ResetSavedFilterList();
    /// The filter chosen when the dialog opens, from 0.
    void SetFilterIndex(int index);
    void SetOfnFlags(int flags);
    /// The filters as the file dialog shows them.
    QStringList filters() const;

    /// Shows the open (`open`) or save dialog at `name`; true with the chosen file in `name`. The default
    /// extension is added to a saved name that has none. Unless the flags keep it, the current folder
    /// becomes the chosen file's.
    bool PromptFileName(QString& name, bool open, const QString& defaultExtension = QString(), QWidget* parent = nullptr);
    /// Puts the name at the front of the recent names.
    void FileNameToPickListe(const QString& name);
    const QStringList& recentNames() const { return recent_; }

  private:
    int file_slots_;
    int filter_slots_;
    int filter_index_ = 0;
    int flags_ = 0;
    QStringList filters_;
    QStringList saved_filters_;
    QStringList recent_;
};

/// The program environment's shared picker.
QVX_T_FilePick* GetFilePick();
