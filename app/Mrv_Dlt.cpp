#include "app/Mrv_Dlt.h"

#include "data/Data_Module.h"
#include "platform/gui/Application.h"
#include "platform/gui/BitButton.h"
#include "platform/gui/Gauge.h"
#include "platform/gui/WindowFrame.h"
#include "support/Funcoes.h"
#include "support/Mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

Tfrm_Mrv_Dlt *frm_Mrv_Dlt = nullptr;

namespace {

const QColor clBtnFace(240, 240, 240);
const QColor clGradientActiveCaption(185, 209, 234);
const QColor clNavy(0, 0, 128);

QFont Fonte(const QString &family, int pixels, bool bold, bool underline = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QLabel *Rotulo(QWidget *parent, const QString &text, QRect geometry, const QFont &font,
               const QColor &color) {
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Blue while enabled; a disabled box keeps the platform's disabled text colour.
QCheckBox *Caixa(QWidget *parent, const QString &text, QRect geometry) {
    auto *box = new QCheckBox(text, parent);
    box->setGeometry(geometry);
    box->setFont(Fonte(QStringLiteral("Arial"), 13, true));
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::blue);
    box->setPalette(palette);
    return box;
}

} // namespace

Tfrm_Mrv_Dlt::Tfrm_Mrv_Dlt(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    CriaComponentes();
    Application::RunGuarded([this] { FormCreate(); });
}

void Tfrm_Mrv_Dlt::CriaComponentes() {
    setWindowTitle(QStringLiteral("Atualiza a Base de Dados"));
    setWindowIconText(QCoreApplication::applicationName()); // in a task bar or iconified
    setFixedSize(354, 212);
    setFont(Fonte(QStringLiteral("Arial"), 13, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, clBtnFace);
    setPalette(palette);
    setAutoFillBackground(true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    pnl_Dados = new QFrame(this);
    pnl_Dados->setGeometry(rect());
    pnl_Dados->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_Dados->setLineWidth(3);

    gg = new TGauge(pnl_Dados);
    gg->setGeometry(20, 20, 120, 120);
    gg->SetBackColor(clBtnFace);
    gg->SetForeColor(clGradientActiveCaption);
    gg->setFont(Fonte(QStringLiteral("Arial"), 19, true));

    lbl_Empresa = Rotulo(pnl_Dados, QStringLiteral("E M P R E S A"), {155, 20, 180, 30},
                         Fonte(QStringLiteral("Arial"), 16, true, true), clNavy);
    QPalette amarelo = lbl_Empresa->palette();
    amarelo.setColor(QPalette::Window, Qt::yellow);
    lbl_Empresa->setPalette(amarelo);
    lbl_Empresa->setAutoFillBackground(true);
    lbl_Acao = Rotulo(pnl_Dados, QStringLiteral("ZERA / INICIALIZA"), {155, 70, 180, 20},
                      Fonte(QStringLiteral("Arial"), 16, true), Qt::red);
    lbl_Tabela = Rotulo(pnl_Dados, QStringLiteral("TABELAS"), {155, 100, 180, 20},
                        Fonte(QStringLiteral("Arial"), 13, true), Qt::blue);

    chckbx_Inicializa = Caixa(pnl_Dados, QStringLiteral("Inicializa (Básico)"), {25, 150, 135, 17});
    chckbx_Zera_Movimentos =
        Caixa(pnl_Dados, QStringLiteral("Zera (Movimentos)"), {25, 175, 135, 17});

    btbtn_Executar = new TBitBtn(QStringLiteral("Executar"), TickGlyph(), pnl_Dados);
    btbtn_Executar->setGeometry(200, 150, 120, 40);
    btbtn_Executar->setFont(Fonte(QStringLiteral("MS Sans Serif"), 13, true));
    btbtn_Executar->SetSpacing(5);

    // The components keep the names that the logic is written against.
    setObjectName(QStringLiteral("frm_Mrv_Dlt"));
    const std::pair<QWidget *, const char *> nomes[] = {
        {pnl_Dados, "pnl_Dados"},
        {gg, "gg"},
        {lbl_Empresa, "lbl_Empresa"},
        {lbl_Acao, "lbl_Acao"},
        {lbl_Tabela, "lbl_Tabela"},
        {chckbx_Inicializa, "chckbx_Inicializa"},
        {chckbx_Zera_Movimentos, "chckbx_Zera_Movimentos"},
        {btbtn_Executar, "btbtn_Executar"}};
    for (const auto &[widget, nome] : nomes)
        widget->setObjectName(QLatin1String(nome));

    setTabOrder(btbtn_Executar, chckbx_Inicializa);
    setTabOrder(chckbx_Inicializa, chckbx_Zera_Movimentos);
    btbtn_Executar->setFocus();

    // The check boxes react to every change of state, also one the program makes.
    for (QCheckBox *box : {chckbx_Inicializa, chckbx_Zera_Movimentos})
        connect(box, &QCheckBox::stateChanged, this,
                [this] { Application::RunGuarded([this] { chckbx_InicializaClick(); }); });
    connect(btbtn_Executar, &QPushButton::clicked, this,
            [this] { Application::RunGuarded([this] { btbtn_ExecutarClick(); }); });

    // The form sees every key before the control that has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    installEventFilter(this);

    AskForTitleAndBorderOnly(*this);
}

void Tfrm_Mrv_Dlt::FormCreate() {
    Filial = 1;
    Ver_Dad = QStringLiteral("2");
    Ver_Rel = QStringLiteral("6");
    lbl_Empresa->setText(QStringLiteral("ZIVI"));
    dm->FDConnection.SetConnected(true);
}

void Tfrm_Mrv_Dlt::FormKeyDown(int &Key) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (btbtn_Executar->isEnabled())
            btbtn_Executar->Click();
    } else if (Key == Qt::Key_Escape) {
        close();
    }
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12)
        Key = Qt::Key_Clear;
}

bool Tfrm_Mrv_Dlt::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress)
        return !FEntregando && PreviaTecla(watched, static_cast<QKeyEvent *>(event));
    if (!EntradaRetida(watched, event->type()))
        return false;
    event->accept(); // held off: Qt must not hand it up the parents either
    return true;
}

bool Tfrm_Mrv_Dlt::PreviaTecla(QObject *watched, QKeyEvent *press) {
    int key = press->key();
    FormKeyDown(key);
    if (EntradaRetida(watched, QEvent::KeyPress)) {
        press->accept();
        return true;
    }

    // The control and the default handling then receive the key as it now
    // stands, once: the form does not see it again on its way up.
    FEntregando = true;
    if (key == press->key()) {
        QCoreApplication::sendEvent(watched, press);
    } else {
        QKeyEvent changed(QEvent::KeyPress, key, press->modifiers(), QString(),
                          press->isAutoRepeat(), ushort(press->count()));
        QCoreApplication::sendEvent(watched, &changed);
    }
    FEntregando = false;
    press->accept(); // delivered: Qt must not hand it up the parents again
    return true;
}

// A run does what the boxes said when it started: until it ends, no click or
// key reaches them. They stay enabled, so the window looks as it did.
bool Tfrm_Mrv_Dlt::EntradaRetida(QObject *watched, QEvent::Type type) const {
    if (!FRodando || (watched != chckbx_Inicializa && watched != chckbx_Zera_Movimentos))
        return false;
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void Tfrm_Mrv_Dlt::FormCloseQuery() {
    dm->FDConnection.SetConnected(false);
}

void Tfrm_Mrv_Dlt::closeEvent(QCloseEvent *event) {
    // A run closes the window itself when it ends; until then it keeps its
    // connection. While the window waits, Esc closes it, and so does the end
    // of the session (the application's quit); a close request from the
    // window manager (Alt+F4), which arrives as a spontaneous event, does not.
    if (FRodando || event->spontaneous()) {
        event->ignore();
        return;
    }
    FormCloseQuery();
    event->accept();
}

void Tfrm_Mrv_Dlt::chckbx_InicializaClick() {
    if (chckbx_Inicializa->isChecked())
        chckbx_Zera_Movimentos->setChecked(true);
    chckbx_Zera_Movimentos->setEnabled(!chckbx_Inicializa->isChecked());
}

void Tfrm_Mrv_Dlt::btbtn_ExecutarClick() {
    if (FRodando)
        return;
    if (!chckbx_Inicializa->isChecked() && !chckbx_Zera_Movimentos->isChecked()) {
        ExibeMensagem(227, QStringLiteral("Nenhuma opção foi selecionada"));
        return;
    }
    struct Fecha {
        Tfrm_Mrv_Dlt *form;
        ~Fecha() {
            form->FRodando = false;
            form->close();
        }
    } fecha{this};
    FRodando = true;
    try {
        if (chckbx_Zera_Movimentos->isChecked())
            Zera_Tabelas();
        if (chckbx_Inicializa->isChecked() && !Erro)
            Inicializa_Basico();
    } catch (...) {
        // A failure that the handlers of the run did not report (or could not
        // show) ends the run too: the default error report shows it, and the
        // program ends as after any failed run.
        Erro = true;
        throw;
    }
}
