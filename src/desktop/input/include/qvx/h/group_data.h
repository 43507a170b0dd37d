#pragma once
// A choice of element groups and of the element kinds inside each group, as the group widget shows it and
// hands it back. Entry -1 is no group: it holds the element kinds of the widget's "Elements" panel.

#include <QString>
#include <map>
#include <utility>

/// One group: its title and, for each element kind it holds, whether the kind takes part.
class QVX_H_GroupData {
  public:
    QVX_H_GroupData() = default;
    explicit QVX_H_GroupData(QString title) : title(std::move(title)) {}

    /// Sets the kind's state, adding the kind when it is missing.
    void addType(int kind, bool on) { types[kind] = on; }
    /// Whether the group holds the kind, switched on or off.
    bool hasType(int kind) const { return types.contains(kind); }

    QString title;  ///< empty when the database holds none
    std::map<int, bool> types;
};

/// Group number -> group, ascending. The entry of number -1 lists the kinds of the "Elements" panel.
class QVX_H_GroupDataInformation : public std::map<int, QVX_H_GroupData> {
  public:
    using Groups = std::map<int, QVX_H_GroupData>;
    using Groups::map;
    using Groups::operator=;
    QVX_H_GroupDataInformation() = default;
    // The copy and move constructors of the map are not inherited.
    QVX_H_GroupDataInformation(const Groups& groups) : Groups(groups) {}
    QVX_H_GroupDataInformation(Groups&& groups) : Groups(std::move(groups)) {}

    /// The group; throws std::out_of_range "invalid map<K, T> key" when it is missing.
    QVX_H_GroupData& at(int group);
    const QVX_H_GroupData& at(int group) const;

    /// False for a missing group; else whether every kind of it is on (a group without kinds is on).
    bool isGroupOn(int group) const;
    /// The kind's state in the group; false when the group or the kind is missing.
    bool isTypeInGroupOn(int group, int kind) const;
    /// False when any entry, the element entry and secondary groups included, holds the kind switched off;
    /// true otherwise, also when no entry holds it.
    bool isTypeOn(int kind) const;
};
