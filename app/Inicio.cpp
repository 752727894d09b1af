/*
 * Owns the program's three objects and mirrors each one into its global; the destructor clears
 * each global right after freeing its object, so no global outlives its object.
 */
#include "app/Inicio.h"

Programa::Programa() {
    dataModule_ = std::make_unique<Tdm>();
    dm = dataModule_.get();
    cfgModule_ = std::make_unique<Tdm_Cfg>();
    dm_Cfg = cfgModule_.get();
    form_ = std::make_unique<Tfrm_Mrv_Dlt>();
    frm_Mrv_Dlt = form_.get();
    form_->show();
}

Programa::~Programa() {
    form_.reset();
    frm_Mrv_Dlt = nullptr;
    cfgModule_.reset();
    dm_Cfg = nullptr;
    dataModule_.reset();
    dm = nullptr;
}
