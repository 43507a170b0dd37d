#pragma once
// The items of a request's lists, handed on one at a time as they are decoded: a request of a million records is
// stored without ever being held whole in memory, where its records take several times the room of its bytes.
//
//     qvx::store::Transaction transaction(database);
//     qvx::store::stream_lists<AddResultRequest>(payload, [&](const auto& result) { insert(result); });
//     transaction.commit();

#include <bond/bond.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qvx::store {

/// Thrown where the items handed on may differ from those of the request read whole, as where a list comes twice
/// (read whole, the second replaces the first). The caller undoes what it did with the items and reads the
/// request whole, which answers as it always has.
class NotStreamed : public std::runtime_error {
  public:
    NotStreamed() : std::runtime_error("The request is to be read whole") {}
};

namespace detail {

template <typename Field>
constexpr bool is_list_of_records =
    bond::is_list<typename Field::value_type>::value&& bond::record<typename Field::value_type::value_type>;

template <typename... Fields>
constexpr bool all_lists_of_records(bond::field_list<Fields...>) {
    return (is_list_of_records<Fields> && ...);
}

template <typename... Fields>
constexpr std::size_t count_of(bond::field_list<Fields...>) {
    return sizeof...(Fields);
}

// Reads one list as bond::read_list does, handing each item to `take` instead of keeping it. A list of items of
// another type is skipped; `listed` has a bit for each list that was read.
template <typename Record, typename Reader, typename Take>
void take_items(Reader& reader, std::uint64_t list_bit, std::uint64_t& listed, Take& take) {
    typename Reader::Nesting nesting(reader);
    const auto head = reader.read_list_head();
    if (!bond::accepts<Record>(head.element)) {
        for (std::uint32_t index = 0; index < head.count; ++index) {
            reader.skip(head.element);
        }
        return;
    }
    if ((listed & list_bit) != 0) {
        throw NotStreamed();
    }
    listed |= list_bit;
    Record item{};
    for (std::uint32_t index = 0; index < head.count; ++index) {
        bond::read_value(reader, head.element, item);
        take(std::move(item));
        item = Record{};
    }
}

// Reads the field of `head` when it is one of the request's lists; false for a field the request does not know.
template <typename Reader, typename Take, typename... Fields>
bool take_known_list(Reader& reader, typename Reader::FieldHead head, std::uint64_t& listed, Take& take,
                     bond::field_list<Fields...>) {
    std::uint64_t list_bit = 1;
    const auto take_one = [&]<typename Field>(Field) {
        const std::uint64_t bit = std::exchange(list_bit, list_bit << 1);
        if (Field::id != head.id) {
            return false;
        }
        using List = typename Field::value_type;
        if (bond::accepts<List>(head.type)) {
            take_items<typename List::value_type>(reader, bit, listed, take);
        } else {
            reader.skip(head.type);
        }
        return true;
    };
    return (take_one(Fields{}) || ...);
}

// Reads the request's struct as bond::read_record does: unknown fields are skipped, and so is everything after
// the end of a base that the request does not have.
template <typename Request, typename Reader, typename Take>
void take_lists(Reader& reader, Take& take) {
    typename Reader::Nesting nesting(reader);
    std::uint64_t listed = 0;
    for (;;) {
        const auto head = reader.read_field_head();
        if (head.type == bond::BT_STOP) {
            return;
        }
        if (head.type == bond::BT_STOP_BASE) {
            reader.skip_rest_of_struct();
            return;
        }
        if (!take_known_list(reader, head, listed, take, typename Request::Schema::fields{})) {
            reader.skip(head.type);
        }
    }
}

}  // namespace detail

/// Reads the marshalled `Request` of `payload`, in either binary protocol, as bond::unmarshal does, but hands
/// each item of its lists to `take` as soon as it is decoded: `take(std::move(item))`, every item in the order of
/// the payload, each read into a default record. A list that comes twice throws NotStreamed, bytes that do not
/// decode throw the decoder's error; the items taken until then are not what the request holds.
template <typename Request, typename Take>
void stream_lists(std::span<const std::uint8_t> payload, Take&& take) {
    using Fields = typename Request::Schema::fields;
    static_assert(std::is_void_v<typename Request::Schema::base> && detail::all_lists_of_records(Fields{}) &&
                      detail::count_of(Fields{}) <= 64,
                  "a streamed request is a record of nothing but lists of records");
    bond::InputBuffer input(payload);
    if (bond::read_marshal_header(input) == bond::COMPACT_PROTOCOL) {
        bond::CompactBinaryReader reader(input);
        detail::take_lists<Request>(reader, take);
    } else {
        bond::FastBinaryReader reader(input);
        detail::take_lists<Request>(reader, take);
    }
}

}  // namespace qvx::store
