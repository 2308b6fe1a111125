#include "suppliers/Fornecedor.h"

#include "toolkit/RegrasValor.h"

using regra::SemApostrofo;

TConverteFornece::TConverteFornece(db::Connection& cBanco)
    : TConversao(cBanco),
      FRegistro(std::make_unique<TRegistroDestino<TConverteFornece>>(cBanco, QStringLiteral("FORNECE"),
                                                                     ColunasFornece())) {
    LimpaVariavel();
}

TConverteFornece::~TConverteFornece() = default;

std::vector<CampoDestino<TConverteFornece>> TConverteFornece::ColunasFornece() {
    // Every value is a text, codes and flags included; the city's name has no column.
    using C = Colunas<TConverteFornece>;
    using W = TConverteFornece;
    return {C::Texto("CODFORNEC", &W::FCodFornec),
            C::Texto("NOME", &W::FNome),
            C::Texto("NOMEFANTASIA", &W::FNomeFantasia),
            C::Texto("CONTATO", &W::FContato),
            C::Texto("ENDERECO", &W::FEndereco),
            C::Texto("BAIRRO", &W::FBairro),
            C::Texto("CEP", &W::FCep),
            C::Texto("CODCIDADE", &W::FCodCidade),
            C::Texto("NUMERO", &W::FNumero),
            C::Texto("COMPLEMENTO", &W::FComplemento),
            C::Texto("ESTADO", &W::FEstado),
            C::Texto("INSCMUNICIPAL", &W::FInscMunicipal),
            C::Texto("PESSOA_FJ", &W::FPessoa_FJ),
            C::Texto("CGCCPF", &W::FCgcCpf),
            C::Texto("INSCEST", &W::FInscEst),
            C::Texto("OBSERVACAO", &W::FObservacao),
            C::Texto("FONE", &W::FFone),
            C::Texto("FAX", &W::FFax),
            C::Texto("CELULAR", &W::FCelular),
            C::Texto("EMAIL", &W::FEmail),
            C::Texto("HOMEPAGE", &W::FHomePage),
            C::Texto("CAMPOLIVRE1", &W::FCampoLivre1),
            C::Texto("CAMPOLIVRE2", &W::FCampoLivre2),
            C::Texto("CODCLIENTE", &W::FCodCliente),
            C::Texto("ATIVO", &W::FAtivo),
            C::Texto("TIPOFORNECE", &W::FTipoFornece),
            C::Texto("CODTIPO", &W::FCodTipo),
            C::Texto("CONTACX", &W::FContaCx),
            C::Texto("CTCTBRED", &W::FCTCTbred)};
}

void TConverteFornece::SetCodFornec(const QString& Value) { FCodFornec = CodigoDestino(Value); }
QString TConverteFornece::CodigoDestino(const QString& Value) { return regra::Codigo(SemApostrofo(Value), 6); }

void TConverteFornece::SetCodcliente(const QString& Value) {
    FCodCliente = regra::CodigoOpcional(FCodCliente, SemApostrofo(Value), 8);
}

void TConverteFornece::SetCodTipo(const QString& Value) {
    FCodTipo = regra::CodigoOpcional(FCodTipo, SemApostrofo(Value), 3);
}

void TConverteFornece::SetNome(const QString& Value) { FNome = NomeDestino(Value); }
QString TConverteFornece::NomeDestino(const QString& Value) { return regra::Nome(SemApostrofo(Value), 50); }

void TConverteFornece::SetNomeFantasia(const QString& Value) {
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
    FCep = regra::Corta(FRemoveCaracter(TiraMascara(SemApostrofo(Value))), 8);
}

void TConverteFornece::SetCodCidade(const QString& Value) {
    const QString v = SemApostrofo(Value);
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
    FCgcCpf = FRemoveCaracter(regra::Corta(TiraMascara(SemApostrofo(Value)), 14));
}

void TConverteFornece::SetInscEst(const QString& Value) {
    FInscEst = FRemoveCaracter(regra::Corta(TiraMascara(SemApostrofo(Value)), 15));
}

void TConverteFornece::SetFone(const QString& Value) { FFone = regra::Telefone(SemApostrofo(Value)); }

void TConverteFornece::SetFax(const QString& Value) { FFax = regra::Telefone(SemApostrofo(Value)); }

void TConverteFornece::SetCelular(const QString& Value) { FCelular = regra::Telefone(SemApostrofo(Value)); }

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

void TConverteFornece::SetTipoFornece(const QString& Value) { FTipoFornece = SemApostrofo(Value); }

QString TConverteFornece::MontaSql() { return FRegistro->TextoDoComando(*this); }

void TConverteFornece::GravaFornecedor() {
    FRegistro->Executa(*this);
    LimpaVariavel();
}

void TConverteFornece::LimpaTabela() { PEsvaziaTabela(QStringLiteral("FORNECE")); }

void TConverteFornece::LimpaVariavel() {
    const QString vazio;
    SetCodFornec(vazio);
    SetCodcliente(vazio);
    SetCodTipo(vazio);
    SetNome(vazio);
    SetNomeFantasia(vazio);
    SetContato(vazio);
    SetEndereco(vazio);
    SetBairro(vazio);
    SetCep(vazio);
    SetCodCidade(vazio);
    SetNomeCidade(vazio);
    SetNumero(vazio);
    SetComplemento(vazio);
    SetEstado(vazio);
    SetInscMunicipal(vazio);
    SetPessoa_FJ(vazio);
    SetCgcCpf(vazio);
    SetInscEst(vazio);
    SetFone(vazio);
    SetFax(vazio);
    SetCelular(vazio);
    SetEmail(vazio);
    SetHomePage(vazio);
    SetCampoLivre1(vazio);
    SetCampoLivre2(vazio);
    Setobservacao(vazio);
    SetTipoFornece(vazio);
    // Ativo, ContaCx and CTCTbred keep what they hold.
}

QStringList TConverteFornece::ColunasGravadas() { return NomesDasColunas(ColunasFornece()); }
