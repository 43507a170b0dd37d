#pragma once
// The deletable entries of a QDB as the clean-up dialog lists them: which keys are listed and their labels.

#include <QString>
#include <optional>

namespace qvx::h::cleanup {

/// The packed name "    " (four blanks); kind-14 and axis keys from here on are named by four characters.
inline constexpr int named_key = 538976288;

/// Whether the key is listed: axes need a definition record, load cases a first record not of type 6.
bool isListed(int database, int high, int low);

/// The label of a key other than a load case; empty when it has no title.
QString entryLabel(int database, int high, int low);

/// A load case or an envelope with its label; none without a first record.
struct LoadcaseEntry {
    bool envelope;
    QString label;
};
std::optional<LoadcaseEntry> loadcaseEntry(int database, int number);

}  // namespace qvx::h::cleanup
