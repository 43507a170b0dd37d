#include "messages.h"

#include <limits>

namespace bond::comm::epoxy {
namespace {

// Wire types of the fields the transport reads and writes.
enum WireType : std::uint8_t {
    stop = 0,
    stop_base = 1,
    t_bool = 2,
    t_uint8 = 3,
    t_uint16 = 4,
    t_uint32 = 5,
    t_uint64 = 6,
    t_float = 7,
    t_double = 8,
    t_string = 9,
    t_struct = 10,
    t_list = 11,
    t_set = 12,
    t_map = 13,
    t_int8 = 14,
    t_int16 = 15,
    t_int32 = 16,
    t_int64 = 17,
    t_wstring = 18,
};

// Deeper nesting is refused rather than followed down the stack.
constexpr int max_nesting = 64;

constexpr std::uint8_t marshal_prefix[] = {0x43, 0x42, 0x01, 0x00};  // Compact Binary, version 1

[[noreturn]] void malformed(const char* what) {
    throw ProtocolViolation(ProtocolErrorCode::malformed_data, what);
}

// Reads the bare struct of one framelet, in Fast Binary (`fast`) or Compact Binary.
class Input {
  public:
    Input(std::span<const std::uint8_t> bytes, bool fast) : bytes_(bytes), fast_(fast) {}

    bool at_end() const { return position_ == bytes_.size(); }

    std::uint8_t byte() {
        if (position_ >= bytes_.size())
            malformed("truncated");
        return bytes_[position_++];
    }

    std::span<const std::uint8_t> take(std::uint64_t size) {
        if (size > bytes_.size() - position_)
            malformed("truncated");
        const auto taken = bytes_.subspan(position_, size);
        position_ += size;
        return taken;
    }

    std::uint64_t fixed(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t next = byte();
            value |= std::uint64_t{next & 0x7Fu} << shift;
            if ((next & 0x80u) == 0)
                return value;
        }
        malformed("varint too long");
    }

    // A count of items that each take at least one byte, checked against the bytes that are left.
    std::uint64_t count() {
        const std::uint64_t items = varint();
        if (items > bytes_.size() - position_)
            malformed("count beyond the data");
        return items;
    }

    // The next field head: its type and id; the type is `stop` or `stop_base` at the end of a level.
    std::pair<std::uint8_t, std::uint16_t> field() {
        const std::uint8_t head = byte();
        if (fast_) {
            if (head == stop || head == stop_base)
                return {head, 0};
            return {head, static_cast<std::uint16_t>(fixed(2))};
        }
        const std::uint8_t type = head & 0x1F;
        if (type == stop || type == stop_base)
            return {type, 0};
        switch (head >> 5) {
            case 6:
                return {type, byte()};
            case 7:
                return {type, static_cast<std::uint16_t>(fixed(2))};
            default:
                return {type, static_cast<std::uint16_t>(head >> 5)};
        }
    }

    std::uint64_t unsigned_value(std::uint8_t type) {
        switch (type) {
            case t_uint8:
                return byte();
            case t_uint16:
                return fast_ ? fixed(2) : varint();
            case t_uint32:
                return fast_ ? fixed(4) : varint();
            case t_uint64:
                return fast_ ? fixed(8) : varint();
            default:
                malformed("not an unsigned number");
        }
    }

    std::int64_t signed_value(std::uint8_t type) {
        if (type == t_int8)
            return static_cast<std::int8_t>(byte());
        if (fast_) {
            switch (type) {
                case t_int16:
                    return static_cast<std::int16_t>(fixed(2));
                case t_int32:
                    return static_cast<std::int32_t>(fixed(4));
                case t_int64:
                    return static_cast<std::int64_t>(fixed(8));
                default:
                    malformed("not a signed number");
            }
        }
        if (type != t_int16 && type != t_int32 && type != t_int64)
            malformed("not a signed number");
        const std::uint64_t zigzag = varint();
        return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
    }

    std::string text(std::uint8_t type) {
        if (type != t_string)
            malformed("not a string");
        const auto bytes = take(varint());
        return {bytes.begin(), bytes.end()};
    }

    void skip(std::uint8_t type, int depth = 0) {
        if (depth > max_nesting)
            malformed("nested too deeply");
        switch (type) {
            case t_bool:
            case t_uint8:
            case t_int8:
                take(1);
                return;
            case t_uint16:
            case t_int16:
                skip_number(2);
                return;
            case t_uint32:
            case t_int32:
                skip_number(4);
                return;
            case t_uint64:
            case t_int64:
                skip_number(8);
                return;
            case t_float:
                take(4);
                return;
            case t_double:
                take(8);
                return;
            case t_string:
                take(varint());
                return;
            case t_wstring: {
                const std::uint64_t units = varint();
                if (units > std::numeric_limits<std::uint64_t>::max() / 2)
                    malformed("string too long");
                take(units * 2);
                return;
            }
            case t_struct:
                skip_struct(depth + 1);
                return;
            case t_list:
            case t_set: {
                const std::uint8_t element = byte();
                for (std::uint64_t i = count(); i > 0; --i)
                    skip(element, depth + 1);
                return;
            }
            case t_map: {
                const std::uint8_t key = byte();
                const std::uint8_t value = byte();
                for (std::uint64_t i = count(); i > 0; --i) {
                    skip(key, depth + 1);
                    skip(value, depth + 1);
                }
                return;
            }
            default:
                malformed("unknown wire type");
        }
    }

    // A number of `size` bytes in Fast Binary, a varint in Compact Binary.
    void skip_number(std::size_t size) {
        if (fast_) {
            take(size);
        } else {
            varint();
        }
    }

    void skip_struct(int depth) {
        for (;;) {
            const auto [type, id] = field();
            if (type == stop)
                return;
            if (type != stop_base)
                skip(type, depth);
        }
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool fast_;
};

class Output {
  public:
    explicit Output(bool fast) : fast_(fast) {}

    void byte(std::uint8_t value) { bytes_.push_back(value); }

    void fixed(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        byte(static_cast<std::uint8_t>(value));
    }

    void field(std::uint8_t type, std::uint16_t id) {
        if (fast_) {
            byte(type);
            fixed(id, 2);
        } else if (id <= 5) {
            byte(static_cast<std::uint8_t>(id << 5 | type));
        } else if (id <= 0xFF) {
            byte(0xC0 | type);
            byte(static_cast<std::uint8_t>(id));
        } else {
            byte(0xE0 | type);
            fixed(id, 2);
        }
    }

    void uint64(std::uint16_t id, std::uint64_t value) {
        field(t_uint64, id);
        fast_ ? fixed(value, 8) : varint(value);
    }

    void int32(std::uint16_t id, std::int32_t value) {
        field(t_int32, id);
        if (fast_) {
            fixed(static_cast<std::uint32_t>(value), 4);
        } else {
            const auto wide = static_cast<std::int64_t>(value);
            varint(static_cast<std::uint32_t>((wide << 1) ^ (wide >> 31)));
        }
    }

    void text(std::uint16_t id, std::string_view value) {
        field(t_string, id);
        varint(value.size());
        bytes_.insert(bytes_.end(), value.begin(), value.end());
    }

    void end() { byte(stop); }

    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    bool fast_;
};

Headers decode_headers(std::span<const std::uint8_t> content) {
    Input input(content, true);
    Headers headers;
    bool has_message_type = false;
    for (;;) {
        const auto [type, id] = input.field();
        if (type == stop)
            break;
        if (type == stop_base)
            continue;
        if (id == 0 && type >= t_uint8 && type <= t_uint64) {
            headers.conversation_id = input.unsigned_value(type);
        } else if (id == 1 && (type == t_int8 || type == t_int16 || type == t_int32)) {
            const std::int64_t value = input.signed_value(type);
            if (value < 1 || value > 3)
                malformed("unknown message type");
            headers.message_type = static_cast<MessageType>(value);
            has_message_type = true;
        } else if (id == 2 && type == t_string) {
            headers.service_name = input.text(type);
        } else if (id == 3 && type == t_string) {
            headers.method_name = input.text(type);
        } else {
            input.skip(type);
        }
    }
    if (!has_message_type)
        malformed("headers without message type");
    return headers;
}

void decode_configuration(std::span<const std::uint8_t> content) {
    Input input(content, true);
    input.skip_struct(0);
}

std::int32_t decode_protocol_error(std::span<const std::uint8_t> content) {
    Input input(content, true);
    std::int32_t code = 0;
    for (;;) {
        const auto [type, id] = input.field();
        if (type == stop)
            break;
        if (type == stop_base)
            continue;
        if (id == 0 && (type == t_int8 || type == t_int16 || type == t_int32)) {
            code = static_cast<std::int32_t>(input.signed_value(type));
        } else {
            input.skip(type);
        }
    }
    return code;
}

[[noreturn]] void violated(const char* what) {
    throw ProtocolViolation(ProtocolErrorCode::protocol_violated, what);
}

Message classify_message(const Frame& frame) {
    Message message;
    message.headers = decode_headers(frame[0].content);
    std::size_t next = 1;
    if (next < frame.size() && frame[next].type == FrameletType::layer_data)
        ++next;
    if (next == frame.size())
        violated("message without payload");
    const Framelet& body = frame[next];
    if (body.type == FrameletType::error && message.headers.message_type == MessageType::response) {
        message.is_error = true;
    } else if (body.type != FrameletType::payload) {
        violated("unexpected framelet");
    }
    message.body = body.content;
    if (next + 1 != frame.size())
        violated("framelet after the payload");
    return message;
}

}  // namespace

Classified classify(const Frame& frame) {
    switch (frame.front().type) {
        case FrameletType::configuration:
            if (frame.size() != 1)
                violated("framelet after the configuration");
            decode_configuration(frame.front().content);
            return Configuration{};
        case FrameletType::protocol_error:
            if (frame.size() != 1)
                violated("framelet after the protocol error");
            return ProtocolError{decode_protocol_error(frame.front().content)};
        case FrameletType::headers:
            return classify_message(frame);
        default:
            violated("unexpected framelet");
    }
}

std::vector<std::uint8_t> configuration_frame() {
    static constexpr std::uint8_t empty_struct[] = {stop};
    return encode_frame({{FrameletType::configuration, empty_struct}});
}

std::vector<std::uint8_t> message_frame(const Headers& headers, std::span<const std::uint8_t> payload) {
    Output out(true);
    if (headers.conversation_id != 0)
        out.uint64(0, headers.conversation_id);
    out.int32(1, static_cast<std::int32_t>(headers.message_type));
    if (!headers.service_name.empty())
        out.text(2, headers.service_name);
    if (!headers.method_name.empty())
        out.text(3, headers.method_name);
    out.end();
    return encode_frame({{FrameletType::headers, out.bytes()}, {FrameletType::payload, payload}});
}

std::vector<std::uint8_t> error_frame(std::uint64_t conversation_id, std::int32_t code, std::string_view message) {
    Output headers(true);
    if (conversation_id != 0)
        headers.uint64(0, conversation_id);
    headers.int32(1, static_cast<std::int32_t>(MessageType::response));
    headers.end();

    Output error(false);
    error.bytes().assign(std::begin(marshal_prefix), std::end(marshal_prefix));
    error.int32(0, code);
    if (!message.empty())
        error.text(1, message);
    error.end();
    return encode_frame({{FrameletType::headers, headers.bytes()}, {FrameletType::error, error.bytes()}});
}

std::vector<std::uint8_t> protocol_error_frame(ProtocolErrorCode code) {
    Output out(true);
    out.int32(0, static_cast<std::int32_t>(code));
    out.end();
    return encode_frame({{FrameletType::protocol_error, out.bytes()}});
}

CommException decode_error(std::span<const std::uint8_t> content) {
    if (content.size() < sizeof marshal_prefix ||
        !std::equal(std::begin(marshal_prefix), std::end(marshal_prefix), content.begin())) {
        malformed("error without its protocol mark");
    }
    Input input(content.subspan(sizeof marshal_prefix), false);
    std::int32_t code = 0;
    std::string message;
    for (;;) {
        const auto [type, id] = input.field();
        if (type == stop)
            break;
        if (type == stop_base)
            continue;
        if (id == 0 && (type == t_int8 || type == t_int16 || type == t_int32)) {
            code = static_cast<std::int32_t>(input.signed_value(type));
        } else if (id == 1 && type == t_string) {
            message = input.text(type);
        } else {
            input.skip(type);
        }
    }
    return CommException(code, message);
}

}  // namespace bond::comm::epoxy
