#include "platform/db/DatabaseError.h"

EDatabaseError DatabaseError(const QSqlError &error) {
    QString text = error.databaseText().trimmed();
    // Qt appends the SQLSTATE in parentheses, an empty pair when the server
    // gave none (a lost connection); the message is the server's alone.
    const QString code = QStringLiteral("(%1)").arg(error.nativeErrorCode());
    if (text.endsWith(code))
        text = text.chopped(code.size()).trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return EDatabaseError(text);
}
