#pragma once
// The one window: two check boxes choose what a run does, "Executar" (or
// Enter) runs it, the gauge and two labels show its progress, and the window
// closes after every run.

#include <QEvent>
#include <QWidget>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class TBitBtn;
class TGauge;

class Tfrm_Mrv_Dlt : public QWidget {
  public:
    explicit Tfrm_Mrv_Dlt(QWidget *parent = nullptr); // runs FormCreate

    QFrame *pnl_Dados;
    TGauge *gg;
    QLabel *lbl_Empresa;
    QLabel *lbl_Acao;
    QLabel *lbl_Tabela;
    QCheckBox *chckbx_Inicializa;
    QCheckBox *chckbx_Zera_Movimentos;
    TBitBtn *btbtn_Executar;

    bool TemErro() const { return Erro; }
    bool Rodando() const { return FRodando; }

    void FormCreate();
    void FormKeyDown(int &Key); // Key is a Qt key code
    void FormCloseQuery();
    void chckbx_InicializaClick();
    void btbtn_ExecutarClick();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void CriaComponentes();
    void Zera_Tabelas();
    void Inicializa_Basico();
    void VerificaSequencias(); // before the emptying of a run that recreates them
    bool DeveZerar(int categoria) const;
    bool PreviaTecla(QObject *watched, QKeyEvent *press);
    bool EntradaRetida(QObject *watched, QEvent::Type type) const;

    bool Erro = false;
    bool FRodando = false;    // a run is under way: no second run, no close, no box changed
    bool FEntregando = false; // a key the form has seen goes on to its control
};

extern Tfrm_Mrv_Dlt *frm_Mrv_Dlt;
