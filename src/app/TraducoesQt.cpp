/*
 * Finds the installed translator again by its object name among the application's direct children,
 * so no pointer is kept between calls; Instala begins with Remove, which keeps it to one
 * translator at a time.
 */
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

bool TTraducoesQt::Instala(QCoreApplication& Aplicacao) {
    Remove(Aplicacao);
    QLocale::setDefault(Idioma());
    auto tradutor = std::make_unique<QTranslator>();
    // "qtbase" holds the dialogs and buttons of Qt Widgets.
    if (!tradutor->load(Idioma(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Named before it is handed over, because Instalado finds it by this name alone.
    tradutor->setObjectName(QString::fromLatin1(kNomeTradutor));
    tradutor->setParent(&Aplicacao);
    QCoreApplication::installTranslator(tradutor.release());
    return true;
}

void TTraducoesQt::Remove(QCoreApplication& Aplicacao) {
    QLocale::setDefault(QLocale::system());
    if (QTranslator* antigo = Instalado(Aplicacao)) {
        QCoreApplication::removeTranslator(antigo);
        // Deletes the translator at the end of the block, which also takes it out of the
        // application's children.
        const std::unique_ptr<QTranslator> fora(antigo);
    }
}
