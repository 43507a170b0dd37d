#pragma once
// The read-only dialog that describes a tree entry: its chapter group or module (pages, share of the report,
// calculation, files) and, for an entry inside a module, the entry itself.

#include <memory>

class QVX_QT_Dialog;
class RpqNode;
class RpqTree;

/// The dialog for `node`, the current entry of `tree`, not yet shown.
std::unique_ptr<QVX_QT_Dialog> makePropertiesDialog(RpqTree& tree, RpqNode& node);
/// Shows that dialog below the entry, modally.
void showPropertiesDialog(RpqTree& tree, RpqNode& node);
