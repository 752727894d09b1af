#pragma once
// The window on a fresh copy of the test schema, created as the start-up
// creates it, with every dialog answered by a recorder.

#include "app/Inicio.h"
#include "tests/common/DialogRecorder.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

class Janela : public ::testing::Test {
  protected:
    void SetUp() override { Abre(); }
    void TearDown() override { Fecha(); }

    void Abre();
    void Fecha();

    // Ticks the boxes as an operator does and presses "Executar".
    void Executa(bool inicializa, bool zera);

    QStringList Textos() const; // the texts of every dialog shown so far
    QStringList Contagens();    // every table of the schema with its rows: "ACT=3"

    TestDatabase db;
    std::unique_ptr<DialogRecorder> dialogs = std::make_unique<DialogRecorder>();
    std::unique_ptr<Programa> programa;
    Tfrm_Mrv_Dlt *form = nullptr;
};
