#pragma once
// The groups of a DXF file as the tests read them back: a code line, then a value line.

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTextCodec>
#include <algorithm>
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

/// The box of the lines of each block, in file order (from the smallest x and y to the largest); a block without
/// lines has an empty box.
inline std::vector<QRectF> lineBoxesOfBlocks(const std::vector<DxfGroup>& groups) {
    std::vector<QRectF> boxes;
    bool inLine = false;
    std::vector<QPointF> points;
    QPointF point;
    const auto close = [&] {
        if (boxes.empty() || points.empty())
            return;
        double left = points[0].x(), right = left, bottom = points[0].y(), top = bottom;
        for (const QPointF& each : points) {
            left = std::min(left, each.x());
            right = std::max(right, each.x());
            bottom = std::min(bottom, each.y());
            top = std::max(top, each.y());
        }
        boxes.back() = QRectF(QPointF(left, bottom), QPointF(right, top));
        points.clear();
    };
    for (const DxfGroup& group : groups) {
        if (group.code == 0) {
            inLine = group.value == QLatin1String("LINE");
            if (group.value == QLatin1String("BLOCK")) {
                close();
                boxes.emplace_back();
            } else if (group.value == QLatin1String("ENDBLK")) {
                close();
            }
        } else if (inLine && (group.code == 10 || group.code == 11)) {
            point.setX(group.value.toDouble());
        } else if (inLine && (group.code == 20 || group.code == 21)) {
            point.setY(group.value.toDouble());
            points.push_back(point);
        }
    }
    return boxes;
}
