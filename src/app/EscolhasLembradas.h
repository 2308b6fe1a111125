#pragma once
// What the window remembers between starts of the program, in the user's settings file (see
// TConfiguracaoConexao::Configuracoes): the database last chosen on each side, the ticked families,
// and the folder a report was last saved to. Never a password.

#include <QString>

#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"

class TEscolhasLembradas {
public:
    // The database last chosen on a side that answered when it was chosen: a local file or a
    // server's path; empty when none was.
    static QString Caminho(LadoConexao Lado);
    static void GravaCaminho(LadoConexao Lado, const QString& Caminho);

    // The families ticked when the window last changed them (none on a first start).
    static FamiliasMarcadas Familias();
    static void GravaFamilias(const FamiliasMarcadas& Marcadas);

    // The folder a save dialog starts in: the one a file was last saved to, while it exists; else
    // the user's home.
    static QString PastaSalvar();
    // Keeps the folder of a saved file for the next save dialog.
    static void GravaPastaSalvar(const QString& ArquivoSalvo);
};
