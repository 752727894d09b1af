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

// The server's text of a failed statement. When the connection itself has
// failed, all that libpq learned of it, the last word of the server or of a
// pooler before it closed included.
QString ErrorText(PGconn *connection, const PGresult *result) {
    const bool open = PQstatus(connection) == CONNECTION_OK;
    const char *text = result && open ? PQresultErrorMessage(result) : "";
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

// The results of `count` statements sent, then the sync point that ends
// them. A connection that has gone yields fewer.
std::vector<Result> Collect(PGconn *connection, int count) {
    std::vector<Result> results;
    for (int i = 0; i < count; ++i) {
        Result result(PQgetResult(connection));
        if (!result)
            return results;
        while (PGresult *end = PQgetResult(connection)) // the null that closes a statement
            PQclear(end);
        results.push_back(std::move(result));
    }
    Result(PQgetResult(connection)); // the sync point
    return results;
}

// Statements in one round trip and one transaction, the last one with its
// values: the result of the last, or the failure of the first that failed.
// What was sent ends at a sync point, also when a send failed part-way, so
// that its results are read and the pipeline is left. A connection that
// cannot get there is not usable (PgSession::Usable).
Result Pipeline(PGconn *connection, const std::vector<QByteArray> &texts,
                const QVariantList &values) {
    if (PQenterPipelineMode(connection) != 1)
        throw EDatabaseError(ErrorText(connection, nullptr));
    const Values v(values);
    int sent = 0;
    QString refused; // why libpq would not send a statement
    for (const QByteArray &text : texts) {
        const bool last = sent + 1 == int(texts.size());
        if (PQsendQueryParams(connection, text.constData(), last ? v.Count() : 0, nullptr,
                              last ? v.pointers.data() : nullptr, nullptr, nullptr, 0) != 1) {
            refused = ErrorText(connection, nullptr);
            break;
        }
        ++sent;
    }
    std::vector<Result> results =
        PQpipelineSync(connection) == 1 ? Collect(connection, sent) : std::vector<Result>();
    const bool left = PQexitPipelineMode(connection) == 1;
    for (const Result &result : results)
        if (Failed(result.get()))
            throw EDatabaseError(ErrorText(connection, result.get()));
    if (!refused.isEmpty())
        throw EDatabaseError(refused);
    if (results.size() != texts.size() || !left)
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

bool PgSession::Usable() const {
    return PQstatus(connection_) == CONNECTION_OK &&
           PQpipelineStatus(connection_) == PQ_PIPELINE_OFF;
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
