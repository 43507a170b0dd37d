/*
 * Keeps one process-wide list of collectors: an object enters it on construction, at a place
 * chosen by its flags, and leaves it on destruction. The list holds plain pointers and owns
 * nothing.
 */
#include <qvx/qt/option_collector.h>

#include <algorithm>

namespace {

constexpr int at_front = 1;
constexpr int behind_first_of_group = 2;

}  // namespace

QVX_QT_OptionCollector::QVX_QT_OptionCollector(int flags) : flags(flags) {
    std::vector<QVX_QT_OptionCollector*>& list = getOptionCollectorList();
    // With both bits set, the front wins.
    if (flags & at_front) {
        list.insert(list.begin(), this);
    } else if (flags & behind_first_of_group) {
        const auto first = std::find_if(list.begin(), list.end(), [](const QVX_QT_OptionCollector* collector) {
            return collector->flags & behind_first_of_group;
        });
        // A newcomer N turns A, G1, G2 into A, G1, N, G2; without a group member it goes to the
        // front.
        list.insert(first == list.end() ? list.begin() : first + 1, this);
    } else {
        list.push_back(this);
    }
}

QVX_QT_OptionCollector::~QVX_QT_OptionCollector() {
    // The list was built inside a collector's constructor, so it outlives collectors with static
    // storage.
    std::vector<QVX_QT_OptionCollector*>& list = getOptionCollectorList();
    const auto entry = std::find(list.begin(), list.end(), this);
    if (entry != list.end()) {
        list.erase(entry);
    }
}

bool QVX_QT_OptionCollector::addOptions(QVX_QT_TreeDialog* /*dialog*/, int /*kind*/) {
    return false;
}

std::vector<QVX_QT_OptionCollector*>& QVX_QT_OptionCollector::getOptionCollectorList() {
    // Built on first use, so that collectors of modules initialised before this one find it.
    static std::vector<QVX_QT_OptionCollector*> list;
    return list;
}
