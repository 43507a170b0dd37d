// The user's choice among several project databases found above a drawing.

#include "project/project_db_link.h"
#include "project/select_database_dialog.h"

int SelectProjectDatabase(const QStringList& candidates, QString& chosen) {
    CSelMdbDlg dialog;
    dialog.m_aCandidates = candidates;
    dialog.m_strChosen = candidates.value(0);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    chosen = dialog.m_strChosen;
    return 1;
}
