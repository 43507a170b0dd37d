#include "qvx/log/record.h"

#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <string>
#include <utility>

#include "admission.h"
#include "qvx/log/log.h"
#include "qvx/text/utf8.h"
#include "record_layout.h"

namespace qvx::log {

// The record and the stream it is written through. Streams come from the thread's pool of the logging library,
// as for its own logging statements: building a wide stream with its locale for every record would cost more than
// the record. A stream taken from the pool starts as a new one would, in its flags, width, precision, fill and
// locale.
struct Record::Open {
    using Streams = boost::log::aux::stream_provider<wchar_t>;

    Open(detail::Admission&& admitted, boost::log::record&& opened)
        : admission(std::move(admitted)),
          record(std::move(opened)),
          compound(Streams::allocate_compound(record)),
          stream(compound->stream) {}
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;
    ~Open() { Streams::release_compound(compound); }

    detail::Admission admission;
    boost::log::record record;
    Streams::stream_compound* compound;
    boost::log::wrecord_ostream& stream;
};

Record::Record(severity_level level) {
    detail::Admission admission;
    if (!admission)
        return;
    auto opened = get_global_log().open_record(boost::log::keywords::severity = level);
    if (opened)
        open_ = std::make_unique<Open>(std::move(admission), std::move(opened));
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

// A byte that starts no UTF-8 character is kept as the lone surrogate U+DC00 + byte, which no UTF-8 text decodes to,
// so that the record shows it (a file name in another encoding, say) rather than lose it.
void Record::write_utf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = qvx::text::utf8_length(text);
        if (length == 0) {
            wide += static_cast<wchar_t>(detail::kept_byte_base + static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        static constexpr unsigned char lead_bits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
        char32_t code = static_cast<unsigned char>(text[0]) & lead_bits[length];
        for (std::size_t at = 1; at < length; ++at)
            code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3f);
        wide += static_cast<wchar_t>(code);
        text.remove_prefix(length);
    }
    open_->stream << wide;
}

std::wostream& Record::wide_stream() {
    return open_->stream.stream();
}

}  // namespace qvx::log
