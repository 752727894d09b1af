#pragma once
// The master data that the initialization loads, as constant tables. Texts are
// UTF-8; the statements are built from them by the initialization.

#include <string_view>
#include <vector>

namespace basedata {

// How one value is written into its statement.
enum class Kind {
    Bare,   // a fixed number, written as it stands (decimals with a full stop)
    Quoted, // a text, in single quotes with embedded quotes doubled
    Null,   // the bare word null
    Filial, // the shared branch code, as decimal text
    Row,    // the row number of the row loop, as decimal text
    Raw     // a fixed text that carries its own commas and blanks
};

struct Value {
    Kind kind;
    std::string_view text;
};

constexpr Value bare(std::string_view t) {
    return {Kind::Bare, t};
}
constexpr Value quoted(std::string_view t) {
    return {Kind::Quoted, t};
}
constexpr Value raw(std::string_view t) {
    return {Kind::Raw, t};
}
inline constexpr Value null{Kind::Null, {}};
inline constexpr Value filial{Kind::Filial, {}};
inline constexpr Value row{Kind::Row, {}};

struct Row {
    int number; // pass of the row loop (1 to 100)
    std::vector<Value> values;
};

enum class Form { SingleStatement, RowLoop };

// One base-data step: "insert into " + tabela + head, then the row's values
// joined by "," (a Raw value brings its own commas, so none is added around
// it), then ")". A single-statement step sends it as one line; a row-loop step
// as three lines (head, values, ")") for each defined row of passes 1 to 100.
struct Step {
    int number;
    std::string_view tabela;
    Form form;
    std::string_view head;
    std::vector<Row> rows; // one row for a single-statement step
};

// Steps 2 to 8, 14, 15, 17, 19, 21 to 24, 26, 29, 34, 36, 37 in step order.
const std::vector<Step> &Passos_Base();

// Step 20: each operation goes into OPE, then each of its CFOP codes into OPE_CFOP.
struct Operacao {
    int row;
    std::string_view cod, nme, mvt, imp, exp, dfr, frl, vdd, tra, sta;
    std::vector<std::string_view> cfops;
};

const std::vector<Operacao> &Operacoes();

} // namespace basedata
