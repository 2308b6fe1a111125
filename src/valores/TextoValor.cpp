// Value forms for statement text and the normalisation of origin values.
//
// These run for every value of every row, so they work in one pass over the text where the result
// allows it, reserve their output once, and hand back the argument itself (shared, no copy) when
// nothing changes.

#include "valores/TextoValor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"

namespace {

inline bool EhBranco(QChar c) { return c.unicode() <= 32; }  // what trimming removes
inline bool EhMinuscula(QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; }
inline bool EhMaiuscula(QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; }
inline bool EhDigito(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

QStringView TrimView(QStringView Texto) {
    qsizetype fim = Texto.size();
    while (fim > 0 && EhBranco(Texto.at(fim - 1))) --fim;
    qsizetype inicio = 0;
    while (inicio < fim && EhBranco(Texto.at(inicio))) ++inicio;
    return Texto.sliced(inicio, fim - inicio);
}

// Trims Texto where it stands and returns how many characters left its front.
qsizetype TrimNoLugar(QString& Texto) {
    qsizetype fim = Texto.size();
    while (fim > 0 && EhBranco(Texto.at(fim - 1))) --fim;
    Texto.truncate(fim);
    qsizetype inicio = 0;
    while (inicio < fim && EhBranco(Texto.at(inicio))) ++inicio;
    if (inicio > 0) Texto.remove(0, inicio);
    return inicio;
}

// As long as Alvo occurs: at its first position p the text becomes
// Trim(before p + [Troca] + at most Manter characters after p).
// Whatever lies further than Manter characters past a separator is lost; a text without Alvo is
// returned untouched (not trimmed).
void TrocaComCorte(QString& Texto, QChar Alvo, std::optional<QChar> Troca, qsizetype Manter) {
    qsizetype de = 0;
    for (;;) {
        const qsizetype p = Texto.indexOf(Alvo, de);
        if (p < 0) return;
        Texto.truncate(std::min(Texto.size(), p + 1 + Manter));
        if (Troca) {
            Texto[p] = *Troca;
        } else {
            Texto.remove(p, 1);
        }
        const qsizetype cortados = TrimNoLugar(Texto);
        // Nothing before p holds Alvo; a replacement at p does not either.
        de = std::max<qsizetype>(0, (Troca ? p + 1 : p) - cortados);
    }
}

// The letter that an accented Latin-1 character (already upper-cased in the ASCII range) becomes,
// or the character itself.
// clang-format off
QChar SemAcento(QChar c) {
    switch (c.unicode()) {
        case 192: case 193: case 194: case 195: case 196:
        case 224: case 225: case 226: case 227: case 228:
            return QLatin1Char('A');
        case 200: case 201: case 202:
        case 232: case 233: case 234:
            return QLatin1Char('E');
        case 204: case 205: case 206:
        case 236: case 237: case 238:
            return QLatin1Char('I');
        case 210: case 211: case 212: case 213: case 214:
        case 242: case 243: case 244: case 245: case 246:
            return QLatin1Char('O');
        case 217: case 218: case 220:
        case 249: case 250: case 252:
            return QLatin1Char('U');
        case 199: case 231:
            return QLatin1Char('C');
        case 58: case 59:
            return QLatin1Char('.');
        default:
            return c;
    }
}
// clang-format on

}  // namespace

namespace valor {

// ---- shared text helpers and value forms ----

QString FMaiusculo(const QString& Valor) {
    const qsizetype primeira = std::find_if(Valor.cbegin(), Valor.cend(), EhMinuscula) - Valor.cbegin();
    if (primeira == Valor.size()) return Valor;
    QString Resultado = Valor;
    QChar* d = Resultado.data();
    for (qsizetype i = primeira; i < Resultado.size(); ++i)
        if (EhMinuscula(d[i])) d[i] = QChar(d[i].unicode() - (u'a' - u'A'));
    return Resultado;
}

QString FSemBrancosAoFim(const QString& Valor) {
    qsizetype n = Valor.size();
    while (n > 0 && Valor[n - 1] == u' ') --n;
    return n == Valor.size() ? Valor : Valor.left(n);
}

QString FSemControle(const QString& Valor) {
    const auto controle = [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; };
    const auto primeiro = std::find_if(Valor.cbegin(), Valor.cend(), controle);
    if (primeiro == Valor.cend()) return Valor;
    QString Resultado = Valor;
    for (QChar& c : Resultado)
        if (controle(c)) c = u' ';
    return Resultado;
}

QString FMaiusculoComAcentos(const QString& Valor) {
    QString Resultado = Valor;
    for (QChar& c : Resultado) {
        if (EhMinuscula(c))
            c = QChar(c.unicode() - (u'a' - u'A'));
        else if (c.unicode() >= 0x80 && c.isLower() && c.script() == QChar::Script_Latin)
            c = c.toUpper();
    }
    return Resultado;
}

QString FMinusculo(const QString& Valor) {
    const qsizetype primeira = std::find_if(Valor.cbegin(), Valor.cend(), EhMaiuscula) - Valor.cbegin();
    if (primeira == Valor.size()) return Valor;
    QString Resultado = Valor;
    QChar* d = Resultado.data();
    for (qsizetype i = primeira; i < Resultado.size(); ++i)
        if (EhMaiuscula(d[i])) d[i] = QChar(d[i].unicode() + (u'a' - u'A'));
    return Resultado;
}

QString FTrim(const QString& Valor) {
    const QStringView Aparado = TrimView(Valor);
    if (Aparado.size() == Valor.size()) return Valor;
    return Aparado.toString();
}

QString FLiteral(const QString& Valor) {
    const qsizetype aspas = Valor.count(QLatin1Char('\''));
    QString Resultado(Valor.size() + aspas + 2, Qt::Uninitialized);
    QChar* d = Resultado.data();
    *d++ = QLatin1Char('\'');
    for (const QChar c : Valor) {
        *d++ = c;
        if (c == QLatin1Char('\'')) *d++ = c;
    }
    *d = QLatin1Char('\'');
    return Resultado;
}

QString FNumeroSql(double Valor) {
    QString Texto = platform::FloatToStr(Valor);
    Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Texto;
}

QString FInteiroSql(qint64 Valor) { return QString::number(Valor); }

// ---- value normalisation ----

QString StrZero(const QString& Valor, int Qtd) {
    if (Valor.size() >= Qtd) return Valor;
    QString Resultado;
    Resultado.reserve(Qtd);
    Resultado.fill(QLatin1Char('0'), Qtd - Valor.size());
    Resultado += Valor;
    return Resultado;
}

QString TiraMascara(const QString& Valor) {
    const QString U = FMaiusculo(Valor);
    if (TrimView(U) == QLatin1String("ISENTO")) return U;
    if (U.contains(QLatin1String("ISEN"))) return QString();
    return FSoNumero(U);
}

QString FRemoveCaracter(const QString& Valor) {
    QString Texto = Valor;
    for (const QChar c : {QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('\'')})
        TrocaComCorte(Texto, c, std::nullopt, 100);
    return Texto;
}

QString FSoNumero(const QString& MNumero) {
    QString Resultado(MNumero.size(), Qt::Uninitialized);
    QChar* d = Resultado.data();
    qsizetype k = 0;
    for (const QChar c : MNumero)
        if (EhDigito(c)) d[k++] = c;
    Resultado.truncate(k);
    return Resultado;
}

QString FRetiraTraco(const QString& Valor) {
    if (!Valor.contains(QLatin1Char('-'))) return Valor;
    QString Resultado = Valor;
    Resultado.remove(QLatin1Char('-'));
    return Resultado;
}

QString FRetiraAcento(const QString& Valor) {
    QString Resultado(Valor.size(), Qt::Uninitialized);
    QChar* d = Resultado.data();
    const QChar* s = Valor.constData();
    for (qsizetype i = 0; i < Valor.size(); ++i) {
        const QChar c = s[i];
        d[i] = EhMinuscula(c) ? QChar(c.unicode() - (u'a' - u'A')) : SemAcento(c);
    }
    return Resultado;
}

// Trims, and at each pair of blanks keeps the first blank and continues with the trimmed rest; a
// run of blanks thus becomes one blank, together with any other codes up to 32 that follow the run.
QString RemoveDuploEspaco(const QString& S) {
    const QStringView Texto = TrimView(S);
    const qsizetype n = Texto.size();
    const QChar* s = Texto.data();
    qsizetype i = 0;
    while (i + 1 < n && !(s[i] == QLatin1Char(' ') && s[i + 1] == QLatin1Char(' '))) ++i;
    if (i + 1 >= n) return n == S.size() ? S : Texto.toString();

    QString Resultado(n, Qt::Uninitialized);
    QChar* d = Resultado.data();
    std::copy(s, s + i, d);
    qsizetype k = i;
    while (i < n) {
        if (s[i] == QLatin1Char(' ') && i + 1 < n && s[i + 1] == QLatin1Char(' ')) {
            d[k++] = QLatin1Char(' ');
            ++i;
            while (i < n && EhBranco(s[i])) ++i;
        } else {
            d[k++] = s[i++];
        }
    }
    Resultado.truncate(k);
    return Resultado;
}

QString FBarraPonto(const QString& Valor) {
    QString Texto = Valor;
    TrocaComCorte(Texto, QLatin1Char('/'), QLatin1Char('.'), 50);
    return Texto;
}

QString FVirgulaPonto(const QString& Valor) {
    QString Texto = Valor.isEmpty() ? QStringLiteral("0,00") : Valor;
    TrocaComCorte(Texto, QLatin1Char(','), QLatin1Char('.'), 50);
    return Texto;
}

QString FPontoVirgula(const QString& Valor) {
    QString Texto = Valor.isEmpty() ? QStringLiteral("0.00") : Valor;
    TrocaComCorte(Texto, QLatin1Char('.'), QLatin1Char(','), 50);
    return Texto;
}

QString FValidaData(QString& Data) {
    if (Data.isEmpty() || Data == QLatin1String("  -   -")) {
        Data = platform::FormatDate(platform::Formats().shortDateFormat, platform::Today());
    } else if (Data.contains(QLatin1Char('/'))) {
        Data.replace(QLatin1Char('/'), QLatin1Char('.'));
    } else if (Data.contains(QLatin1Char('-'))) {
        Data.replace(QLatin1Char('-'), QLatin1Char('.'));
    } else if (Data.contains(QLatin1Char('.'))) {
        // already in the destination's form
    } else {
        // A day count, as some origins store dates; anything that is not one is dropped.
        double Serial = 0;
        if (platform::TryStrToFloat(Data, Serial) && platform::IsValidDayCount(Serial)) {
            Data = platform::FormatDate(QStringLiteral("DD/MM/YYYY"), Serial);
        } else {
            Data.clear();
        }
    }
    return Data;
}

QString TrataOrdemData(const QString& Data) {
    QString Resultado;
    Resultado.reserve(10);
    Resultado += QStringView(Data).mid(6, 2);
    Resultado += QLatin1Char('/');
    Resultado += QStringView(Data).mid(4, 2);
    Resultado += QLatin1Char('/');
    Resultado += QStringView(Data).left(4);
    return Resultado;
}

QString FValidaTelefone(const QString& Tel) {
    QString Temp = FRemoveCaracter(FTrim(Tel));
    qsizetype zeros = 0;
    while (zeros < Temp.size() && Temp.at(zeros) == QLatin1Char('0')) ++zeros;
    Temp.remove(0, zeros);
    Temp.remove(QLatin1Char(' '));
    if (Temp.size() == 8) Temp.prepend(QLatin1String("31"));
    // Zeros separated by blanks survive the first pass.
    if (Temp.startsWith(QLatin1Char('0'))) Temp.remove(0, 1);
    return Temp;
}

QString FRetornaFJ(const QString& sCNPJ_CPF) {
    return sCNPJ_CPF.size() > 11 ? QStringLiteral("J") : QStringLiteral("F");
}

QString FDescricaoGrupo(const QString& Descricao) {
    // The product group family trims and cuts what it stores; the upper-casing is its controller's.
    return FMaiusculo(FTrim(Descricao)).left(30);
}

QString FCodigoFiscal(const QString& Codigo) { return FSoNumero(Codigo).left(8); }

}  // namespace valor
