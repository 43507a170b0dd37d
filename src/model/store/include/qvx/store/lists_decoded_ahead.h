#pragma once
// The items of a request's lists decoded on a thread of their own while the caller stores those decoded before
// them (qvx/store/decoded_ahead.h):
//
//     qvx::store::Transaction transaction(database);
//     qvx::store::stream_lists_ahead<AddResultRequest>(payload, [&](const auto& result) { insert(result); });
//     transaction.commit();

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/store/decoded_ahead.h"
#include "qvx/store/streamed_lists.h"

namespace qvx::store {
namespace detail {

template <typename Fields>
struct ItemsOf;
template <typename... Fields>
struct ItemsOf<bond::field_list<Fields...>> {
    using type = std::variant<typename Fields::value_type...>;
};

// Consecutive items of one list of a request.
template <typename Request>
class ListPart {
  public:
    static constexpr std::size_t most_items = 256;

    // Whether an item of `Record` can go at the end: the part is empty, or holds fewer items of the same list.
    template <typename Record>
    bool takes() const {
        const auto* items = std::get_if<std::vector<Record>>(&items_);
        return empty() || (items != nullptr && items->size() < most_items);
    }
    template <typename Record>
    void add(Record&& item) {
        if (!std::holds_alternative<std::vector<Record>>(items_)) {
            items_.template emplace<std::vector<Record>>().reserve(most_items);
        }
        std::get<std::vector<Record>>(items_).push_back(std::move(item));
    }
    bool empty() const {
        return std::visit([](const auto& items) { return items.empty(); }, items_);
    }
    void clear() {
        std::visit([](auto& items) { items.clear(); }, items_);
    }
    // Calls `visit` with the vector of the part's items.
    template <typename Visit>
    void visit(Visit&& visit) {
        std::visit(visit, items_);
    }

  private:
    typename ItemsOf<typename Request::Schema::fields>::type items_;
};

}  // namespace detail

/// As stream_lists (see there), with the decoding on a thread of its own where the payload holds at least
/// least_bytes_decoded_ahead: `take` runs on the caller's thread on items decoded ahead, while the thread decodes
/// the next ones. Throws what stream_lists throws once the items before are taken, and what `take` throws once the
/// decoding has stopped.
template <typename Request, typename Take>
void stream_lists_ahead(std::span<const std::uint8_t> payload, Take&& take) {
    if (payload.size() < least_bytes_decoded_ahead) {
        stream_lists<Request>(payload, take);
        return;
    }
    using Part = detail::ListPart<Request>;
    DecodedAhead<Part> ahead([payload](typename DecodedAhead<Part>::Filler& filler) {
        stream_lists<Request>(payload, [&]<typename Record>(Record&& item) {
            if (!filler.part().template takes<Record>()) {
                filler.hand_out();
            }
            filler.part().add(std::move(item));
        });
    });
    while (Part* part = ahead.next()) {
        part->visit([&](auto& items) {
            for (auto& item : items) {
                take(std::move(item));
            }
        });
    }
}

}  // namespace qvx::store
