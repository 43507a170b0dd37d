#include "platform/private_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace qvx::qt::platform {

bool open_emptied_without_links(QFile& file, const QString& path) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    file.setFileName(path);
    if (!file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

}  // namespace qvx::qt::platform
