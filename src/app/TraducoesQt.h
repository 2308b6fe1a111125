#pragma once
// Qt's own translations of its dialogs and standard buttons ("Abrir", "Cancelar", ...), and Qt's
// default locale, in Brazilian Portuguese whatever the user's locale: the program's own texts are
// Portuguese, and a file dialog in another language beside them ("unknown", "Dec" under the C.UTF-8
// locale many machines default to) reads as a fault.

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

class TTraducoesQt {
public:
    // The language of Qt's texts and of its default locale (dates, month names, file types).
    static QLocale Idioma() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

    // Installs Qt's translations on the application (the translator is owned by the application and
    // replaces one installed earlier) and makes Idioma Qt's default locale. False when Qt's
    // translations are not installed (Debian package qt6-translations-l10n); Qt's English texts then
    // stay, with the Portuguese dates.
    static bool Instala(QCoreApplication& Aplicacao);

    // Removes the translations installed by Instala and gives Qt's default locale back to the
    // system's (tests switch languages with it).
    static void Remove(QCoreApplication& Aplicacao);
};
