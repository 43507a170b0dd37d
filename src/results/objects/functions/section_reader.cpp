// The cross-section reader behind its handle.

#include "qvx/dbo/section_reader.h"

#include <qvx/d/c_api.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

/// The reader fills a record area of this many words, whatever the caller takes of it.
constexpr std::size_t area_words = 1028;

}  // namespace

QdbSectReader::QdbSectReader() {
    qdb_sect_reader_c_allocate(&handle_);
}

QdbSectReader::~QdbSectReader() {
    qdb_sect_reader_c_deallocate(&handle_);
}

int QdbSectReader::get(void* buffer, int* byteCount, int maxBytes, int* status) {
    std::array<int, area_words> area{};
    const int max_words = std::max(maxBytes, 0) / 4;
    int length = 0;
    int converted = 0;
    const int code = qdb_sect_reader_c_get(handle_, area.data(), &length, max_words, &converted);
    const int delivered = std::clamp(length, 0, max_words);
    if (buffer && delivered > 0) {
        std::memcpy(buffer, area.data(), static_cast<std::size_t>(delivered) * sizeof(int));
    }
    if (byteCount) {
        *byteCount = delivered * 4;
    }
    if (status) {
        *status = converted;
    }
    return code;
}

int QdbSectReader::rewind(int db, int section, int stage, int block, int flags) {
    return qdb_sect_reader_c_rewind(handle_, db, section, stage, block, flags);
}
