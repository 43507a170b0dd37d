// The result load cases of superpositions.

#include "qvx/dbo/superpositions.h"

#include <qvx/q/text.h>

#include <limits>
#include <optional>

#include "database/qdb_calls.h"
#include "functions/loadcase_records.h"
#include "functions/superposition_records.h"
#include "qvx/dbo/loadcases.h"

namespace {

using namespace qvx::dbo::superpositions;

constexpr int first_combination_type = 90;
/// What the list answers when a superposition or combination record could not be read.
constexpr int cannot_be_read = -1;

/// What a combination gives the result load cases of its superposition records.
struct CombinationBase {
    int k;
    int type;
    int base;
};

std::optional<CombinationBase> base_of(int k, const std::vector<CombinationRecord>& records) {
    const auto header = header_of(records);
    if (!header || type_code(*header) == 0) {
        return std::nullopt;
    }
    const int code = type_code(*header);
    const int base = header->value >= 0 ? header->value / 100 * 100 : default_base(code);
    return CombinationBase{k, code, base};
}

/// `base` (above 0) and `step` (0 or more) added; 0, which is no result load case, beyond the greatest int.
int after_base(int base, int step) {
    return step <= std::numeric_limits<int>::max() - base ? base + step : 0;
}

/// The result load case of a first value `first` for component code `code`, `offset` 0 for maxima and 1
/// for minima.
int result_loadcase(int base, int code, int first, int offset) {
    if (base <= 0 || first <= 0) {
        return first;
    }
    if (code / 100 > 0) {
        return after_base(base, offset + (code / 100) % 100);
    }
    return after_base(base, first % 100);
}

/// The first value of the next component: two on, while above 0; 0 past the greatest int, where no further
/// result load case is numbered.
int next_first(int first) {
    if (first <= 0) {
        return first;
    }
    return first <= std::numeric_limits<int>::max() - 2 ? first + 2 : 0;
}

QString name_of(int packed) {
    const std::string characters = qvx::q::word_text(packed);
    const std::string_view name = qvx::q::field_text(characters);
    return QString::fromUtf8(name.data(), static_cast<int>(name.size())).trimmed();
}

void add(std::vector<strcLCfromSUPP>* out, int lc, const char* prefix, const Component& component,
         const strcLCfromSUPP& model) {
    if (!out || lc <= 0) {
        return;
    }
    strcLCfromSUPP result = model;
    result.lc = lc;
    result.name = prefix + name_of(component.name);
    out->push_back(result);
}

/// Adds the result load cases of one superposition record over one combination; answers their number, none
/// when the action of the combination's type could not be read.
std::optional<int> add_results(int db, const SuperpositionPart& part, int asked, const CombinationBase& combination,
                               std::vector<strcLCfromSUPP>* out) {
    strcLCfromSUPP model;
    model.supp = asked;
    model.komb = combination.k;
    model.link = part.link;
    model.type = combination.type;
    if (out && combination.type < first_combination_type) {
        bool failed = false;
        qvx::dbo::loadcases::type_name(db, combination.type, &model.type, &failed);
        if (failed) {
            return std::nullopt;
        }
    }
    int count = 0;
    int max = part.first_max;
    int min = part.first_min;
    for (const Component& component : part.components) {
        const int max_lc = result_loadcase(combination.base, component.code, max, 0);
        const int min_lc = result_loadcase(combination.base, component.code, min, 1);
        count += (max_lc > 0 ? 1 : 0) + (min_lc > 0 ? 1 : 0);
        add(out, max_lc, "MAX_", component, model);
        add(out, min_lc, "MIN_", component, model);
        max = next_first(max);
        min = next_first(min);
    }
    return count;
}

/// The number of result load cases of superposition `asked`; none when a record could not be read.
std::optional<int> results_of(int db, const std::vector<SuperpositionPart>& parts, int asked,
                              std::vector<strcLCfromSUPP>* out) {
    const int number = qvx::dbo::qdb::word_magnitude(asked);
    int count = 0;
    for (const SuperpositionPart& part : parts) {
        if (part.number != number) {
            continue;
        }
        if (part.combination < 0 || (part.first_max <= 0 && part.first_min <= 0)) {
            break;
        }
        const auto combinations = drawn_combinations(db, part.combination);
        if (!combinations) {
            return std::nullopt;
        }
        for (const DrawnCombination& drawn : *combinations) {
            const auto combination = base_of(drawn.k, drawn.records);
            if (!combination) {
                continue;
            }
            const std::optional<int> added = add_results(db, part, asked, *combination, out);
            if (!added) {
                return std::nullopt;
            }
            count += *added;
        }
    }
    return count;
}

int failed_list(std::vector<strcLCfromSUPP>* out) {
    if (out) {
        out->clear();
    }
    return cannot_be_read;
}

}  // namespace

int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<strcLCfromSUPP>* out) {
    if (out) {
        out->clear();
    }
    const auto parts = read_superpositions(db);
    if (!parts) {
        return failed_list(out);
    }
    int count = 0;
    for (const int asked : supps) {
        const auto results = results_of(db, *parts, asked, out);
        if (!results) {
            return failed_list(out);
        }
        count += *results;
    }
    return count;
}

int qvx_dbo_listLCfromSUPP(int db, std::vector<int>* supps, std::vector<strcLCfromSUPP>* out) {
    if (supps) {
        return qvx_dbo_listLCfromSUPP(db, *supps, out);
    }
    const auto parts = read_superpositions(db);
    if (!parts) {
        return failed_list(out);
    }
    return qvx_dbo_listLCfromSUPP(db, superposition_numbers(*parts), out);
}

int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<int>& lcs, std::vector<QString>* names) {
    return qvx_dbo_listLCfromSUPP(db, supps, lcs, names, nullptr, nullptr);
}

int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<int>& lcs, std::vector<QString>* names,
                           std::vector<Strc2Int>* pairs, std::vector<int>* links) {
    std::vector<strcLCfromSUPP> results;
    const int count = qvx_dbo_listLCfromSUPP(db, supps, &results);
    lcs.clear();
    if (names)
        names->clear();
    if (pairs)
        pairs->clear();
    if (links)
        links->clear();
    for (const strcLCfromSUPP& result : results) {
        lcs.push_back(result.lc);
        if (names)
            names->push_back(result.name);
        if (pairs)
            pairs->push_back({result.supp, result.komb});
        if (links)
            links->push_back(result.link);
    }
    return count;
}
