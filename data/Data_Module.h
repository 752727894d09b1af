#pragma once
// The data module: the one database connection and the three queries that
// every statement of the tool runs on.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

class Tdm {
  public:
    Tdm(); // runs DataModuleCreate; a failure there goes to the error report

    TFDConnection FDConnection;
    TFDQuery fdqry_Temp{FDConnection};     // the sequence list
    TFDQuery fdqry_Atualiza{FDConnection}; // every delete, insert, update and sequence statement
    TFDQuery fdqry_Funcao{FDConnection};   // the table list

    void DataModuleCreate();
};

extern Tdm *dm;
