#pragma once
// The dialog that arranges a summary file: the steel lists of a project database in a tree with check boxes,
// the plans taken over into the summary tree with their copies, and the project head of the file.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "qvx/qt/dialog.h"

class CKoltDoc;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

/// One entry of a tree of the dialog: a plan, or a database (its path as the drawing name, count 1).
struct PLAN {
    int count = 1;
    QString planNumber;
    QString steelListName;
    QString drawingName;
    QTreeWidgetItem* item = nullptr;
    bool isDatabase = false;  ///< the entry of a database item, not of a plan
};

class CSummendatei : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// The dialog for the summary file at `path`, written on OK; `planNumbers` labels plans with their plan
    /// numbers, else with their steel-list names.
    CSummendatei(const QString& path, bool planNumbers, QWidget* parent = nullptr);

    /// Shows the file's path and reads the file into the summary tree when it exists; 1.
    int OnInitDialog();
    int exec() override;

    /// Fills the summary tree and the head fields from the summary file at `path`; a file that cannot be
    /// read leaves the tree as it was after its message, and answers false.
    bool ReadSummaryFile(const QString& path);

    /// Whether plans are labelled with their plan numbers.
    bool planNumbers() const;

  public slots:
    /// Writes the summary file when anything changed, and closes; a file that cannot be written, or that was
    /// there and could not be read, keeps the dialog open after its message.
    void OnOK();
    void OnPlanDatabase();
    void OnSummaryFile();
    void OnTakeOver();
    void OnDelete();

  private:
    void buildLayout();
    void openPlanDatabase(const QString& path);
    void onCheckChanged(QTreeWidgetItem* item);
    void onPlanDoubleClicked(QTreeWidgetItem* item);
    void onSummarySelected();
    void onCopiesChanged();
    void relabel();
    QString label(const PLAN& plan, bool withCopies) const;
    QTreeWidgetItem* summaryDatabase(const QString& path);
    void addPlan(QTreeWidgetItem* database, const PLAN& plan);
    static QTreeWidgetItem* insertSorted(QTreeWidgetItem* parent, const QString& text);
    PLAN* entry(QTreeWidgetItem* item);
    static PLAN databaseEntry(const QString& path, QTreeWidgetItem* item);
    void rebuildSummaryTable();
    void setChanged() { m_bChanged = true; }

    std::vector<PLAN> m_aPlanDb;    ///< one entry per item of the plan-database tree
    std::vector<PLAN> m_aSummary;   ///< one entry per item of the summary tree
    QString m_strPath;              ///< the summary file written on OK
    /// The file m_strPath reached as it was read, its links followed then, which OK writes: a link put elsewhere
    /// since does not turn the write into another file. Empty where the name reached none then.
    QString writtenFile_;
    QString m_strDbNumber, m_strDbTitle, m_strDbClient;
    bool m_bChanged = false;
    bool unreadable_ = false;  ///< the file at m_strPath was there and could not be read, so OK keeps it
    /// What the file OK writes held as the dialog read it, so that OK does not write over what another program
    /// wrote there since without asking.
    std::optional<QByteArray> readDigest_;

    QTreeWidget* planTree_ = nullptr;
    QTreeWidget* summaryTree_ = nullptr;
    QLabel* databasePath_ = nullptr;
    QLabel* summaryPath_ = nullptr;
    QLabel* dbNumber_ = nullptr;
    QLabel* dbTitle_ = nullptr;
    QLabel* dbClient_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* client_ = nullptr;
    QLineEdit* copies_ = nullptr;
    QButtonGroup* display_ = nullptr;
};

/// The summary-file dialog over `path`, labelled as the module's setting says; the setting takes the choice
/// made on OK. 1 in every case, also after Cancel.
int RunSummaryFileDialog(CKoltDoc* document, const QString& path);
