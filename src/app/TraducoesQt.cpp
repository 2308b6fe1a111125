#include "TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

const char* const kNomeTradutor = "tradutorQt";

QTranslator* Instalado(QCoreApplication& aplicacao) {
    return aplicacao.findChild<QTranslator*>(QString::fromLatin1(kNomeTradutor), Qt::FindDirectChildrenOnly);
}

}  // namespace

QLocale TTraducoesQt::IdiomaPara(const QLocale& Usuario) {
    if (Usuario.language() == QLocale::Portuguese || Usuario.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return Usuario;
}

bool TTraducoesQt::Instala(QCoreApplication& Aplicacao, const QLocale& Usuario) {
    Remove(Aplicacao);
    auto tradutor = std::make_unique<QTranslator>();
    // "qtbase" holds the dialogs and buttons of Qt Widgets.
    if (!tradutor->load(IdiomaPara(Usuario), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    tradutor->setObjectName(QString::fromLatin1(kNomeTradutor));
    tradutor->setParent(&Aplicacao);
    QCoreApplication::installTranslator(tradutor.release());
    return true;
}

void TTraducoesQt::Remove(QCoreApplication& Aplicacao) {
    if (QTranslator* antigo = Instalado(Aplicacao)) {
        QCoreApplication::removeTranslator(antigo);
        const std::unique_ptr<QTranslator> fora(antigo);
    }
}
