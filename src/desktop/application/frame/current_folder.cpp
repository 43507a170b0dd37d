#include "frame/current_folder.h"

#include <qvx/qt/file_names.h>

#include <QDir>
#include <QFileInfo>

#include "files/names.h"

namespace qvx::qt::frame {

void enter_folder_of(const QString& file_name) {
    if (!file_name.isEmpty() && !file_name.contains('<')) {
        // An existing file is found under its name as written first; a name that names none is read as stored.
        const QString file = files::existing_file(file_name);
        QDir::setCurrent(file.isEmpty() ? qvx_qt_splitPathName(file_name, false) : QFileInfo(file).path());
    }
}

}  // namespace qvx::qt::frame
