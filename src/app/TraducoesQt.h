#pragma once
// Qt's own translations of its dialogs and standard buttons ("Abrir", "Cancelar", ...), so that the
// file dialog and the boxes speak the operator's language. The program's own texts are Portuguese
// already and are not translated.

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

class TTraducoesQt {
public:
    // The language Qt's texts are shown in for the user's locale: Brazilian Portuguese when the
    // locale is Portuguese of any country, or unset (the C locale); otherwise the locale itself.
    static QLocale IdiomaPara(const QLocale& Usuario);

    // Installs Qt's translations for that language on the application (the translator is owned by
    // the application and replaces one installed earlier). False when no translation of Qt's is
    // installed for it (Debian package qt6-translations-l10n); Qt's English texts then stay.
    static bool Instala(QCoreApplication& Aplicacao, const QLocale& Usuario = QLocale::system());

    // Removes the translations installed by Instala (tests switch languages with it).
    static void Remove(QCoreApplication& Aplicacao);
};
