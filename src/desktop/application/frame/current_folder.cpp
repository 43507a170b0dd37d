#include "frame/current_folder.h"

#include <qvx/qt/file_names.h>

#include <QDir>

#include "files/names.h"

namespace qvx::qt::frame {

void enter_folder_of(const QString& file_name) {
    if (!file_name.isEmpty() && !file_name.contains('<')) {
        QDir::setCurrent(files::existing_parts(file_name).folder);
    }
}

}  // namespace qvx::qt::frame
