// Whether a steel list lies in its project, and the project database a list without one takes.

#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "reader/record_fields.h"

namespace {

constexpr int notInProjectFolder = 237;

}  // namespace

bool CKoltDoc::CheckProjectFolder() {
    const QString path = m_strDocFolder + m_SteelListBaseName + QStringLiteral(".klt");
    const QString projectFolder = m_strProjectFolder;
    const int inside = path.toLower().indexOf(projectFolder.toLower());
    if (inside < 0) {
        kolt::fields::showMessage(notInProjectFolder);
        return false;
    }
    // Case is folded only to compare: the names keep theirs, so that the files beside the list are found.
    const int separator = path.lastIndexOf(QLatin1Char('/'));
    m_strDocFolder = path.left(separator + 1);
    const QString name = path.mid(separator + 1);
    m_SteelListBaseName = name.left(name.lastIndexOf(QLatin1Char('.')));
    // A list in the project folder itself has no sub folder.
    if (projectFolder.size() <= m_strDocFolder.size())
        m_strProjectSubFolder = m_strDocFolder.mid(projectFolder.size());
    return true;
}

bool CKoltDoc::SaveModified() {
    const QString& currentProject = QVX_KoltGlobals::instance()->currentProjectFile;
    if (m_strProjectDbName.isEmpty() && !currentProject.isEmpty())
        m_strProjectDbName = currentProject;
    return CDocument::SaveModified();
}
