#pragma once
// The tables of a project total: what the closed steel lists of the selected plans wrote into their project
// databases, rebuilt as rows to print.

#include <QString>
#include <vector>

/// One printed entry of a project total: a plan, or a segment of a plan.
struct INDEX_2001c {
    int drawingId = -1;
    bool segment = false;  ///< stands for a segment steel list
    QString name;          ///< the drawing's plan description
    QString line1;         ///< the first component line, or the segment name
    QString line2;         ///< the second component line; empty for a segment
    QString sortKey;       ///< the plan description in lower case, with the segments appended
    int firstRow = -1;     ///< index of its first reinforcement row, -1 when it has none
    int rowCount = 0;
    int mountPartFlag = 0;  ///< a mount part was collected for it
    int connectorFlag = 0;  ///< a connecting element was collected for it
    int copies = 1;         ///< identical plans
};

/// One reinforcement row of a project total.
struct BEWEHRUNG {
    int kind = 200;  ///< 200 bar steel, 300 mesh steel, 350 spacers
    int count = 0;   ///< stored quantity times the copies
    double weight = 0;
    QString material;  ///< steel grade, or the spacers' caption
    QString text;      ///< the segment of a segment list, else empty
    int totalsFlag = 1;  ///< 0: printed, but left out of the grade totals
};

/// One plan of a summary file, as the project total takes it.
struct PLANV {
    int count = 1;
    QString planNumber;
    QString steelListName;
    QString drawingName;  ///< in lower case
    int pending = 1;      ///< 0 once the project total has taken it
};
