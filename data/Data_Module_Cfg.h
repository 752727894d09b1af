#pragma once
// The configuration data module: four in-memory datasets laid out after the
// business system's general parameters, its users with their access settings,
// and telephone numbers with a name. This program creates it and never opens
// them; their notifications only raise and lower the shared dataset flags.

#include "platform/dataset/ClientDataSet.h"

#include <QObject>

class Tdm_Cfg : public QObject {
    Q_OBJECT
  public:
    // Creates the four datasets, closed and empty, with their fields. Each
    // field is a child object named after its dataset and field
    // (`cds_UsuIDT`), found with findChild<TField *>().
    explicit Tdm_Cfg(QObject *owner = nullptr);

    TClientDataSet *const cds;
    TClientDataSet *const cds_Prm_Ger;
    TClientDataSet *const cds_Usu;
    TClientDataSet *const cds_Usu_Ace;

    // Flag_Cds, only while Valor_Controle is not 181.
    void cdsBeforeScroll(TDataSet *DataSet);
    void cdsAfterScroll(TDataSet *DataSet);
    // Flag_Cds_Prm_Ger.
    void cds_Prm_GerBeforeScroll(TDataSet *DataSet);
    void cds_Prm_GerAfterScroll(TDataSet *DataSet);
};

// The one instance; null until the start-up creates it.
extern Tdm_Cfg *dm_Cfg;
