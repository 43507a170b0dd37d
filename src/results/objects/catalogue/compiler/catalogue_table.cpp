// Compiling the catalogue's text table into catalogue records.

#include "qvx/dbo/catalogue_table.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace qvx::dbo::catalogue {
namespace {

// Turns the text table into records of 32-bit words, grouped by catalogue key. `linesOf` strips
// comments and splits each line into words; `Compiler` then takes the lines in table order,
// because items and texts belong to the last head and each item starts where the one before ended.
// `finish` has to run after the last line, as a head of largest values can only be judged once its
// successor is known. A fault ends the run with a `TableError` that names the line.
constexpr std::size_t head_words = 10;
constexpr std::size_t item_words = 114;
constexpr int text_record = 4;
constexpr int item_record = 6;
constexpr int half_words_type = -3;
constexpr int lowest_value_type = -4;

struct Line {
    int number = 0;
    std::vector<std::string> words;
    std::string rest;  ///< the text after the second word, for text records
};

// Never returns, so callers go on without a fallback value after a failed check.
[[noreturn]] void fail(const Line& line, const std::string& message) {
    throw TableError("line " + std::to_string(line.number) + ": " + message);
}

// The whole word has to be the number: "12x" stops before its end and "+5" does not parse, so both
// are refused, as is a value outside the range of int.
int number(const Line& line, std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        fail(line, "\"" + std::string(text) + "\" is no whole number");
    }
    return value;
}

/// `text` packed into `count` words, blank-padded; longer texts are refused.
void pack(const Line& line, std::string_view text, std::size_t count, q::Record& record, std::size_t first) {
    // Four characters go into a word, so a two-word key holds at most 8.
    if (text.size() > count * 4) {
        fail(line, "\"" + std::string(text) + "\" is longer than " + std::to_string(count * 4) + " characters");
    }
    q::pack_text(text, count * 4, std::span<q::Word>(record).subspan(first, count));
}

/// The options "name=value" from word `first` on.
std::map<std::string, std::string> options(const Line& line, std::size_t first, std::vector<std::string>* plain) {
    std::map<std::string, std::string> found;
    for (std::size_t at = first; at < line.words.size(); ++at) {
        const std::string& word = line.words[at];
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) {
            // Heads pass a list for their selectors; items pass null, so a word without "=" is
            // refused there.
            if (!plain) {
                fail(line, "\"" + word + "\" is no option");
            }
            plain->push_back(word);
            continue;
        }
        // The split is at the first "=", and a name given twice keeps its last value.
        found[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return found;
}

// Named types map to 1 and to negative codes, which leaves 2 and up for unit numbers, stored
// unchanged.
int valueType(const Line& line, const std::string& name) {
    static const std::map<std::string, int> named = {
        {"real", 1}, {"int", -1}, {"chars", -2}, {"text", -3}, {"words", -4},
    };
    if (const auto found = named.find(name); found != named.end()) {
        return found->second;
    }
    const int type = number(line, name);
    if (type < 2) {
        fail(line, "a unit number is 2 or more");
    }
    return type;
}

std::vector<Line> linesOf(std::string_view table) {
    std::vector<Line> lines;
    std::istringstream stream{std::string(table)};
    std::string text;
    for (int number = 1; std::getline(stream, text); ++number) {
        // The cut comes before the split into words, so a "#" ends a text record's text too.
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
            text.erase(hash);
        }
        Line line{number, {}, {}};
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (line.words.empty()) {
            // Skipped lines still advance `number`, so messages give the line as an editor counts
            // it.
            continue;
        }
        if (line.words.size() > 2) {
            const std::size_t second = text.find(line.words[1]) + line.words[1].size();
            // Taken from the line itself rather than from the split words, so inner spacing
            // survives: "text en  Bending  moment" gives "Bending  moment". The check for more
            // than two words guarantees that there is something left to find here.
            line.rest = std::string(q::trim_blanks(text.substr(text.find_first_not_of(' ', second))));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

class Compiler {
  public:
    CompiledCatalogue result;

    /// Refuses a table that ends with a head of largest values.
    void finish() const {
        if (header_ && headerHasExtremes_) {
            // `head` refuses key (0, 0), so this key cannot equal the header's and the check
            // fails, naming the header's own line.
            checkHeaderFollowedBy(Line{header_->line, {}, {}}, q::Key{0, 0}, "");
        }
    }

    void compile(const Line& line) {
        const std::string& kind = line.words.front();
        if (kind == "head") {
            head(line);
        } else if (kind == "item") {
            item(line);
        } else if (kind == "text") {
            text(line);
        } else {
            fail(line, "unknown record kind \"" + kind + "\"");
        }
    }

  private:
    void head(const Line& line) {
        if (line.words.size() < 5) {
            fail(line, "a head needs KWH KWL RECORD KEYWORD");
        }
        TableHead head;
        head.kwh = number(line, line.words[1]);
        head.kwl = number(line, line.words[2]);
        head.record = line.words[3];
        if (head.kwh == 0 && head.kwl == 0) {
            fail(line, "key (0, 0) ends the reader's walk");
        }
        // Record keys are unique over the whole table, regardless of case and of the catalogue key
        // they lie under.
        if (!records_.insert(lowered(head.record)).second) {
            fail(line, "record key \"" + head.record + "\" is defined twice");
        }
        std::vector<std::string> selectors;
        auto settings = options(line, 5, &selectors);
        if (selectors.size() > 2) {
            fail(line, "a head has at most two selectors");
        }
        const std::string firstSelector = !selectors.empty() && selectors[0] != "-" ? selectors[0] : "";
        // This judges the previous head, so it has to run before the two resets below discard that
        // head's state.
        checkHeaderFollowedBy(line, {head.kwh, head.kwl}, firstSelector);
        header_.reset();
        headerHasExtremes_ = false;
        if (firstSelector == "0") {
            header_ = Header{line.number, {head.kwh, head.kwl}, head.record};
        }
        q::Record record(head_words, 0);
        record[0] = settings.count("type") ? number(line, settings["type"]) : 1;
        if (record[0] != 1 && record[0] != 2) {
            fail(line, "a head is of type 1 or 2");
        }
        record[1] = head.kwh;
        pack(line, line.words[4], 1, record, 2);
        for (std::size_t s = 0; s < 2; ++s) {
            const std::string name = s < selectors.size() && selectors[s] != "-" ? selectors[s] : "";
            // Selectors take words 3-4 and 5-6; an absent one or "-" is packed as blanks.
            pack(line, name, 2, record, 3 + 2 * s);
        }
        pack(line, head.record, 2, record, 7);
        record[9] = settings.count("version") ? number(line, settings["version"]) : 1;
        append({head.kwh, head.kwl}, std::move(record));
        result.heads.push_back(std::move(head));
        // Item keys need to be unique only within their head, so the next head starts with an
        // empty set.
        items_.clear();
    }

    void item(const Line& line) {
        if (result.heads.empty()) {
            fail(line, "an item before any head");
        }
        if (line.words.size() < 3) {
            fail(line, "an item needs KEY TYPE");
        }
        TableHead& head = result.heads.back();
        // "-" items take up words and get a record, but have no entry in `positions` and may occur
        // repeatedly.
        const std::string key = line.words[1] == "-" ? std::string() : line.words[1];
        if (!key.empty() && !items_.insert(lowered(key)).second) {
            fail(line, "item key \"" + key + "\" is defined twice in " + head.record);
        }
        auto settings = options(line, 3, nullptr);
        q::Record record(item_words, 0);
        record[0] = item_record;
        pack(line, settings.count("extreme") ? settings["extreme"] : "", 1, record, 3);
        // Stays set once one item has an extreme code; under heads whose first selector is not "0"
        // it remains false.
        headerHasExtremes_ = headerHasExtremes_ || (header_ && settings.count("extreme"));
        pack(line, key, 2, record, 5);
        record[7] = valueType(line, line.words[2]);
        record[8] = settings.count("storage") ? number(line, settings["storage"]) : 1;
        record[9] = settings.count("n") ? number(line, settings["n"]) : 1;
        record[11] = settings.count("repeat") ? number(line, settings["repeat"]) : 1;
        record[13] = settings.count("system") ? number(line, settings["system"]) : 0;
        if (record[7] < lowest_value_type || record[9] < 0 || record[11] < 0) {
            fail(line, "counts are 0 or more");
        }
        // The item starts at the length reached so far: after a first item of `int n=3` at word 0,
        // the next one lies at word 3.
        const int position = head.words;
        head.words = std::max(head.words, position + wordsOf(record));
        if (!key.empty()) {
            head.positions.emplace_back(key, position);
        }
        append({head.kwh, head.kwl}, std::move(record));
    }

    void text(const Line& line) {
        static const std::map<std::string, int> kinds = {{"short", -2}, {"codes", -1}, {"de", 0}, {"en", 1}};
        const auto kind = line.words.size() > 1 ? kinds.find(line.words[1]) : kinds.end();
        if (kind == kinds.end() || line.rest.empty()) {
            fail(line, "a text needs short, codes, de or en and its text");
        }
        if (result.heads.empty()) {
            fail(line, "a text before any head");
        }
        // The text is packed at its own length, so these records vary in size, unlike those of
        // heads and items.
        const q::Record words = q::packed_text(line.rest, line.rest.size());
        q::Record record{text_record, kind->second};
        record.insert(record.end(), words.begin(), words.end());
        append({result.heads.back().kwh, result.heads.back().kwl}, std::move(record));
    }

    /// The words an item takes in its record, as the reader counts them.
    static int wordsOf(const q::Record& record) {
        const int values = record[9] > 0 ? record[9] : 0;
        // A count of 0 still takes one word. `text` holds two characters to a word plus one extra
        // word, so n=8 takes 8 / 2 + 1 = 5 words.
        int words = values == 0 ? 1 : record[7] == half_words_type ? values / 2 + 1 : values;
        if (record[8] == 2) {
            words *= 2;
        }
        // Storage 2 doubles the words before the repeat multiplies them: `real n=3 storage=2
        // repeat=4` takes 3 * 2 * 4 = 24. A repeat of 0 counts like 1.
        return record[11] > 1 ? words * record[11] : words;
    }

    // Heads that share a key also share one list of records, in table order, even when other keys
    // come between them. A new key goes to the end, which keeps the order of first naming.
    void append(q::Key key, q::Record record) {
        auto found = std::find_if(result.keys.begin(), result.keys.end(),
                                  [&key](const auto& entry) { return entry.first == key; });
        if (found == result.keys.end()) {
            result.keys.push_back({key, {}});
            found = std::prev(result.keys.end());
        }
        found->second.push_back(std::move(record));
    }

    static std::string lowered(std::string text) {
        // The unsigned parameter matters: `tolower` is undefined for negative values, which bytes
        // above 127 can be as plain char.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    /// A head of largest values (first selector "0") whose items carry extreme codes: the reader makes the
    /// columns of the head directly after it refer to them, when that head lies under the same key and its
    /// first selector picks data records.
    struct Header {
        int line;
        q::Key key;
        std::string record;
    };

    void checkHeaderFollowedBy(const Line& line, q::Key key, const std::string& firstSelector) const {
        static const std::set<std::string> data_selectors = {"", "*", "+", "0+", "Z+", "0-", "Z-", "Z!"};
        // Without extreme codes nothing refers to the header, so any head may follow it. The
        // selector "-" arrives here as the empty string.
        if (header_ && headerHasExtremes_ && (header_->key != key || !data_selectors.contains(firstSelector))) {
            fail(line, "the largest values of \"" + header_->record +
                           "\" need their data head next, under the same key, with a first selector of -, *, +, 0+, "
                           "Z+, 0-, Z- or Z!");
        }
    }

    // Holds lowered keys, as does `items_`, so that names differing only in case collide.
    std::set<std::string> records_;
    std::set<std::string> items_;
    // Set only while the current head has "0" as its first selector.
    std::optional<Header> header_;
    bool headerHasExtremes_ = false;
};

}  // namespace

CompiledCatalogue compileCatalogueTable(std::string_view table) {
    Compiler compiler;
    for (const Line& line : linesOf(table)) {
        compiler.compile(line);
    }
    compiler.finish();
    // A member is not moved out implicitly on return; without the move the whole catalogue would
    // be copied.
    return std::move(compiler.result);
}

std::vector<std::pair<q::Key, std::vector<q::Record>>> catalogueRecords(const CompiledCatalogue& catalogue) {
    std::vector<std::pair<q::Key, std::vector<q::Record>>> keys;
    // The version goes first, as a single record of one word.
    keys.push_back({version_key, {q::Record{catalogue_version}}});
    keys.insert(keys.end(), catalogue.keys.begin(), catalogue.keys.end());
    return keys;
}

}  // namespace qvx::dbo::catalogue
