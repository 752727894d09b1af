#pragma once
// The data module: the one database connection and the three queries that
// every statement of the tool runs on.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

class Tdm {
  public:
    Tdm(); // runs DataModuleCreate

    TFDConnection FDConnection;
    TFDQuery fdqry_Temp{FDConnection};     // the sequence list
    TFDQuery fdqry_Atualiza{FDConnection}; // every delete, insert, update and sequence statement
    TFDQuery fdqry_Funcao{FDConnection};   // the table list

    // The connection parameters from the settings; settings that cannot work
    // make every connect fail with the text that says why.
    void DataModuleCreate();
};

extern Tdm *dm;
