#pragma once
// The character-set check made before a run and from the button beside the origin's path: a few stored
// values with characters beyond ASCII from each origin text table the ticked families read, shown as
// the chosen connection character set will read them, with a warning when the bytes are no characters
// of the set that reads them, when the text looks like UTF-8 read as a single-byte set ("Ã©" for
// "é"), or when a character cannot cross into the chosen set (the run would stop on it).
//
// The values are read as stored (cast to OCTETS through a connection with character set NONE) and
// decoded with the database layer's own codec, so one reading serves every set the technician tries.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"
#include "db/Connection.h"

// One stored value.
struct AmostraCaracteres {
    QString Tabela;
    QString Coluna;
    QString ConjuntoColuna;  // the column's own set; NONE when it declares none
    QByteArray Bytes;        // as stored, without a CHAR column's trailing blanks
};

enum class ProblemaCaracteres { Nenhum, BytesInvalidos, PareceUtf8, ForaDoConjunto };

// How one set reads one value.
struct LeituraCaracteres {
    QString Texto;  // what the run will read
    ProblemaCaracteres Problema = ProblemaCaracteres::Nenhum;
    QString Aviso;  // the problem in words; empty when none
};

class TAmostrasCaracteres {
public:
    // At most this many values per table: the unusual ones (bytes 0x80-0x9F, UTF-8 sequences) first,
    // then ordinary ones; at most kLinhasLidas rows of a table are looked at.
    static constexpr int kIncomunsPorTabela = 5;
    static constexpr int kComunsPorTabela = 3;
    static constexpr int kLinhasLidas = 20000;

    // The origin tables the ticked families read (those of every family this build converts when none
    // is ticked), each once.
    static QStringList TabelasDe(const FamiliasMarcadas& Marcadas);

    // Opens Bruta on the origin as the settings open it, but with character set NONE. Throws DbError.
    static void AbreBruta(const TConfiguracaoConexao& Config, const QString& Caminho, db::Connection& Bruta);

    // The values of the tables' text columns (CHAR and VARCHAR) with bytes beyond ASCII, read through a
    // connection opened with character set NONE. A table the database lacks is passed over; a column in
    // a set the codec does not know is passed over. Throws DbError.
    static std::vector<AmostraCaracteres> Le(db::Connection& OrigemBruta, const QStringList& Tabelas);

    // How a connection in character set Conjunto reads the value. A column with a set of its own is
    // transliterated by the engine from that set; a column without one (NONE), or a connection in
    // NONE, hands the bytes over as they are, to be read in the connection's set.
    static LeituraCaracteres Le(const AmostraCaracteres& Amostra, const QString& Conjunto);

    // The text with every character that is not printable (a control byte read as one) shown as
    // U+FFFD: a value from the origin never drives the terminal it is printed on.
    static QString Visivel(const QString& Texto);

    static bool HaSuspeita(const std::vector<AmostraCaracteres>& Amostras, const QString& Conjunto);
    // One line per value with a problem: "VDCLIENTE.RAZCLI: "JosÃ©" parece ...".
    static QStringList Avisos(const std::vector<AmostraCaracteres>& Amostras, const QString& Conjunto);
};
