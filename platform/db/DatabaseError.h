#pragma once

#include "platform/Exception.h"

#include <QSqlError>

// The database's own text of a failed statement or connection.
EDatabaseError DatabaseError(const QSqlError &error);
