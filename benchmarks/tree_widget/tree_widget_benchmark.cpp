// The check boxes of a tree widget kept consistent while every leaf of 1,000 groups of 100 leaves is ticked
// and unticked one after the other, beside ten trees of 100 groups. Work that grows with the tree rather than
// with the change (reading the whole tree or every child of the items above for each tick) shows as a ratio
// above 1.

#include <qvx/bench/side_by_side.h>
#include <qvx/qt/tree_widget.h>

#include <QApplication>
#include <memory>
#include <vector>

namespace {

constexpr int leaves_per_group = 100;
constexpr int small_groups = 100;
constexpr int large_groups = 1'000;
constexpr int rounds = 21;

struct CheckTree {
    QVX_QT_TreeWidget tree{nullptr, "loadCases"};
    std::vector<QTreeWidgetItem*> leaves;

    explicit CheckTree(int groups) {
        auto* root = new QTreeWidgetItem(&tree, QStringList{"All"});
        root->setCheckState(0, Qt::Unchecked);
        for (int group = 0; group < groups; ++group) {
            auto* cases = new QTreeWidgetItem(root, QStringList{QStringLiteral("Group %1").arg(group)});
            cases->setCheckState(0, Qt::Unchecked);
            for (int leaf = 0; leaf < leaves_per_group; ++leaf) {
                leaves.push_back(new QTreeWidgetItem(cases, QStringList{QStringLiteral("Case %1").arg(leaf)}));
                leaves.back()->setCheckState(0, Qt::Unchecked);
            }
        }
        tree.setAutomaticCheckStateUpdate(true);
    }

    /// The groups whose own box shows that all their leaves are ticked, with every leaf ticked.
    int groups_ticked() {
        for (QTreeWidgetItem* leaf : leaves)
            leaf->setCheckState(0, Qt::Checked);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        int ticked = 0;
        for (int group = 0; group < root->childCount(); ++group)
            ticked += root->child(group)->checkState(0) == Qt::Checked;
        return ticked;
    }

    void tick_all() {
        for (const Qt::CheckState state : {Qt::Checked, Qt::Unchecked}) {
            for (QTreeWidgetItem* leaf : leaves)
                leaf->setCheckState(0, state);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CheckTree large(large_groups);
    CheckTree small(small_groups);
    const bool flat = qvx::bench::grows_with_records(
        "tree ticks of 1,000 groups of 100 leaves vs ten of 100 groups", [&] { large.tick_all(); },
        [&] { small.tick_all(); }, rounds);
    const bool ticked =
        qvx::bench::report_produced("tree ticks: groups ticked by their leaves", large.groups_ticked(), large_groups);
    return flat && ticked ? 0 : 1;
}
