// The selection of load cases by parameters.

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "database/qdb_calls.h"
#include "functions/loadcase_records.h"
#include "qvx/dbo/loadcases.h"

namespace {

using namespace qvx::dbo;
using loadcases::ControlRecord;
using loadcases::loadcase_key_high;

constexpr std::array<int, 8> load_record_kinds{101, 23, 151, 161, 202, 203, 301, 302};
constexpr int cannot_be_read = -1;  // what the load-case and type lists answer when a read they need fails

bool is_combination_type(int type) {
    return type == 0 || (type >= 90 && type <= 106);
}

/// A superposition component's record kind and its names.
struct Components {
    int kind;
    std::vector<std::string_view> names;
};

const std::vector<Components>& superposition_components() {
    static const std::vector<Components> table = [] {
        const std::vector<std::string_view> beam_deformations{"UX", "UY", "UZ", "PHIX", "PHIY", "PHIZ", "PHIB", "PA", "PT"};
        const std::vector<std::string_view> beam_forces{"N", "VY", "VZ", "MT", "MY", "MZ", "MB", "MT2", "SIG", "TAU"};
        const std::vector<std::string_view> beam_stresses{"SIG+", "SIG-", "TAU", "SIGV", "SI", "SII",
                                                          "SIGO", "SIGU", "SIGZ", "SIGC", "SIGT"};
        const std::vector<std::string_view> quad_forces{"MXX", "MYY", "MXY", "VX", "VY", "NXX", "NYY", "NXY"};
        const std::vector<std::string_view> quad_stresses{"SXO", "SYO", "SXYO", "SXU", "SYU", "SXYU"};
        const std::vector<std::string_view> brick_stresses{"SX", "SY", "SZ", "SXY", "SXZ", "SYZ"};
        return std::vector<Components>{
            {22, {"PX", "PY", "PZ", "MX", "MY", "MZ", "MB"}},
            {24, {"UX", "UY", "UZ", "PHIX", "PHIY", "PHIZ", "PHIB"}},
            {24, {"PX", "PY", "PZ", "MX", "MY", "MZ", "MB"}},
            {102, beam_deformations},
            {102, beam_forces},
            {105, beam_stresses},
            {122, beam_deformations},
            {122, beam_forces},
            {125, beam_stresses},
            {142, beam_forces},
            {152, {"N", "v"}},
            {155, {"Sig", "SigK"}},
            {162, {"N", "v", "vq", "vqx", "vqy", "vqz"}},
            {165, {"Sig"}},
            {170, {"P", "PT", "M", "v", "vq", "phi", "PTX", "PTY", "PTZ"}},
            {180, {"PX", "PY", "PZ", "M"}},
            {181, {"PX", "PY", "PZ", "M"}},
            {210, quad_forces},
            {210, quad_stresses},
            {211, quad_forces},
            {211, quad_stresses},
            {213, {"PS", "PR", "PQ", "P", "PT", "PTX", "PTY", "PTZ"}},
            {220, {"SX", "SY", "SXY", "SZ"}},
            {221, {"SX", "SY", "SXY", "SZ"}},
            {230, {"SIGT"}},
            {310, brick_stresses},
            {311, brick_stresses},
        };
    }();
    return table;
}

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool has(int flags, int flag) {
    return (flags & flag) != 0;
}

bool has_dead_load(const ControlRecord& control) {
    return control.record.facx != 0.0f || control.record.facy != 0.0f || control.record.facz != 0.0f;
}

/// What the load records of a load case say about its loads.
enum class Loads { some, none, wrong_kind, imperfections, unreadable };

/// Looks through the loads behind the control record and in the load record kinds. With `imperfections_only`
/// every load must be an imperfection; otherwise the first load found is enough.
Loads load_content(int db, int lc, int kind, bool imperfections_only) {
    bool met = false;
    if (kind != 2) {
        constexpr std::size_t load_words = 515;  // 2060 bytes
        qdb::KeyReader reader(db, {loadcase_key_high, lc});
        std::vector<qdb::Word> load(load_words);
        reader.next(load);  // the control record
        while (reader.next(load)) {
            if (load[0] < 100 || load[0] > 299) {
                continue;
            }
            if (!imperfections_only) {
                return Loads::some;
            }
            if ((load[5] / 10) % 100 != 5) {
                return Loads::wrong_kind;
            }
            met = true;
        }
        if (reader.failed()) {
            return Loads::unreadable;
        }
    }
    for (const int record_kind : load_record_kinds) {
        qdb::KeyReader reader(db, {record_kind, lc});
        std::array<qdb::Word, 2> load{};
        while (reader.next(load)) {
            if (load[0] == 0) {
                continue;
            }
            if (!imperfections_only) {
                return Loads::some;
            }
            const int code = load[1];
            const int digit_of_thousands = (code / 1000) % 10;
            if (record_kind != 101 || (code / 10) % 10 != 5 || digit_of_thousands < 1 || digit_of_thousands > 3) {
                return Loads::wrong_kind;
            }
            met = true;
        }
        if (reader.failed()) {
            return Loads::unreadable;
        }
    }
    return met ? Loads::imperfections : Loads::none;
}

/// Whether the loads pass the flags; none when they cannot be read.
std::optional<bool> passes_load_content(int db, int lc, const ControlRecord& control, int flags) {
    const bool imperfections_only = has(flags, lc_flags::only_imperfection_loads);
    if (!imperfections_only && !has(flags, lc_flags::with_loads)) {
        return true;
    }
    if (has_dead_load(control)) {
        return !imperfections_only;
    }
    const Loads loads = load_content(db, lc, control.record.kind, imperfections_only);
    if (loads == Loads::unreadable) {
        return std::nullopt;
    }
    return imperfections_only ? loads == Loads::imperfections : loads == Loads::some;
}

bool title_matches(const QString& title, const std::vector<QString>& titles, bool exact) {
    return std::any_of(titles.begin(), titles.end(), [&](const QString& wanted) {
        return exact ? title == wanted : title.contains(wanted, Qt::CaseInsensitive);
    });
}

bool has_component_name(const QString& title, const std::vector<int>& keyHighs) {
    for (const Components& entry : superposition_components()) {
        if (!keyHighs.empty() && !contains(keyHighs, entry.kind)) {
            continue;
        }
        for (const std::string_view name : entry.names) {
            const QString component = QString::fromLatin1(name.data(), static_cast<int>(name.size()));
            if (title.contains("MIN-" + component, Qt::CaseInsensitive) ||
                title.contains("MAX-" + component, Qt::CaseInsensitive)) {
                return true;
            }
        }
    }
    return false;
}

bool passes_kind_and_type(const ControlRecord& control, const QVX_DBO_LCPara& para, int flags) {
    const int kind = control.record.kind;
    const int ityp = control.record.ityp;
    const bool names_combination_type = std::any_of(para.types.begin(), para.types.end(), is_combination_type);
    const bool plain_kind = kind >= 0 && kind <= 3;
    const bool combination = plain_kind && ityp >= 90 && ityp <= 127;
    if (combination && has(flags, lc_flags::no_combinations)) {
        return false;
    }
    if (!(plain_kind && control.named()) && (has(flags, lc_flags::only_combinations) || names_combination_type)) {
        return false;
    }
    if (!para.kinds.empty() && contains(para.kinds, kind) == has(flags, lc_flags::reject_kinds)) {
        return false;
    }
    if (has(flags, lc_flags::only_combinations) && !names_combination_type) {
        return combination;
    }
    return para.types.empty() || contains(para.types, ityp) != has(flags, lc_flags::reject_types);
}

bool passes_title(const ControlRecord& control, const QVX_DBO_LCPara& para, int flags) {
    const bool components = has(flags, lc_flags::superposition_component);
    if (para.titles.empty() && !components) {
        return true;
    }
    const QString title = qvx_dbo_getLCTitleOld(control.record, control.length);
    if (!para.titles.empty() && !title_matches(title, para.titles, has(flags, lc_flags::exact_titles))) {
        return false;
    }
    return control.record.kind != 2 || !components || has_component_name(title, para.keyHighs);
}

/// Whether key high `high` holds records of load case `lc`; none when that cannot be asked.
std::optional<bool> holds_records(int db, int high, int lc) {
    const int held = qdb::exists(db, {high, lc});
    return held < 0 ? std::nullopt : std::optional<bool>(held >= 1);
}

/// Whether load case `lc` passes the selection; none when a read it needs fails.
std::optional<bool> passes_selection(int db, int lc, QVX_DBO_LCPara const& para) {
    if (!para.keyHighs.empty()) {
        bool held = false;
        for (const int high : para.keyHighs) {
            const std::optional<bool> holds = holds_records(db, high, lc);
            if (!holds) {
                return std::nullopt;
            }
            if (*holds) {
                held = true;
                break;
            }
        }
        if (!held) {
            return false;
        }
    }
    const int flags = std::max(para.flags, 0);
    if (has(flags, lc_flags::key_highs_suffice)) {
        return true;
    }
    bool failed = false;
    const auto control = loadcases::read_control_record(db, lc, &failed);
    if (failed) {
        return std::nullopt;
    }
    if (!control) {
        return false;
    }
    if (flags == 0 && para.kinds.empty() && para.types.empty() && para.titles.empty()) {
        return true;
    }
    if (!passes_kind_and_type(*control, para, flags)) {
        return false;
    }
    if (has(flags, lc_flags::no_dead_load) && has_dead_load(*control)) {
        return false;
    }
    const std::optional<bool> loads = passes_load_content(db, lc, *control, flags);
    if (!loads) {
        return std::nullopt;
    }
    return *loads && passes_title(*control, para, flags);
}

/// The load cases of `lcs`, or of every load case of the database, that pass the selection; none when a case
/// cannot be tested.
std::optional<std::vector<int>> selected(int db, QVX_DBO_LCPara const& para, std::vector<int> const* lcs) {
    std::vector<int> passing;
    if (!lcs || lcs->empty()) {
        return qvx_dbo_listLC(db, passing, para) < 0 ? std::nullopt : std::optional(passing);
    }
    for (const int lc : *lcs) {
        const std::optional<bool> passes = passes_selection(db, lc, para);
        if (!passes) {
            return std::nullopt;
        }
        if (*passes) {
            passing.push_back(lc);
        }
    }
    return passing;
}

}  // namespace

bool qvx_dbo_testLC(int db, int lc, QVX_DBO_LCPara const& para) {
    return passes_selection(db, lc, para).value_or(false);
}

int qvx_dbo_listLC(int db, std::vector<int>& lcs, QVX_DBO_LCPara const& para) {
    lcs.clear();
    qdb::flush(db);
    std::set<int> candidates;
    const std::vector<int> key_highs =
        para.keyHighs.empty() ? std::vector<int>{loadcase_key_high} : para.keyHighs;
    for (const int high : key_highs) {
        qdb::KeyWalk walk(db, high, 0);
        while (const auto low = walk.next()) {
            candidates.insert(*low);
        }
        if (walk.failure() != 0) {
            return cannot_be_read;
        }
    }
    for (const int lc : candidates) {
        const std::optional<bool> passes = passes_selection(db, lc, para);
        if (!passes) {
            lcs.clear();
            return cannot_be_read;
        }
        if (*passes) {
            lcs.push_back(lc);
        }
    }
    return static_cast<int>(lcs.size());
}

int qvx_dbo_listTYPE(int db, std::map<int, QString>& types, QVX_DBO_LCPara const& para,
                     std::vector<int> const* lcs) {
    types.clear();
    const std::optional<std::vector<int>> passing = selected(db, para, lcs);
    if (!passing) {
        return cannot_be_read;
    }
    for (const int lc : *passing) {
        bool failed = false;
        const auto control = loadcases::read_control_record(db, lc, &failed);
        if (failed) {
            types.clear();
            return cannot_be_read;
        }
        if (!control) {
            types.emplace(-1, QString());
            continue;
        }
        const tagQDB_LC_CTRL& record = control->record;
        const QString text = loadcases::type_text(db, control->length, record.name[0], record.ityp, &failed);
        if (failed) {
            types.clear();
            return cannot_be_read;
        }
        types.emplace(record.ityp, text);
    }
    return static_cast<int>(types.size());
}

int qvx_dbo_listTYPE(int db, std::vector<int>& types, QVX_DBO_LCPara const& para, std::vector<int> const* lcs) {
    std::map<int, QString> named;
    types.clear();
    if (qvx_dbo_listTYPE(db, named, para, lcs) < 0) {
        return cannot_be_read;
    }
    for (const auto& [ityp, name] : named) {
        types.push_back(ityp);
    }
    return static_cast<int>(types.size());
}
