// Benchmark driver: the tool's complete run without a person. It starts as
// the program does, answers every dialog through the seam, ticks both boxes,
// clicks "Executar" and prints what it measured as key=value lines.
//
//   morvadel_bench run      the complete run (timed from the click to the
//                           success message)
//   morvadel_bench run-unpainted  the same with the window's painting switched
//                           off: what the repaints cost
//   morvadel_bench costs N  unit costs of the client side: repaint, event
//                           pumping, a statement through the query layer, the
//                           dialect's translation

#include "app/Inicio.h"
#include "data/Data_Module.h"
#include "data/Data_Module_Cfg.h"
#include "platform/Exception.h"
#include "platform/db/PgDialect.h"
#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "platform/gui/Gauge.h"
#include "platform/gui/MessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

// Adds up the time that paint events take, wherever they are delivered.
class TimingApplication : public QApplication {
  public:
    using QApplication::QApplication;
    double paintMs = 0;
    int paintEvents = 0;

    bool notify(QObject *receiver, QEvent *event) override {
        if (event->type() != QEvent::Paint || depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer t;
        t.start();
        const bool handled = QApplication::notify(receiver, event);
        paintMs += t.nsecsElapsed() / 1e6;
        ++paintEvents;
        --depth_;
        return handled;
    }

  private:
    int depth_ = 0;
};

TimingApplication *timing = nullptr;

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes when each step of the initialization starts: every step repaints the
// form right after the gauge has moved to its number.
class StepClock : public QObject {
  public:
    StepClock(Tfrm_Mrv_Dlt &form, const QElapsedTimer &clock) : form_(form), clock_(clock) {
        form.installEventFilter(this);
    }
    std::map<int, double> started; // step number -> ms since the click

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            if (form_.lbl_Acao->text() == QStringLiteral(" Inicialização Básica"))
                started.try_emplace(form_.gg->Progress(), clock_.nsecsElapsed() / 1e6);
        }
        return false;
    }

  private:
    Tfrm_Mrv_Dlt &form_;
    const QElapsedTimer &clock_;
};

struct Shown {
    QString text;
    double ms;
    int statements; // run on the connection by then
};

void Print(const char *key, double value) {
    std::printf("%s=%.3f\n", key, value);
}

int Fail(const QString &why) {
    std::fprintf(stderr, "morvadel_bench: %s\n", qPrintable(why));
    return 1;
}

int CompleteRun(bool painted) {
    QElapsedTimer clock;
    QList<Shown> shown;
    SetDialogHandler([&](const DialogRequest &request) {
        shown.append({request.text, clock.isValid() ? clock.nsecsElapsed() / 1e6 : -1,
                      dm->FDConnection.StatementsRun()});
        return mrOk;
    });

    Programa programa;
    Tfrm_Mrv_Dlt &form = programa.form();
    QApplication::processEvents();
    if (!shown.isEmpty())
        return Fail(QStringLiteral("message at start: ") + shown.first().text);

    QTest::mouseClick(form.chckbx_Inicializa, Qt::LeftButton);
    if (!form.chckbx_Zera_Movimentos->isChecked())
        return Fail(QStringLiteral("ticking \"Inicializa\" did not tick \"Zera\""));
    StepClock steps(form, clock);
    if (!painted)
        form.setUpdatesEnabled(false);
    timing->paintMs = 0;
    timing->paintEvents = 0;
    const double cpuBefore = CpuMs();
    const int statementsBefore = dm->FDConnection.StatementsRun();
    clock.start();
    // The whole run happens inside the click, as it does for a person.
    QTest::mouseClick(form.btbtn_Executar, Qt::LeftButton);
    const double endMs = clock.nsecsElapsed() / 1e6;
    const double cpuMs = CpuMs() - cpuBefore;

    const QStringList expected{QStringLiteral("Base de Dados \"ZERADA\" com sucesso"),
                               QStringLiteral("Base de Dados \"INICIALIZADA\" com sucesso")};
    QStringList texts;
    for (const Shown &s : shown)
        texts.append(s.text);
    if (texts != expected)
        return Fail(QStringLiteral("messages: ") + texts.join(QStringLiteral(" | ")));
    if (painted && (!steps.started.contains(25) || !steps.started.contains(26)))
        return Fail(QStringLiteral("the steps were not seen"));

    Print("run_ms", shown[1].ms);
    Print("empty_ms", shown[0].ms);
    Print("init_ms", shown[1].ms - shown[0].ms);
    if (painted)
        Print("step25_ms", steps.started[26] - steps.started[25]);
    Print("close_ms", endMs - shown[1].ms);
    Print("cpu_ms", cpuMs);
    Print("paint_ms", timing->paintMs);
    std::printf("paint_events=%d\n", timing->paintEvents);
    std::printf("peak_rss_kb=%ld\n", PeakRssKb());
    std::printf("statements=%d\n", shown[1].statements - statementsBefore);
    return 0;
}

// Per-call cost of each client-side piece, on a connection to the schema.
int Costs(int n) {
    SetDialogHandler([](const DialogRequest &request) {
        std::fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        return mrOk;
    });
    Programa programa;
    Tfrm_Mrv_Dlt &form = programa.form();
    QApplication::processEvents();
    if (!dm->FDConnection.Connected())
        return Fail(QStringLiteral("no connection"));

    // The median of five rounds: other work on the machine falls out.
    int next = 0;
    auto perCallUs = [n, &next](auto &&body) {
        std::vector<double> rounds;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < n; ++i)
                body(next++);
            rounds.push_back(t.nsecsElapsed() / 1e3 / n);
        }
        std::sort(rounds.begin(), rounds.end());
        return rounds[2];
    };

    Print("repaint_us", perCallUs([&](int i) {
              form.gg->SetProgress(i % 100);
              form.repaint();
          }));
    Print("process_messages_us", perCallUs([](int) { Application::ProcessMessages(); }));
    Print("label_text_us", perCallUs([&](int i) { form.lbl_Tabela->setText(QString::number(i)); }));
    // What the emptying does per table, and the same with only the changed
    // parts painted (the pending updates flushed instead of a full repaint).
    Print("table_pump_repaint_us", perCallUs([&](int i) {
              form.lbl_Tabela->setText(QString::number(i));
              Application::ProcessMessages();
              form.gg->SetProgress(i % 100);
              Application::ProcessMessages();
              form.repaint();
          }));
    Print("table_pump_only_us", perCallUs([&](int i) {
              form.lbl_Tabela->setText(QString::number(i));
              Application::ProcessMessages();
              form.gg->SetProgress(i % 100);
              Application::ProcessMessages();
          }));

    const QString insert =
        QStringLiteral("insert into BENCH_NOOP ( FIL_COD, COD, NME) values          (1,%1,'Nome')");
    Print("translate_us", perCallUs([&](int i) { (void)PgDialect::Translate(insert.arg(i)); }));

    TFDQuery &q = dm->fdqry_Atualiza;
    Print("query_layer_exec_us", perCallUs([&](int i) {
              q.SQL.Clear();
              q.SQL.Add(insert.arg(i));
              q.ExecSQL();
          }));
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral(
        "insert into BENCH_NOOP ( FIL_COD, COD, NME) values (:FIL_COD, :COD, :NME)"));
    Print("query_layer_param_exec_us", perCallUs([&](int i) {
              q.ParamByName(QStringLiteral("FIL_COD")).SetAsInteger(1);
              q.ParamByName(QStringLiteral("COD")).SetAsInteger(i);
              q.ParamByName(QStringLiteral("NME")).SetAsString(QStringLiteral("Nome"));
              q.ExecSQL();
          }));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    TimingApplication application(argc, argv);
    timing = &application;
    QApplication::setApplicationName(QStringLiteral("Morvadel"));
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("run"))
        return CompleteRun(true);
    if (mode == QLatin1String("run-unpainted"))
        return CompleteRun(false);
    if (mode == QLatin1String("costs")) {
        // A statement that fails stops the measuring: its time is no cost.
        try {
            return Costs(argc > 2 ? std::atoi(argv[2]) : 2000);
        } catch (const Exception &e) {
            return Fail(e.Message());
        }
    }
    return Fail(QStringLiteral("usage: morvadel_bench run | run-unpainted | costs [N]"));
}
