#pragma once
// The start-up: the data module, the configuration data module, then the main
// window, each in its global before the next is made, because the window
// connects through `dm` as it is created. Shown, the window runs until closed.

#include "app/Mrv_Dlt.h"
#include "data/Data_Module.h"
#include "data/Data_Module_Cfg.h"

#include <memory>

class Programa {
  public:
    Programa();
    ~Programa(); // in the reverse order, the globals cleared
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;

    Tfrm_Mrv_Dlt &form() { return *form_; }

  private:
    std::unique_ptr<Tdm> dataModule_;
    std::unique_ptr<Tdm_Cfg> cfgModule_;
    std::unique_ptr<Tfrm_Mrv_Dlt> form_;
};
