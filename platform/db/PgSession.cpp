#include "platform/db/PgSession.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

struct Clear {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, Clear>;

bool Failed(const PGresult *result) {
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

// The text of a failed statement: the server's, or the pooler's. When the
// connection has gone, all that libpq learned of that follows (the last
// word of the server or of a pooler before it closed), each part once.
QString ErrorText(PGconn *connection, const PGresult *result) {
    const QString text = QString::fromUtf8(result ? PQresultErrorMessage(result) : "").trimmed();
    if (PQstatus(connection) == CONNECTION_OK && !text.isEmpty())
        return text;
    const QString lost = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (text.isEmpty() || lost.contains(text))
        return lost;
    return lost.isEmpty() ? text : text + QLatin1Char('\n') + lost;
}

// A setting that the server refuses: an invalid value (22), an unknown name
// or no right to it (42), or one that cannot be changed now (55P02).
bool RefusesTheSetting(const PGresult *result) {
    const QByteArray state(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    return state.startsWith("22") || state.startsWith("42") || state == "55P02";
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

// Queues a statement of a pipeline with its values, which libpq copies.
bool Send(PGconn *connection, const QByteArray &statement, const QVariantList &values) {
    const Values v(values);
    return PQsendQueryParams(connection, statement.constData(), v.Count(), nullptr,
                             v.pointers.data(), nullptr, nullptr, 0) == 1;
}

Result Exec(PGconn *connection, const QByteArray &text) {
    return Checked(connection, Result(PQexec(connection, text.constData())));
}

// The results of a statement sent alone, as PQexec gives them: its failure,
// or else its last result. A connection that has gone is read no further, so
// that what libpq learned of its end stays as it was.
Result Finished(PGconn *connection) {
    Result kept;
    while (PQstatus(connection) == CONNECTION_OK) {
        Result result(PQgetResult(connection));
        if (!result)
            break;
        if (!kept || !Failed(kept.get()))
            kept = std::move(result);
    }
    return kept;
}

// Whether a result comes before the deadline. Behind a pooler the first
// result of what was sent comes once a server session has taken it; a
// failure of the connection counts as a result, which tells it.
bool Arrives(PGconn *connection, const QDeadlineTimer &until) {
    if (PQflush(connection) != 0 || PQsocket(connection) < 0)
        return true;
    while (PQisBusy(connection)) {
        const qint64 left = until.remainingTime(); // -1: no end
        pollfd ready{PQsocket(connection), POLLIN, 0};
        const int seen = poll(&ready, 1, left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX)));
        if (seen == 0 && until.hasExpired())
            return false;
        if ((seen < 0 && errno != EINTR) || (seen > 0 && PQconsumeInput(connection) != 1))
            return true;
    }
    return true;
}

// The result of each of `count` statements sent in a pipeline. A
// connection that has gone yields fewer, and is read no further, so that
// what libpq learned of its end stays as it was.
std::vector<Result> Collect(PGconn *connection, int count) {
    std::vector<Result> results;
    while (int(results.size()) < count && PQstatus(connection) == CONNECTION_OK) {
        Result result(PQgetResult(connection));
        if (!result)
            break;
        results.push_back(std::move(result));
        while (PQstatus(connection) == CONNECTION_OK) // to the null that closes a statement
            if (!Result(PQgetResult(connection)))
                break;
    }
    return results;
}

// What comes up to the sync point that ends a pipeline: a failure there is
// that of the commit, which comes before it. A connection that has gone
// reaches no sync point.
Result ToTheSyncPoint(PGconn *connection) {
    Result failure;
    bool ended = false; // the results of a commit's failure ended just now
    while (PQstatus(connection) == CONNECTION_OK) {
        Result result(PQgetResult(connection));
        if (!result) {
            if (ended)
                break; // nothing more is coming
            ended = true;
            continue;
        }
        ended = false;
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC)
            break;
        if (!failure && Failed(result.get()))
            failure = std::move(result);
    }
    return failure;
}

// Why the statements of a pipeline did not all run, or nothing when they
// did: the first that failed, the commit, a statement that libpq would not
// send, or the connection that went. Read before the pipeline is left, which
// adds a word of its own.
QString Failure(PGconn *connection, const std::vector<Result> &results, const Result &atCommit,
                const QString &refused, size_t statements) {
    for (const Result &result : results)
        if (Failed(result.get()))
            return ErrorText(connection, result.get());
    if (atCommit)
        return ErrorText(connection, atCommit.get());
    if (!refused.isEmpty())
        return refused;
    if (results.size() != statements)
        return ErrorText(connection, nullptr);
    return {};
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

// Nothing but the login and the encoding the texts travel in: any other
// setting would stay in a server session that a pooler shares.
PGconn *Connect(const PgLogin &login) {
    const QByteArray service = login.service.toUtf8();
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const char *const keywords[] = {"service", "user", "password", "client_encoding", nullptr};
    const char *const values[] = {service.constData(), user.constData(), password.constData(),
                                  "UTF8", nullptr};
    return PQconnectdbParams(keywords, values, 0);
}

// connect_timeout as libpq reads it: none, or 0, waits without end, and
// less than 2 s is 2 s.
int ConnectTimeoutSeconds(PGconn *connection) {
    int seconds = 0;
    PQconninfoOption *options = PQconninfo(connection);
    for (const PQconninfoOption *o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "connect_timeout") == 0 && o->val)
            seconds = QByteArray(o->val).trimmed().toInt();
    PQconninfoFree(options);
    return seconds > 0 ? std::max(seconds, 2) : 0;
}

QString GaveUpConnecting(int seconds, const char *why) {
    return QStringLiteral("Connecting gave up after %1 s: %2").arg(seconds).arg(QLatin1String(why));
}

} // namespace

// A connection with a request still under way is shut down before libpq
// says goodbye: a pooler that holds the request for a server session then
// sees the client's end and drops it. The Terminate message that libpq sends
// would wait behind the request, reach the server session that the pooler
// hands over at last, and have it closed as not ready, with whatever another
// client left in it.
void PgSession::Finish::operator()(pg_conn *connection) const {
    if (PQstatus(connection) == CONNECTION_OK &&
        (PQtransactionStatus(connection) == PQTRANS_ACTIVE ||
         PQpipelineStatus(connection) != PQ_PIPELINE_OFF))
        shutdown(PQsocket(connection), SHUT_RDWR);
    PQfinish(connection);
}

PgSession::PgSession(const PgLogin &login, const PgPin &sessionPin, const PgPin &statementPin) {
    connection_.reset(Connect(login));
    if (PQstatus(Connection()) != CONNECTION_OK)
        throw EDatabaseError(ErrorText(Connection(), nullptr));
    // The statements of the connect have the connect's bound to themselves,
    // counted from here: libpq may have spent it on each host of a list that
    // did not answer. Until the tool can tell a pooler from a server, what
    // gave up is not named.
    const int seconds = ConnectTimeoutSeconds(Connection());
    connecting_ = {
        seconds == 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                     : QDeadlineTimer(seconds * 1000LL, Qt::PreciseTimer),
        GaveUpConnecting(seconds, "the login was accepted but no statement was answered")};
    if (BehindAPooler()) {
        connecting_.gaveUp = GaveUpConnecting(
            seconds, "the pooler accepted the connection but handed over no server session");
        // Every server session of the pool is one of the same server.
        const bool checked = ChecksTheClient(statementPin);
        statementPin_ = statementPin.settings;
        if (checked)
            statementPin_ += ", " + statementPin.clientCheck;
    } else {
        RunAlone(sessionPin.settings, connecting_);
        ChecksTheClient(sessionPin);
    }
}

PgSession::~PgSession() = default;

// A pooler answers cancel requests itself, so it gives the client a key of
// its own: a key that names another process than the one that serves the
// statements means that the server session is the pooler's, and may change
// from one transaction to the next. On a session of its own the key names
// the server process, as the server sent it.
bool PgSession::BehindAPooler() {
    static constexpr char kProcess[] = "select pg_catalog.pg_backend_pid()";
    const Rows process = RunAlone(QByteArray(kProcess), connecting_);
    bool number = false;
    const int pid = process.values.empty() || process.values.front().empty()
                        ? 0
                        : process.values.front().front().toInt(&number);
    if (!number)
        throw EDatabaseError(
            QStringLiteral("The server's answer to \"%1\" holds no process id").arg(kProcess));
    return pid != PQbackendPID(Connection());
}

// Whether the server takes its check that the client is still there, set as
// the pin sets it (for the session, or for this one statement alone): a
// server on Windows takes only 0, and one before 14 does not know the
// setting. It is told by the class of the error's code, never by its words,
// which come in the server's language; without the check the server ends the
// statement of a client that has gone only when it next writes to it.
bool PgSession::ChecksTheClient(const PgPin &pin) {
    SendAlone("select " + pin.clientCheck, connecting_);
    const Result result = Finished(Connection());
    if (result && !Failed(result.get()))
        return true;
    if (result && PQstatus(Connection()) == CONNECTION_OK && RefusesTheSetting(result.get()))
        return false;
    throw EDatabaseError(ErrorText(Connection(), result.get()));
}

// Giving up closes the connection (Finish): a pooler drops what a client that
// has gone left waiting, so that it never runs.
void PgSession::AwaitServerSession(const ServerSessionWait &wait) {
    if (Arrives(Connection(), wait.until))
        return;
    connection_.reset();
    throw EDatabaseError(wait.gaveUp);
}

// A statement that waits for a server session at most until the wait ends.
void PgSession::SendAlone(const QByteArray &text, const ServerSessionWait &wait) {
    if (PQsendQuery(Connection(), text.constData()) != 1)
        throw EDatabaseError(ErrorText(Connection(), nullptr));
    AwaitServerSession(wait);
}

Rows PgSession::RunAlone(const QByteArray &text, const ServerSessionWait &wait) {
    SendAlone(text, wait);
    return RowsOf(Checked(Connection(), Finished(Connection())).get());
}

Rows PgSession::Run(const QString &text, const QVariantList &values,
                    const ServerSessionWait &wait) {
    ++statements_;
    const QByteArray statement = text.toUtf8();
    if (Pooled())
        return RunPooled(statement, values, wait);
    if (values.isEmpty())
        return RowsOf(Exec(Connection(), statement).get());
    return RunPrepared(statement, values);
}

// The pin and then the statement, the last with its values, in one
// transaction that ends at a sync point: the result of the statement, or the
// first failure. The pin goes alone first and waits for a server session; its
// result comes as soon as one has taken it, and only then does the statement
// follow, whose results are waited for as long as they take. So what waits
// in the pooler is never more than the pin, which the pooler has read whole
// when it sees the client go, however long the statement. What was sent ends
// at the sync point, also when libpq would not send the statement, so that
// its results are read and the pipeline is left; a connection that cannot
// get there is not usable.
Rows PgSession::RunPooled(const QByteArray &text, const QVariantList &values,
                          const ServerSessionWait &wait) {
    PGconn *connection = Connection();
    if (PQenterPipelineMode(connection) != 1)
        throw EDatabaseError(ErrorText(connection, nullptr));
    // The server sends the pin's result at once, not with the statement's.
    if (!Send(connection, statementPin_, {}) || PQsendFlushRequest(connection) != 1) {
        const QString refused = ErrorText(connection, nullptr);
        PQexitPipelineMode(connection); // fails with the pin queued: the session is then unusable
        throw EDatabaseError(refused);
    }
    AwaitServerSession(wait);
    constexpr size_t kStatements = 2; // the pin and the statement
    int sent = 1;
    QString refused; // why libpq would not send the statement
    const bool open = PQstatus(connection) == CONNECTION_OK; // a pooler may have ended it
    if (open) {
        if (Send(connection, text, values))
            ++sent;
        else
            refused = ErrorText(connection, nullptr);
    }
    const bool synced = open && PQpipelineSync(connection) == 1;
    const std::vector<Result> results = synced ? Collect(connection, sent) : std::vector<Result>();
    const Result atCommit = synced ? ToTheSyncPoint(connection) : Result();
    const QString failure = Failure(connection, results, atCommit, refused, kStatements);
    if (PQexitPipelineMode(connection) != 1 && failure.isEmpty())
        throw EDatabaseError(ErrorText(connection, nullptr));
    if (!failure.isEmpty())
        throw EDatabaseError(failure);
    return RowsOf(results.back().get());
}

// On a session of its own a statement with parameters is prepared once and
// executed with each set of values, as long as its text stays the same.
Rows PgSession::RunPrepared(const QByteArray &text, const QVariantList &values) {
    static constexpr char kName[] = "morvadel";
    PGconn *connection = Connection();
    if (text != prepared_) {
        if (!prepared_.isEmpty())
            Exec(connection, QByteArrayLiteral("deallocate ") + kName);
        prepared_.clear();
        Checked(connection, Result(PQprepare(connection, kName, text.constData(), 0, nullptr)));
        prepared_ = text;
    }
    const Values v(values);
    return RowsOf(
        Checked(connection, Result(PQexecPrepared(connection, kName, v.Count(), v.pointers.data(),
                                                  nullptr, nullptr, 0)))
            .get());
}

bool PgSession::Usable() const {
    return PQstatus(Connection()) == CONNECTION_OK &&
           PQpipelineStatus(Connection()) == PQ_PIPELINE_OFF;
}

// Behind a pooler "begin" waits for a server session, which the
// transaction then keeps until its end.
void PgSession::StartTransaction(const ServerSessionWait &wait) {
    ++statements_;
    if (Pooled())
        RunAlone(QByteArrayLiteral("begin"), wait);
    else
        Exec(Connection(), QByteArrayLiteral("begin"));
}

void PgSession::Commit() {
    ++statements_;
    Exec(Connection(), QByteArrayLiteral("commit"));
}

void PgSession::Rollback() noexcept {
    const PGTransactionStatusType status = PQtransactionStatus(Connection());
    if (status == PQTRANS_IDLE || status == PQTRANS_UNKNOWN)
        return; // no transaction, or no connection
    // While a statement is still under way (a pooled one that failed between
    // its send and its sync point), no rollback can be sent behind it.
    if (status != PQTRANS_ACTIVE) {
        ++statements_;
        try {
            Exec(Connection(), QByteArrayLiteral("rollback"));
            return;
        } catch (...) {
        }
    }
    // Whatever stopped it (a statement under way, the session gone, or no
    // memory left), the connection is closed, and the server rolls back what
    // it still holds of the transaction.
    connection_.reset();
}
