#include "platform/db/PgSession.h"

#include "platform/Exception.h"

#include <libpq-fe.h>
#include <memory>

namespace {

struct Clear {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, Clear>;

bool Failed(const PGresult *result) {
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

// The server's text of a failed statement, or libpq's when the connection
// itself failed.
QString ErrorText(PGconn *connection, const PGresult *result) {
    const char *text = result ? PQresultErrorMessage(result) : "";
    return QString::fromUtf8(*text ? text : PQerrorMessage(connection)).trimmed();
}

// One statement into the pipeline, its parameters as text.
bool Send(PGconn *connection, const QByteArray &text, const QVariantList &values = {}) {
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(size_t(values.size()));
    for (const QVariant &value : values) {
        texts.push_back(value.toString().toUtf8());
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    return PQsendQueryParams(connection, text.constData(), int(pointers.size()), nullptr,
                             pointers.data(), nullptr, nullptr, 0) == 1;
}

// The results of `count` statements sent, then the end of the pipeline. A
// connection that has gone yields fewer.
std::vector<Result> Collect(PGconn *connection, int count) {
    std::vector<Result> results;
    for (int i = 0; i < count; ++i) {
        Result result(PQgetResult(connection));
        if (!result)
            break;
        while (PGresult *end = PQgetResult(connection)) // the null that closes a statement
            PQclear(end);
        results.push_back(std::move(result));
    }
    if (int(results.size()) == count)
        Result(PQgetResult(connection)); // the sync point
    PQexitPipelineMode(connection);
    return results;
}

Rows RowsOf(const PGresult *result) {
    Rows rows;
    const int fields = PQnfields(result);
    for (int f = 0; f < fields; ++f)
        rows.columns.append(QString::fromUtf8(PQfname(result, f)));
    for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<QVariant> &row = rows.values.emplace_back();
        row.reserve(size_t(fields));
        for (int f = 0; f < fields; ++f)
            row.push_back(PQgetisnull(result, r, f)
                              ? QVariant()
                              : QVariant(QString::fromUtf8(PQgetvalue(result, r, f))));
    }
    return rows;
}

// The statements of one round trip, the last one with its values: the
// results of all, or the failure of the first that failed.
std::vector<Result> Pipeline(PGconn *connection, const std::vector<QByteArray> &texts,
                             const QVariantList &values = {}) {
    if (PQenterPipelineMode(connection) != 1)
        throw EDatabaseError(ErrorText(connection, nullptr));
    bool sent = true;
    for (size_t i = 0; i < texts.size() && sent; ++i)
        sent = Send(connection, texts[i], i + 1 == texts.size() ? values : QVariantList());
    sent = sent && PQpipelineSync(connection) == 1;
    std::vector<Result> results = Collect(connection, sent ? int(texts.size()) : 0);
    for (const Result &result : results)
        if (Failed(result.get()))
            throw EDatabaseError(ErrorText(connection, result.get()));
    if (results.size() != texts.size())
        throw EDatabaseError(ErrorText(connection, nullptr));
    return results;
}

bool InTransaction(PGconn *connection) {
    const PGTransactionStatusType status = PQtransactionStatus(connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

} // namespace

Rows PgSession::Run(const QString &text, const QVariantList &values) {
    std::vector<QByteArray> texts;
    if (beginPending_)
        texts.push_back(QByteArrayLiteral("begin"));
    beginPending_ = false;
    texts.push_back(pin_);
    texts.push_back(text.toUtf8());
    ++sent_;
    return RowsOf(Pipeline(connection_, texts, values).back().get());
}

void PgSession::Commit() {
    beginPending_ = false;
    if (!InTransaction(connection_))
        return;
    ++sent_;
    Pipeline(connection_, {QByteArrayLiteral("commit")});
}

void PgSession::Rollback() noexcept {
    beginPending_ = false;
    if (!InTransaction(connection_))
        return;
    ++sent_;
    try {
        Pipeline(connection_, {QByteArrayLiteral("rollback")});
    } catch (const EDatabaseError &) {
        // The session has gone, and its transaction with it.
    }
}
