/*
 * Tests the configuration data module Tdm_Cfg: its four client datasets, their fields checked
 * against a fixture file, and how the notification handlers the module wires move the process-wide
 * Flag_Cds and Flag_Cds_Prm_Ger depending on Valor_Controle. A fixture resets those globals around
 * every test. The field test builds one tab-separated line per field with FieldLine and compares
 * the lines with those ExpectedFields reads from the fixture. The wiring test wraps every handler
 * with Probe, fires each notification through Exercise, and compares the resulting log with a
 * table of which flag each dataset moves.
 */
#include "data/Data_Module_Cfg.h"

#include "support/Funcoes.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// Gives googletest a quoted, readable form of QString values in failure messages.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The flags are process-wide: every test starts and ends with their start values.
class CfgModule : public ::testing::Test {
  protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
    // Restores Valor_Controle 0 and both flags true, the values the construction test expects;
    // running it in TearDown as well keeps a test that changes them from leaking into later tests.
    static void ResetGlobals() {
        Valor_Controle = 0;
        Flag_Cds = true;
        Flag_Cds_Prm_Ger = true;
    }

    // A new module for each test; the wiring test builds its own module for each case instead.
    Tdm_Cfg module;
};

// Lines of the independently written field list, a field without a label
// showing its name, as the module's fields do.
QStringList ExpectedFields() {
    // MORVADEL_SOURCE_DIR is a string literal joined to the path, so the fixture is read from the
    // source tree.
    QFile file(MORVADEL_SOURCE_DIR "/tests/fixtures/cfg_fields.tsv");
    if (!file.open(QIODevice::ReadOnly)) {
        // The test goes on with an empty list, so the later comparison reports every actual line
        // as unexpected.
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    QStringList lines;
    for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Strips carriage returns so that a file with CRLF endings gives the same lines.
        line.remove('\r');
        // Blank lines and lines starting with # are fixture comments.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList columns = line.split('\t');
        // The fifth column is the label; an empty one is filled with the field name from the
        // second column, e.g. columns "cds_Usu", "ABC", type, size, "" become a line ending in
        // "ABC".
        if (columns.size() == 5 && columns[4].isEmpty())
            columns[4] = columns[1];
        lines << columns.join('\t');
    }
    return lines;
}

// Yields the fixture's five columns: dataset name, field name, "text" for string fields and
// "float" otherwise, the size only for string fields, then the display label.
QString FieldLine(const TClientDataSet *dataSet, const TField *field) {
    const auto *text = dynamic_cast<const TStringField *>(field);
    return QStringList({dataSet->objectName(), field->FieldName(), text ? "text" : "float",
                        text ? QString::number(text->Size()) : QString(), field->DisplayLabel()})
        .join('\t');
}

TEST_F(CfgModule, construction_leavesFourClosedEmptyDataSetsAndBothFlagsTrue) {
    // Direct children only, so a dataset's own fields are not counted; the comparison also fixes
    // their order.
    const QList<TClientDataSet *> dataSets =
        module.findChildren<TClientDataSet *>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(dataSets, QList<TClientDataSet *>(
                            {module.cds, module.cds_Prm_Ger, module.cds_Usu, module.cds_Usu_Ace}));
    QStringList names;
    for (const TClientDataSet *dataSet : dataSets) {
        names << dataSet->objectName();
        EXPECT_FALSE(dataSet->Active());
        EXPECT_EQ(dataSet->RecordCount(), 0);
    }
    EXPECT_EQ(names, QStringList({"cds", "cds_Prm_Ger", "cds_Usu", "cds_Usu_Ace"}));
    EXPECT_TRUE(Flag_Cds);
    EXPECT_TRUE(Flag_Cds_Prm_Ger);
}

TEST_F(CfgModule, fields_matchTheFieldListAndAreFoundByTheirNames) {
    QStringList actual;
    QStringList required;
    // cds is left out because it declares no fields, which is checked below.
    for (const TClientDataSet *dataSet : {module.cds_Prm_Ger, module.cds_Usu, module.cds_Usu_Ace})
        for (TField *field : dataSet->Fields()) {
            actual << FieldLine(dataSet, field);
            // A field's object name is its dataset name followed by its field name, e.g. "cds_Usu"
            // + "IDT" gives "cds_UsuIDT"; findChild across the whole module must return exactly
            // that field, so no two fields share a name.
            const QString objectName = dataSet->objectName() + field->FieldName();
            EXPECT_EQ(field->objectName(), objectName);
            EXPECT_EQ(module.findChild<TField *>(objectName), field) << objectName.toStdString();
            if (field->Required())
                required << objectName;
        }
    EXPECT_EQ(actual, ExpectedFields());
    // Checking the count separately means a fixture that loses lines cannot pass by shrinking both
    // sides together.
    EXPECT_EQ(actual.size(), 164);
    EXPECT_TRUE(module.cds->Fields().isEmpty());
    EXPECT_EQ(required, QStringList({"cds_UsuIDT"}));
}

TEST_F(CfgModule, openingCdsUsu_leavesFlagCdsFalse) {
    module.cds_Usu->Open();
    EXPECT_FALSE(Flag_Cds);
    EXPECT_TRUE(Flag_Cds_Prm_Ger);
}

TEST_F(CfgModule, withValorControle181_openingCdsUsuLeavesFlagCdsAlone) {
    Valor_Controle = 181;
    for (const bool start : {true, false}) {
        Flag_Cds = start;
        module.cds_Usu->Open();
        module.cds_Usu->Close();
        EXPECT_EQ(Flag_Cds, start);
    }
}

// Open lowers Flag_Cds. During Post, BeforePost raises it again before the required check refuses
// the record, so the flag stays true and the dataset remains in insert state.
TEST_F(CfgModule, userWithoutLogin_isRefusedAfterBeforePostRaisedTheFlag) {
    module.cds_Usu->Open();
    module.cds_Usu->Append();
    module.cds_Usu->FieldByName("NME")->SetAsString("Ana");
    EXPECT_FALSE(Flag_Cds);
    try {
        module.cds_Usu->Post();
        ADD_FAILURE() << "no exception";
    } catch (const EDataSetError &e) {
        EXPECT_EQ(e.Message(), "Field 'Login' must have a value");
    }
    EXPECT_TRUE(Flag_Cds); // AfterPost never ran
    EXPECT_EQ(module.cds_Usu->State(), TDataSetState::dsInsert);
}

// Which flag a notification's handler moves, if any.
enum class Moves { None, Flag_Cds, Flag_Cds_Prm_Ger };

// The "-" matches the entry Probe logs when no flag moved.
QString Name(Moves moves) {
    switch (moves) {
    case Moves::Flag_Cds:
        return "Flag_Cds";
    case Moves::Flag_Cds_Prm_Ger:
        return "Flag_Cds_Prm_Ger";
    case Moves::None:
        break;
    }
    return "-";
}

// Pointers to the ten notification properties with their names; Probe uses a name's "Before"
// prefix to pick the direction it tests.
const std::pair<TDataSetNotifyEvent TClientDataSet::*, QString> notifications[] = {
    {&TClientDataSet::BeforeOpen, "BeforeOpen"},     {&TClientDataSet::AfterOpen, "AfterOpen"},
    {&TClientDataSet::BeforeEdit, "BeforeEdit"},     {&TClientDataSet::AfterEdit, "AfterEdit"},
    {&TClientDataSet::BeforePost, "BeforePost"},     {&TClientDataSet::AfterPost, "AfterPost"},
    {&TClientDataSet::BeforeCancel, "BeforeCancel"}, {&TClientDataSet::AfterCancel, "AfterCancel"},
    {&TClientDataSet::BeforeScroll, "BeforeScroll"}, {&TClientDataSet::AfterScroll, "AfterScroll"},
};

// Wraps the module's own handlers: before each, both flags are set against the
// direction of the notification, so that the log tells which flag it moved.
void Probe(TClientDataSet *dataSet, QStringList &log) {
    for (const auto &[event, label] : notifications) {
        // The module's handler is read before being replaced so that the wrapper can still call
        // it; an unset handler is skipped.
        const TDataSetNotifyEvent wired = dataSet->*event;
        const bool raises = label.startsWith("Before");
        dataSet->*event = [wired, raises, label, &log](TDataSet *ds) {
            // Before notifications start with both flags false and After ones with both true, so
            // only a change made by the wrapped handler shows up, e.g. cds_Usu's BeforePost
            // setting Flag_Cds true logs "BeforePost Flag_Cds".
            Flag_Cds = Flag_Cds_Prm_Ger = !raises;
            if (wired)
                wired(ds);
            QStringList moved;
            if (Flag_Cds == raises)
                moved << "Flag_Cds";
            if (Flag_Cds_Prm_Ger == raises)
                moved << "Flag_Cds_Prm_Ger";
            // Entries read like "AfterScroll Flag_Cds", "AfterScroll Flag_Cds+Flag_Cds_Prm_Ger" or
            // "AfterScroll -".
            log << label + " " + (moved.isEmpty() ? "-" : moved.join('+'));
        };
    }
}

// Every notification once, the scroll pair four times.
void Exercise(TClientDataSet *dataSet) {
    dataSet->Open();
    dataSet->Append();
    // Required fields get a value so that Post succeeds on every dataset.
    for (TField *field : dataSet->Fields())
        if (field->Required())
            field->SetAsString("adm");
    dataSet->Post();
    dataSet->Edit();
    dataSet->Cancel();
    // Append scrolls once and First, Next and Prior once each, which gives the four scroll pairs.
    dataSet->First();
    dataSet->Next();
    dataSet->Prior();
}

// The order Exercise fires them in: Open, Append's scroll, Post, Edit, Cancel, then three scrolls.
const QStringList exercised = {"BeforeOpen",   "AfterOpen",   "BeforeScroll", "AfterScroll",
                               "BeforePost",   "AfterPost",   "BeforeEdit",   "AfterEdit",
                               "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll",
                               "BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll"};

// One row per dataset and Valor_Controle: the flag moved by the open, edit, post and cancel
// handlers, and the flag moved by the scroll handlers.
struct WiringCase {
    // A pointer to member, so that each case picks the dataset from its own new module.
    TClientDataSet *const Tdm_Cfg::*dataSet;
    uint16_t valorControle;
    Moves openEditPostCancel;
    Moves scroll;
};

// For example, the table expects cds to move Flag_Cds only when scrolling and only while
// Valor_Controle is 0, and cds_Prm_Ger to move Flag_Cds_Prm_Ger at both values.
const WiringCase wiringCases[] = {
    {&Tdm_Cfg::cds, 0, Moves::None, Moves::Flag_Cds},
    {&Tdm_Cfg::cds_Prm_Ger, 0, Moves::Flag_Cds_Prm_Ger, Moves::Flag_Cds_Prm_Ger},
    {&Tdm_Cfg::cds_Usu, 0, Moves::Flag_Cds, Moves::Flag_Cds},
    {&Tdm_Cfg::cds_Usu_Ace, 0, Moves::None, Moves::None},
    {&Tdm_Cfg::cds, 181, Moves::None, Moves::None},
    {&Tdm_Cfg::cds_Prm_Ger, 181, Moves::Flag_Cds_Prm_Ger, Moves::Flag_Cds_Prm_Ger},
    {&Tdm_Cfg::cds_Usu, 181, Moves::None, Moves::None},
    {&Tdm_Cfg::cds_Usu_Ace, 181, Moves::None, Moves::None},
};

TEST_F(CfgModule, notifications_moveOnlyTheFlagThatTheirDataSetIsWiredTo) {
    for (const WiringCase &c : wiringCases) {
        // A new module for each case, so Probe wraps the module's own handlers and not wrappers
        // left by an earlier case.
        Tdm_Cfg fresh;
        TClientDataSet *dataSet = fresh.*c.dataSet;
        SCOPED_TRACE(dataSet->objectName().toStdString() + " with Valor_Controle " +
                     std::to_string(c.valorControle));
        Valor_Controle = c.valorControle;
        QStringList log;
        Probe(dataSet, log);
        Exercise(dataSet);
        QStringList expected;
        // Scroll labels take the case's scroll column and all others the other column, e.g.
        // cds_Usu at 0 gives "<label> Flag_Cds" for every entry.
        for (const QString &label : exercised)
            expected << label + " " +
                            Name(label.endsWith("Scroll") ? c.scroll : c.openEditPostCancel);
        EXPECT_EQ(log, expected);
    }
}

} // namespace
