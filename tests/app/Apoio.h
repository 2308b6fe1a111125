#pragma once
// What the application tests share (the QApplication and its private settings folder come from
// AmbienteTeste.cpp): a message-box recorder that can act while a box is "open", environment
// variables set for a scope, and independent access to what a database holds.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/DbFixture.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "support/ImpressaoQt.h"

namespace apoio {

// Acts on the next modal dialog of type T as soon as it is open (a modal dialog runs its own loop, so
// the test answers it from a timer).
template <class T>
void Responde(std::function<void(T&)> acao, int tentativas = 300) {
    QTimer::singleShot(10, [acao, tentativas] {
        if (auto* dialogo = qobject_cast<T*>(QApplication::activeModalWidget())) {
            acao(*dialogo);
            return;
        }
        if (tentativas > 0)
            Responde<T>(acao, tentativas - 1);
        else
            ADD_FAILURE() << "no dialog opened";
    });
}

// The settings folder of the running test (a fresh one for each test, see AmbienteTeste.cpp).
QString PastaConfiguracoes();

// Records every box; AoMostrar runs while the box would be open (the run is still under way then).
class Caixas : public platform::IMessageBoxes {
public:
    struct Caixa {
        platform::MessageKind tipo;
        QString texto;
    };
    void Show(platform::MessageKind kind, const QString& text) override {
        mostradas.push_back({kind, text});
        if (AoMostrar) {
            // A box shown from inside the action is recorded but does not run the action again.
            auto acao = std::move(AoMostrar);
            acao(kind, text);
            if (!AoMostrar) AoMostrar = std::move(acao);
        }
    }
    // A question is recorded with its buttons and not asked (-1): the caller goes on without it.
    int Ask(platform::MessageKind kind, const QString& text, const QStringList& buttons, int) override {
        perguntas.push_back({kind, text, buttons});
        return -1;
    }
    QStringList Textos() const {
        QStringList t;
        for (const auto& c : mostradas) t << c.texto;
        return t;
    }
    // The first line of each box: a run's closing box goes on with the conference of the load.
    QStringList Vereditos() const {
        QStringList t;
        for (const auto& c : mostradas) t << c.texto.section(QLatin1Char('\r'), 0, 0);
        return t;
    }
    struct Pergunta {
        platform::MessageKind tipo;
        QString texto;
        QStringList botoes;
    };
    std::vector<Caixa> mostradas;
    std::vector<Pergunta> perguntas;
    std::function<void(platform::MessageKind, const QString&)> AoMostrar;
};

// A named child of the window, or a test failure when there is none.
template <class W>
W* Controle(QWidget& janela, const char* nome) {
    W* w = janela.findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Chooses a file in the open dialog the button opens.
inline void EscolheArquivo(QWidget& janela, const char* botao, const QString& arquivo) {
    Responde<QFileDialog>([arquivo](QFileDialog& d) {
        // What the dialog does when the operator picks a file (its own file list loads in the
        // background, so driving the list itself would race with it).
        emit d.fileSelected(arquivo);
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    });
    Controle<QAbstractButton>(janela, botao)->click();
}

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class Ambiente {
public:
    Ambiente(const char* nome, std::optional<QByteArray> valor) : nome_(nome) {
        if (qEnvironmentVariableIsSet(nome)) antes_ = qgetenv(nome);
        if (valor)
            qputenv(nome, *valor);
        else
            qunsetenv(nome);
    }
    ~Ambiente() {
        if (antes_)
            qputenv(nome_, *antes_);
        else
            qunsetenv(nome_);
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

private:
    const char* nome_;
    std::optional<QByteArray> antes_;
};

// Rows of a table as a connection of its own sees them: only what is committed.
inline int Linhas(const QString& banco, const QString& tabela) {
    return dbtest::ReadScalar(banco, QStringLiteral("SELECT COUNT(*) AS V FROM %1").arg(tabela)).toInt();
}

// Runs statements on a connection of its own and commits them.
inline void Executa(const QString& banco, const QStringList& comandos) {
    support::ExecuteCommitted(banco, comandos);
}

// The built program, started as a technician starts it: its exit status, standard output and the
// lines of standard error.
struct Saida {
    int codigo = -1;
    QString saida;
    QStringList linhasDeErro;
};

// Runs the program with its own settings folder and no password or keyring in its environment.
inline Saida RodaPrograma(const QStringList& argumentos) {
    QTemporaryDir configuracoes;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracoes.path());
    for (const char* nome : {"ISC_USER", "ISC_PASSWORD", "DBUS_SESSION_BUS_ADDRESS"})
        ambiente.remove(QLatin1String(nome));
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(KELVORA_PROGRAMA), argumentos);
    Saida s;
    if (!programa.waitForFinished(120000)) {
        ADD_FAILURE() << "the program did not end";
        programa.kill();
        programa.waitForFinished();
        return s;
    }
    s.codigo = programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
    s.saida = QString::fromUtf8(programa.readAllStandardOutput());
    s.linhasDeErro =
        QString::fromUtf8(programa.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return s;
}

// One case of a table of runs: the program run on copies, named after Caso, of an empty origin and
// destination (made once for the table, in one folder) each with its statements committed, with
// --sem-backup and the list of the rows not written (--rejeitados) beside them.
struct RodadaEmCopias {
    Saida saida;
    QString destino;
    QString lista;
};

inline RodadaEmCopias RodaEmCopias(const QString& OrigemVazia, const QString& DestinoVazio, const QString& Caso,
                                   const QStringList& NaOrigem, const QStringList& NoDestino,
                                   const QStringList& Argumentos) {
    const QDir pasta = QFileInfo(OrigemVazia).dir();
    const QString origem = pasta.filePath(QStringLiteral("origem-%1.fdb").arg(Caso));
    RodadaEmCopias r;
    r.destino = pasta.filePath(QStringLiteral("destino-%1.fb").arg(Caso));
    r.lista = pasta.filePath(QStringLiteral("lista-%1.csv").arg(Caso));
    if (!QFile::copy(OrigemVazia, origem) || !QFile::copy(DestinoVazio, r.destino)) {
        ADD_FAILURE() << "the empty databases could not be copied for " << Caso.toStdString();
        return r;
    }
    for (const QString& sql : NaOrigem) Executa(origem, {sql});
    for (const QString& sql : NoDestino) Executa(r.destino, {sql});
    r.saida = RodaPrograma(QStringList{QStringLiteral("--origem"), origem, QStringLiteral("--destino"), r.destino,
                                       QStringLiteral("--sem-backup"), QStringLiteral("--rejeitados"), r.lista} +
                           Argumentos);
    return r;
}

// The run as the window starts it: both sides opened, their transactions started, the ticked families in
// the run's parameter list.
// A controller may be given, prepared by the test, for it to read what the run left in it.
inline bool ExecutaComoAJanela(std::initializer_list<Familia> familias, db::Connection& origem,
                               db::Connection& destino, platform::IProgressGauge& barra,
                               platform::IStatusLabel& rotulo,
                               TClassesConversaoController* controlador = nullptr) {
    origem.DefaultTransaction().Start();
    destino.DefaultTransaction().Start();
    FamiliasMarcadas marcadas;
    for (Familia f : familias) marcadas[f] = true;
    QStringList lista;
    TClassesConversaoController::pIniciaListaParametros(lista);
    TClassesConversaoController::pCarregaParametros(lista, marcadas);
    // The run shows and waits through what the test gave its destination connection.
    TClassesConversaoController proprio(destino.Context());
    return (controlador ? *controlador : proprio)
        .FEfetuaConversao(lista, origem, origem.DefaultTransaction(), destino, destino.DefaultTransaction(),
                          barra, rotulo);
}

}  // namespace apoio
