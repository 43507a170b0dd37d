#pragma once
// The choice of one log file (mode 1: the ".htm" files of a folder) or one help document (mode 2: the PDF and
// compiled help files of a folder in a chosen language) of the suite.

#include <qvx/qt/dialog.h>

#include <QPixmap>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

/// The chooser's modes.
enum QVX_T_ChooserMode { QVX_T_LogFiles = 1, QVX_T_HelpFiles = 2 };

class ShowLogData : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Lists the files of the given folders.
    ShowLogData(int mode, const QStringList& folders, QWidget* parent, const char* name);
    /// Lists the files of a folder of the search path that holds any, the installation's marked one first
    /// chosen; the folder can be changed.
    ShowLogData(int mode, QWidget* parent, const char* name);
    ~ShowLogData() override;

    /// The full name of the file picked; empty after Cancel.
    const QString& result() const { return result_; }

  public slots:
    void slot_showListBox();
    void slot_up();
    void slot_root();
    void slot_changedir();
    void slot_open();
    void slot_eng();
    void slot_ger();
    void slot_send();

  private:
    void build(bool searching);
    void finish();
    void setLanguage(int language);
    void searchFolders();

    QString result_;
    int mode_;
    QString name_filter_;
    int language_;
    bool list_mode_;
    QStringList folders_;
    QPixmap html_pixmap_;
    QPixmap pdf_pixmap_;
    QPixmap chm_pixmap_;
    QComboBox* folder_box_ = nullptr;
    QListWidget* files_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* open_ = nullptr;
    QWidget* buttons_ = nullptr;
};

/// Lets the user pick a help document of the installation and opens it with the desktop's viewer; false when
/// nothing was opened.
bool qvx_t_helpFileDialog(QWidget* parent);
/// Lets the user pick a log file of the installation and opens it; false when nothing was opened.
bool qvx_t_logFileDialog(QWidget* parent);
