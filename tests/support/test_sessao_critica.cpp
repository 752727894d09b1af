/*
 * Tests the shared SessaoCritica instance. GeraLog appends one CRLF-ended line in the system
 * encoding, writes through symbolic links, and raises EInOutError on an open or write failure
 * while staying usable afterwards. VobToJson and JsonToVob carry a QObject through JSON by its
 * properties. Probe, a QObject whose property accessors linger and watch a log file, reveals
 * whether conversions overlap one another or an append. The threaded tests combine appenders with
 * converters to check that the instance serializes both.
 */
#include "platform/Exception.h"
#include "support/Sessao_Critica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace sessao_test {

// Tells whether conversions ever overlap one another or a log append: the
// marshaller's every access to `value` stays a moment and watches the log file
// meanwhile. Tests set and read `held` directly, outside the watch.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)

  public:
    // Marking the constructor Q_INVOKABLE exposes it to QMetaObject::newInstance, so the
    // meta-object can create a Probe.
    Q_INVOKABLE Probe() {}
    // Goes through stay, unlike direct access to held.
    int value() const {
        stay();
        return held;
    }
    void setValue(int value) {
        stay();
        held = value;
    }

    int held = 0;
    // Path whose size stay compares before and after its pause; set by the test that watches it.
    static inline QString watchedLog;
    // Number of accessors running at this moment; overlaps counts entries that found another
    // accessor already inside.
    static inline std::atomic<int> inside{0};
    static inline std::atomic<int> overlaps{0};
    // Counts accessor calls during which the watched log changed size, meaning an append ran in
    // the middle of a conversion.
    static inline std::atomic<int> logGrewInside{0};

  private:
    // The 200-microsecond pause widens the window, so an unserialized conversion or append is
    // likely to land inside it and be counted.
    static void stay() {
        if (++inside > 1)
            ++overlaps;
        const qint64 sizeBefore = QFileInfo(watchedLog).size();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (QFileInfo(watchedLog).size() != sizeBefore)
            ++logGrewInside;
        --inside;
    }
};

} // namespace sessao_test

namespace {

using sessao_test::Probe;

// A probe holding held, through JSON and back; -1 for an object of another class.
int roundTrip(int held) {
    Probe probe;
    probe.held = held;
    // Both calls go through the shared instance. The rebuilt object is owned by the unique_ptr and
    // freed on return.
    const std::unique_ptr<QObject> copy =
        SessaoCritica().JsonToVob(SessaoCritica().VobToJson(probe));
    // qobject_cast yields null when the rebuilt object is not a Probe, which becomes the -1
    // result.
    const auto *copied = qobject_cast<const Probe *>(copy.get());
    return copied ? copied->held : -1;
}

class SessaoCriticaTest : public ::testing::Test {
  protected:
    // Registers Probe * with Qt's metatype system once, before any test of the suite runs.
    static void SetUpTestSuite() { qRegisterMetaType<Probe *>(); }

    // Each test gets its own QTemporaryDir, which is removed with the fixture, so no log carries
    // over between tests.
    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray contents(const QString &fileName) {
        QFile file(fileName);
        // The sentinel makes a failed open show up in the comparison instead of passing for an
        // empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static void write(const QString &fileName, const QByteArray &bytes) {
        QFile file(fileName);
        // Inside a void helper, ASSERT_TRUE leaves only the helper; the test carries on and fails
        // later on the contents.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The round trip through the shared instance works, so no lock is held.
    static void expectConversionWorks() { EXPECT_EQ(roundTrip(11), 11); }

    QTemporaryDir dir;
};

TEST_F(SessaoCriticaTest, twoCallsOfGetter_returnOneInstance) {
    // The getter hands back a reference to one object each time.
    EXPECT_EQ(&SessaoCritica(), &SessaoCritica());
}

TEST_F(SessaoCriticaTest, newFile_holdsExactlyTheOneLineInLocaleEncoding) {
    const QString text = QStringLiteral("Início às 10h: ação concluída");

    SessaoCritica().GeraLog(path("novo.log"), text);

    // Expects exactly the text plus CRLF, encoded with the system converter, and no byte order
    // mark or other prefix.
    EXPECT_EQ(contents(path("novo.log")),
              QStringEncoder(QStringConverter::System).encode(text + "\r\n"));
}

TEST_F(SessaoCriticaTest, existingFile_keepsWhatItHadAndGainsTheLinesAtItsEnd) {
    write(path("velho.log"), "antes\r\nsem fim");

    SessaoCritica().GeraLog(path("velho.log"), "um");
    SessaoCritica().GeraLog(path("velho.log"), "");

    // Nothing is inserted before appended text, so "sem fim" runs into "um". An empty line still
    // adds its CRLF.
    EXPECT_EQ(contents(path("velho.log")), "antes\r\nsem fimum\r\n\r\n");
}

TEST_F(SessaoCriticaTest, link_appendsToItsTargetAndStaysALink) {
    write(path("alvo.log"), "a\r\n");
    // Creates a symbolic link on Unix-like systems.
    ASSERT_TRUE(QFile::link(path("alvo.log"), path("elo.log")));

    SessaoCritica().GeraLog(path("elo.log"), "b");

    EXPECT_EQ(contents(path("alvo.log")), "a\r\nb\r\n");
    EXPECT_TRUE(QFileInfo(path("elo.log")).isSymLink());
}

// Covers three failures. A missing parent directory and a directory path fail at open. /dev/full
// opens but fails at write with ENOSPC. After each, a normal append and a conversion must succeed,
// so nothing taken before the failure stays held.
TEST_F(SessaoCriticaTest, failingFileStep_raisesInOutErrorNamingFileAndReasonAndNextCallWorks) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    const struct {
        QString fileName;
        QString message;
    } cases[] = {
        {path("falta/log.txt"),
         "Cannot open the log file \"" + path("falta/log.txt") + "\": No such file or directory"},
        {path("pasta"), "Cannot open the log file \"" + path("pasta") + "\": Is a directory"},
        {"/dev/full", "Cannot write the log file \"/dev/full\": No space left on device"},
    };
    for (const auto &[fileName, message] : cases) {
        SCOPED_TRACE(fileName.toStdString());
        try {
            SessaoCritica().GeraLog(fileName, "perdida");
            ADD_FAILURE() << "no error";
        } catch (const EInOutError &error) {
            EXPECT_EQ(error.Message(), message);
        }

        SessaoCritica().GeraLog(path("bom.log"), "seguinte");
        expectConversionWorks();
    }
    // Three cases give three appended lines.
    EXPECT_EQ(contents(path("bom.log")), "seguinte\r\nseguinte\r\nseguinte\r\n");
}

// An array, a number, a string and a boolean: none is a JSON object, and each must raise without
// blocking later calls.
TEST_F(SessaoCriticaTest, jsonToVobOfValueThatIsNoObject_raisesConversionErrorAndNextCallWorks) {
    for (const QJsonValue &value :
         {QJsonValue(QJsonArray{1, "a"}), QJsonValue(3.5), QJsonValue("texto"), QJsonValue(true)}) {
        EXPECT_THROW(SessaoCritica().JsonToVob(value), EConversionError);
        expectConversionWorks();
        SessaoCritica().GeraLog(path("depois.log"), "ok");
    }
    EXPECT_EQ(contents(path("depois.log")), "ok\r\nok\r\nok\r\nok\r\n");
}

// Thread t writes its lines "t n ...": whole, each once, in the thread's order.
void expectWholeLinesOfEveryThread(const QByteArray &log, int threads, int linesEach) {
    // The file ends in a newline, so splitting leaves an empty last element; each remaining line
    // keeps its '\r'.
    QList<QByteArray> lines = log.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), threads * linesEach);
    const QRegularExpression shape(QStringLiteral("^(\\d+) (\\d+) x{100}\r$"));
    // Per-thread counter of the next expected line number, which checks both that lines are not
    // lost and that each thread's order is kept.
    std::vector<int> nextOf(threads, 0);
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch match = shape.match(QString::fromLatin1(line));
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int thread = match.captured(1).toInt();
        // Guards the indexing of nextOf below; the pattern allows only digits, so the number
        // cannot be negative.
        ASSERT_LT(thread, threads);
        EXPECT_EQ(match.captured(2).toInt(), nextOf[thread]++) << "thread " << thread;
    }
}

// Returns running threads that the caller must join. Each line is the thread number, the line
// number and 100 'x' characters.
std::vector<std::thread> appenders(const QString &log, int threads, int linesEach) {
    std::vector<std::thread> started;
    for (int thread = 0; thread < threads; ++thread)
        started.emplace_back([=] {
            for (int line = 0; line < linesEach; ++line)
                SessaoCritica().GeraLog(
                    log, QStringLiteral("%1 %2 %3").arg(thread).arg(line).arg(QString(100, u'x')));
        });
    return started;
}

TEST_F(SessaoCriticaTest, manyThreadsAppendingToOneFile_leaveEveryLineWholeAndNoneLost) {
    SessaoCritica(); // made before the threads, as the shared instance must be
    // Eight threads of 200 lines each give 1600 lines.
    std::vector<std::thread> threads = appenders(path("comum.log"), 8, 200);
    for (std::thread &thread : threads)
        thread.join();

    expectWholeLinesOfEveryThread(contents(path("comum.log")), 8, 200);
}

// Four appenders write 100 lines each while four converters do 50 round trips each. The values are
// distinct per converter and round, for example converter 2 round 7 gives 2007.
TEST_F(SessaoCriticaTest, conversionsWhileOthersAppend_runOneAtATimeAndRoundTrip) {
    Probe::watchedLog = path("vigiado.log");
    Probe::overlaps = 0;
    Probe::logGrewInside = 0;
    std::atomic<int> wrongCopies = 0;
    SessaoCritica();

    std::vector<std::thread> threads = appenders(Probe::watchedLog, 4, 100);
    for (int converter = 0; converter < 4; ++converter)
        threads.emplace_back([converter, &wrongCopies] {
            for (int round = 0; round < 50; ++round)
                if (roundTrip(converter * 1000 + round) != converter * 1000 + round)
                    ++wrongCopies;
        });
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(wrongCopies, 0);
    // A nonzero count means two property accesses ran at once.
    EXPECT_EQ(Probe::overlaps, 0);
    // A nonzero count means an append interleaved with a conversion.
    EXPECT_EQ(Probe::logGrewInside, 0);
    expectWholeLinesOfEveryThread(contents(Probe::watchedLog), 4, 100);
}

} // namespace

#include "test_sessao_critica.moc"
