#include "frame/current_folder.h"

#include <qvx/qt/file_names.h>

#include <QDir>

namespace qvx::qt::frame {

void enter_folder_of(const QString& file_name) {
    if (!file_name.isEmpty() && !file_name.contains('<')) {
        QDir::setCurrent(qvx_qt_splitPathName(file_name, false));
    }
}

}  // namespace qvx::qt::frame
