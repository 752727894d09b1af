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

Result Checked(PGconn *connection, Result result) {
    if (!result || Failed(result.get()))
        throw EDatabaseError(ErrorText(connection, result.get()));
    return result;
}

// The values as text, and where each begins (none for a null).
struct Values {
    explicit Values(const QVariantList &values) {
        texts.reserve(size_t(values.size()));
        for (const QVariant &value : values) {
            texts.push_back(value.toString().toUtf8());
            pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
        }
    }
    int Count() const { return int(pointers.size()); }

    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
};

Result Exec(PGconn *connection, const QByteArray &text) {
    return Checked(connection, Result(PQexec(connection, text.constData())));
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

// Statements in one round trip and one transaction, the last one with its
// values: the result of the last, or the failure of the first that failed.
Result Pipeline(PGconn *connection, const std::vector<QByteArray> &texts,
                const QVariantList &values) {
    if (PQenterPipelineMode(connection) != 1)
        throw EDatabaseError(ErrorText(connection, nullptr));
    const Values v(values);
    bool sent = true;
    for (size_t i = 0; i < texts.size() && sent; ++i) {
        const bool last = i + 1 == texts.size();
        sent = PQsendQueryParams(connection, texts[i].constData(), last ? v.Count() : 0, nullptr,
                                 last ? v.pointers.data() : nullptr, nullptr, nullptr, 0) == 1;
    }
    sent = sent && PQpipelineSync(connection) == 1;
    std::vector<Result> results = Collect(connection, sent ? int(texts.size()) : 0);
    for (const Result &result : results)
        if (Failed(result.get()))
            throw EDatabaseError(ErrorText(connection, result.get()));
    if (results.size() != texts.size())
        throw EDatabaseError(ErrorText(connection, nullptr));
    return std::move(results.back());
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

// A pooler answers cancel requests itself, so it gives the client a key of
// its own: a key that names another process than the one that serves the
// statements means that the server session is the pooler's, and may change
// from one transaction to the next. On a session of its own the key names
// the server process, as the server sent it.
bool BehindAPooler(PGconn *connection) {
    const Result process =
        Exec(connection, QByteArrayLiteral("select pg_catalog.pg_backend_pid()"));
    return QByteArray(PQgetvalue(process.get(), 0, 0)).toInt() != PQbackendPID(connection);
}

} // namespace

PgSession::PgSession(pg_conn *connection, const QByteArray &sessionPin, QByteArray statementPin)
    : connection_(connection) {
    if (BehindAPooler(connection_))
        statementPin_ = std::move(statementPin);
    else
        Exec(connection_, sessionPin);
}

Rows PgSession::Run(const QString &text, const QVariantList &values) {
    ++statements_;
    const QByteArray statement = text.toUtf8();
    if (Pooled())
        return RowsOf(Pipeline(connection_, {statementPin_, statement}, values).get());
    if (values.isEmpty())
        return RowsOf(Exec(connection_, statement).get());
    return RunPrepared(statement, values);
}

// On a session of its own a statement with parameters is prepared once and
// executed with each set of values, as long as its text stays the same.
Rows PgSession::RunPrepared(const QByteArray &text, const QVariantList &values) {
    static constexpr char kName[] = "morvadel";
    if (text != prepared_) {
        if (!prepared_.isEmpty())
            Exec(connection_, QByteArrayLiteral("deallocate ") + kName);
        prepared_.clear();
        Checked(connection_, Result(PQprepare(connection_, kName, text.constData(), 0, nullptr)));
        prepared_ = text;
    }
    const Values v(values);
    return RowsOf(
        Checked(connection_, Result(PQexecPrepared(connection_, kName, v.Count(), v.pointers.data(),
                                                   nullptr, nullptr, 0)))
            .get());
}

void PgSession::StartTransaction() {
    ++statements_;
    Exec(connection_, QByteArrayLiteral("begin"));
}

void PgSession::Commit() {
    ++statements_;
    Exec(connection_, QByteArrayLiteral("commit"));
}

void PgSession::Rollback() noexcept {
    const PGTransactionStatusType status = PQtransactionStatus(connection_);
    if (status != PQTRANS_INTRANS && status != PQTRANS_INERROR)
        return;
    ++statements_;
    try {
        Exec(connection_, QByteArrayLiteral("rollback"));
    } catch (const EDatabaseError &) {
        // The session has gone, and its transaction with it.
    }
}
