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

// What a run leaves in QUORVEL's schema: every table's rows (but for the
// branch's date, today's, which a test checks apart) and every sequence with
// its settings and its next number.
QStringList Retrato(TestDatabase &db);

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

    // Such counts as "Zera (Movimentos)" alone leaves them: the movement
    // tables empty, the others as they were.
    static QStringList MovimentosZerados(const QStringList &contagens);

    // A copy of every table and sequence of QUORVEL's schema, rows and next
    // numbers included, in another schema of that owner; and every relation
    // of such a schema with its rows or its next number.
    void CopiaEsquema(const QString &esquema, const QString &dono);
    QStringList Estado(const QString &esquema);

    TestDatabase db;
    std::unique_ptr<DialogRecorder> dialogs = std::make_unique<DialogRecorder>();
    std::unique_ptr<Programa> programa;
    Tfrm_Mrv_Dlt *form = nullptr;
};

// What a run shows when it ends well: "Zera (Movimentos)" alone, or both boxes.
inline const QStringList kZeradaComSucesso{"Base de Dados \"ZERADA\" com sucesso"};
inline const QStringList kAmbasComSucesso{"Base de Dados \"ZERADA\" com sucesso",
                                          "Base de Dados \"INICIALIZADA\" com sucesso"};

// The window beside the picture of one clean complete run on a fresh copy of
// its own, made once for the suite.
class ComReferencia : public Janela {
  protected:
    static void SetUpTestSuite();
    static QStringList limpo;

    // The picture of a clean run on a fresh copy of its own: a complete one,
    // or "Zera (Movimentos)" alone.
    static QStringList RetratoLimpo(bool inicializa);
};
