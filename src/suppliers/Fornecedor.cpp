/*
 * Writes FORNECE rows from fields that hold one supplier at a time. Setters bring each value to
 * its stored form, and one column declaration links column, field, setter and origin column; the
 * insert, the reset, the origin reading and the lists of columns are all derived from it. The
 * caller fills the fields through DefineDaOrigem and the setters, then calls GravaFornecedor,
 * which inserts the row and resets the fields. Some values outlive that reset, so a caller that
 * needs them changed must set them itself.
 */
#include "suppliers/Fornecedor.h"

#include "toolkit/ColunaDeclarada.h"
#include "valores/RegrasValor.h"

using regra::SemApostrofo;

// The insert takes its columns from the declaration before the body runs; the reset then puts the
// fields through the same path that later follows each row.
TConverteFornece::TConverteFornece(db::Connection& cBanco)
    : TConversao(cBanco),
      FRegistro(std::make_unique<TRegistroDestino<TConverteFornece>>(cBanco, QStringLiteral("FORNECE"),
                                                                     ColunasFornece())) {
    LimpaVariavel();
}

TConverteFornece::~TConverteFornece() = default;

// Every FORNECE column, in the insert's order. Every value is a text, codes and flags included; the
// city's name has no column.
const std::vector<ColunaDeclarada<TConverteFornece>>& TConverteFornece::Declaracao() {
    using W = TConverteFornece;
    using D = Declara<W>;
    // De names the one origin column a value is read from, FeitaDe the columns it is made from, as
    // DDDFONEFOR and FONEFOR for FONE. A column with neither, such as COMPLEMENTO, has no origin
    // column and depends on its setter being called. Mantida exempts a column from the reset;
    // without it ATIVO, CONTACX and CTCTBRED would be lost after the first row.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        // The key is checked too: a code cut to six characters is listed, never changed in silence.
        D::Texto("CODFORNEC", &W::FCodFornec, &W::SetCodFornec).De("CODFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("NOME", &W::FNome, &W::SetNome).De("RAZFOR").Verificada(regra::inteiro::SemApostrofo).UmaLinha(),
        D::Texto("NOMEFANTASIA", &W::FNomeFantasia, &W::SetNomeFantasia)
            .FeitaDe({"NOMEFOR", "RAZFOR"})
            .Verificada(regra::inteiro::SemApostrofo, "", true)
            .UmaLinha(),
        D::Texto("CONTATO", &W::FContato, &W::SetContato).De("CONTFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("ENDERECO", &W::FEndereco, &W::SetEndereco).De("ENDFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("BAIRRO", &W::FBairro, &W::SetBairro).De("BAIRFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("CEP", &W::FCep, &W::SetCep).De("CEPFOR").Verificada(regra::inteiro::SemMascara),
        D::Texto("CODCIDADE", &W::FCodCidade, &W::SetCodCidade).FeitaDe({"CIDFOR"}),
        D::Texto("NUMERO", &W::FNumero, &W::SetNumero).De("NUMFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("COMPLEMENTO", &W::FComplemento, &W::SetComplemento),
        D::Texto("ESTADO", &W::FEstado, &W::SetEstado).De("UFFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("INSCMUNICIPAL", &W::FInscMunicipal, &W::SetInscMunicipal),
        D::Texto("PESSOA_FJ", &W::FPessoa_FJ, &W::SetPessoa_FJ).De("PESSOAFOR"),
        D::Texto("CGCCPF", &W::FCgcCpf, &W::SetCgcCpf).De("CNPJFOR").Verificada(regra::inteiro::SemMascara),
        D::Texto("INSCEST", &W::FInscEst, &W::SetInscEst).De("INSCFOR").Verificada(regra::inteiro::SemMascara),
        D::Texto("OBSERVACAO", &W::FObservacao, &W::Setobservacao).De("OBSFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("FONE", &W::FFone, &W::SetFone).FeitaDe({"DDDFONEFOR", "FONEFOR"}).Verificada(regra::inteiro::Digitos),
        D::Texto("FAX", &W::FFax, &W::SetFax).FeitaDe({"DDDFAXFOR", "FAXFOR"}).Verificada(regra::inteiro::Digitos),
        D::Texto("CELULAR", &W::FCelular, &W::SetCelular),
        D::Texto("EMAIL", &W::FEmail, &W::SetEmail).De("EMAILFOR"),
        D::Texto("HOMEPAGE", &W::FHomePage, &W::SetHomePage).De("SITEFOR").Verificada(regra::inteiro::SemApostrofo),
        D::Texto("CAMPOLIVRE1", &W::FCampoLivre1, &W::SetCampoLivre1),
        D::Texto("CAMPOLIVRE2", &W::FCampoLivre2, &W::SetCampoLivre2),
        D::Texto("CODCLIENTE", &W::FCodCliente, &W::SetCodcliente),
        D::Texto("ATIVO", &W::FAtivo, &W::SetAtivo).Mantida().De("ATIVOFOR"),
        D::Texto("TIPOFORNECE", &W::FTipoFornece, &W::SetTipoFornece),
        D::Texto("CODTIPO", &W::FCodTipo, &W::SetCodTipo),
        D::Texto("CONTACX", &W::FContaCx, &W::SetContaCx).Mantida(),
        D::Texto("CTCTBRED", &W::FCTCTbred, &W::SetCTCTbred).Mantida(),
    };
    return colunas;
}

// The constructor and ColunasGravadas both take this list, so the columns reported as written are
// those the insert names.
std::vector<CampoDestino<TConverteFornece>> TConverteFornece::ColunasFornece() {
    return ColunasDoComando(Declaracao(), NaInsercao);
}

// The leading :: is required here and in the two methods below: inside the class the plain name
// finds the member itself and hides the toolkit function.
QStringList TConverteFornece::ColunasDeOrigem() { return ::ColunasDeOrigem(Declaracao()); }

std::vector<ColunaVerificada> TConverteFornece::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("FORNECE"), Declaracao());
}

void TConverteFornece::DefineDaOrigem(const std::function<QString(const QString&)>& Campo) {
    ::DefineDaOrigem(*this, Declaracao(), Campo);
}

void TConverteFornece::SetCodFornec(const QString& Value) { FCodFornec = CodigoDestino(Value); }
// The stored form of a supplier code, worked out without touching any field. Whatever has to match
// CODFORNEC must use this rule, since the setter stores exactly its result.
QString TConverteFornece::CodigoDestino(const QString& Value) { return regra::Codigo(SemApostrofo(Value), 6); }

void TConverteFornece::SetCodcliente(const QString& Value) {
    // The present code is passed along because an empty value leaves it as it is. The reset sends
    // an empty value too, so a client code stays from one supplier to the next until another is
    // set.
    FCodCliente = regra::CodigoOpcional(FCodCliente, SemApostrofo(Value), 8);
}

void TConverteFornece::SetCodTipo(const QString& Value) {
    // Same rule as the client code, with three characters: an empty value does not erase the type
    // already held.
    FCodTipo = regra::CodigoOpcional(FCodTipo, SemApostrofo(Value), 3);
}

void TConverteFornece::SetNome(const QString& Value) { FNome = NomeDestino(Value); }
// Uses no field, so the stored form of a name can be had without changing the row being filled.
QString TConverteFornece::NomeDestino(const QString& Value) { return regra::Nome(SemApostrofo(Value), 50); }

void TConverteFornece::SetNomeFantasia(const QString& Value) {
    // Shorter than NOME: a 45-character name fits the 50 there and is cut to 40 here.
    FNomeFantasia = regra::Nome(SemApostrofo(Value), 40);
}

void TConverteFornece::SetContato(const QString& Value) {
    FContato = regra::AparaCorta(SemApostrofo(Value), 30);
}

void TConverteFornece::SetEndereco(const QString& Value) {
    FEndereco = regra::Corta(SemApostrofo(Value), 50);
}

void TConverteFornece::SetBairro(const QString& Value) {
    FBairro = regra::AparaCorta(SemApostrofo(Value), 30);
}

void TConverteFornece::SetCep(const QString& Value) {
    // The cut comes last so that punctuation does not use up the eight places: cutting "12345-678"
    // first would leave "12345-67" and lose the final digit.
    FCep = regra::Corta(FRemoveCaracter(TiraMascara(SemApostrofo(Value))), 8);
}

void TConverteFornece::SetCodCidade(const QString& Value) {
    const QString v = SemApostrofo(Value);
    // An empty city code stays empty instead of going through Codigo, which also keeps the column
    // empty after a reset.
    FCodCidade = v.isEmpty() ? QString() : regra::Codigo(v, 5);
}

void TConverteFornece::SetNomeCidade(const QString& Value) {
    FNomeCidade = regra::AparaCorta(SemApostrofo(Value), 30);
}

void TConverteFornece::SetNumero(const QString& Value) { FNumero = regra::Corta(SemApostrofo(Value), 10); }

void TConverteFornece::SetComplemento(const QString& Value) {
    FComplemento = regra::CortaApara(SemApostrofo(Value), 60);
}

void TConverteFornece::SetEstado(const QString& Value) { FEstado = regra::Corta(SemApostrofo(Value), 2); }

void TConverteFornece::SetInscMunicipal(const QString& Value) {
    FInscMunicipal = regra::Corta(TiraMascara(SemApostrofo(Value)), 15);
}

void TConverteFornece::SetPessoa_FJ(const QString& Value) {
    FPessoa_FJ = regra::Corta(SemApostrofo(Value), 1);
}

void TConverteFornece::SetCgcCpf(const QString& Value) {
    // The mask goes before the cut, since a punctuated CNPJ has 18 characters for its 14 digits.
    // FRemoveCaracter runs after the cut, unlike in SetCep, so whatever it removes has already
    // counted towards the 14.
    FCgcCpf = FRemoveCaracter(regra::Corta(TiraMascara(SemApostrofo(Value)), 14));
}

void TConverteFornece::SetInscEst(const QString& Value) {
    // Same order as SetCgcCpf, with 15 places: unmask, cut, then remove characters.
    FInscEst = FRemoveCaracter(regra::Corta(TiraMascara(SemApostrofo(Value)), 15));
}

// Takes one text, so the area code and the number, two columns in the origin, must be joined
// before the call. SetFax expects the same.
void TConverteFornece::SetFone(const QString& Value) { FFone = regra::Telefone(SemApostrofo(Value)); }

void TConverteFornece::SetFax(const QString& Value) { FFax = regra::Telefone(SemApostrofo(Value)); }

void TConverteFornece::SetCelular(const QString& Value) { FCelular = regra::Telefone(SemApostrofo(Value)); }

// Trimmed but not cut: no length limit is applied to the address here.
void TConverteFornece::SetEmail(const QString& Value) { FEmail = FTrim(SemApostrofo(Value)); }

void TConverteFornece::SetHomePage(const QString& Value) {
    FHomePage = regra::Corta(SemApostrofo(Value), 30);
}

void TConverteFornece::SetCampoLivre1(const QString& Value) {
    FCampoLivre1 = regra::AparaCorta(SemApostrofo(Value), 20);
}

void TConverteFornece::SetCampoLivre2(const QString& Value) {
    FCampoLivre2 = regra::AparaCorta(SemApostrofo(Value), 20);
}

// CONTACX is kept by the reset, so one call serves every following row until the next call;
// SetCTCTbred works the same way.
void TConverteFornece::SetContaCx(const QString& Value) {
    FContaCx = regra::AparaCorta(SemApostrofo(Value), 7);
}

void TConverteFornece::SetCTCTbred(const QString& Value) {
    FCTCTbred = regra::AparaCorta(SemApostrofo(Value), 7);
}

void TConverteFornece::Setobservacao(const QString& Value) {
    FObservacao = regra::Corta(SemApostrofo(Value), 100);
}

// The flag keeps an apostrophe: the statement doubles it like any other quote.
void TConverteFornece::SetAtivo(const QString& Value) { FAtivo = FMaiusculo(regra::Corta(Value, 1)); }

// Neither trimmed nor cut, so the caller must pass a value that fits the column.
void TConverteFornece::SetTipoFornece(const QString& Value) { FTipoFornece = SemApostrofo(Value); }

// Gives the insert's text for the fields as they stand now. Call it before GravaFornecedor, whose
// reset would leave little of the row to show.
QString TConverteFornece::MontaSql() { return FRegistro->TextoDoComando(*this); }

void TConverteFornece::GravaFornecedor() {
    FRegistro->Executa(*this);
    // Reached only when the insert succeeds; an exception from Executa leaves the supplier's
    // values in the fields.
    LimpaVariavel();
}

// The emptying is a commit point: it cannot be rolled back together with the inserts that follow.
void TConverteFornece::LimpaTabela() { PEsvaziaTabela(QStringLiteral("FORNECE")); }

void TConverteFornece::LimpaVariavel() {
    // Ativo, ContaCx and CTCTbred keep what they hold; CodCliente and CodTipo ignore the empty value.
    Reinicia(*this, Declaracao());
    // The city's name is not in the declaration, so Reinicia cannot reach it; without this line it
    // would carry over to the next supplier.
    SetNomeCidade(QString());
}

QStringList TConverteFornece::ColunasGravadas() { return NomesDasColunas(ColunasFornece()); }
