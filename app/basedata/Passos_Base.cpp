/*
 * Joins the four groups' steps into one list, built once and then shared by every call.
 */
#include "app/basedata/BaseData.h"
#include "app/basedata/Passos_Grupos.h"

namespace basedata {

const std::vector<Step> &Passos_Base() {
    // A local static: the lambda runs once, on the first call.
    static const std::vector<Step> passos = [] {
        std::vector<Step> todos;
        // The groups follow one another in step order.
        for (auto grupo : {Passos_Cid_Cla, Passos_Def, Passos_Ebl_Mtv, Passos_Pai_Vdd}) {
            auto passos_grupo = grupo();
            todos.insert(todos.end(), passos_grupo.begin(), passos_grupo.end());
        }
        return todos;
    }();
    return passos;
}

} // namespace basedata
