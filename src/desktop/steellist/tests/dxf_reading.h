#pragma once
// The groups of a DXF file as the tests read them back: a code line, then a value line.

#include <QByteArray>
#include <QStringList>
#include <QTextCodec>
#include <vector>

struct DxfGroup {
    int code = 0;
    QString value;
};

/// The groups of `lines`, the values decoded from Windows-1252.
inline std::vector<DxfGroup> dxfGroups(const std::vector<QByteArray>& lines) {
    QTextCodec* codec = QTextCodec::codecForName("windows-1252");
    std::vector<DxfGroup> groups;
    for (std::size_t at = 0; at + 1 < lines.size(); at += 2)
        groups.push_back({lines[at].trimmed().toInt(), codec->toUnicode(lines[at + 1])});
    return groups;
}

/// The groups of one entity, from its "0" group to the next.
struct DxfEntity {
    std::vector<DxfGroup> groups;

    QString value(int code) const {
        for (const DxfGroup& group : groups)
            if (group.code == code)
                return group.value;
        return {};
    }
    QStringList values(std::initializer_list<int> codes) const {
        QStringList found;
        for (const int code : codes)
            found << value(code);
        return found;
    }
};

/// Every entity of type `type`, in file order.
inline std::vector<DxfEntity> entitiesOf(const std::vector<DxfGroup>& groups, const QString& type) {
    std::vector<DxfEntity> found;
    for (std::size_t at = 0; at < groups.size(); ++at) {
        if (groups[at].code != 0 || groups[at].value != type)
            continue;
        DxfEntity entity;
        for (std::size_t next = at + 1; next < groups.size() && groups[next].code != 0; ++next)
            entity.groups.push_back(groups[next]);
        found.push_back(entity);
    }
    return found;
}

/// The first entity of type `type`; an empty one when there is none.
inline DxfEntity entityAt(const std::vector<DxfGroup>& groups, const QString& type) {
    const std::vector<DxfEntity> found = entitiesOf(groups, type);
    return found.empty() ? DxfEntity{} : found.front();
}
