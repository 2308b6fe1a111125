#pragma once
// The value rules of the conversion: forms a value takes in statement text and the normalisation of
// origin values. Pure functions of their arguments (and of the process's number and date settings
// where they say so), Qt Core only, below the database layer, so a rule is tested and reused without a
// connection.
//
// Text conventions used throughout: a "character" is one UTF-16 code unit (QString's unit);
// upper-casing changes only a-z; trimming removes characters with codes up to 32 at both ends.

#include <QString>

namespace valor {

// ---- shared text helpers and value forms ----
QString FMaiusculo(const QString& Valor);  // a-z to A-Z only
// a-z to A-Z and every other lower-case letter of the Latin alphabet to its one capital ("são paulo"
// to "SÃO PAULO", "ÿ" to "Ÿ"); a letter with no single capital (ß) and every other character stay.
// The form of a reference row the destination already holds and the run does not empty: the business
// system stores its names so, and a row is found whatever the case of its accented letters.
QString FMaiusculoComAcentos(const QString& Valor);
QString FMinusculo(const QString& Valor);  // A-Z to a-z only
QString FTrim(const QString& Valor);       // codes up to 32 off both ends
// Without the blanks (code 32) at its end: a key as the destination compares it, where trailing
// blanks do not count (leading blanks and letter case do).
QString FSemBrancosAoFim(const QString& Valor);
// A name as one line: every control character (a tab, a line break, any code below 32, and 127) made a
// blank; the value itself, without a copy, when it has none.
QString FSemControle(const QString& Valor);
// Single-quoted SQL literal with every inner quote doubled ('' for the empty text).
QString FLiteral(const QString& Valor);
// General number form with the process-wide separator, then every comma turned into a point.
QString FNumeroSql(double Valor);
QString FInteiroSql(qint64 Valor);
// A product group's description in the form GRUPROD holds it: upper-cased, trimmed, the first 30
// characters. Whoever looks a group up by an origin description searches this form.
QString FDescricaoGrupo(const QString& Descricao);
// A fiscal (NCM) code in the form CLASFISC holds it: its digits only (dots, blanks, dashes dropped),
// the first 8. Empty when it has no digit.
QString FCodigoFiscal(const QString& Codigo);

// ---- value normalisation ----
QString StrZero(const QString& Valor, int Qtd);
QString TiraMascara(const QString& Valor);
QString FRemoveCaracter(const QString& Valor);
QString FSoNumero(const QString& MNumero);
QString FRetiraTraco(const QString& Valor);
QString FRetiraAcento(const QString& Valor);
QString RemoveDuploEspaco(const QString& S);
QString FBarraPonto(const QString& Valor);
QString FVirgulaPonto(const QString& Valor);
QString FPontoVirgula(const QString& Valor);
// Rewrites Data and returns its final value.
QString FValidaData(QString& Data);
QString TrataOrdemData(const QString& Data);
QString FValidaTelefone(const QString& Tel);
QString FRetornaFJ(const QString& sCNPJ_CPF);

// ---- string similarity ----
int CalculaDiferencaStrings(const QString& Str1, const QString& Str2);
double RetornaSimilaridadeStrings(const QString& Str1, const QString& Str2, bool IgnoreCase);

}  // namespace valor
