#pragma once
// The base-data steps of each table group; Passos_Base() joins them in step order.

#include "app/basedata/BaseData.h"

#include <vector>

namespace basedata {

std::vector<Step> Passos_Cid_Cla(); // steps 2 to 6
std::vector<Step> Passos_Def();     // step 7
std::vector<Step> Passos_Ebl_Mtv(); // steps 8, 14, 15, 17, 19
std::vector<Step> Passos_Pai_Vdd(); // steps 21 to 24, 26, 29, 34, 36, 37

} // namespace basedata
