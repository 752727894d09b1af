#pragma once
// One statement as a query hands it to the connection, and what it returns.

#include "platform/db/ParamMarkers.h"

#include <QString>
#include <QVariant>
#include <vector>

struct Statement {
    QString text;
    ParamMarkers markers;
    QVariantList values; // one for each of markers.names, in that order
};

struct Rows {
    QStringList columns;
    std::vector<std::vector<QVariant>> values; // none for a command
};
