#pragma once
// The lock-guarded object: the threads of a caller convert objects to JSON and
// back and append lines to log files through it, one operation at a time,
// conversions and appends alike.

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>

class TSessao_Critica {
  public:
    // A new JSON value describing pObject, in the layout of
    // platform/json/JsonMarshal.h; pObject is only read.
    QJsonValue VobToJson(const QObject &pObject);

    // A new object, owned by the caller, built from pJson_Value; a value that
    // is not such a JSON object raises EConversionError.
    std::unique_ptr<QObject> JsonToVob(const QJsonValue &pJson_Value);

    // Appends pTexto and CR LF to the file pArquivo, created when missing (a
    // link stands for its target), in the locale's encoding. A file that cannot
    // be opened, written or closed raises EInOutError naming it and the reason.
    void GeraLog(const QString &pArquivo, const QString &pTexto);

  private:
    std::mutex FCritical; // held for the whole of each operation
};

// The process-wide instance: made on the first call, freed at process end.
TSessao_Critica &SessaoCritica();
