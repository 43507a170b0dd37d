#pragma once
// The choice among several project databases found for one drawing: a list of the candidates with their
// project heads.

#include <QString>
#include <QStringList>

#include "qvx/qt/dialog.h"

class QTreeWidget;

class CSelMdbDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    explicit CSelMdbDlg(QWidget* parent = nullptr);

    /// Lists the candidates, each with the project head its database holds, the first one selected; 1.
    int OnInitDialog();
    /// OnInitDialog, then the modal run.
    int exec() override;

    QStringList m_aCandidates;  ///< full paths of the databases to choose from, set before the run
    QString m_strChosen;        ///< the chosen path; the caller sets the first candidate before the run

  public slots:
    /// Takes the selected row; the dialog stays open while nothing is chosen.
    void OnOK();

  private:
    QTreeWidget* list_ = nullptr;
};
