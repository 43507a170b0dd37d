#pragma once
// The document of one report window: the report's files, its chapter tree and the chapter settings file. It
// opens a report (waiting for a running calculation, reading only the module tree of a large one when the
// user wishes), notices files that changed on disk and offers to reload them, copies the report, and decides
// whether its window may close.

#include <QString>
#include <QStringList>
#include <memory>

#include "qvx/qt/document.h"

class PgrTL;
class QListWidgetItem;
class QVX_H_Plugin;
class QVX_QT_Process;
class QVX_T_Liste;
class RpqFile;
class RpqModel;
class RpqNode;
class RpqProxy;
class TextPageView;

class PgrDoc : public QVX_QT_Document {
    Q_OBJECT

  public:
    /// What the user chose for a report above the size limit.
    enum class LargeReportChoice { ModuleTree, AllData, Cancel };

    PgrDoc(QVX_H_Plugin* plugin = nullptr, QObject* parent = nullptr, const char* name = nullptr);
    ~PgrDoc() override;

    /// Opens the report: false when it is none, cannot be read or the user cancels.
    bool openDocument(const QString& path);
    /// Whether the file is a report (an empty path counts as one); waits for a calculation running on it when
    /// `report`, and then reports what is wrong.
    bool isRpqFile(const QString& path, bool report);
    /// Makes the file records of the report, of the further files `more` or of the pseudo files of `pseudos`
    /// (both ";"-separated); the number of records kept, none when the report's own file does not open.
    int appendRpqs(const QString& path, const QString& more, const QString& pseudos);
    /// Reads every file of the report; the number of files read. A file that cannot be read is named in a message.
    int readRpqs(bool showProgress);
    /// Renames a document of one file to an existing file.
    bool setRpqName(const QString& path);
    bool canCloseFrame() override;
    /// Removes the modules that the options hide.
    void checkHidden();
    void emitAllSignals() override;
    void clearAllCachedPages();
    /// Lets every picture be fitted afresh to the paper and page layout now in use: none stays turned to fit an
    /// earlier one.
    void forgetTurnsToFit();
    /// Has every other text view follow a line or page-break edit made in `edited`.
    void pagesEdited(TextPageView* edited, RpqNode* from, RpqNode* to) { emit signalPagesEdited(edited, from, to); }
    /// Sets the settings list aside and activates every entry, so that a text export covers the whole report.
    void prepareExportToTxt();
    void createPgrFile(bool create) { create_settings_ = create; }
    bool isModified() override;

    /// Remembers an accepted edit field change: the edited line with its tags, in the chapter `node`.
    void appendModifiedEdit(RpqNode* node, const QString& line);
    /// Whether `path` is the document's file or one of its report files, under any of their names (a link, a
    /// second hard link).
    bool isReport(const QString& path);
    /// Whether writing `path` would replace a report of the document (`isReport`); when it would, says so under
    /// the path.
    bool writesOverReport(const QString& path);
    /// Whether writing `path` would replace a file the document keeps: a report (`writesOverReport`), its chapter
    /// settings (`writesOverSettings`) or its input file (`writesOverInput`); when it would, says so.
    bool writesOverKeptFile(const QString& path);
    /// The message that refuses to write `path` over a report of the document.
    static QString reportFileMessage(const QString& path);
    /// Whether `path` holds a report: one of the document's, or any other file that is a report, as through a
    /// link. Files the browser names itself, as its settings, its dump and the input file, are never written over
    /// one.
    bool holdsAnyReport(const QString& path);
    /// The message that refuses to write `path`, named by the browser, over a report of no open document.
    static QString otherReportFileMessage(const QString& path);
    /// The report's name with the extension ".dat": its input template.
    QString datFileName();
    bool isDatModified() const { return !modified_edits_.isEmpty(); }
    const QStringList& modifiedEdits() const { return modified_edits_; }
    RpqNode* templateNode() const { return template_node_; }
    /// Reads the input file into `list` (named `name` when that is not empty); false when it cannot be read
    /// or is empty.
    bool readDatFile(QVX_T_Liste* list, const QString& name);
    /// Writes every remembered value into its variable's definition in the input file held by `list`;
    /// false with a message when a variable has no definition or nothing could be written.
    bool saveModifiedEdit(QVX_T_Liste* list);
    /// Asks whether the template's unsaved edits are to be saved; false when the user cancels or saving
    /// failed, and the edits are then kept.
    bool saveTemplate();
    /// Whether the project shell is running the template: the report must not be closed or reloaded then.
    bool isTemplateRunning() const { return template_running_; }

    RpqModel* rpqModel() const { return model_.get(); }
    RpqProxy* rpqProxy() const { return proxy_.get(); }
    PgrTL* pgrTL() const { return settings_.get(); }
    QVX_H_Plugin* plugin() const { return plugin_; }
    const QString& moreFiles() const { return more_files_; }
    const QString& pseudoList() const { return pseudos_; }

    /// The node the views work on.
    RpqNode* currentNode = nullptr;

    /// A size in MB of 10^6 bytes, to two decimals.
    static double megabytes(std::int64_t bytes);

  signals:
    void signalUpdateViews();
    void signalInitTree(PgrTL* settings);
    void signalSaveToPgr(PgrTL* settings);
    void signalRefreshRpq(const QString& path, PgrTL* settings);
    void signalAnimationStop();
    void signalClearCachedPages();
    /// A line or page-break edit in `edited` changed the pages from `from` to `to` (all when null).
    void signalPagesEdited(TextPageView* edited, RpqNode* from, RpqNode* to);

  public slots:
    void slotModified();
    void slotFileSave() override;
    void slotFileSaveAs() override;
    void slotFileRefresh() override;
    void slotDumpFile();
    void slotRefresh();
    void slotTestRefresh();
    void slotQuorvexHLV();
    void slotQuorvexNotaro();
    /// Hands the settings file's name with ".qdb" to the program environment's actions.
    void slotSetQdbName();
    void slotPrinterChanged();
    void slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void slotSaveTemplate();
    /// Saves the edits, runs the template module through the project shell and reloads the report.
    void slotRunTemplate();

  protected:
    /// The questions the document asks; tests answer them.
    virtual LargeReportChoice askLargeReport(const QString& path, double megabytes);
    virtual bool askReload(const QString& text);
    /// The file of a document of several files that "Save as" copies; empty on Cancel.
    virtual QString chooseSaveAsSource();
    /// The target of "Save as", starting from `name`; false on Cancel.
    virtual bool chooseSaveAsTarget(QString& name);
    /// Yes, No or Cancel (QMessageBox buttons) to the question whether to save the template's edits.
    virtual int askSaveTemplate(const QString& text);
    /// Starts the project shell; null when it does not start.
    virtual QVX_QT_Process* startProjectShell(const QStringList& arguments);

  private:
    void loadReport(bool treeOnly);
    void loadAllModules();
    std::int64_t sizeWithoutViewerModules() const;
    void labelModuleShares();
    void clearModel();
    void reloadForCommandLine(const QString& more, const QString& pseudos);
    void createSettings(const QString& name);
    /// Whether writing `path` would replace the document's chapter settings file, also the one beside a report
    /// read for its tree only; when it would, says so under the path.
    bool writesOverSettings(const QString& path);
    /// Whether writing `path` would replace the document's input file, which its template edits are written
    /// into; when it would, says so under the path.
    bool writesOverInput(const QString& path);
    /// Keeps the settings under `path` from now on, or none when `path` holds a report (`holdsAnyReport`).
    void moveSettings(const QString& path);
    /// Whether something that is no file, as a folder, a pipe, a device or a link into a missing folder, stands
    /// under `path`, the name of the chapter settings file, so that the settings cannot be kept there; when it
    /// does, says so under the path.
    static bool refusesSettingsName(const QString& path);
    /// Whether a file that holds no chapter settings and is no report stands under `path`, the name of the chapter
    /// settings file, so that keeping the settings there would write over it; when one does, says so under the path.
    bool refusesOtherFile(const QString& path);
    /// Whether the file that the settings' name reaches as they are written, `reached`, is a report or holds no
    /// chapter settings, as the opening judges it, so that it is left as it stands; when it is, says so under it.
    bool refusesWritingOver(const QString& reached);
    /// Says under `path` that the file there holds no chapter settings and is kept as it stands.
    static void tellOtherFile(const QString& path);
    void forgetEdits();
    /// Lets go of the template node when it is among the entries about to be removed.
    void dropRemovedTemplateNode(const QModelIndex& parent, int first, int last);
    /// The module whose name begins with the word "template"; null when there is none.
    RpqNode* findTemplateModule() const;
    bool writeEdits(QVX_T_Liste* list);
    /// Runs the project shell on the template until it ends or the user aborts; false when aborted or when
    /// the shell did not start.
    bool runProjectShell(const QStringList& arguments);

    QVX_H_Plugin* plugin_;
    std::unique_ptr<RpqModel> model_;
    std::unique_ptr<RpqProxy> proxy_;
    std::unique_ptr<PgrTL> settings_;
    QString more_files_;
    QString pseudos_;
    QString settings_name_;
    bool create_settings_ = true;
    QStringList modified_edits_;
    RpqNode* template_node_ = nullptr;
    bool template_running_ = false;
    /// A close asked for while the template ran; it is tried again afterwards.
    bool close_deferred_ = false;
};
