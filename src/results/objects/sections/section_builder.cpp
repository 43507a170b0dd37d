/*
 * Turns the blocks of one cross-section's record into stage entries, section values, element
 * groups and elements inside a `SectionDetail`. Blocks of the general part create or title the
 * stages; each later block first passes `fill_stage`, which may switch `stage_` and `record_` to
 * another stage, and then `classify`, which may file it as an element under those two. Points of a
 * polygon or cut come as successive blocks, so the open group, its form and its id carry over
 * between calls until something closes them. Order therefore matters: a stage's values must come
 * before its elements, and `finish` comes last.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "sections/element_values.h"
#include "sections/section_detail.h"

namespace qvx::dbo::sections {
namespace {

constexpr int polygon_point = 101;
constexpr int cut_point = 300;
constexpr int first_polygon_member = 128;
constexpr int first_cut_member = 2;
constexpr int new_cut_flag = 4;
constexpr int unnamed_flag = 0x40;
constexpr int repeat_flag = 0x20;
constexpr Word blank_text = 0x20202020;

Word word(Block block, std::size_t w) {
    return w < block.size() ? block[w] : 0;
}

bool is_section_values(int type) {
    return type == 0 || type == -1;
}

// The first character sits in the lowest byte, so the last one weighs most: "A" padded with blanks
// is 0x20202041 and counts as text, while all blanks, 0 or an "A" padded with NULs (0x41) do not.
bool is_text(Word name) {
    return name > blank_text;
}

template <std::size_t n>
void copy_words(Block block, std::size_t first, std::array<Word, n>& into) {
    into.fill(0);
    for (std::size_t i = 0; i < n && first + i < block.size(); ++i) {
        into[i] = block[first + i];
    }
}

/// Whether a cut point's name ends in "A": the last of its fourth, third and second characters that is neither
/// blank nor NUL.
bool ends_a_cut(Word name) {
    if (!is_text(name)) {
        return false;
    }
    // The first character is left out, so a point named just "A" does not count, while "12A "
    // does: its fourth character is blank and the third decides.
    for (const int c : {3, 2, 1}) {
        const auto character = static_cast<char>((static_cast<std::uint32_t>(name) >> (8 * c)) & 0xFF);
        if (character != ' ' && character != '\0') {
            return character == 'A';
        }
    }
    return false;
}

QVX_Point3d point(Block block, std::size_t w) {
    return {0, std::bit_cast<float>(word(block, w)), std::bit_cast<float>(word(block, w + 1))};
}

bool any_non_zero(Block block, std::size_t from, std::size_t to) {
    for (std::size_t w = from; w <= to; ++w) {
        if (word(block, w) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

SectionBuilder::SectionBuilder(SectionDetail& detail, PointCorrection correct)
    : detail_(detail), correct_(std::move(correct)) {
    // The detail must already hold the whole-section entry with its record, as `SectionDetail`
    // creates it. Blocks that come before any section values go there. Map nodes do not move, so
    // both pointers stay valid while stages are added.
    stage_ = &detail_.stages.begin()->second;
    record_ = &*stage_->record;
}

StageEntry& SectionBuilder::define(StageKey key, int index, const Word* title) {
    StageEntry& entry = detail_.stages[key];
    // A key met again keeps its first index; only its title can change.
    if (!entry.header) {
        entry.header = StageHeader{.index = index, .from = key.from, .to = key.to};
    }
    if (title != nullptr) {
        std::copy_n(title, title_words, entry.header->title.begin());
    }
    return entry;
}

bool SectionBuilder::general_block(Block block) {
    if (block.empty()) {
        return false;
    }
    std::array<Word, title_words> title{};
    copy_words(block, 3, title);
    const int type = block[0];
    if (type == 18 && word(block, 1) != 0) {
        const int from = word(block, 1);
        // Once the stage table has been read (state 3), such a block only supplies a title, for
        // the first stage with that from-number, whatever its to-number.
        if (state_ == 3) {
            const auto entry = std::ranges::find_if(detail_.stages, [from](auto& e) { return e.first.from == from; });
            if (entry != detail_.stages.end() && entry->second.header) {
                entry->second.header->title = title;
            }
            return false;
        }
        running_index_ = state_ < 2 ? 1 : running_index_ + 1;
        define({from, word(block, 2)}, running_index_, title.data());
        state_ = 2;
    } else if (type == 18) {
        state_ = 3;
        int previous_from = 0;
        // Pairs of from and to start at word 3. The words 0, 0, 10, 19, 20, 29 give stage 10-19
        // the index 1 and stage 20-29 the index 2, as the zero pair only resets the count. A
        // from-number below the one before ends the table.
        for (std::size_t w = 3; w + 1 < block.size(); w += 2) {
            const StageKey key{block[w], block[w + 1]};
            if (w > 3 && key.from < previous_from) {
                break;
            }
            previous_from = key.from;
            if (key == StageKey{}) {
                running_index_ = 0;
            } else {
                define(key, ++running_index_, nullptr);
            }
        }
    } else if (type == 19 && word(block, 2) == 99 && state_ < 2) {
        running_index_ = state_ < 1 ? 1 : running_index_ + 1;
        define({word(block, 1), 0}, running_index_, title.data());
        state_ = 1;
    } else if (is_section_values(type)) {
        // Once other blocks have defined stages, section values end the general part. Otherwise
        // each such block stands for an entry itself: the first has the key {0, 0}, the existing
        // whole section, and the second makes {1, 0}.
        if (state_ > 0) {
            return true;
        }
        const int v = general_values_++;
        define({v, 0}, v, nullptr);
    }
    return false;
}

void SectionBuilder::stage_block(int part, Block block) {
    if (block.empty()) {
        return;
    }
    fill_stage(part, block);
    classify(block);
}

void SectionBuilder::fill_stage(int part, Block block) {
    const int type = block[0];
    if (is_section_values(type)) {
        // The count runs on across parts and rises even for a block that is then ignored; only the
        // block whose count equals the part number switches stages. Until then, values and
        // elements keep going to the stage selected before.
        if (section_blocks_++ != part) {
            return;
        }
        StageEntry* entry = detail_.entry_at(part);
        if (entry == nullptr) {
            return;
        }
        stage_ = entry;
        record_ = &(entry->record ? *entry->record : entry->record.emplace());
        copy_words(block, 0, record_->gross);
        // Effective values start as the gross ones. A block of type 1 replaces them and has to
        // come later, or this copy would overwrite it.
        record_->effective = record_->gross;
    } else if (type == 1) {
        copy_words(block, 0, record_->effective);
    } else if (type == 4) {
        copy_words(block, 0, record_->extents);
    } else if (type == 5) {
        copy_words(block, 0, record_->higher_values);
    } else if (type == 9) {
        // Code 203 with word 1 equal to 5 is layer 3 of kind 2 and gets the number 2000005. A
        // negative code could give a negative index, and a layer above 9 lies beyond the ten
        // places.
        const int code = word(block, 2);
        const int layer = code % 100;
        if (code < 0 || layer > 9) {
            return;
        }
        const long long kind = code / 100 % 10;
        // A damaged number beyond what the code can hold gives the nearest code.
        const auto layerCode = static_cast<Word>(std::clamp<long long>(
            kind * 1000000 + word(block, 1), std::numeric_limits<Word>::min(), std::numeric_limits<Word>::max()));
        record_->layers[static_cast<std::size_t>(layer)] = {
            layerCode, word(block, 3), std::bit_cast<float>(word(block, 6)), std::bit_cast<float>(word(block, 4)),
            std::bit_cast<float>(word(block, 5))};
    } else if (type == 19 && part == 0) {
        copy_words(block, 3, detail_.stages.begin()->second.header->title);
    } else if (type == 301) {
        record_->highest_link_layer = std::max(record_->highest_link_layer, word(block, 17));
    }
}

void SectionBuilder::classify(Block block) {
    const int kind = block[0];
    if (kind > 9999 || kind == 99) {
        return;
    }
    note_shear(block);
    const int number = word(block, 1);
    int id = 0;
    if (kind == polygon_point) {
        // The low 8 bits are flags and the rest is the id: 515 gives id 2. With a negative
        // material it gives -2, so outlines that share an id but differ in sign do not run into
        // one group.
        id = number < 0 ? word(block, 2) / -256 : word(block, 2) / 256;
        if (stage_->header) {
            stage_->header->polygon_kinds |= number >= 0 ? 1 : 2;
        }
    } else if (kind == cut_point) {
        id = word(block, 2) / 128;
    }
    if ((kind == polygon_point || kind == cut_point) && id != 0) {
        join_point(block, kind, id);
        return;
    }
    // A block without an id stands alone: it ends the open polygon or cut, and unnamed points
    // after it cannot inherit a name from before it.
    close_group();
    remembered_name_ = 0;
    int flags = word(block, 2);
    const Word name = block.size() > 3 ? block[3] : 0;
    if (kind == polygon_point && !is_text(name)) {
        flags |= unnamed_flag;
    }
    if (!is_stored_kind(kind, flags)) {
        return;
    }
    const int bit = kind_bit(kind, number, flags);
    detail_.kind_bits |= bit;
    open_group({number > 0 ? number : 0, group_class(bit)});
    store(block, kind, flags, *group_);
    group_ = nullptr;
}

void SectionBuilder::join_point(Block block, int kind, int id) {
    const Open form = kind == polygon_point ? Open::polygon : Open::cut;
    const Word name = block.size() > 3 ? block[3] : 0;
    int flags = word(block, 2);
    // A point continues the open group only if form and id both agree. Even then, a cut point
    // whose name ends in "A" starts a new cut under the same id.
    if (open_ == form && open_id_ == id) {
        if (form == Open::cut) {
            flags &= ~new_cut_flag;
            if (ends_a_cut(name)) {
                flags |= new_cut_flag;
                close_group();
            }
        }
    } else {
        close_group();
    }
    const int number = word(block, 1);
    if (form == Open::polygon) {
        // Dropped only after the group handling above, so a point without material can still end
        // the polygon before it.
        if (number == 0) {
            return;
        }
        flags = is_text(name) ? flags & ~unnamed_flag : flags | unnamed_flag;
        if ((flags & unnamed_flag) == 0) {
            // A point that repeats the remembered name with the repeat flag set is left out.
            // Otherwise the name is kept, because `store` gives it to the unnamed points that
            // follow.
            if (name == remembered_name_ && (flags & repeat_flag) != 0) {
                return;
            }
            remembered_name_ = name;
        }
    } else {
        remembered_name_ = 0;
        if (word(block, 6) == 0) {
            return;
        }
    }
    if (group_ == nullptr) {
        open_group({word_magnitude(number), group_class(kind_bit(kind, number, flags))});
        open_ = form;
        open_id_ = id;
        flags |= form == Open::polygon ? first_polygon_member : first_cut_member;
    }
    detail_.kind_bits |= kind_bit(kind, number, flags);
    // Taken before `store` appends the new element. Nothing outside an open group is stored
    // meanwhile, so the last element overall is also the group's last member. Moving its end to
    // the new point turns the points into edges.
    ElementEntry* previous = group_->elements.empty() ? nullptr : detail_.elements.back();
    ElementEntry& entry = store(block, kind, flags, *group_);
    if (form == Open::polygon && previous != nullptr) {
        previous->second = entry.first;
    }
}

void SectionBuilder::open_group(GroupKey key) {
    group_ = &detail_.group_store.emplace_back();
    record_->groups[key].push_back(group_);
}

ElementEntry& SectionBuilder::store(Block block, int kind, int flags, ElementGroup& group) {
    ElementEntry& entry = detail_.element_store.emplace_back();
    entry.index = static_cast<int>(detail_.elements.size());
    entry.kind = kind;
    entry.name = block.size() > 3 ? block[3] : 0;
    entry.words.assign(block.begin(), block.end());
    const int number = word(block, 1);
    // Such a block of kind 102 is stored with material 0, while its group key keeps a positive
    // number.
    entry.values[0] = kind == 102 && (std::bit_cast<float>(word(block, 6)) < 0 || word(block, 2) < 1) ? 0 : number;
    entry.values[1] = flags;
    fill_kind_values(kind, block, entry.values);
    // Has to follow `fill_kind_values`, so that the inherited name is what stays in V5.
    if (kind == polygon_point && (flags & unnamed_flag) != 0) {
        entry.values[5] = remembered_name_;
    }
    switch (point_form(kind)) {
    case PointForm::single: entry.first = entry.second = point(block, 4); break;
    case PointForm::line:
    case PointForm::corrected:
        entry.first = point(block, 4);
        entry.second = point(block, 6);
        if (point_form(kind) == PointForm::corrected && correct_) {
            correct_(entry.first, entry.second);
        }
        break;
    case PointForm::none: break;
    }
    if ((kind == 100 || kind == polygon_point) && block.size() >= 25) {
        note_temperature(std::bit_cast<float>(block[24]));
    } else if (kind == 200 && block.size() >= 8) {
        note_temperature(entry.real(7));
    }
    detail_.elements.push_back(&entry);
    group.elements.push_back(&entry);
    return entry;
}

void SectionBuilder::note_temperature(float t) {
    // A word holding the integer -99999 has bits that are no number: it is undefined too.
    if (!stage_->header || t == undefined_value || std::isnan(t)) {
        return;
    }
    StageHeader& header = *stage_->header;
    if (header.highest_temperature == undefined_value || header.highest_temperature < t) {
        header.highest_temperature = t;
    }
    if (header.lowest_temperature == undefined_value || header.lowest_temperature > t) {
        header.lowest_temperature = t;
    }
}

void SectionBuilder::note_shear(Block block) {
    // One block with shear values settles the matter for the stage; later blocks cannot set it
    // back.
    if (!stage_->header || stage_->header->shear_resistance) {
        return;
    }
    const std::size_t a = block.size();
    bool shear = false;
    switch (block[0]) {
    // The ranges are inclusive, hence 15 words for 7 to 14. A shorter block counts as having no
    // shear values, even if some of these words are present.
    case polygon_point: shear = a >= 15 && any_non_zero(block, 7, 14); break;
    case cut_point: shear = a >= 11 && any_non_zero(block, 7, 10); break;
    case 103:
    case 104: shear = (a >= 15 && any_non_zero(block, 11, 14)) || (a > 18 && word(block, 18) != 0); break;
    default: break;
    }
    stage_->header->shear_resistance = shear;
}

void SectionBuilder::close_group() {
    // `remembered_name_` is left alone, so an unnamed point that opens a polygon can still take
    // the last name of the polygon before.
    group_ = nullptr;
    open_ = Open::none;
    open_id_ = 0;
}

void SectionBuilder::end_stage_part() {
    // Keeps a polygon or cut from continuing into the next part when the same id comes up there.
    close_group();
}

void SectionBuilder::finish() {
    close_group();
    if (!record_->groups.empty()) {
        return;
    }
    const int material = record_->gross[1];
    // No element block is filed under this class, since `group_class` folds the bit 0x2000000 into
    // a wider mask. The placeholder goes to the stage selected last, whose groups were tested
    // above.
    open_group({material > 0 ? material : 0, placeholder_class});
    const std::array<Word, 3> placeholder = {1, 0, 0};
    store(placeholder, 1, 0, *group_);
    close_group();
}

}  // namespace qvx::dbo::sections
