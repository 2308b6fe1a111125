// Program start-up: without arguments the window; with arguments the run without a window; with
// --captura-janela FILE a picture of the window (for the documentation).

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QStringList>
#include <memory>

#include "AdaptadoresQt.h"
#include "CopiaDeTrabalho.h"
#include "ExecucaoSemJanela.h"
#include "TelaPrincipal.h"
#include "TraducoesQt.h"
#include "platform/FormatSettings.h"
#include "platform/RunContext.h"

namespace {

QStringList Argumentos(int argc, char** argv) {
    QStringList lista;
    for (int i = 1; i < argc; ++i) lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

// The picture of the window shows the families this build converts ticked, as an operator sets it.
void MarcaDisponiveis(TFPrincipal& janela) {
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis())
        if (auto* caixa = janela.findChild<QAbstractButton*>(TClassesConversaoController::NomeCaixa(f)))
            caixa->setChecked(true);
}

int AbreJanela(int argc, char** argv, const QString& captura) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Conversor Kelvora"));
    // Qt's dialogs, buttons and dates in Brazilian Portuguese, whatever the locale.
    TTraducoesQt::Instala(app);
    platform::InitFormatsFromLocale();
    TCaixasMensagemQt caixas;
    TBombaMensagensQt bomba;
    // The window's boxes and its message pump, handed to the window and by it to its runs.
    const platform::RunContext ambiente(&caixas, &bomba);

    TFPrincipal::AplicaEstiloVisual(ambiente);
    int resultado = 0;
    {
        TFPrincipal janela(ambiente);
        FPrincipal = &janela;
        if (const QScreen* tela = QGuiApplication::primaryScreen())
            janela.move(tela->availableGeometry().center() - janela.rect().center());
        janela.show();
        if (captura.isEmpty()) {
            resultado = QApplication::exec();
        } else {
            MarcaDisponiveis(janela);
            QCoreApplication::processEvents();
            resultado = janela.grab().save(captura) ? 0 : 1;
        }
        FPrincipal = nullptr;
    }
    return resultado;
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList argumentos = Argumentos(argc, argv);
    // A simulation killed before its end left its copy behind: gone at this start.
    TCopiaDeTrabalho::ApagaAbandonadas(QDir::tempPath());
    if (argumentos.isEmpty()) return AbreJanela(argc, argv, QString());
    if (argumentos.size() == 2 && argumentos[0] == QLatin1String("--captura-janela"))
        return AbreJanela(argc, argv, argumentos[1]);
    QCoreApplication app(argc, argv);
    platform::InitFormatsFromLocale();
    return ExecutaSemJanela(argumentos);
}
