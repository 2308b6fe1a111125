/*
 * Reads and writes the window's last choices as values in the settings that
 * TConfiguracaoConexao::Configuracoes opens. No copy is held between calls, and each write ends
 * with sync, so a later read, even by another process, can find it.
 */
#include "EscolhasLembradas.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString ChaveCaminho(LadoConexao lado) {
    return lado == LadoConexao::Origem ? QStringLiteral("janela/origem") : QStringLiteral("janela/destino");
}

// Changing a key makes the choice already stored under it unreachable.
const QString kChaveFamilias = QStringLiteral("janela/familias");
const QString kChavePastaSalvar = QStringLiteral("dialogo/pastaSalvar");

}  // namespace

QString TEscolhasLembradas::Caminho(LadoConexao Lado) {
    return TConfiguracaoConexao::Configuracoes().value(ChaveCaminho(Lado)).toString();
}

void TEscolhasLembradas::GravaCaminho(LadoConexao Lado, const QString& Caminho) {
    QSettings s = TConfiguracaoConexao::Configuracoes();
    s.setValue(ChaveCaminho(Lado), Caminho);
    s.sync();
}

FamiliasMarcadas TEscolhasLembradas::Familias() {
    // Kept by the command line's names, so that a family's place in the enum may change.
    const QStringList nomes = TConfiguracaoConexao::Configuracoes().value(kChaveFamilias).toStringList();
    // Every family of OrdemFamilias gets an explicit true or false; a stored name that matches
    // none of them is ignored.
    FamiliasMarcadas marcadas;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        marcadas[f] = nomes.contains(TClassesConversaoController::NomeComando(f));
    return marcadas;
}

void TEscolhasLembradas::GravaFamilias(const FamiliasMarcadas& Marcadas) {
    QStringList nomes;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (Marcadas[f]) nomes << TClassesConversaoController::NomeComando(f);
    QSettings s = TConfiguracaoConexao::Configuracoes();
    s.setValue(kChaveFamilias, nomes);
    s.sync();
}

QString TEscolhasLembradas::PastaSalvar() {
    const QString pasta = TConfiguracaoConexao::Configuracoes().value(kChavePastaSalvar).toString();
    // Tested on every call: a folder that has gone gives the home folder, but the stored value
    // stays and counts again if the folder returns.
    if (!pasta.isEmpty() && QDir(pasta).exists()) return pasta;
    return QDir::homePath();
}

void TEscolhasLembradas::GravaPastaSalvar(const QString& ArquivoSalvo) {
    // Leaves the folder already kept.
    if (ArquivoSalvo.isEmpty()) return;
    QSettings s = TConfiguracaoConexao::Configuracoes();
    s.setValue(kChavePastaSalvar, QFileInfo(ArquivoSalvo).absolutePath());
    s.sync();
}
