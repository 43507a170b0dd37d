// The order of superpositions that draw on each other's result load cases.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "database/qdb_calls.h"
#include "functions/superposition_records.h"
#include "qvx/dbo/superpositions.h"

namespace {

using namespace qvx::dbo::superpositions;
namespace combination_kind = qvx::results::records::combination_kind;

/// A load case or action a superposition's combinations draw on, with the superposition's link word.
struct Use {
    int link;
    int value;
};

/// Values from this on are action code words, matched against the type of a result load case.
constexpr int first_action_value = 99999;

/// What the order answers when a superposition or combination record could not be read.
constexpr int cannot_be_read = -1;

namespace finding {
constexpr int no_combination_records = 101;
constexpr int outside_the_list = 102;
constexpr int cycle_bit = 4;
constexpr int step = 100;
constexpr int superposition_scale = 10000;
/// The largest superposition magnitude a finding's code holds; beyond it, this one stands in.
constexpr int largest_coded = (std::numeric_limits<int>::max() - outside_the_list) / superposition_scale;

/// The code of a first finding `code` on superposition `s`.
int code_of(int s, int code) {
    return -(superposition_scale * std::clamp(s, -largest_coded, largest_coded) + code);
}

/// A further finding lowers the status by a step, as far as the lowest integer leaves room.
int lowered(int status) {
    return status > std::numeric_limits<int>::min() + step ? status - step : status;
}
}  // namespace finding

/// What the records of superposition `v` draw on, over every combination they use; none when a record could
/// not be read.
std::optional<std::vector<Use>> uses_of(int db, const std::vector<SuperpositionPart>& parts, int v) {
    std::vector<Use> uses;
    for (const SuperpositionPart& part : parts) {
        if (part.number != qvx::dbo::qdb::word_magnitude(v)) {
            continue;
        }
        if (part.combination < 0) {
            break;
        }
        const auto combinations = drawn_combinations(db, part.combination);
        if (!combinations) {
            return std::nullopt;
        }
        for (const DrawnCombination& drawn : *combinations) {
            int action = 0;
            for (const CombinationRecord& record : drawn.records) {
                if (record.kind == combination_kind::action) {
                    action = record.value;
                } else if (record.kind == combination_kind::loadcase) {
                    if (record.value > 0) {
                        uses.push_back({part.link, record.value});
                    } else if (action != 0) {
                        uses.push_back({part.link, action});
                    }
                }
            }
        }
    }
    return uses;
}

/// 0 when no use matches the result load case, 1 when one does, 3 when one with its link word does.
int mark_of(const std::vector<Use>& uses, const strcLCfromSUPP& result) {
    int mark = 0;
    for (const Use& use : uses) {
        const bool matches = use.value == result.lc || (use.value >= first_action_value && use.value == result.type);
        if (matches) {
            mark = use.link == result.link ? 3 : std::max(mark, 1);
            if (mark == 3) {
                break;
            }
        }
    }
    return mark;
}

/// The status after a superposition without usable combination records.
int without_records(int status, int v) {
    if (status == 0) {
        return finding::code_of(v, finding::no_combination_records);
    }
    if (status < 0 && std::abs(status) % 100 <= 1) {
        return finding::lowered(status);
    }
    return status;
}

/// The status after a dependency on superposition `o` outside the list.
int outside(int status, int o) {
    if (status > 0 || (status < 0 && std::abs(status) % 100 > 1)) {
        return finding::lowered(status);
    }
    return finding::code_of(o, finding::outside_the_list);
}

bool holds(const std::vector<Strc2Int>& pairs, Strc2Int pair) {
    return std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
}

bool has_superposition(const std::vector<Strc2Int>& pairs, int superposition) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const Strc2Int& pair) { return pair.second == superposition; });
}

/// Finds for each superposition the superpositions it draws on; none when a record could not be read.
std::optional<int> collect_dependencies(int db, const std::vector<SuperpositionPart>& parts,
                                        const std::vector<strcLCfromSUPP>& all, int flags,
                                        std::vector<Strc2Int>& pairs) {
    int status = 0;
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        if (pairs[at].first > 0) {
            continue;
        }
        const int v = pairs[at].second;
        const auto found = uses_of(db, parts, v);
        if (!found) {
            return std::nullopt;
        }
        const std::vector<Use>& uses = *found;
        if (uses.empty()) {
            status = without_records(status, v);
            continue;
        }
        for (const strcLCfromSUPP& result : all) {
            const int mark = mark_of(uses, result);
            if (mark == 0) {
                continue;
            }
            const int o = result.supp;
            if (holds(pairs, {o, v})) {
                continue;
            }
            if (!has_superposition(pairs, o)) {
                if (!(flags & supp_priority::any_link) && mark != 3) {
                    continue;
                }
                status = outside(status, o);
                if (!(flags & supp_priority::keep_outside)) {
                    pairs.push_back({0, o});
                }
            }
            if (pairs[at].first <= 0) {
                pairs[at].first = o;
            } else {
                pairs.push_back({o, v});
            }
        }
    }
    return status;
}

/// Replaces each dependency by its level: minus the length of its chain of dependencies.
int assign_levels(std::vector<Strc2Int>& pairs, int status) {
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        const int dependency = pairs[at].first;
        if (dependency <= 0) {
            continue;
        }
        std::vector<int> chain;
        int end = 0;
        for (int d = dependency;;) {
            chain.push_back(d);
            const auto next =
                std::find_if(pairs.begin(), pairs.end(), [&](const Strc2Int& pair) { return pair.second == d; });
            if (next == pairs.end()) {
                break;
            }
            if (next->first <= 0) {
                end = next->first;
                break;
            }
            if (std::find(chain.begin(), chain.end(), next->first) != chain.end()) {
                status = -(std::abs(status) | finding::cycle_bit);
                break;
            }
            d = next->first;
        }
        const int level = end - static_cast<int>(chain.size());
        for (std::size_t later = at; later < pairs.size(); ++later) {
            if (pairs[later].first == dependency) {
                pairs[later].first = level;
            }
        }
    }
    return status;
}

void fill_levels(const std::vector<Strc2Int>& pairs, int flags, std::vector<Strc2Int>& out) {
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        const int superposition = pairs[at].second;
        if (has_superposition(out, superposition)) {
            continue;
        }
        int level = 0;
        for (std::size_t later = at; later < pairs.size(); ++later) {
            if (pairs[later].second == superposition) {
                level = std::max(level, std::abs(pairs[later].first));
            }
        }
        out.push_back({level, superposition});
    }
    if ((flags & supp_priority::sort) && out.size() >= 2) {
        std::sort(out.begin(), out.end(), [](const Strc2Int& a, const Strc2Int& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
    }
}

}  // namespace

int qvx_dbo_priorityListSUPP(int db, std::vector<int>* supps, int flags, std::vector<Strc2Int>* out) {
    if (out) {
        out->clear();
    }
    std::vector<strcLCfromSUPP> all;
    const int results = qvx_dbo_listLCfromSUPP(db, nullptr, &all);
    if (results == 0) {
        return 1;
    }
    const auto parts = read_superpositions(db);
    if (results < 0 || !parts) {
        return cannot_be_read;
    }
    const std::vector<int> list = supps ? *supps : superposition_numbers(*parts);
    if (list.empty()) {
        return 2;
    }
    std::vector<Strc2Int> pairs;
    for (const int s : list) {
        pairs.push_back({0, s});
    }
    const auto status = collect_dependencies(db, *parts, all, flags, pairs);
    if (!status) {
        return cannot_be_read;
    }
    const int placed = assign_levels(pairs, *status);
    if (out) {
        fill_levels(pairs, flags, *out);
    }
    return placed;
}
