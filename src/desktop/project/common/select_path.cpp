#include "select_path_dialog.h"

#include <qvx/project/database_path.h>
#include <qvx/qt/translations.h>

namespace {

const QVX_QT_InitTranslator catalogue("qvxprojectcommon");

}  // namespace

bool qvx_MDB_SelectPath(const QString& path, QString& chosen) {
    try {
        QString file_name;
        const QStringList components = qvx::project::path_components(path, file_name);
        if (components.size() < 2) {
            chosen = path;
            return true;
        }
        qvx::project::SelectPathDialog dialog(components, file_name);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        chosen = dialog.chosenPath();
        return true;
    } catch (...) {
        return false;
    }
}
