/*
 * Turns the values of one customer into an insert or an update of its CLIENTE row. The setters
 * clean, cut and store their value at once, mostly through small rule functions that related
 * columns share. A single declaration table ties each written column to its field, its setter
 * where it has one, and its origin columns; the insert, the update, the reset, the origin reading
 * and the list of checked columns are derived from it. For one record the caller fills the fields,
 * by DefineDaOrigem and by setters, and then calls ExecutaSql, which writes the row and resets the
 * fields for the next one. Some fields outlive that reset by design, so what one record sets can
 * still be there for the next.
 */
#include "customers/Cliente.h"

#include <stdexcept>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/ColunaDeclarada.h"
#include "valores/RegrasValor.h"

namespace {

using T = TConversao;
using regra::SemAspasDuplas;

// The removal step of a property that has none.
QString Nada(const QString& v) { return v; }

// FValidaData's answer in the form the destination reads as day.month.year. Two of its answers follow
// the user's locale: today's date for an empty value (the short date format) and a day count (written
// with the date separator). An English or POSIX locale would make the destination refuse those, or
// swap day and month, so both are written day.month.four-digit year here; every other answer is the
// origin's own text, slashes turned into points.
QString DataDestino(const QString& Valor) {
    // Tested before FValidaData runs, because its own answer for an empty value would follow the
    // user's locale. A date mask with nothing filled in counts as empty too. On 5 March 2024 both
    // give 05.03.2024.
    if (Valor.isEmpty() || Valor == QLatin1String("  -   -"))
        return platform::FormatDate(QStringLiteral("dd.mm.yyyy"), platform::Today());
    // Judged on the text as given, since FValidaData rewrites its argument and the answer no
    // longer tells a day count from a typed date. No slash, dash or point means a day count: 45000
    // is one, 05/03/2024 is not.
    const bool contagemDeDias = !Valor.contains(QLatin1Char('/')) && !Valor.contains(QLatin1Char('-')) &&
                                !Valor.contains(QLatin1Char('.'));
    QString Data = Valor;
    T::FValidaData(Data);
    // Only a day count comes back written with the locale's separator, so only that answer has it
    // replaced. With a dash as separator, 05-03-2024 becomes 05.03.2024, while dashes in any other
    // answer stay as they are.
    if (contagemDeDias) Data.replace(platform::Formats().dateSeparator, QLatin1Char('.'));
    // 05/03/2024 leaves as 05.03.2024. An answer that FValidaData emptied leaves as empty text,
    // which is how SetDT_Nascimento and SetDT_Cadastro recognise a date that could not be read.
    return Data.replace(QLatin1Char('/'), QLatin1Char('.'));
}

// The fallback for a date that could not be read: the given text, with the destination's separator
// and no other change. The parameter is a copy, so the caller's value is not altered.
QString BarrasEmPontos(QString v) { return v.replace(QLatin1Char('/'), QLatin1Char('.')); }

// Main, delivery and billing addresses share their rules.
QString EnderecoDe(const QString& v) {
    // The inner cut belongs to the removal of double quotes. The outer one is the final rule, so
    // the limit of 60 also holds for a value that had no quote to remove.
    return regra::AparaCorta(SemAspasDuplas(v, [](const QString& s) { return regra::AparaCorta(s, 60); }),
                             60);
}
QString CodCidadeDe(const QString& v) {
    const QString w = SemAspasDuplas(v, Nada);
    // An empty code skips regra::Codigo, so a customer without a city keeps an empty code instead
    // of one made out of nothing. The test is for empty text, not for blanks: a value of spaces
    // goes on to regra::Codigo.
    return w.isEmpty() ? QString() : regra::Codigo(w, 5);
}
QString NomeCidadeDe(const QString& v) {
    return regra::Corta(SemAspasDuplas(v, [](const QString& s) { return regra::Corta(s, 30); }), 30);
}
QString CepDe(const QString& v) {
    const QString w = SemAspasDuplas(v, [](const QString& s) { return regra::Corta(T::TiraMascara(s), 10); });
    // The mask has to go before the cut to 8. 12345-678 has nine characters and would lose its
    // last digit if it were cut first; without the dash it is 12345678 and fits whole.
    return regra::Corta(T::FRemoveCaracter(T::TiraMascara(w)), 8);
}
// A one-letter flag.
QString LetraDe(const QString& v) { return regra::Corta(SemAspasDuplas(v, Nada), 1); }
// A text kept as assigned, double quotes aside.
QString TextoDe(const QString& v) { return SemAspasDuplas(v, Nada); }
// A free text cut to n, before and after each removal.
QString CortadoDe(const QString& v, int n) {
    return regra::Corta(SemAspasDuplas(v, [n](const QString& s) { return regra::Corta(s, n); }), n);
}
// The removal step of the phones: trimmed, masks off, first 15.
QString FoneSemAspas(const QString& v) {
    return SemAspasDuplas(v, [](const QString& s) { return regra::Corta(T::TiraMascara(T::FTrim(s)), 15); });
}
// The salesperson and payment-term codes: a blank value keeps the old code.
void CodigoOpcionalDe(QString& campo, const QString& v, int n) {
    const QString w = SemAspasDuplas(v, Nada);
    // Tested after the quotes are out, so a value of nothing but quotes and blanks also keeps the
    // old code. It follows that a code once set cannot be cleared by assigning an empty value.
    if (!T::FTrim(w).isEmpty()) campo = T::TiraMascara(regra::Codigo(w, n));
}

}  // namespace

// Both record writers are prepared here, one for each statement shape, on the same borrowed
// connection. They can be built before any field has a value because the column lists are static
// and name fields by member pointer; the values are read from the object handed over at each
// execution.
TConverteCliente::TConverteCliente(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<TConverteCliente>>(cBanco, QStringLiteral("Cliente"),
                                                                     ColunasInsercao())),
      FAtualizacao(std::make_unique<TRegistroDestino<TConverteCliente>>(
          cBanco, QStringLiteral("Cliente"), ColunasAtualizacao(), ComandoDestino::Atualizacao)) {
    // Gives the first record the same starting values as the later ones, such as F for the person
    // type, S for Ativo and N for CliBloqueado.
    LimpaVariavel();
}

TConverteCliente::~TConverteCliente() = default;

// ---- setters ----

void TConverteCliente::SetCodCliente(const QString& Value) { FCodCliente = CodigoDestino(Value); }

// Static, so the key of CLIENTE can be worked out from an origin code without a writer, and
// SetCodCliente goes through it so that both agree. 123 becomes 00000123. 12-3 is filled to
// 000012-3, loses its dash and is 0000123, then is filled again to 00000123. A change here changes
// the key under which rows are inserted and updated.
QString TConverteCliente::CodigoDestino(const QString& Value) {
    const QString w = SemAspasDuplas(Value, [](const QString& s) { return TiraMascara(StrZero(s, 8)); });
    // Zero-filled again after the mask is gone: a code such as 12-3 would otherwise be stored with
    // seven characters while its complement row gets eight, and the two would not meet.
    return StrZero(TiraMascara(regra::Codigo(w, 8)), 8);
}

void TConverteCliente::SetCodFornec(const QString& Value) { FCodFornec = TextoDe(Value); }

void TConverteCliente::SetNome(const QString& Value) { FNome = NomeDestino(Value); }

// Shared by SetName's counterpart SetNome and by callers that have no writer, so the name tested
// for emptiness is the same one that would be stored.
QString TConverteCliente::NomeDestino(const QString& Value) {
    return regra::Nome(SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 60); }), 60);
}

void TConverteCliente::SetContato(const QString& Value) {
    // Trimming after each removal matters because a quote can hide a blank at the edge of the
    // text: once the quote is gone, the blank is the first or last character. The cut to 50 waits
    // for the final step.
    FContato = regra::AparaCorta(SemAspasDuplas(Value, FTrim), 50);
}

void TConverteCliente::SetNomeFantasia(const QString& Value) {
    FNomeFantasia =
        regra::Nome(SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(s, 50); }), 50);
}

void TConverteCliente::SetEndereco(const QString& Value) { FEndereco = EnderecoDe(Value); }
void TConverteCliente::SetEnderecoEntr(const QString& Value) { FEnderecoEntr = EnderecoDe(Value); }
void TConverteCliente::SetEnderecoCob(const QString& Value) { FEnderecoCob = EnderecoDe(Value); }

void TConverteCliente::SetBairro(const QString& Value) { FBairro = CortadoDe(Value, 30); }
void TConverteCliente::SetBairroEntr(const QString& Value) { FBairroEntr = CortadoDe(Value, 30); }
void TConverteCliente::SetBairroCob(const QString& Value) {
    // Works with 60 characters while quotes are removed and cuts to 30 at the end, unlike the
    // other two districts, which use 30 throughout. A text of 40 characters with two quotes is
    // left with 38 and then stored as its first 30; with a working length of 30, a later removal
    // can shorten a text that was already cut.
    FBairroCob = regra::AparaCorta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 60); }), 30);
}

void TConverteCliente::SetCodCidade(const QString& Value) { FCodCidade = CodCidadeDe(Value); }
void TConverteCliente::SetCodCidadeEntr(const QString& Value) { FCodCidadeEntr = CodCidadeDe(Value); }
void TConverteCliente::SetCodCidadeCob(const QString& Value) { FCodCidadeCob = CodCidadeDe(Value); }

void TConverteCliente::SetNomeCidade(const QString& Value) { FNomeCidade = NomeCidadeDe(Value); }
void TConverteCliente::SetNomeCidadeEntr(const QString& Value) { FNomeCidadeEntr = NomeCidadeDe(Value); }
void TConverteCliente::SetNomeCidadeCob(const QString& Value) { FNomeCidadeCob = NomeCidadeDe(Value); }

void TConverteCliente::SetEstado(const QString& Value) { FEstado = FMaiusculo(CortadoDe(Value, 2)); }
void TConverteCliente::SetEstadoEntr(const QString& Value) {
    FEstadoEntr = FMaiusculo(regra::AparaCorta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 60); }), 2));
}
void TConverteCliente::SetEstadoCob(const QString& Value) {
    // The working length of 20 leaves room for the quotes around a state, so the cut to 2 falls on
    // clean text: a quoted sp loses one quote, then the other, and both letters survive. The case
    // change comes last, on the two characters kept.
    FEstadoCob = FMaiusculo(
        regra::Corta(SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(s, 20); }), 2));
}

void TConverteCliente::SetCep(const QString& Value) { FCep = CepDe(Value); }
void TConverteCliente::SetCepEntr(const QString& Value) { FCepEntr = CepDe(Value); }
void TConverteCliente::SetCepCob(const QString& Value) { FCepCob = CepDe(Value); }

void TConverteCliente::SetCgcCpf(const QString& Value) {
    const QString w =
        SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(TiraMascara(s), 18); });
    // FRemoveCaracter runs after the cut here, whereas CepDe runs it before. What it takes out is
    // therefore not made up for by characters beyond the 18th.
    FCgcCpf = FRemoveCaracter(regra::Corta(TiraMascara(w), 18));
}

void TConverteCliente::SetInscEst(const QString& Value) {
    const QString w =
        SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(TiraMascara(s), 15); });
    FInscEst = FRemoveCaracter(regra::Corta(TiraMascara(w), 15));
}

void TConverteCliente::SetInscMunicipal(const QString& Value) {
    const QString w =
        SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(TiraMascara(s), 15); });
    // Unlike SetInscEst, this does not pass through FRemoveCaracter. The value goes into no
    // CLIENTE column, so it can be read back only through the getter.
    FInscMunicipal = regra::Corta(TiraMascara(w), 15);
}

void TConverteCliente::SetPessoa_FJ(const QString& Value) { FPessoa_FJ = LetraDe(Value); }

void TConverteCliente::SetFone(const QString& Value) { FFone = regra::Telefone(FoneSemAspas(Value), 16); }

void TConverteCliente::SetFax(const QString& Value) {
    // Trims and takes the mask off once more than SetFone does, so a fax number without double
    // quotes also reaches regra::Telefone trimmed and unmasked.
    FFax = regra::Telefone(TiraMascara(FTrim(FoneSemAspas(Value))), 16);
}

void TConverteCliente::SetPrefixCelular(const QString& Value) {
    FPrefixCelular = regra::Corta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(TiraMascara(s), 4); }), 4);
}

void TConverteCliente::SetCelular(const QString& Value) {
    FCelular = regra::Corta(
        FSoNumero(SemAspasDuplas(Value, [](const QString& s) { return regra::Corta(TiraMascara(s), 15); })),
        20);
}

void TConverteCliente::SetEmail(const QString& Value) {
    FEmail = regra::AparaCorta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 60); }), 60);
}

void TConverteCliente::SetHomePage(const QString& Value) {
    FHomePage = regra::AparaCorta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 30); }), 30);
}

// The declaration gives this column the constant S, so DefineDaOrigem replaces a value set before
// it. A different value has to be assigned after that call.
void TConverteCliente::SetAtivo(const QString& Value) { FAtivo = LetraDe(Value); }
void TConverteCliente::SetNomeMae(const QString& Value) { FNomeMae = TextoDe(Value); }
void TConverteCliente::SetNomePai(const QString& Value) { FNomePai = TextoDe(Value); }
// The value reaches the insert alone. With S assigned, an insert writes S, while an update writes
// the literal N from the declaration and ignores the field.
void TConverteCliente::SetCliBloqueado(const QString& Value) { FCliBloqueado = LetraDe(Value); }
void TConverteCliente::SetRetemISS(const QString& Value) { FRetemISS = LetraDe(Value); }
void TConverteCliente::SetMalaDiretaEletr(const QString& Value) { FMalaDiretaEletr = TextoDe(Value); }
void TConverteCliente::SetProtestarCliente(const QString& Value) { FProtestarCliente = TextoDe(Value); }

void TConverteCliente::SetDT_Nascimento(const QString& Value) {
    // Has to return before DataDestino, which answers an empty value with today's date: a customer
    // with no birth date would otherwise be stored as born on the day of the run.
    if (Value.isEmpty()) {
        FDT_Nascimento.clear();
        return;
    }
    FDT_Nascimento = DataDestino(Value);
    // An empty answer here means a text that could not be read. Keeping it makes the destination
    // refuse the row, so a bad birth date shows up as an error instead of vanishing.
    if (FDT_Nascimento.isEmpty()) FDT_Nascimento = BarrasEmPontos(Value);
}

void TConverteCliente::SetDT_Cadastro(const QString& Value) {
    FDT_Cadastro = DataDestino(Value);
    // An empty Value has already become today's date above, so the raw text comes back only for a
    // date that was given and could not be read.
    if (FDT_Cadastro.isEmpty() && !Value.isEmpty()) FDT_Cadastro = BarrasEmPontos(Value);
}

// These three have no fallback to the raw text. A date that could not be read stays empty, so an
// insert leaves its column out and an update sets it to NULL, and the row is still written.
void TConverteCliente::SetDt_Ult_Venda(const QString& Value) { FDT_Ult_Venda = DataDestino(Value); }
void TConverteCliente::SetDt_Ult_Alteracao(const QString& Value) { FDT_Ult_Alteracao = DataDestino(Value); }
void TConverteCliente::SetDT_Valcad(const QString& Value) { FDT_Valcad = DataDestino(Value); }

void TConverteCliente::SetObsercacao(const QString& Value) { FObservacao = CortadoDe(Value, 100); }
// The ten free fields come in three widths: 20 for the first two, 60 for the third and fourth, and
// 40 for the rest. The widths appear in these calls and not in the declaration, so a resized
// column has to be followed up here.
void TConverteCliente::SetCampoLivre1(const QString& Value) { FCampoLivre1 = CortadoDe(Value, 20); }
void TConverteCliente::SetCampoLivre2(const QString& Value) { FCampoLivre2 = CortadoDe(Value, 20); }
void TConverteCliente::SetCampoLivre3(const QString& Value) { FCampoLivre3 = CortadoDe(Value, 60); }
void TConverteCliente::SetCampoLivre4(const QString& Value) { FCampoLivre4 = CortadoDe(Value, 60); }
void TConverteCliente::SetCampoLivre5(const QString& Value) { FCampoLivre5 = CortadoDe(Value, 40); }
void TConverteCliente::SetCampoLivre6(const QString& Value) { FCampoLivre6 = CortadoDe(Value, 40); }
void TConverteCliente::SetCampoLivre7(const QString& Value) { FCampoLivre7 = CortadoDe(Value, 40); }
void TConverteCliente::SetCampoLivre8(const QString& Value) { FCampoLivre8 = CortadoDe(Value, 40); }
void TConverteCliente::SetCampoLivre9(const QString& Value) { FCampoLivre9 = CortadoDe(Value, 40); }
void TConverteCliente::SetCampoLivre10(const QString& Value) { FCampoLivre10 = CortadoDe(Value, 40); }

void TConverteCliente::SetCodSegmento(const QString& Value) { FCodSegmento = TextoDe(Value); }

void TConverteCliente::SetCodClasCli(const QString& Value) {
    const QString w = TextoDe(Value);
    // The test is for empty text, without a trim. Two double quotes become empty and keep the old
    // code, but a single space replaces it.
    if (!w.isEmpty()) FCodClasCli = w;
}

void TConverteCliente::SetCodVendend1(const QString& Value) { CodigoOpcionalDe(FCodVendend1, Value, 4); }
void TConverteCliente::SetCodPrazo(const QString& Value) { CodigoOpcionalDe(FCodPrazo, Value, 3); }

void TConverteCliente::SetCodPais(const QString& Value) {
    // Whether the code is given is judged on the value as assigned, double quotes included.
    if (FTrim(Value).isEmpty()) return;
    // The fill to four comes with regra::Codigo as well, so a code without quotes is also
    // completed: 55 is stored as 0055.
    const QString w = SemAspasDuplas(Value, [](const QString& s) { return TiraMascara(StrZero(s, 4)); });
    FCodPais = TiraMascara(regra::Codigo(w, 4));
}

void TConverteCliente::SetCodMunicipio(const QString& Value) {
    FCodMunicipio = regra::AparaCorta(
        SemAspasDuplas(Value, [](const QString& s) { return regra::AparaCorta(s, 30); }), 7);
}

void TConverteCliente::SetNomeSocio(const QString& Value) { FNomeSocio = CortadoDe(Value, 50); }

// Stored with no rounding or range check. The reset leaves this field alone, so it has to be
// assigned for every record; otherwise the row carries the limit of the record before.
void TConverteCliente::SetLimiteCredito(double Value) { FLimiteCredito = Value; }

// ---- reset ----

void TConverteCliente::LimpaVariavel() {
    // The declaration says which columns keep what the record before held: CodFornec, Contato,
    // Dt_Ult_Venda, DT_ValCad, CodSegmento, CodClasCli, NomeSocio and LimiteCredito; CodPais,
    // CodVendend1 and CodPrazo ignore the empty value. The three city names, InscMunicipal, NomeMae and
    // NomePai are no column and are not touched either.
    Reinicia(*this, Declaracao());
    // No statement writes these two (both are the literal N), but their getters tell the reset.
    SetMalaDiretaEletr(QStringLiteral("N"));
    SetProtestarCliente(QStringLiteral("N"));
}

// ---- statements ----

namespace {

using C = Colunas<TConverteCliente>;

// The person type's column, named once for the declaration below and for the search of it.
constexpr char kPessoa[] = "pessoa_fj";

// The customer's tax number comes from the CPF for a person (type F as written), else the CNPJ.
QStringList CpfOuCnpj(const ILinhaGravada& gravador) {
    static const QStringList cpf{QStringLiteral("CPFCLI")};
    static const QStringList cnpj{QStringLiteral("CNPJCLI")};
    const QLatin1String pessoa(kPessoa);
    // Searched by name because the position depends on the statement: the insert starts with
    // codCliente, which the update leaves out of that place, so pessoa_fj is at index 10 in one
    // and 9 in the other. The comparison is exact, so an empty type or a lower-case f counts as
    // CNPJ.
    for (int i = 0; i < gravador.Colunas(); ++i)
        if (gravador.Coluna(i).nome == pessoa) return gravador.TextoDe(i) == QLatin1String("F") ? cpf : cnpj;
    // Reached when the row has no person type column at all; it then gets the same answer as any
    // type other than F.
    return cnpj;
}

}  // namespace

// Every CLIENTE column, in the insert's order. The update writes them all but the code, which is its
// key, and always unblocks the customer; dates are in the insert only while they hold one, and an
// update assigns an empty one NULL.
const std::vector<ColunaDeclarada<TConverteCliente>>& TConverteCliente::Declaracao() {
    using W = TConverteCliente;
    using D = Declara<W>;
    // Built on first use and shared by every writer. The order of entries is the order of the
    // insert's columns. De names an origin column taken as it stands, which DefineDaOrigem
    // assigns; FeitaDe names the columns a value is made from, as nomefantasia from NOMECLI and
    // RAZCLI, and leaves the assignment to the caller. Mantida, or a date without a setter, makes
    // the reset pass the field by. An entry with no origin, such as homepage, is written with
    // whatever its setter or the reset left in the field.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        // The key is checked too: a code cut to eight digits is listed, never changed in silence.
        D::Texto("codCliente", &W::FCodCliente, &W::SetCodCliente)
            .SoNaInsercao()
            .De("CODCLI")
            .Verificada(regra::inteiro::SemMascara),
        D::Texto("nome", &W::FNome, &W::SetNome).De("RAZCLI").Verificada(regra::inteiro::SemAspasDuplas).UmaLinha(),
        D::Texto("nomefantasia", &W::FNomeFantasia, &W::SetNomeFantasia)
            .FeitaDe({"NOMECLI", "RAZCLI"})
            .Verificada(regra::inteiro::SemAspasDuplas, "", true)
            .UmaLinha(),
        D::Texto("endereco", &W::FEndereco, &W::SetEndereco)
            .FeitaDe({"ENDENT", "NUMENT"})
            .Verificada(regra::inteiro::SemAspasDuplas, " "),
        D::Texto("bairro", &W::FBairro, &W::SetBairro)
            .De("BAIRENT")
            .Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("codcidade", &W::FCodCidade, &W::SetCodCidade).FeitaDe({"CIDENT"}),
        D::Texto("estado", &W::FEstado, &W::SetEstado).De("UFENT").Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("cep", &W::FCep, &W::SetCep).De("CEPENT").Verificada(regra::inteiro::SemMascara),
        D::Texto("cgccpf", &W::FCgcCpf, &W::SetCgcCpf)
            .FeitaDe({"CPFCLI", "CNPJCLI"})
            .Verificada(regra::inteiro::SemMascara)
            .PorRegistro(CpfOuCnpj),
        D::Texto("inscest", &W::FInscEst, &W::SetInscEst)
            .De("INSCCLI")
            .Verificada(regra::inteiro::SemMascara),
        D::Texto(kPessoa, &W::FPessoa_FJ, &W::SetPessoa_FJ).Inicial("F").De("PESSOACLI"),
        D::Texto("fone", &W::FFone, &W::SetFone)
            .FeitaDe({"DDDFONECOB", "FONECOB"})
            .Verificada(regra::inteiro::Digitos),
        D::Texto("fax", &W::FFax, &W::SetFax)
            .FeitaDe({"DDDFAXCOB", "FAXCOB"})
            .Verificada(regra::inteiro::Digitos),
        D::Texto("prefixcelular", &W::FPrefixCelular, &W::SetPrefixCelular),
        D::Texto("celular", &W::FCelular, &W::SetCelular),
        D::Texto("campolivre1", &W::FCampoLivre1, &W::SetCampoLivre1),
        D::Texto("campolivre2", &W::FCampoLivre2, &W::SetCampoLivre2),
        D::Texto("campolivre3", &W::FCampoLivre3, &W::SetCampoLivre3),
        D::Texto("campolivre4", &W::FCampoLivre4, &W::SetCampoLivre4),
        D::Texto("campolivre5", &W::FCampoLivre5, &W::SetCampoLivre5),
        D::Texto("campolivre6", &W::FCampoLivre6, &W::SetCampoLivre6),
        D::Texto("campolivre7", &W::FCampoLivre7, &W::SetCampoLivre7),
        D::Texto("campolivre8", &W::FCampoLivre8, &W::SetCampoLivre8),
        D::Texto("campolivre9", &W::FCampoLivre9, &W::SetCampoLivre9),
        D::Texto("campolivre10", &W::FCampoLivre10, &W::SetCampoLivre10),
        D::Texto("observacao", &W::FObservacao, &W::SetObsercacao)
            .De("OBSCLI")
            .Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("RetemISS", &W::FRetemISS, &W::SetRetemISS),
        D::Texto("email", &W::FEmail, &W::SetEmail).De("EMAILCLI").Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("homepage", &W::FHomePage, &W::SetHomePage),
        D::Texto("enderecocob", &W::FEnderecoCob, &W::SetEnderecoCob)
            .De("ENDCOB")
            .Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("bairrocob", &W::FBairroCob, &W::SetBairroCob)
            .De("BAIRCOB")
            .Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("cepcob", &W::FCepCob, &W::SetCepCob).De("CEPCOB").Verificada(regra::inteiro::SemMascara),
        D::Texto("codcidadecob", &W::FCodCidadeCob, &W::SetCodCidadeCob).FeitaDe({"CIDCOB"}),
        D::Texto("estadocob", &W::FEstadoCob, &W::SetEstadoCob)
            .De("UFCOB")
            .Verificada(regra::inteiro::SemAspasDuplas),
        D::Texto("enderecoent", &W::FEnderecoEntr, &W::SetEnderecoEntr),
        D::Texto("bairroent", &W::FBairroEntr, &W::SetBairroEntr),
        D::Texto("cepent", &W::FCepEntr, &W::SetCepEntr),
        D::Texto("codcidadeent", &W::FCodCidadeEntr, &W::SetCodCidadeEntr),
        D::Texto("estadoent", &W::FEstadoEntr, &W::SetEstadoEntr),
        D::Texto("codfornec", &W::FCodFornec, &W::SetCodFornec).Mantida(),
        D::Texto("contato", &W::FContato, &W::SetContato).Mantida(),
        D::Texto("CodSegmento", &W::FCodSegmento, &W::SetCodSegmento).Mantida(),
        D::Texto("CodClasCli", &W::FCodClasCli, &W::SetCodClasCli).Mantida(),
        D::Texto("CodVendend1", &W::FCodVendend1, &W::SetCodVendend1),
        D::Texto("CodPrazo", &W::FCodPrazo, &W::SetCodPrazo),
        D::Numero("LimiteCredito", &W::FLimiteCredito).Mantida(),
        D::Texto("CodPais", &W::FCodPais, &W::SetCodPais),
        D::Texto("CodMunicipio", &W::FCodMunicipio, &W::SetCodMunicipio),
        D::Texto("nomesocio", &W::FNomeSocio, &W::SetNomeSocio).Mantida(),
        D::Data("dt_nascimento", &W::FDT_Nascimento, &W::SetDT_Nascimento),
        D::Data("dt_ultvenda", &W::FDT_Ult_Venda),
        D::Data("Data_Ult_Alteracao", &W::FDT_Ult_Alteracao, &W::SetDt_Ult_Alteracao),
        D::Data("dt_cadastro", &W::FDT_Cadastro, &W::SetDT_Cadastro),
        D::Data("DT_ValCad", &W::FDT_Valcad),
        D::Texto("Ativo", &W::FAtivo, &W::SetAtivo).Inicial("S").Constante("S"),
        D::Texto("CliBloqueado", &W::FCliBloqueado, &W::SetCliBloqueado)
            .Inicial("N")
            .FixoNaAtualizacao("\"N\""),
        D::Fixo("maladiretaeletr", "\"N\""),
        D::Fixo("protestarcliente", "\"N\""),
    };
    return colunas;
}

std::vector<CampoDestino<TConverteCliente>> TConverteCliente::ColunasInsercao() {
    return ColunasDoComando(Declaracao(), NaInsercao);
}

std::vector<CampoDestino<TConverteCliente>> TConverteCliente::ColunasAtualizacao() {
    auto colunas = ColunasDoComando(Declaracao(), NaAtualizacao);
    // The declaration keeps the code out of the update's assignments, so it is added here as the
    // key that selects the row. It goes last because values are bound by position. SetCodCliente
    // must have run before an update, since the key is read from the field.
    colunas.push_back(C::Chave("codcliente", &TConverteCliente::FCodCliente));
    return colunas;
}

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument, and the call would not compile. The same holds for ColunasVerificadas and
// DefineDaOrigem below.
QStringList TConverteCliente::ColunasDeOrigem() { return ::ColunasDeOrigem(Declaracao()); }

std::vector<ColunaVerificada> TConverteCliente::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("CLIENTE"), Declaracao());
}

void TConverteCliente::DefineDaOrigem(const std::function<QString(const QString&)>& Campo) {
    ::DefineDaOrigem(*this, Declaracao(), Campo);
}

QString TConverteCliente::MontaSqlInsere() { return FInsercao->TextoDoComando(*this); }

// Builds the text without running it and without the reset, so the fields are still there for a
// later ExecutaSql.
QString TConverteCliente::AtualizaCliente() { return FAtualizacao->TextoDoComando(*this); }

// The choice is checked before anything is sent, so an unknown Acao leaves both the destination
// and the fields untouched. Failure is told by an exception and not by the result.
bool TConverteCliente::ExecutaSql(int Acao) {
    if (Acao == 1)
        FInsercao->Executa(*this);
    else if (Acao == 2)
        FAtualizacao->Executa(*this);
    else
        throw std::invalid_argument("TConverteCliente::ExecutaSql: ação " + std::to_string(Acao) +
                                    " desconhecida (1 insere, 2 atualiza).");
    // Comes after the write, so an exception skips it and the caller can still read the fields to
    // report the row. If the run goes on after such an error, LimpaVariavel has to be called
    // first, or values of the failed record can reach the next one.
    LimpaVariavel();
    return true;
}

// The COMMIT ends the transaction, so the cleared rows cannot be brought back by a rollback, and
// earlier writes in the same transaction become permanent with them.
void TConverteCliente::LimpaTabela() { PEsvaziaTabela(QStringLiteral("CLIENTE")); }

void TConverteCliente::GravaNCliente(int Quant) {
    // The query is inherited from TConversao and not owned by this method, so whatever it had open
    // is closed before its text is replaced.
    QDestino->Close();
    // Double quotes delimit text in this statement, as they do in the fixed N values of the
    // declaration. A Quant of 250 gives the values "00" and 250. Every call adds a row; an earlier
    // count is neither looked for nor replaced.
    QDestino->SetSQL(
        QStringLiteral(
            "Insert into ncliente (ncliente.codempresa, ncliente.numeroclientes) Values (\"00\", ") +
        FInteiroSql(Quant) + QLatin1Char(')'));
    QDestino->Execute();
}

// Taken from the insert's full list and not from a written row, so the date columns are named even
// though an insert leaves out those that are empty.
QStringList TConverteCliente::ColunasGravadas() { return NomesDasColunas(ColunasInsercao()); }
