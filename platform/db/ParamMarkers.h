#pragma once
// The :NAME parameter markers of a statement, outside quoted texts and names
// and apart from :: casts.

#include <QString>
#include <QStringList>

struct ParamMarkers {
    QStringList names; // each name once, in the order of its first marker
    QString numbered;  // the text with every marker as $1, $2, ... in that order
};

ParamMarkers FindParamMarkers(const QString &text);
