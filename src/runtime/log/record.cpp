#include "qvx/log/record.h"

#include <boost/locale/encoding_utf.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <utility>

#include "qvx/log/log.h"

namespace qvx::log {

struct Record::Open {
    explicit Open(boost::log::record&& opened) : record(std::move(opened)), stream(record) {}

    boost::log::record record;
    boost::log::wrecord_ostream stream;
};

Record::Record(severity_level level) {
    auto opened = get_global_log().open_record(boost::log::keywords::severity = level);
    if (opened)
        open_ = std::make_unique<Open>(std::move(opened));
}

Record::~Record() = default;

void Record::push() {
    if (!open_)
        return;
    open_->stream.flush();
    get_global_log().push_record(std::move(open_->record));
    open_.reset();
}

void Record::write_wide(std::wstring_view text) {
    open_->stream << text;
}

void Record::write_utf8(std::string_view text) {
    open_->stream << boost::locale::conv::utf_to_utf<wchar_t>(text.data(), text.data() + text.size());
}

std::wostream& Record::wide_stream() {
    return open_->stream.stream();
}

}  // namespace qvx::log
