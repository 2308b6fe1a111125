/*
 * Runs the program from the command line: ExecutaSemJanela parses the arguments, then restores a
 * backup, checks a destination or converts, and returns a CodigoSaida as the exit status. The
 * order of its steps matters: usage errors, signal handling before the database client starts
 * threads, refusals that need no connection, the connections, the checks, and last the run. One
 * TProgressoTerminal on standard error carries messages and progress, reached through the
 * RunContext; standard output gets the help text alone. The callbacks given to the controller
 * refer to locals of ExecutaSemJanela, so they are valid only during that call.
 */
#include "ExecucaoSemJanela.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>

#include "AmostrasCaracteres.h"
#include "ConexaoEntreExecucoes.h"
#include "ConferenciaGravada.h"
#include "ConfiguracaoConexao.h"
#include "CopiaDeTrabalho.h"
#include "CopiaSeguranca.h"
#include "FormatosRelatorio.h"
#include "ProgressoTerminal.h"
#include "RestauracaoDestino.h"
#include "Simulacao.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/DesligamentoCliente.h"
#include "db/Transaction.h"
#include "platform/Files.h"
#include "platform/ProgressRate.h"
#include "platform/RunContext.h"
#include "platform/SinaisDeParada.h"
#include "platform/Terminal.h"
#include "toolkit/classConversao.h"

// Builds the help from the same NomeComando names that MarcaFamilias accepts, so the list follows
// the families by itself. Option names and exit statuses are plain text here and must be kept in
// step with AnalisaArgumentos and CodigoSaida by hand. The four texts go into one arg call, which
// fills %1 to %4 in a single pass: a % in the folder's path is not taken for another place to
// fill.
QString TextoAjuda() {
    QStringList nomes;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        nomes << TClassesConversaoController::NomeComando(f);
    QStringList disponiveis;
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis())
        disponiveis << TClassesConversaoController::NomeComando(f);
    return QStringLiteral(
               "Uso: conversor-kelvora --origem ARQUIVO --destino ARQUIVO --familias LISTA [--usuario NOME]\n"
               "                        [--espera-bloqueio SEGUNDOS] [--simular] [--sem-backup]\n"
               "                        [--pular-repetidos] [--relatorio ARQUIVO]\n"
               "                        [--rejeitados ARQUIVO.csv] [--sem-conferencia]\n"
               "                        [--diferencas ARQUIVO.csv] [--aceitar-diferencas]\n"
               "     conversor-kelvora --conferir --origem ARQUIVO --destino ARQUIVO --familias LISTA\n"
               "                        [--usuario NOME] [--diferencas ARQUIVO.csv]\n"
               "     conversor-kelvora --restaurar COPIA --destino ARQUIVO [--usuario NOME]\n"
               "     conversor-kelvora            (sem argumentos: abre a janela)\n"
               "\n"
               "Converte os dados do banco de origem (.FDB) para o banco de destino (.FB) sem abrir a "
               "janela,\n"
               "na mesma ordem e com as mesmas mensagens da janela.\n"
               "\n"
               "  --origem ARQUIVO    banco de dados de origem\n"
               "  --destino ARQUIVO   banco de dados de destino\n"
               "  --familias LISTA    famílias separadas por vírgula: %1,\n"
               "                      ou todas (as que esta versão converte: %2); qualquer caixa de letra\n"
               "  --usuario NOME      usuário das duas conexões nesta execução\n"
               "  --espera-bloqueio SEGUNDOS\n"
               "                      quanto esperar por um registro que outro usuário está alterando\n"
               "                      antes de terminar com erro (padrão: o das configurações, senão %3;\n"
               "                      0: a espera do servidor, que pode não ter fim)\n"
               "  --simular           converte numa cópia temporária do destino, apagada ao fim: o destino\n"
               "                      real não é alterado (só para um arquivo local, não em servidor)\n"
               "  --sem-backup        apaga o arquivo de destino substituído pela cópia convertida\n"
               "                      (por padrão ele fica ao lado do destino, como\n"
               "                      ARQUIVO.antes-AAAAMMDD-HHMMSS)\n"
               "  --pular-repetidos   converte mesmo quando registros da origem teriam o mesmo código no\n"
               "                      destino: cada registro cujo código um anterior já tomou fica de fora\n"
               "                      e é contado como não gravado (saída 3); sem esta opção a conversão\n"
               "                      é recusada antes de alterar qualquer coisa\n"
               "  --relatorio ARQUIVO grava o relatório da conversão em ARQUIVO: .html (com o gráfico)\n"
               "                      ou .csv; o relatório também é mostrado no fim e guardado em\n"
               "                      %4\n"
               "  --rejeitados ARQUIVO.csv\n"
               "                      grava também em ARQUIVO.csv a lista de cada registro não gravado ou\n"
               "                      pulado e de cada valor cortado ou alterado (família, registro e chave\n"
               "                      na origem, coluna, valor lido e gravado, motivo); sempre guardada ao\n"
               "                      lado do relatório\n"
               "  --conferir          só confere o destino com a origem, sem converter nem gravar nada: cada\n"
               "                      registro do destino refeito da sua linha da origem e comparado\n"
               "                      coluna a coluna; referências (cidade, grupo, fabricante...) pela\n"
               "                      descrição; registros faltando e a mais (saída 0: tudo confere;\n"
               "                      5: há diferenças; 1: não foi possível conferir)\n"
               "  --sem-conferencia   não confere o destino ao fim da conversão (feito por padrão)\n"
               "  --aceitar-diferencas\n"
               "                      põe a cópia convertida no lugar do destino mesmo quando a\n"
               "                      conferência encontra diferenças (sem esta opção o destino fica\n"
               "                      como estava e a cópia convertida fica ao lado dele, como\n"
               "                      ARQUIVO.convertido-AAAAMMDD-HHMMSS; saída 5 nos dois casos)\n"
               "  --diferencas ARQUIVO.csv\n"
               "                      grava também em ARQUIVO.csv cada diferença da conferência (família,\n"
               "                      registro e código na origem, tabela e chave no destino, coluna, valor\n"
               "                      pela origem, valor no destino, tipo); sempre guardada ao lado do\n"
               "                      relatório\n"
               "  --restaurar COPIA   põe a cópia de segurança de antes de uma conversão (o\n"
               "                      ARQUIVO.antes-... que ela deixou, ou um .fbk do serviço do\n"
               "                      Firebird) no lugar do\n"
               "                      --destino (que nenhum outro programa pode ter aberto) e mostra as\n"
               "                      tabelas do destino; não converte nada (saída 0: destino restaurado)\n"
               "  --captura-janela ARQUIVO.png\n"
               "                      grava uma imagem da janela principal e termina\n"
               "  --help              mostra este texto\n"
               "\n"
               "Senha: a do chaveiro do sistema, senão ISC_PASSWORD, senão perguntada no terminal.\n"
               "Usuário: --usuario, senão o das configurações, senão ISC_USER, senão SYSDBA.\n"
               "Saída: 0 conversão confirmada sem erros; 1 falha, ou uma verificação impediu a conversão\n"
               "       (nada foi alterado); 2 uso incorreto; 3 conversão confirmada, mas uma família seguiu\n"
               "       depois de erros (registros não gravados, tabelas não esvaziadas: veja a lista dos\n"
               "       registros); 4 como 0 ou 3, mas --relatorio ou --rejeitados não pôde ser gravado;\n"
               "       5 a conferência encontrou diferenças entre o destino e a origem (a conversão, se\n"
               "       houve, terminou; veja a lista das diferenças);\n"
               "       130 (SIGINT, Ctrl-C) ou 143 (SIGTERM) interrompida: desfeito o que veio depois do\n"
               "       último ponto de confirmação.\n")
        .arg(nomes.join(QStringLiteral(", ")), disponiveis.join(QStringLiteral(", ")),
             QString::number(TConfiguracaoConexao::kEsperaBloqueioPadrao), relatorio::PastaGuardados());
}

namespace {

// Letter case of the family names is free; only A-Z count as letters to fold.
bool MarcaFamilias(const QString& lista, FamiliasMarcadas& marcadas, QString& erro) {
    // Turns on the families named in lista and turns none off, so a second --familias adds to the
    // first. On false, erro tells why and marcadas may already hold the names that came before the
    // bad one. alguma records that some item had text, which sets an empty list such as " , "
    // apart from one with an unknown name.
    bool alguma = false;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        const QString nome = TConversao::FMinusculo(TConversao::FTrim(item));
        // Empty items are passed over, so a doubled or trailing comma does no harm.
        if (nome.isEmpty()) continue;
        alguma = true;
        // Every family this build converts, and only those.
        const std::vector<Familia> disponiveis = TClassesConversaoController::FamiliasDisponiveis();
        if (nome == QLatin1String("todas")) {
            // The loop goes on after "todas", so an unknown name later in the list is still
            // refused.
            for (Familia f : disponiveis) marcadas[f] = true;
            continue;
        }
        // Looked up first among all the families and then among those this build converts, so that
        // a misspelt name and a family not yet available get different messages.
        const auto& ordem = TClassesConversaoController::OrdemFamilias();
        const auto conhecida = std::find_if(ordem.begin(), ordem.end(), [&nome](Familia f) {
            return TClassesConversaoController::NomeComando(f) == nome;
        });
        if (conhecida == ordem.end()) {
            erro = QStringLiteral("Família desconhecida: %1").arg(TConversao::FTrim(item));
            return false;
        }
        if (std::find(disponiveis.begin(), disponiveis.end(), *conhecida) == disponiveis.end()) {
            QStringList nomes;
            for (Familia f : disponiveis) nomes << TClassesConversaoController::NomeComando(f);
            erro =
                QStringLiteral("A conversão de %1 ainda não está disponível nesta versão (disponíveis: %2).")
                    .arg(nome, nomes.join(QStringLiteral(", ")));
            return false;
        }
        marcadas[*conhecida] = true;
    }
    // A list that names nothing is a slip (an empty variable in a script), never a run that converts
    // nothing and says it succeeded.
    if (!alguma) {
        erro = QStringLiteral("--familias não nomeia nenhuma família: %1").arg(lista);
        return false;
    }
    return true;
}

}  // namespace

// Reads the options in order and returns at the first bad one, with Erro set; the caller must test
// Erro before using any other field. Argumentos must come without the program's name, since
// element 0 is already read as an option. Rules that join several options are tested after the
// loop, where their order no longer matters, and a test that finds Erro filled leaves the earlier
// message in place.
ArgumentosSemJanela AnalisaArgumentos(const QStringList& Argumentos) {
    ArgumentosSemJanela a;
    bool temFamilias = false;
    for (int i = 0; i < Argumentos.size(); ++i) {
        QString opcao = Argumentos[i];
        std::optional<QString> valor;
        // Splits at the first "=", so a value may contain others: in "--origem=a=b.fdb" the sign
        // is at 8, the option is "--origem" and the value "a=b.fdb". "--origem=" gives an empty
        // value, which still counts as given and does not consume the next argument.
        const int igual = opcao.indexOf(QLatin1Char('='));
        if (opcao.startsWith(QLatin1String("--")) && igual > 0) {
            valor = opcao.mid(igual + 1);
            opcao = opcao.left(igual);
        }
        if (opcao == QLatin1String("--help") || opcao == QLatin1String("-h")) {
            // Parsing goes on, so a mistake later in the line is still found, and ExecutaSemJanela
            // reports it instead of showing the help.
            a.Ajuda = true;
            continue;
        }
        // A new switch must be added both to this list and to the chain of conditions below. The
        // chain's last branch takes whatever is left, so a switch put only in the list would turn
        // on PularRepetidos.
        if (opcao == QLatin1String("--simular") || opcao == QLatin1String("--sem-backup") ||
            opcao == QLatin1String("--pular-repetidos") || opcao == QLatin1String("--conferir") ||
            opcao == QLatin1String("--sem-conferencia") || opcao == QLatin1String("--aceitar-diferencas")) {
            if (valor) {
                a.Erro = QStringLiteral("%1 não leva valor").arg(opcao);
                return a;
            }
            (opcao == QLatin1String("--simular")           ? a.Simular
             : opcao == QLatin1String("--sem-backup")      ? a.SemBackup
             : opcao == QLatin1String("--conferir")        ? a.Conferir
             : opcao == QLatin1String("--sem-conferencia") ? a.SemConferencia
             : opcao == QLatin1String("--aceitar-diferencas") ? a.AceitarDiferencas
                                                           : a.PularRepetidos) = true;
            continue;
        }
        // Points to the field that receives the value. Two cases are told apart by the pointer
        // itself: the address of espera means a number still to be checked, and null means
        // --familias, the one option that passes the chain without a field.
        QString* destino = nullptr;
        QString espera;
        if (opcao == QLatin1String("--espera-bloqueio")) {
            destino = &espera;
        } else if (opcao == QLatin1String("--origem")) {
            destino = &a.Origem;
        } else if (opcao == QLatin1String("--destino")) {
            destino = &a.Destino;
        } else if (opcao == QLatin1String("--usuario")) {
            destino = &a.Usuario;
        } else if (opcao == QLatin1String("--relatorio")) {
            destino = &a.Relatorio;
        } else if (opcao == QLatin1String("--rejeitados")) {
            destino = &a.Rejeitados;
        } else if (opcao == QLatin1String("--restaurar")) {
            destino = &a.Restaurar;
        } else if (opcao == QLatin1String("--diferencas")) {
            destino = &a.Diferencas;
        } else if (opcao != QLatin1String("--familias")) {
            a.Erro = QStringLiteral("Argumento desconhecido: %1").arg(Argumentos[i]);
            return a;
        }
        if (!valor) {
            if (i + 1 >= Argumentos.size()) {
                a.Erro = QStringLiteral("Falta o valor de %1").arg(opcao);
                return a;
            }
            // The following argument is the value even when it begins with dashes; moving i past
            // it keeps the loop from reading it as an option.
            valor = Argumentos[++i];
        }
        if (destino == &espera) {
            bool numero = false;
            // toInt gives 0 for text that is not a number, and 0 is a valid wait, so numero has to
            // be tested as well as the range.
            const int segundos = valor->toInt(&numero);
            if (!numero || segundos < 0 || segundos > TConfiguracaoConexao::kEsperaBloqueioMaxima) {
                a.Erro = QStringLiteral("--espera-bloqueio espera um número de segundos entre 0 e %1: %2")
                             .arg(TConfiguracaoConexao::kEsperaBloqueioMaxima)
                             .arg(*valor);
                return a;
            }
            // The field is optional so that a given 0 differs from no option at all, which leaves
            // the wait of the settings in force.
            a.EsperaBloqueio = segundos;
        } else if (destino) {
            *destino = *valor;
        } else {
            // Set even when the list turns out bad, but that case returns at once with the message
            // from MarcaFamilias.
            temFamilias = true;
            if (!MarcaFamilias(*valor, a.Familias, a.Erro)) return a;
        }
    }
    // Comes before the demand for --familias, which a restore does not take, and returns whatever
    // it finds, so the tests below apply to conversions and checks only.
    if (!a.Restaurar.isEmpty()) {
        // A restore converts nothing: it takes the destination alone.
        if (temFamilias || !a.Origem.isEmpty() || a.Simular)
            a.Erro = QStringLiteral("--restaurar não converte: use-o só com --destino (e --usuario)");
        else if (a.Destino.isEmpty())
            a.Erro = QStringLiteral("--restaurar precisa de --destino");
        return a;
    }
    if (!a.Ajuda && !temFamilias) a.Erro = QStringLiteral("Falta --familias");
    if (a.Erro.isEmpty() && !a.Relatorio.isEmpty()) {
        // section with -1 gives the text after the last dot, or the whole text when there is no
        // dot. Hence the separate test for a dot: without it a file named just "html" would pass.
        const QString sufixo = a.Relatorio.section(QLatin1Char('.'), -1).toLower();
        if (!a.Relatorio.contains(QLatin1Char('.')) ||
            (sufixo != QLatin1String("html") && sufixo != QLatin1String("htm") && sufixo != QLatin1String("csv")))
            a.Erro = QStringLiteral("--relatorio espera um arquivo .html ou .csv: %1").arg(a.Relatorio);
    }
    if (a.Erro.isEmpty() && !a.Diferencas.isEmpty() &&
        !a.Diferencas.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        a.Erro = QStringLiteral("--diferencas espera um arquivo .csv: %1").arg(a.Diferencas);
    // Stands before the --aceitar-diferencas test, so "--conferir --aceitar-diferencas" is
    // answered with what a check accepts.
    if (a.Erro.isEmpty() && a.Conferir && (a.Simular || a.SemConferencia || a.PularRepetidos || a.AceitarDiferencas))
        a.Erro = QStringLiteral("--conferir não converte: use-o com --origem, --destino, --familias, "
                                "--usuario e --diferencas");
    // Accepting differences needs a check to find them and a real destination to replace;
    // --sem-conferencia removes the first and --simular the second.
    if (a.Erro.isEmpty() && a.AceitarDiferencas && (a.Simular || a.SemConferencia))
        a.Erro = QStringLiteral("--aceitar-diferencas vale para a conversão conferida: sem --simular e sem "
                                "--sem-conferencia");
    if (a.Erro.isEmpty() && !a.Rejeitados.isEmpty() &&
        !a.Rejeitados.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        a.Erro = QStringLiteral("--rejeitados espera um arquivo .csv: %1").arg(a.Rejeitados);
    return a;
}

namespace {

// The password, typed on the terminal without echo; nothing when standard input is not a terminal.
std::optional<QString> LeSenhaDoTerminal(const QString& usuario, const QString& banco) {
    // The prompt goes out and the answer comes in as UTF-8. No line read stays distinct from an
    // empty line, which is returned as an empty password.
    const std::optional<QByteArray> lida =
        platform::ReadLineWithoutEcho(QStringLiteral("Senha de %1 para %2: ").arg(usuario, banco).toUtf8());
    if (!lida) return std::nullopt;
    return QString::fromUtf8(*lida);
}

// The window's open-database procedure for one side: the connection stays closed when it fails. The
// destination's error is shown as the window's error box would show it; the origin's is told by the
// check made before the run, once.
void AbreLado(const TConfiguracaoConexao& config, db::Connection& banco, db::Transaction& transacao,
              LadoConexao lado, const QString& caminho) {
    // Nothing is said about an empty path here; the checks that follow in the callers deal with
    // the closed connection.
    if (caminho.isEmpty()) return;
    try {
        // The terminal prompt is passed as a function, so that AbreBanco can ask for a password if
        // it needs one.
        config.AbreBanco(banco, transacao, lado, caminho, &LeSenhaDoTerminal);
    } catch (const db::DbError& e) {
        // The connection stays closed but carries the path, so code that reads its database name
        // still finds the file that was asked for.
        banco.SetDatabaseName(caminho);
        if (lado == LadoConexao::Destino)
            banco.Context().Show(platform::MessageKind::Error,
                                 TConfiguracaoConexao::MensagemErroConexao(lado, caminho, e.Message()));
    }
}

// The character-set check before the run: without a window it never holds the run, it only warns.
void AvisaCaracteres(const TConfiguracaoConexao& config, const ArgumentosSemJanela& a, QFile& erros) {
    // With no family marked there are no tables to sample, so no connection is made.
    bool alguma = false;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) alguma = alguma || a.Familias[f];
    if (!alguma) return;
    try {
        // A connection of its own, apart from the one the run uses; it lives in this block and is
        // gone before the conversion starts.
        db::Connection bruta;
        TAmostrasCaracteres::AbreBruta(config, a.Origem, bruta);
        const QStringList avisos = TAmostrasCaracteres::Avisos(
            TAmostrasCaracteres::Le(bruta, TAmostrasCaracteres::TabelasDe(a.Familias)), config.CharsetOrigem);
        for (const QString& aviso : avisos)
            erros.write(QStringLiteral("Aviso: caracteres da origem lidos como %1: %2\n")
                            .arg(config.CharsetOrigem, aviso)
                            .toUtf8());
        if (!avisos.isEmpty())
            erros.write(
                QStringLiteral("Confira o conjunto de caracteres da origem nas configurações de conexão.\n")
                    .toUtf8());
    } catch (const db::DbError&) {
        // The checks before the run opened the origin already; a sample that cannot be read is no reason
        // to hold the run.
    }
}

// SIGINT and SIGTERM stop the run at the next row instead of ending the process under it: they are
// taken by a thread of their own (platform::TomaSinaisDeParada), so no handler of the client's,
// installed at its first attach, ever runs for them and closes the connections under the run. Its
// shutdown on a signal is refused as well, should one reach it another way.
void TrataSinaisDeParada() {
    // The initialiser of a local static runs once in the process, so a second call to this
    // function does not install the handling again.
    static const bool tratados = [] {
        platform::TomaSinaisDeParada();
        db::RecusaDesligamentoPorSinal();
        return true;
    }();
    Q_UNUSED(tratados);
}

// Copies the run's list of rows to where --rejeitados asked, readable by its owner only.
bool CopiaRejeitados(const QString& de, const QString& para, QString& erro) {
    // QFile::copy does not overwrite, so an earlier file of that name has to go first. If it
    // cannot be removed, the copy fails and erro gives the reason.
    QFile::remove(para);
    QFile origem(de);
    if (!origem.copy(para)) {
        erro = QStringLiteral("Não foi possível gravar a lista dos registros em %1: %2.")
                   .arg(para, platform::WhyNotWritable(para));
        return false;
    }
    QFile::setPermissions(para, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// --restaurar: the backup back in place of the destination, then the destination's tables.
int Restaura(const ArgumentosSemJanela& a, const platform::RunContext& ambiente) {
    // Loads the settings itself because ExecutaSemJanela comes here before loading its own. The
    // backup's return decides the exit status; the table count that follows is information only.
    TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    config.UsuarioDaExecucao = a.Usuario;
    // Asked for after UsuarioDaExecucao is set, so that --usuario can take part in the choice.
    const QString usuario = config.Usuario();
    ambiente.Show(platform::MessageKind::Information,
                  QStringLiteral("Restaurando %1 em %2...").arg(a.Restaurar, a.Destino));
    QString erro;
    if (!TRestauracaoDestino::Restaura(a.Restaurar, a.Destino, usuario, erro)) {
        ambiente.Show(platform::MessageKind::Error, erro);
        return static_cast<int>(CodigoSaida::Falha);
    }
    // The destination is already back in place here. A count that fails is therefore a warning,
    // and the status is still success.
    try {
        ambiente.Show(
            platform::MessageKind::Information,
            TRestauracaoDestino::TextoContagem(TRestauracaoDestino::ContaTabelas(a.Destino, usuario)));
    } catch (const db::DbError& e) {
        ambiente.Show(platform::MessageKind::Warning,
                      QStringLiteral("As tabelas do destino não puderam ser contadas: ") + e.Message());
    }
    ambiente.Show(platform::MessageKind::Information,
                  QStringLiteral("Destino restaurado como estava antes da conversão: %1").arg(a.Destino));
    return static_cast<int>(CodigoSaida::Sucesso);
}

// --conferir: the conference alone, its lines on the terminal, its exit status.
int ConfereSemJanela(const ArgumentosSemJanela& a, const TConfiguracaoConexao& config,
                     const platform::RunContext& ambiente, TProgressoTerminal& progresso) {
    // Compares without converting: opens the origin, opens the destination or a copy of it, runs
    // the conference and turns its result into an exit status. Each early return is Falha, since
    // up to that point nothing has been compared.
    if (TClassesConversaoController::VerificaCaminhoBDVazio(a.Destino, ambiente))
        return static_cast<int>(CodigoSaida::Falha);
    db::Connection origem;
    origem.SetContext(&ambiente);
    AbreLado(config, origem, origem.DefaultTransaction(), LadoConexao::Origem, a.Origem);
    // AbreLado keeps quiet about an origin that fails to open, so the message has to be given
    // here.
    if (!origem.Connected()) {
        progresso.Show(platform::MessageKind::Error,
                       QStringLiteral("Não foi possível abrir a origem %1 para conferir.").arg(a.Origem));
        return static_cast<int>(CodigoSaida::Falha);
    }
    // Even a read-only attachment writes the file's header: a local destination is read from a copy
    // made before anything attaches to it, so that the file the sign-off names stays byte for byte as
    // the run left it.
    TCopiaDeTrabalho copia;
    QString caminho = a.Destino;
    // The copy is made only when TSimulacao gives no reason against it and the path is a regular
    // file here. Otherwise caminho remains the path that was asked for and the destination itself
    // is opened.
    if (TSimulacao::MotivoRecusa(a.Destino).isEmpty() && QFileInfo(a.Destino).isFile()) {
        QString erro;
        // The copy goes to the temporary folder, which needs room for the whole destination; when
        // it cannot be made the check stops instead of opening the original.
        if (!copia.Faz(a.Destino, QDir::tempPath(), erro)) {
            progresso.Show(platform::MessageKind::Error,
                           QStringLiteral("Não foi possível copiar o destino %1 para conferir: %2")
                               .arg(a.Destino, erro));
            return static_cast<int>(CodigoSaida::Falha);
        }
        caminho = copia.Caminho();
    }
    db::Connection destino;
    destino.SetContext(&ambiente);
    AbreLado(config, destino, destino.DefaultTransaction(), LadoConexao::Destino, caminho);
    if (TClassesConversaoController::VerificaConexaoBD(destino)) return static_cast<int>(CodigoSaida::Falha);
    TConferenciaCarga conferente(origem, destino);
    // The connection may be to the temporary copy, so the conference is told the path the operator
    // gave.
    conferente.DestinoNomeado(a.Destino);
    // The conference asks this function whether to stop; it only reads the signal already received
    // and does no work of its own.
    conferente.ObservaParada([] { return platform::SinalRecebido() != platform::SinalDeParada::Nenhum; });
    QString erro;
    // Two separate outcomes: r says how the comparison ended, erro that the list of differences
    // could not be written. The comparison's lines are shown even when erro is filled.
    const ResultadoConferencia r = ConfereComArquivo(conferente, a.Familias, progresso, progresso,
                                                     a.Diferencas, &erro);
    // Ends the live progress before the closing lines are written.
    progresso.Encerra();
    if (!erro.isEmpty()) progresso.Show(platform::MessageKind::Error, erro);
    progresso.Show(r.TudoConfere() ? platform::MessageKind::Information : platform::MessageKind::Warning,
                   conferencia::Linhas(r).join(QLatin1Char('\n')));
    // The first condition that holds gives the status: interrupted, not concluded, different, then
    // file not written. A check that finds differences and also fails to write their list
    // therefore returns DestinoDiferente, not ArquivoNaoGravado.
    if (r.Interrompida)
        return static_cast<int>(platform::SinalRecebido() == platform::SinalDeParada::Termino
                                    ? CodigoSaida::InterrompidaSigterm
                                    : CodigoSaida::InterrompidaSigint);
    if (!r.Concluida()) return static_cast<int>(CodigoSaida::Falha);
    if (!r.TudoConfere()) return static_cast<int>(CodigoSaida::DestinoDiferente);
    return static_cast<int>(erro.isEmpty() ? CodigoSaida::Sucesso : CodigoSaida::ArquivoNaoGravado);
}

// Without a window a family's errors are lines: the first ones in full, then a count now and then.
constexpr int kLinhasDeErroPorFamilia = 20;
// Two seconds, in the milliseconds that cronometro.elapsed() gives to LimitaMensagens.
constexpr qint64 kIntervaloContagemMs = 2000;

}  // namespace

// Runs one command and returns its exit status; it does not end the process itself. A refusal
// before FEfetuaConversao returns UsoIncorreto for a bad command line and Falha for the rest. From
// there on the status is worked out from what the controller and the file-writing callback
// recorded.
int ExecutaSemJanela(const QStringList& Argumentos) {
    const ArgumentosSemJanela a = AnalisaArgumentos(Argumentos);
    QFile saida;
    // Unbuffered, so each text reaches the terminal as it is written, and with DontCloseHandle, so
    // that destroying the QFile leaves the C stream open.
    saida.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    QFile erros;
    erros.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    // Tested before the help: "--help --xyz" is a usage error, not a request for the text.
    if (!a.Erro.isEmpty()) {
        erros.write((a.Erro + QStringLiteral("\nUse --help para ver as opções.\n")).toUtf8());
        return static_cast<int>(CodigoSaida::UsoIncorreto);
    }
    if (a.Ajuda) {
        saida.write(TextoAjuda().toUtf8());
        return static_cast<int>(CodigoSaida::Sucesso);
    }

    // From the start, before the client starts a thread: a signal before the run stops it before
    // anything is touched.
    TrataSinaisDeParada();
    // Also told whether standard error is a terminal and how wide it is. Declared ahead of the
    // context, the gauge and the controller, which all work through it, so it is destroyed after
    // them.
    TProgressoTerminal progresso(erros, platform::StandardErrorIsTerminal(),
                                 platform::StandardErrorColumns());
    // Every box is a line of the terminal's.
    const platform::RunContext ambiente(&progresso);
    // A working copy that a killed run left beside this destination goes first.
    if (!a.Destino.isEmpty() && !TConexaoEntreExecucoes::EmServidor(a.Destino))
        TCopiaDeTrabalho::ApagaAbandonadas(QFileInfo(a.Destino).absolutePath());
    // Leaves before the settings are loaded and before either database is opened here; Restaura
    // does what it needs itself.
    if (!a.Restaurar.isEmpty()) return Restaura(a, ambiente);

    TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    config.UsuarioDaExecucao = a.Usuario;
    // The command line wins over the settings, and a given 0 replaces the stored wait like any
    // other number.
    if (a.EsperaBloqueio) config.EsperaBloqueio = *a.EsperaBloqueio;
    // A server's file cannot be copied from here: refused before anything is opened.
    if (a.Simular && !TSimulacao::MotivoRecusa(a.Destino).isEmpty()) {
        ambiente.Show(platform::MessageKind::Warning, TSimulacao::MotivoRecusa(a.Destino));
        return static_cast<int>(CodigoSaida::Falha);
    }
    // Told before either side is opened: a missing file or a server's path would fail to open first.
    if (TClassesConversaoController::VerificaMesmoBanco(a.Origem, a.Destino, ambiente))
        return static_cast<int>(CodigoSaida::Falha);
    // A check alone leaves here, after the same-database test, which holds for it too, and before
    // the run's own connections are opened.
    if (a.Conferir) return ConfereSemJanela(a, config, ambiente, progresso);
    // Declared before the controller, which works on them, so they outlive it.
    db::Connection ibdOrigem;
    db::Connection ibdQuintor;
    ibdOrigem.SetContext(&ambiente);
    ibdQuintor.SetContext(&ambiente);
    // Both sides are tried even if the first fails. A failure throws nothing out of AbreLado: it
    // leaves the connection closed, and the checks that follow stop the run.
    AbreLado(config, ibdOrigem, ibdOrigem.DefaultTransaction(), LadoConexao::Origem, a.Origem);
    AbreLado(config, ibdQuintor, ibdQuintor.DefaultTransaction(), LadoConexao::Destino, a.Destino);

    // These checks answer true when the run must stop. An empty destination path comes first, as a
    // connection could not have been opened from it.
    if (TClassesConversaoController::VerificaCaminhoBDVazio(a.Destino, ambiente))
        return static_cast<int>(CodigoSaida::Falha);
    if (TClassesConversaoController::VerificaConexaoBD(ibdQuintor))
        return static_cast<int>(CodigoSaida::Falha);
    OpcoesVerificacao opcoes;
    opcoes.PularRepetidos = a.PularRepetidos;
    // The last test that can refuse the run, and the one that receives --pular-repetidos: without
    // that option, repeated codes are a reason to stop here, while nothing has been changed.
    if (TClassesConversaoController::VerificaAntesDeConverter(a.Familias, ibdOrigem, ibdQuintor, opcoes))
        return static_cast<int>(CodigoSaida::Falha);
    AvisaCaracteres(config, a, erros);

    // FEfetuaConversao receives the chosen families through this list. It is initialised first and
    // filled from a.Familias second.
    QStringList MParams;
    TClassesConversaoController::pIniciaListaParametros(MParams);
    TClassesConversaoController::pCarregaParametros(MParams, a.Familias);
    // The rate, and what a long call waits for, on the live bar.
    platform::RateGauge ritmo(progresso, progresso.LinhaRitmo());
    // The controller's context is the terminal's with the gauge added as its wait display. ritmo
    // is declared first because the controller goes on using it.
    TClassesConversaoController ClasseConversaoController(ambiente.WithWaitDisplay(&ritmo));
    // Each note on its own line as it is made, before the families run; the one for a server's
    // destination only goes to the report when the list of what will be emptied has said it.
    bool servidorDito = false;
    // servidorDito is captured by reference because it changes after this callback is set: the
    // server's note is printed while it is false and dropped once the emptying text has been
    // shown. Other notes are printed in either case.
    ClasseConversaoController.Notas().AoAnotar([&](const QString& nota) {
        if (servidorDito && nota == TCopiaSeguranca::NotaServidor(a.Destino)) return;
        progresso.Show(platform::MessageKind::Information, nota);
    });
    // A local destination is converted in a working copy that takes its place only at the end; a
    // simulation's copy is removed instead.
    ClasseConversaoController.TrabalhaNumaCopia();
    // A simulation asks for no backup and announces no emptying, since the real destination stays
    // as it is.
    if (a.Simular) {
        ClasseConversaoController.MarcaSimulacao(a.Destino);
    } else {
        // The backup is made only if the settings ask for it and --sem-backup is absent: the
        // option can turn it off for one run but cannot turn it on.
        const OpcoesCopiaSeguranca copia{!a.SemBackup && config.CopiaSeguranca, config.PastaCopiaSeguranca};
        if (copia.Ativa) ClasseConversaoController.PedeCopiaSeguranca(copia);
        // What will be emptied, before anything is (no question: scripts run this).
        const QString texto = TClassesConversaoController::TextoEsvaziamento(a.Familias, ibdQuintor, copia);
        if (!texto.isEmpty()) ambiente.Show(platform::MessageKind::Information, texto);
        // Set after the text is shown, and only when all three hold: there was a text, a backup
        // was wanted and the destination is on a server. In the other cases the note has not been
        // said and must still be printed.
        servidorDito = !texto.isEmpty() && copia.Ativa && TConexaoEntreExecucoes::EmServidor(a.Destino);
    }
    // This and the other settings of the controller have to be made before FEfetuaConversao, which
    // does the whole run in one call.
    if (!a.SemConferencia) ClasseConversaoController.ConfereAoFim(a.Diferencas);
    if (a.AceitarDiferencas) ClasseConversaoController.SubstituiMesmoComDiferencas();
    QElapsedTimer cronometro;
    // Started before its function is handed over, because elapsed() has no meaning on a timer that
    // was not started.
    cronometro.start();
    ClasseConversaoController.LimitaMensagens(kLinhasDeErroPorFamilia, kIntervaloContagemMs,
                                              [&cronometro] { return cronometro.elapsed(); });
    // The closing box's first line is the last line written; what it adds comes before it.
    ClasseConversaoController.ConclusaoNoFim();
    ClasseConversaoController.ObservaParada(
        [] { return platform::SinalRecebido() != platform::SinalDeParada::Nenhum; });
    // Before the closing line: the report's table, the files written, and the report's file when it
    // cannot be written (so that the closing line stays the last).
    bool arquivosGravados = true;
    // Called with the finished report while FEfetuaConversao is still running. It shows the table,
    // keeps the report in the user's folder, then writes what --relatorio and --rejeitados asked
    // for. A file that fails is told and clears arquivosGravados, and the next one is still tried:
    // the conversion's result does not depend on them.
    ClasseConversaoController.AntesDaConclusao([&](const TRelatorioExecucao& r) {
        progresso.Show(platform::MessageKind::Information, relatorio::TabelaTexto(r).trimmed());
        relatorio::Guarda(r);
        QString erro;
        if (!a.Relatorio.isEmpty() && !relatorio::Grava(r, a.Relatorio, &erro)) {
            progresso.Show(platform::MessageKind::Error, erro);
            arquivosGravados = false;
        }
        // Holds the path named in the last line: the copy asked for with --rejeitados if it was
        // made, otherwise the list kept beside the report.
        QString lista = r.ArquivoOcorrencias;
        if (!a.Rejeitados.isEmpty()) {
            // An empty lista skips the copy, so erro is not filled for this case and may still
            // hold the message of a failed --relatorio. That is why the text below is chosen by
            // lista and not by erro.
            if (!lista.isEmpty() && CopiaRejeitados(lista, a.Rejeitados, erro)) {
                lista = a.Rejeitados;
            } else {
                progresso.Show(
                    platform::MessageKind::Error,
                    lista.isEmpty() ? QStringLiteral("A lista dos registros não foi gravada.") : erro);
                arquivosGravados = false;
            }
        }
        if (!lista.isEmpty())
            progresso.Show(platform::MessageKind::Information, relatorio::LinhaArquivoOcorrencias(lista));
    });
    // Does the conversion, with the callbacks above running inside it. False means that it was not
    // confirmed; an interruption is told apart by Interrompida, which must be asked first.
    const bool confirmada = ClasseConversaoController.FEfetuaConversao(
        MParams, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor, ibdQuintor.DefaultTransaction(),
        ritmo, progresso);
    progresso.Encerra();
    // The first condition that holds gives the status. A run with rejected rows whose --relatorio
    // also failed returns ArquivoNaoGravado, not ConcluidaComErros; if the destination differed as
    // well, it returns DestinoDiferente. Moving one of these tests changes what scripts see.
    if (ClasseConversaoController.Interrompida())
        return static_cast<int>(platform::SinalRecebido() == platform::SinalDeParada::Termino
                                    ? CodigoSaida::InterrompidaSigterm
                                    : CodigoSaida::InterrompidaSigint);
    if (!confirmada) return static_cast<int>(CodigoSaida::Falha);
    if (ClasseConversaoController.DestinoDifere()) return static_cast<int>(CodigoSaida::DestinoDiferente);
    // The list of differences is written by the controller, not by the callback above, so its
    // failure is collected here, in time for the test that follows.
    if (!ClasseConversaoController.ErroArquivoDiferencas().isEmpty()) arquivosGravados = false;
    if (!arquivosGravados) return static_cast<int>(CodigoSaida::ArquivoNaoGravado);
    // Reached by a confirmed run with no differences found and all requested files written; rows
    // or tables that failed on the way still set it apart from full success.
    return static_cast<int>(ClasseConversaoController.ConcluidaComErros() ? CodigoSaida::ConcluidaComErros
                                                                          : CodigoSaida::Sucesso);
}
