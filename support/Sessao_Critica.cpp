/*
 * Implements the lock-guarded conversions and log appends. Each method takes FCritical for its
 * whole body, so a marshal, an unmarshal and a file append never overlap across threads.
 */
#include "support/Sessao_Critica.h"

#include "platform/Exception.h"
#include "platform/json/JsonMarshal.h"

#include <QFile>
#include <QStringEncoder>

namespace {

// Throws with the failed step, the file's name and Qt's text for the file's last error, so every
// failure of GeraLog reads the same way.
[[noreturn]] void raiseFileError(const QString &step, const QFile &file) {
    throw EInOutError(QStringLiteral("Cannot %1 the log file \"%2\": %3")
                          .arg(step, file.fileName(), file.errorString()));
}

} // namespace

QJsonValue TSessao_Critica::VobToJson(const QObject &pObject) {
    const std::lock_guard lock(FCritical);
    return TJSONMarshal().Marshal(pObject);
}

std::unique_ptr<QObject> TSessao_Critica::JsonToVob(const QJsonValue &pJson_Value) {
    const std::lock_guard lock(FCritical);
    return TJSONUnMarshal().Unmarshal(pJson_Value);
}

void TSessao_Critica::GeraLog(const QString &pArquivo, const QString &pTexto) {
    const std::lock_guard lock(FCritical);
    // Built on each call and encodes into the system locale's codec.
    QStringEncoder toLocale(QStringConverter::System);
    QFile file(pArquivo);
    // Append creates a missing file and, through a link, writes to its target.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        raiseFileError(QStringLiteral("open"), file);
    const QByteArray line = toLocale.encode(pTexto + QStringLiteral("\r\n"));
    // A short write counts as a failure, and so does a failed flush, which brings buffered write
    // errors to light before close.
    if (file.write(line) != line.size() || !file.flush())
        raiseFileError(QStringLiteral("write"), file);
    file.close();
    // close() returns nothing, so the error state after it is the only sign that the final
    // write-out failed.
    if (file.error() != QFileDevice::NoError)
        raiseFileError(QStringLiteral("close"), file);
}

// A function-local static, so since C++11 its construction is thread-safe and happens on first
// use.
TSessao_Critica &SessaoCritica() {
    static TSessao_Critica instance;
    return instance;
}
