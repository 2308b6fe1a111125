// Builds the demo databases for "scripts/run --demo": FOLDER/origem.fdb, a legacy origin filled with
// realistic Brazilian data (names and addresses with accents and apostrophes, masked CPF/CNPJ and
// phone numbers, two-level groups, brands, units and fiscal codes; a few thousand rows per table),
// and FOLDER/destino.fb, an empty destination. Both are made afresh from the schema scripts.
//
// Prints on standard output the families this build converts, comma-separated, for --familias.
// The data is the same on every run (fixed seed).
//
// Usage: kelvora-gera-demo FOLDER [--esquemas SCHEMA_DIR] [--isql ISQL]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "toolkit/classConversao.h"

namespace {

// ---------------------------------------------------------------- word lists

const QStringList kNomes{QStringLiteral("João"),      QStringLiteral("José"),     QStringLiteral("Maria"),
                         QStringLiteral("Ana"),       QStringLiteral("Antônio"),  QStringLiteral("Francisco"),
                         QStringLiteral("Luíza"),     QStringLiteral("Márcia"),   QStringLiteral("Sebastião"),
                         QStringLiteral("Conceição"), QStringLiteral("Inês"),     QStringLiteral("Gonçalo"),
                         QStringLiteral("Cláudio"),   QStringLiteral("Fábio"),    QStringLiteral("Lúcia"),
                         QStringLiteral("Vânia"),     QStringLiteral("Raimundo"), QStringLiteral("Ícaro"),
                         QStringLiteral("Patrícia"),  QStringLiteral("Rogério"),  QStringLiteral("Débora"),
                         QStringLiteral("Sérgio"),    QStringLiteral("Letícia"),  QStringLiteral("Mônica"),
                         QStringLiteral("Pedro"),     QStringLiteral("Paulo"),    QStringLiteral("Juliana"),
                         QStringLiteral("Aparecida"), QStringLiteral("Benedito"), QStringLiteral("Estêvão"),
                         QStringLiteral("Tânia"),     QStringLiteral("Jéssica"),  QStringLiteral("Otávio"),
                         QStringLiteral("Cecília"),   QStringLiteral("Rafael"),   QStringLiteral("Thaís")};
// Entries with apostrophes need no escaping, since Insercao passes the values as parameters. New
// words in these lists must exist in WIN1252, the character set both databases are created with.
const QStringList kSobrenomes{
    QStringLiteral("Silva"),     QStringLiteral("Santos"),    QStringLiteral("Oliveira"),
    QStringLiteral("Souza"),     QStringLiteral("Conceição"), QStringLiteral("Gonçalves"),
    QStringLiteral("D'Ávila"),   QStringLiteral("Sant'Anna"), QStringLiteral("Magalhães"),
    QStringLiteral("Simões"),    QStringLiteral("Araújo"),    QStringLiteral("Brandão"),
    QStringLiteral("Guimarães"), QStringLiteral("Nóbrega"),   QStringLiteral("Damião"),
    QStringLiteral("Lima"),      QStringLiteral("Pereira"),   QStringLiteral("Ribeiro"),
    QStringLiteral("Carvalho"),  QStringLiteral("Gomes"),     QStringLiteral("Fernandes"),
    QStringLiteral("Assunção"),  QStringLiteral("D'Almeida"), QStringLiteral("Peçanha"),
    QStringLiteral("Loureiro"),  QStringLiteral("Falcão"),    QStringLiteral("Vasconcelos"),
    QStringLiteral("Estevão"),   QStringLiteral("Corrêa"),    QStringLiteral("Mendonça"),
    QStringLiteral("Queiroz"),   QStringLiteral("Sá")};
// Empresa puts an entry at the start or near the end of a company name, and GeraClientes builds a
// company's trade name from one of these and a surname.
const QStringList kRamos{QStringLiteral("Materiais de Construção"),
                         QStringLiteral("Ferragens"),
                         QStringLiteral("Auto Peças"),
                         QStringLiteral("Supermercado"),
                         QStringLiteral("Elétrica"),
                         QStringLiteral("Tintas"),
                         QStringLiteral("Madeireira"),
                         QStringLiteral("Agropecuária"),
                         QStringLiteral("Papelaria"),
                         QStringLiteral("Hidráulica"),
                         QStringLiteral("Distribuidora"),
                         QStringLiteral("Comércio"),
                         QStringLiteral("Indústria e Comércio"),
                         QStringLiteral("Serralheria"),
                         QStringLiteral("Vidraçaria")};
// Follows a blank in each shape Empresa builds, so the entry that begins with an ampersand reads
// as a continuation: the surname Lima becomes "Lima & Cia. Ltda".
const QStringList kFormas{QStringLiteral("Ltda"),   QStringLiteral("Ltda - ME"),   QStringLiteral("S/A"),
                          QStringLiteral("EIRELI"), QStringLiteral("& Cia. Ltda"), QStringLiteral("ME")};
const QStringList kLogradouros{QStringLiteral("Rua"),      QStringLiteral("Avenida"),
                               QStringLiteral("Travessa"), QStringLiteral("Alameda"),
                               QStringLiteral("Rodovia"),  QStringLiteral("Praça")};
// Endereco joins an entry to a street type with one blank, so an entry brings its own preposition
// where it needs one but no leading blank.
const QStringList kRuas{
    QStringLiteral("das Acácias"),       QStringLiteral("Dom Pedro II"),   QStringLiteral("Sete de Setembro"),
    QStringLiteral("Marechal Deodoro"),  QStringLiteral("XV de Novembro"), QStringLiteral("Joana d'Arc"),
    QStringLiteral("São João"),          QStringLiteral("da Conceição"),   QStringLiteral("Tiradentes"),
    QStringLiteral("Getúlio Vargas"),    QStringLiteral("Olho d'Água"),    QStringLiteral("Barão de Mauá"),
    QStringLiteral("Santa Efigênia"),    QStringLiteral("Padre Anchieta"), QStringLiteral("dos Bandeirantes"),
    QStringLiteral("Presidente Vargas"), QStringLiteral("Anhangüera"),     QStringLiteral("das Palmeiras"),
    QStringLiteral("Coronel Fagundes"),  QStringLiteral("Mãe d'Água"),     QStringLiteral("Ipiranga")};
const QStringList kBairros{QStringLiteral("Centro"),         QStringLiteral("Jardim América"),
                           QStringLiteral("Vila Mariana"),   QStringLiteral("Boa Vista"),
                           QStringLiteral("São Cristóvão"),  QStringLiteral("Santa Efigênia"),
                           QStringLiteral("Barra d'Água"),   QStringLiteral("Jardim São Luís"),
                           QStringLiteral("Vila Progresso"), QStringLiteral("Distrito Industrial"),
                           QStringLiteral("Alto da Glória"), QStringLiteral("Conjunto Habitacional")};

// One row of the city table. Name, state, area code and postal prefix are drawn together, which
// keeps a generated address consistent in itself.
struct Cidade {
    const char* nome;
    const char* uf;
    const char* ddd;
    // Leading digits of the city's postal codes, two to five of them in the table. Cep draws the
    // remaining ones up to eight, so a longer prefix leaves fewer random digits.
    const char* cepInicio;
};
// A plain array, so UmaCidade takes its bounds from std::size and a new row joins the draw by
// itself. Adding one also changes which city each later draw picks, and so the generated data.
const Cidade kCidades[] = {{"São Paulo", "SP", "11", "01"},
                           {"Santa Bárbara d'Oeste", "SP", "19", "13450"},
                           {"Ribeirão Preto", "SP", "16", "140"},
                           {"Jundiaí", "SP", "11", "132"},
                           {"Estrela d'Oeste", "SP", "17", "15650"},
                           {"Rio de Janeiro", "RJ", "21", "20"},
                           {"Niterói", "RJ", "21", "240"},
                           {"Belo Horizonte", "MG", "31", "30"},
                           {"Uberlândia", "MG", "34", "384"},
                           {"Curitiba", "PR", "41", "80"},
                           {"Maringá", "PR", "44", "870"},
                           {"Porto Alegre", "RS", "51", "90"},
                           {"Caxias do Sul", "RS", "54", "950"},
                           {"Florianópolis", "SC", "48", "880"},
                           {"Herval d'Oeste", "SC", "49", "89610"},
                           {"Goiânia", "GO", "62", "74"},
                           {"Cuiabá", "MT", "65", "780"},
                           {"Vitória", "ES", "27", "290"},
                           {"Salvador", "BA", "71", "40"},
                           {"Feira de Santana", "BA", "75", "440"},
                           {"Recife", "PE", "81", "50"},
                           {"Maceió", "AL", "82", "570"},
                           {"Olho d'Água das Flores", "AL", "82", "57442"},
                           {"João Pessoa", "PB", "83", "580"},
                           {"Mãe d'Água", "PB", "83", "58740"},
                           {"São Luís", "MA", "98", "650"},
                           {"Belém", "PA", "91", "660"},
                           {"Pau d'Arco", "TO", "63", "77785"},
                           {"Manaus", "AM", "92", "690"},
                           // Longer than the destination's city column.
                           {"Vila Bela da Santíssima Trindade", "MT", "65", "78245"},
                           {"Brasília", "DF", "61", "70"}};

// The position gives the code: the first entry becomes group 0001 and the fiftieth 0050. An entry
// inserted in the middle renumbers the groups after it, and their subgroups' codes with them.
const QStringList kGrupos{QStringLiteral("Ferragens"),
                          QStringLiteral("Ferramentas Manuais"),
                          QStringLiteral("Ferramentas Elétricas"),
                          QStringLiteral("Material Elétrico"),
                          QStringLiteral("Iluminação"),
                          QStringLiteral("Hidráulica"),
                          QStringLiteral("Tintas e Vernizes"),
                          QStringLiteral("Cimento e Argamassa"),
                          QStringLiteral("Madeiras"),
                          QStringLiteral("Pisos e Revestimentos"),
                          QStringLiteral("Louças Sanitárias"),
                          QStringLiteral("Metais Sanitários"),
                          QStringLiteral("Jardinagem"),
                          QStringLiteral("Utilidades Domésticas"),
                          QStringLiteral("Fixação"),
                          QStringLiteral("Abrasivos"),
                          QStringLiteral("Adesivos e Colas"),
                          QStringLiteral("EPI - Segurança"),
                          QStringLiteral("Automotivo"),
                          QStringLiteral("Lubrificantes"),
                          QStringLiteral("Telhas e Coberturas"),
                          QStringLiteral("Portas e Janelas"),
                          QStringLiteral("Fechaduras"),
                          QStringLiteral("Vidros e Espelhos"),
                          QStringLiteral("Agropecuária"),
                          QStringLiteral("Rações"),
                          QStringLiteral("Papelaria"),
                          QStringLiteral("Limpeza"),
                          QStringLiteral("Higiene Pessoal"),
                          QStringLiteral("Bebidas"),
                          QStringLiteral("Mercearia"),
                          QStringLiteral("Frios e Laticínios"),
                          QStringLiteral("Hortifrúti"),
                          QStringLiteral("Açougue"),
                          QStringLiteral("Padaria"),
                          QStringLiteral("Embalagens"),
                          QStringLiteral("Informática"),
                          QStringLiteral("Telefonia"),
                          QStringLiteral("Climatização"),
                          QStringLiteral("Piscinas"),
                          QStringLiteral("Camping e Lazer"),
                          QStringLiteral("Pet Shop"),
                          QStringLiteral("Cama, Mesa e Banho"),
                          QStringLiteral("Brinquedos"),
                          QStringLiteral("Calçados"),
                          QStringLiteral("Vestuário"),
                          QStringLiteral("Bazar"),
                          QStringLiteral("Artigos d'Época"),
                          QStringLiteral("Fios e Cabos"),
                          QStringLiteral("Tubos e Conexões")};
// Fifty names with the ten endings of kQualificativos give 500 combinations. GeraGrupos needs up
// to 50 different ones in a group and repeats the draw until it finds an unused one, so the two
// lists must offer well more than that. GeraProdutos starts its descriptions from this list too.
const QStringList kSubgrupos{
    QStringLiteral("Parafusos"),     QStringLiteral("Porcas"),      QStringLiteral("Arruelas"),
    QStringLiteral("Pregos"),        QStringLiteral("Buchas"),      QStringLiteral("Dobradiças"),
    QStringLiteral("Puxadores"),     QStringLiteral("Correntes"),   QStringLiteral("Cadeados"),
    QStringLiteral("Chaves"),        QStringLiteral("Alicates"),    QStringLiteral("Martelos"),
    QStringLiteral("Serras"),        QStringLiteral("Brocas"),      QStringLiteral("Lixas"),
    QStringLiteral("Pincéis"),       QStringLiteral("Rolos"),       QStringLiteral("Esmaltes"),
    QStringLiteral("Látex"),         QStringLiteral("Solventes"),   QStringLiteral("Tomadas"),
    QStringLiteral("Interruptores"), QStringLiteral("Disjuntores"), QStringLiteral("Lâmpadas"),
    QStringLiteral("Luminárias"),    QStringLiteral("Registros"),   QStringLiteral("Torneiras"),
    QStringLiteral("Sifões"),        QStringLiteral("Joelhos"),     QStringLiteral("Luvas"),
    QStringLiteral("Mangueiras"),    QStringLiteral("Regadores"),   QStringLiteral("Vasos"),
    QStringLiteral("Adubos"),        QStringLiteral("Sementes"),    QStringLiteral("Detergentes"),
    QStringLiteral("Desinfetantes"), QStringLiteral("Sabões"),      QStringLiteral("Vassouras"),
    QStringLiteral("Baldes"),        QStringLiteral("Panelas"),     QStringLiteral("Talheres"),
    QStringLiteral("Copos"),         QStringLiteral("Fitas"),       QStringLiteral("Colas"),
    QStringLiteral("Silicones"),     QStringLiteral("Óculos"),      QStringLiteral("Capacetes"),
    QStringLiteral("Botinas"),       QStringLiteral("Aventais")};
const QStringList kQualificativos{QStringLiteral(""),
                                  QStringLiteral(" Inox"),
                                  QStringLiteral(" Nacionais"),
                                  QStringLiteral(" Especiais"),
                                  QStringLiteral(" Comuns"),
                                  QStringLiteral(" Profissionais"),
                                  QStringLiteral(" p/ Piscina"),
                                  QStringLiteral(" d'Água"),
                                  QStringLiteral(" 1ª Linha"),
                                  QStringLiteral(" Linha Econômica")};
// Joined to an entry of kMarcasFim without a blank: "Metal" and "flex" become "Metalflex". The 20
// beginnings and 16 ends make 320 pairs, used for brands, suppliers' trade names, product
// descriptions and one shape of company name.
const QStringList kMarcasInicio{
    QStringLiteral("Metal"), QStringLiteral("Ferro"), QStringLiteral("Tec"),   QStringLiteral("Bras"),
    QStringLiteral("Nova"),  QStringLiteral("Real"),  QStringLiteral("Sul"),   QStringLiteral("Norte"),
    QStringLiteral("Super"), QStringLiteral("Ouro"),  QStringLiteral("Prata"), QStringLiteral("Forte"),
    QStringLiteral("Luz"),   QStringLiteral("Aço"),   QStringLiteral("Vale"),  QStringLiteral("Serra"),
    QStringLiteral("Campo"), QStringLiteral("Mar"),   QStringLiteral("Sol"),   QStringLiteral("Terra")};
const QStringList kMarcasFim{
    QStringLiteral("flex"),  QStringLiteral("lar"),   QStringLiteral("max"),  QStringLiteral("plast"),
    QStringLiteral("nox"),   QStringLiteral("tex"),   QStringLiteral("mar"),  QStringLiteral("bril"),
    QStringLiteral("ferro"), QStringLiteral("tudo"),  QStringLiteral("vita"), QStringLiteral("com"),
    QStringLiteral("son"),   QStringLiteral("ville"), QStringLiteral("luz"),  QStringLiteral("pel")};
// Three of the twelve entries are null, so about a quarter of the drawn brands get no complement.
// The others bring their own leading blank. With the 320 pairs this gives 3200 different
// combinations, above the 2000 brands that GeraMarcas must reach.
const QStringList kMarcasComplemento{QString(),
                                     QString(),
                                     QString(),
                                     QStringLiteral(" Indústria"),
                                     QStringLiteral(" Metalúrgica"),
                                     QStringLiteral(" do Brasil"),
                                     QStringLiteral(" Tintas"),
                                     QStringLiteral(" Ferramentas"),
                                     QStringLiteral(" Elétrica"),
                                     QStringLiteral(" d'Água"),
                                     QStringLiteral(" Plásticos"),
                                     QStringLiteral(" Química")};
const QStringList kUnidades{QStringLiteral("UN"),  QStringLiteral("CX"), QStringLiteral("KG"),
                            QStringLiteral("PC"),  QStringLiteral("MT"), QStringLiteral("LT"),
                            QStringLiteral("PCT"), QStringLiteral("RL"), QStringLiteral("M2"),
                            QStringLiteral("JG"),  QStringLiteral("SC"), QStringLiteral("GL")};
// The column gets several spellings of a code: three of the twenty entries have no dots and two
// carry blanks. 7318.15.00 is here both ways, the second time as 73181500 between blanks.
const QStringList kNcm{
    QStringLiteral("7318.15.00"), QStringLiteral("7318.16.00"), QStringLiteral("7317.00.90"),
    QStringLiteral("8205.20.00"), QStringLiteral("8203.20.90"), QStringLiteral("8536.50.90"),
    QStringLiteral("8539.52.00"), QStringLiteral("3208.90.10"), QStringLiteral("3209.10.10"),
    QStringLiteral("3917.23.00"), QStringLiteral("8481.80.19"), QStringLiteral("3402.20.00"),
    QStringLiteral("96031000"),   QStringLiteral("84672100"),   QStringLiteral("2523.29.10"),
    QStringLiteral("6907.21.00"), QStringLiteral("3926.90.90"), QStringLiteral("4011.10.00"),
    // As some stores keep them: blanks around, a blank after.
    QStringLiteral(" 73181500 "), QStringLiteral("8544.49.00 ")};
// The inch mark is a plain double quote and one entry has a decimal comma; both reach the table
// unchanged, as part of a parameter's value.
const QStringList kMedidas{
    QStringLiteral("1/4\" x 2\""), QStringLiteral("3/8\" x 1\""), QStringLiteral("5 x 40 mm"),
    QStringLiteral("18 L"),        QStringLiteral("3,6 L"),       QStringLiteral("900 ml"),
    QStringLiteral("10 A"),        QStringLiteral("127 V"),       QStringLiteral("220 V"),
    QStringLiteral("25 kg"),       QStringLiteral("50 m"),        QStringLiteral("Nº 8"),
    QStringLiteral("tam. M"),      QStringLiteral("c/ 100 un."),  QStringLiteral("1/2\""),
    QStringLiteral("¾\"")};
// A null entry is stored as NULL by Insercao. Three of the nine are null, so about a third of the
// customers have no note; repeating an entry is how a list gives it more weight, since De draws
// each position with the same chance.
const QStringList kObservacoes{QString(),
                               QString(),
                               QString(),
                               QStringLiteral("Entregar após às 14h; falar c/ Sr. D'Ávila."),
                               QStringLiteral("Cliente desde 1998 - bom pagador."),
                               QStringLiteral("Não aceita cheque. Pagamento só à vista ou boleto 28 dias."),
                               QStringLiteral("Endereço de cobrança é o do escritório de contabilidade."),
                               QStringLiteral("Pedido mínimo R$ 300,00."),
                               QStringLiteral("Contato pelo WhatsApp; e-mail raramente lido.")};

// ---------------------------------------------------------------- helpers

class Sorteio {
public:
    // The data follows from this seed and from the order of the draws: one draw more or less in a
    // row changes the rows after it. std::mt19937 yields the same numbers everywhere, while
    // uniform_int_distribution may map them differently in another standard library.
    explicit Sorteio(unsigned semente) : gerador_(semente) {}
    // Both bounds are included, and minimo must not exceed maximo. The distribution is made anew
    // for each call, so the generator is the only state kept between draws.
    int Entre(int minimo, int maximo) { return std::uniform_int_distribution<int>(minimo, maximo)(gerador_); }
    // Compares a number from 1 to 100 with the percentage: 45 is true for 1 to 45, 0 is never true
    // and 100 always is. One draw is used up whatever the answer.
    bool Chance(int porCento) { return Entre(1, 100) <= porCento; }
    // Returns a reference into the list, good while the list lives unchanged. The list must not be
    // empty: the upper bound would then be -1, below the lower one.
    const QString& De(const QStringList& lista) {
        return lista[Entre(0, static_cast<int>(lista.size()) - 1)];
    }
    // Each of the 31 rows is equally likely, so a small town comes up as often as a capital. The
    // reference points into the constant table and stays valid while a row's columns are filled
    // from it.
    const Cidade& UmaCidade() { return kCidades[Entre(0, static_cast<int>(std::size(kCidades)) - 1)]; }
    // Built as text, so leading zeros survive: four digits may come out as 0072, where a drawn
    // number would give 72.
    QString Digitos(int quantos) {
        QString s;
        for (int i = 0; i < quantos; ++i) s += QChar(u'0' + Entre(0, 9));
        return s;
    }

private:
    std::mt19937 gerador_;
};

// Decodes a narrow UTF-8 text, such as those of the city table, into a QString. Inside Insercao
// the same name means its member function, which hides this one.
QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

// Check digit of CPF / CNPJ: weights run from the given start down to 2 (CNPJ wraps back to 9).
int DigitoVerificador(const QString& base, const std::vector<int>& pesos) {
    // With the CPF base 123456789 and weights 10 to 2 the sum is 210, which leaves 1 when divided
    // by 11. The weights must be at least as many as the digits, and base must hold digits only,
    // since digitValue gives -1 for other characters.
    int soma = 0;
    for (int i = 0; i < base.size(); ++i) soma += base[i].digitValue() * pesos[i];
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0. A
    // remainder of 2 gives 9, and one of 10 gives 1.
    return resto < 2 ? 0 : 11 - resto;
}

// The second digit is computed over ten digits, the first check digit included, so the two steps
// cannot change places. From 123456789 the first digit is 0; then 1234567890 sums to 255, leaves 2
// and gives 9, and the result is 123.456.789-09.
QString Cpf(Sorteio& s) {
    QString base = s.Digitos(9);
    std::vector<int> pesos1{10, 9, 8, 7, 6, 5, 4, 3, 2};
    base += QString::number(DigitoVerificador(base, pesos1));
    std::vector<int> pesos2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    base += QString::number(DigitoVerificador(base, pesos2));
    return QStringLiteral("%1.%2.%3-%4").arg(base.mid(0, 3), base.mid(3, 3), base.mid(6, 3), base.mid(9, 2));
}

// Eight drawn digits and the fixed branch number 0001 form a base of twelve. For 112223330001 the
// first sum is 102, the remainder 3 and the digit 8; with that 8 appended the second sum is 120,
// the remainder 10 and the digit 1. The mask then gives 11.222.333/0001-81.
QString Cnpj(Sorteio& s) {
    QString base = s.Digitos(8) + QStringLiteral("0001");
    std::vector<int> pesos1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    base += QString::number(DigitoVerificador(base, pesos1));
    std::vector<int> pesos2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    base += QString::number(DigitoVerificador(base, pesos2));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(base.mid(0, 2), base.mid(2, 3), base.mid(5, 3), base.mid(8, 4), base.mid(12, 2));
}

QString Ean13(Sorteio& s) {
    QString base = QStringLiteral("789") + s.Digitos(9);
    int soma = 0;
    // Positions weigh 1 and 3 in turn from the left. For 789123456789 the digits of weight 1 add
    // up to 36 and the others to 33, so the sum is 36 + 99 = 135.
    for (int i = 0; i < 12; ++i) soma += base[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    // A sum of 135 leaves 5, so the digit is 5. The outer modulo matters when the sum is a
    // multiple of ten: 10 - 0 would append "10" and make the code fourteen digits long.
    return base + QString::number((10 - soma % 10) % 10);
}

// Returns the number without its area code, which the callers store in a column of its own. A
// mobile number has nine digits and starts with 9, as 91234-5678; a landline has eight and starts
// with 2 to 5, as 3412-7788.
QString Telefone(Sorteio& s, bool celular) {
    if (celular) return QStringLiteral("9%1-%2").arg(s.Digitos(4), s.Digitos(4));
    return QStringLiteral("%1%2-%3").arg(s.Entre(2, 5)).arg(s.Digitos(3), s.Digitos(4));
}

QString Cep(Sorteio& s, const Cidade& c) {
    // Fills the city's prefix up to eight digits: "140" gets five more and may become 14052417,
    // written 14052-417, while "13450" gets three. The prefix must not be longer than eight
    // characters, or the count of digits to draw turns negative.
    QString digitos =
        QString::fromLatin1(c.cepInicio) + s.Digitos(8 - static_cast<int>(qstrlen(c.cepInicio)));
    return digitos.left(5) + QLatin1Char('-') + digitos.mid(5);
}

QString InscricaoEstadual(Sorteio& s) {
    // One company in about five gets the word instead of a number, so the column mixes text and
    // masked digits. The twelve digits of the other case are drawn freely, with no check digit
    // computed.
    if (s.Chance(20)) return QStringLiteral("ISENTO");
    return QStringLiteral("%1.%2.%3.%4").arg(s.Digitos(3), s.Digitos(3), s.Digitos(3), s.Digitos(3));
}

// Gives two words, or three in about 60 of 100 cases. The surnames are drawn independently, so the
// same one can come twice. The first name is a single word, which GeraClientes relies on when it
// takes the text before the first blank.
QString Pessoa(Sorteio& s) {
    QString nome = s.De(kNomes) + QLatin1Char(' ') + s.De(kSobrenomes);
    if (s.Chance(60)) nome += QLatin1Char(' ') + s.De(kSobrenomes);
    return nome;
}

// Picks one of four shapes with equal chance: two surnames, a trade with a surname, a trade with a
// saint's name, or an invented word with a trade. Nothing checks for repeats, so two rows may
// carry the same name and differ by their code.
QString Empresa(Sorteio& s) {
    switch (s.Entre(0, 3)) {
        case 0:
            return s.De(kSobrenomes) + QStringLiteral(" & ") + s.De(kSobrenomes) + QLatin1Char(' ') +
                   s.De(kFormas);
        case 1:
            return s.De(kRamos) + QLatin1Char(' ') + s.De(kSobrenomes) + QLatin1Char(' ') + s.De(kFormas);
        case 2:
            return s.De(kRamos) + QStringLiteral(" São ") + s.De(kNomes) + QLatin1Char(' ') + s.De(kFormas);
        default:
            return s.De(kMarcasInicio) + s.De(kMarcasFim) + QLatin1Char(' ') + s.De(kRamos) +
                   QLatin1Char(' ') + s.De(kFormas);
    }
}

// Leaves out the house number, because customers and suppliers have a column for it. The billing
// address has none, so GeraClientes appends the number there.
QString Endereco(Sorteio& s) { return s.De(kLogradouros) + QLatin1Char(' ') + s.De(kRuas); }

// Keeps only a to z and 0 to 9 of the name, so blanks, apostrophes and ampersands drop out:
// "Ferragens Lima" leaves "ferragenslima". Lower case and the removal of accents must come before
// the filter, which would otherwise drop capitals and accented letters.
QString Email(const QString& nome, const QString& dominio) {
    QString local;
    for (QChar c : TConversao::FMinusculo(TConversao::FRetiraAcento(nome)))
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) local += c;
    // Only the part before the at sign is cut, to 20 characters; the domain stays whole. Different
    // names can end up with the same address, as nothing here makes it unique.
    return local.left(20) + QLatin1Char('@') + dominio;
}

// Prepares one parameterised INSERT of the given columns and executes it per row.
class Insercao {
public:
    // Each column name doubles as its parameter's name: for EQMARCA the text is INSERT INTO
    // EQMARCA (CODMARCA, DESCMARCA) VALUES (:CODMARCA, :DESCMARCA). The names go into the SQL as
    // they are, so they must be fixed identifiers and never data.
    Insercao(db::Connection& banco, const QString& tabela, const QStringList& colunas)
        : q_(banco), colunas_(colunas) {
        QStringList params;
        for (const QString& c : colunas) params << QLatin1Char(':') + c;
        q_.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    }
    void Texto(const QString& coluna, const QString& valor) {
        // A null QString stands for a missing value and becomes NULL, whereas an empty but
        // non-null one is stored as text. Callers therefore pass QString() for a column the row
        // does not have.
        if (valor.isNull())
            q_.SetParamNull(coluna);
        else
            q_.SetParamText(coluna, valor);
    }
    void Inteiro(const QString& coluna, qint64 valor) { q_.SetParamInteger(coluna, valor); }
    // Takes a double, so a price goes to the query as a floating-point value, not as formatted
    // text; no decimal separator is involved.
    void Numero(const QString& coluna, double valor) { q_.SetParamFloat(coluna, valor); }
    void Executa() {
        // Call it after the row's columns are set. The generators set every column of their list
        // for each row, NULLs included, so no row depends on what the one before left in the
        // parameters.
        q_.Execute();
        ++linhas_;
    }
    int Linhas() const { return linhas_; }

private:
    // One statement serves all rows of a table. An Insercao is local to its generator, so its
    // query is gone before main commits and disconnects.
    db::Query q_;
    QStringList colunas_;
    int linhas_ = 0;
};

// ---------------------------------------------------------------- tables

struct Catalogo {
    // Filled by GeraMarcas and GeraGrupos as they insert, then read by GeraProdutos, so that a
    // product refers only to brands and groups that exist. Both lists must hold something by then,
    // because De cannot draw from an empty list.
    QStringList codigosMarca;
    QStringList codigosGrupo;  // both levels
};

// Inserts 2000 brands with distinct descriptions and keeps their codes in cat for the products.
// The eight fixed names take codes 1 to 8; the rest are put together from the word lists.
void GeraMarcas(db::Connection& banco, Sorteio& s, Catalogo& cat) {
    Insercao ins(banco, QStringLiteral("EQMARCA"), {QStringLiteral("CODMARCA"), QStringLiteral("DESCMARCA")});
    QStringList usadas;
    const QStringList fixas{Texto("Casa d'Água"),
                            Texto("Irmãos Gonçalves"),
                            Texto("São Jorge Ferramentas"),
                            Texto("Pinhão & Filhos"),
                            Texto("Metalúrgica Santa Efigênia Ltda"),
                            Texto("Cerâmica Olho d'Água"),
                            Texto("Açoforte"),
                            Texto("Tintas Caçula")};
    // The loop counts accepted descriptions, while i supplies the code and also moves on when a
    // candidate is dropped. Codes can thus have gaps and run past 2000.
    for (int i = 1; usadas.size() < 2000; ++i) {
        QString descricao;
        if (i <= fixas.size()) {
            descricao = fixas[i - 1];
        } else {
            descricao = s.De(kMarcasInicio) + s.De(kMarcasFim) + s.De(kMarcasComplemento);
            // A taken description gets a surname as a second chance. If that one is taken as well,
            // the next line gives up on this i, so its code is never used.
            if (usadas.contains(descricao)) descricao += QLatin1Char(' ') + s.De(kSobrenomes);
            if (usadas.contains(descricao)) continue;
        }
        usadas << descricao;
        // Mostly numeric codes, a few letter codes as the legacy data has.
        const QString codigo = i % 97 == 0 ? QStringLiteral("M%1").arg(i) : QString::number(i);
        cat.codigosMarca << codigo;
        ins.Texto(QStringLiteral("CODMARCA"), codigo);
        // Some legacy rows hold lower-case descriptions.
        ins.Texto(QStringLiteral("DESCMARCA"), s.Chance(10) ? TConversao::FMinusculo(descricao) : descricao);
        ins.Executa();
    }
}

// Writes both levels into one table, each group before its subgroups, and tells them apart by
// NIVELGRUP. The 50 groups with 30 to 50 subgroups each make between 1550 and 2550 rows.
void GeraGrupos(db::Connection& banco, Sorteio& s, Catalogo& cat) {
    Insercao ins(banco, QStringLiteral("EQGRUPO"),
                 {QStringLiteral("CODGRUP"), QStringLiteral("NIVELGRUP"), QStringLiteral("DESCGRUP")});
    for (int g = 0; g < kGrupos.size(); ++g) {
        // Padded to four digits so that the code has a fixed length and a subgroup's code can
        // start with it: entry 11 of the list, counted from zero, becomes 0012.
        const QString codigoGrupo = TConversao::StrZero(QString::number(g + 1), 4);
        ins.Texto(QStringLiteral("CODGRUP"), codigoGrupo);
        ins.Inteiro(QStringLiteral("NIVELGRUP"), 1);
        ins.Texto(QStringLiteral("DESCGRUP"), kGrupos[g]);
        ins.Executa();
        cat.codigosGrupo << codigoGrupo;
        // 30 to 50 subgroups each: codes 0001 + 01..50.
        const int quantos = s.Entre(30, 50);
        // Started afresh for each group, so a subgroup name is unique within its group but may
        // appear again under another.
        QStringList nomes;
        for (int sg = 1; sg <= quantos; ++sg) {
            QString nome = s.De(kSubgrupos) + s.De(kQualificativos);
            while (nomes.contains(nome)) nome = s.De(kSubgrupos) + s.De(kQualificativos);
            nomes << nome;
            // Subgroup 7 of group 0012 gets 001207, so the parent is found in the first four
            // characters. Two digits leave room for 99 subgroups, above the 50 drawn at most.
            const QString codigo = codigoGrupo + TConversao::StrZero(QString::number(sg), 2);
            ins.Texto(QStringLiteral("CODGRUP"), codigo);
            ins.Inteiro(QStringLiteral("NIVELGRUP"), 2);
            ins.Texto(QStringLiteral("DESCGRUP"), nome);
            ins.Executa();
            // Subgroups go into the same list as the groups, so a product may hang from either
            // level; as there are many more subgroups, most draws land on one.
            cat.codigosGrupo << codigo;
        }
    }
}

// Inserts 3000 customers, about 45 in 100 of them companies. That first draw decides the shape of
// the name, which document is filled, whether there is a state registration and which telephone
// may appear.
void GeraClientes(db::Connection& banco, Sorteio& s) {
    const QStringList colunas{
        QStringLiteral("CODCLI"),    QStringLiteral("RAZCLI"),     QStringLiteral("NOMECLI"),
        QStringLiteral("ENDENT"),    QStringLiteral("NUMENT"),     QStringLiteral("BAIRENT"),
        QStringLiteral("CIDENT"),    QStringLiteral("UFENT"),      QStringLiteral("CEPENT"),
        QStringLiteral("CPFCLI"),    QStringLiteral("CNPJCLI"),    QStringLiteral("INSCCLI"),
        QStringLiteral("PESSOACLI"), QStringLiteral("DDDFONECOB"), QStringLiteral("FONECOB"),
        QStringLiteral("DDDFAXCOB"), QStringLiteral("FAXCOB"),     QStringLiteral("ENDCOB"),
        QStringLiteral("BAIRCOB"),   QStringLiteral("CIDCOB"),     QStringLiteral("UFCOB"),
        QStringLiteral("CEPCOB"),    QStringLiteral("EMAILCLI"),   QStringLiteral("OBSCLI")};
    Insercao ins(banco, QStringLiteral("VDCLIENTE"), colunas);
    for (int i = 1; i <= 3000; ++i) {
        const bool juridica = s.Chance(45);
        const Cidade& cidade = s.UmaCidade();
        const QString razao = juridica ? Empresa(s) : Pessoa(s);
        // A company gets a trade name of its own, unrelated to its legal name; a person gets the
        // first name, so "Ana Lima" becomes "Ana".
        const QString fantasia =
            juridica ? s.De(kRamos) + QLatin1Char(' ') + s.De(kSobrenomes) : razao.section(' ', 0, 0);
        ins.Texto(QStringLiteral("CODCLI"), QString::number(i));
        ins.Texto(QStringLiteral("RAZCLI"), razao);
        ins.Texto(QStringLiteral("NOMECLI"), fantasia);
        ins.Texto(QStringLiteral("ENDENT"), Endereco(s));
        // About 8 in 100 rows hold S/N in place of a number, so the column cannot be read as an
        // integer throughout.
        ins.Texto(QStringLiteral("NUMENT"),
                  s.Chance(8) ? QStringLiteral("S/N") : QString::number(s.Entre(1, 4999)));
        ins.Texto(QStringLiteral("BAIRENT"), s.De(kBairros));
        // City, state, postal code and area code come from the same table row, so they agree with
        // each other.
        ins.Texto(QStringLiteral("CIDENT"), Texto(cidade.nome));
        ins.Texto(QStringLiteral("UFENT"), Texto(cidade.uf));
        ins.Texto(QStringLiteral("CEPENT"), Cep(s, cidade));
        // Exactly one of the two documents is filled and the other is NULL. PESSOACLI must follow
        // the same choice, J with the CNPJ and F with the CPF.
        ins.Texto(QStringLiteral("CPFCLI"), juridica ? QString() : Cpf(s));
        ins.Texto(QStringLiteral("CNPJCLI"), juridica ? Cnpj(s) : QString());
        ins.Texto(QStringLiteral("INSCCLI"), juridica ? InscricaoEstadual(s) : QString());
        ins.Texto(QStringLiteral("PESSOACLI"), juridica ? QStringLiteral("J") : QStringLiteral("F"));
        ins.Texto(QStringLiteral("DDDFONECOB"), Texto(cidade.ddd));
        // Only people can get a mobile number, about 60 in 100 of them. The && stops early for a
        // company, so no draw is spent on it there.
        ins.Texto(QStringLiteral("FONECOB"), Telefone(s, !juridica && s.Chance(60)));
        // Drawn once and kept, because the area code and the number of the fax must be both
        // present or both NULL.
        const bool temFax = juridica && s.Chance(40);
        ins.Texto(QStringLiteral("DDDFAXCOB"), temFax ? Texto(cidade.ddd) : QString());
        ins.Texto(QStringLiteral("FAXCOB"), temFax ? Telefone(s, false) : QString());
        // About a quarter of the customers have a separate billing address. For the others the
        // five billing columns are all NULL; the delivery address is not copied into them.
        const bool cobrancaPropria = s.Chance(25);
        // Draws a second city only when it is needed. It may happen to be the delivery city again.
        const Cidade& cidadeCobranca = cobrancaPropria ? s.UmaCidade() : cidade;
        // Here the house number is part of the street text, as in "Rua Tiradentes, 120", while the
        // delivery address keeps it in NUMENT.
        ins.Texto(QStringLiteral("ENDCOB"),
                  cobrancaPropria ? Endereco(s) + QStringLiteral(", ") + QString::number(s.Entre(1, 999))
                                  : QString());
        ins.Texto(QStringLiteral("BAIRCOB"), cobrancaPropria ? s.De(kBairros) : QString());
        ins.Texto(QStringLiteral("CIDCOB"), cobrancaPropria ? Texto(cidadeCobranca.nome) : QString());
        ins.Texto(QStringLiteral("UFCOB"), cobrancaPropria ? Texto(cidadeCobranca.uf) : QString());
        ins.Texto(QStringLiteral("CEPCOB"), cobrancaPropria ? Cep(s, cidadeCobranca) : QString());
        // Built from the trade name, so for a person only the first name remains before the at
        // sign and many customers share an address. About 30 in 100 have none.
        ins.Texto(QStringLiteral("EMAILCLI"),
                  s.Chance(70) ? Email(fantasia, s.Chance(50) ? QStringLiteral("gmail.com")
                                                              : QStringLiteral("uol.com.br"))
                               : QString());
        ins.Texto(QStringLiteral("OBSCLI"), s.De(kObservacoes));
        ins.Executa();
    }
}

// Inserts 1500 suppliers, about 8 in 100 of them people. The layout differs from the customers'
// table: one document column, one address, and a flag for active suppliers.
void GeraFornecedores(db::Connection& banco, Sorteio& s) {
    const QStringList colunas{
        QStringLiteral("CODFOR"),    QStringLiteral("RAZFOR"),     QStringLiteral("NOMEFOR"),
        QStringLiteral("CONTFOR"),   QStringLiteral("ENDFOR"),     QStringLiteral("NUMFOR"),
        QStringLiteral("BAIRFOR"),   QStringLiteral("CIDFOR"),     QStringLiteral("UFFOR"),
        QStringLiteral("CEPFOR"),    QStringLiteral("CNPJFOR"),    QStringLiteral("INSCFOR"),
        QStringLiteral("PESSOAFOR"), QStringLiteral("DDDFONEFOR"), QStringLiteral("FONEFOR"),
        QStringLiteral("DDDFAXFOR"), QStringLiteral("FAXFOR"),     QStringLiteral("OBSFOR"),
        QStringLiteral("SITEFOR"),   QStringLiteral("EMAILFOR"),   QStringLiteral("ATIVOFOR")};
    Insercao ins(banco, QStringLiteral("CPFORNECED"), colunas);
    for (int i = 1; i <= 1500; ++i) {
        const bool fisica = s.Chance(8);
        const Cidade& cidade = s.UmaCidade();
        const QString razao = fisica ? Pessoa(s) : Empresa(s);
        // A single invented word, whatever the supplier's legal name is. It has no blanks, so the
        // domain further down can be made from it without the filter that Email applies.
        const QString fantasia = s.De(kMarcasInicio) + s.De(kMarcasFim);
        ins.Texto(QStringLiteral("CODFOR"), QString::number(i));
        ins.Texto(QStringLiteral("RAZFOR"), razao);
        ins.Texto(QStringLiteral("NOMEFOR"), fantasia);
        ins.Texto(QStringLiteral("CONTFOR"),
                  s.Chance(80) ? s.De(kNomes) + QLatin1Char(' ') + s.De(kSobrenomes) : QString());
        ins.Texto(QStringLiteral("ENDFOR"), Endereco(s));
        ins.Texto(QStringLiteral("NUMFOR"), QString::number(s.Entre(1, 9999)));
        ins.Texto(QStringLiteral("BAIRFOR"), s.De(kBairros));
        ins.Texto(QStringLiteral("CIDFOR"), Texto(cidade.nome));
        ins.Texto(QStringLiteral("UFFOR"), Texto(cidade.uf));
        ins.Texto(QStringLiteral("CEPFOR"), Cep(s, cidade));
        // The one column holds either document: a CPF as 123.456.789-09 for a person, a CNPJ as
        // 11.222.333/0001-81 for a company. PESSOAFOR says which, and has to be set from the same
        // flag.
        ins.Texto(QStringLiteral("CNPJFOR"), fisica ? Cpf(s) : Cnpj(s));
        ins.Texto(QStringLiteral("INSCFOR"), fisica ? QString() : InscricaoEstadual(s));
        ins.Texto(QStringLiteral("PESSOAFOR"), fisica ? QStringLiteral("F") : QStringLiteral("J"));
        ins.Texto(QStringLiteral("DDDFONEFOR"), Texto(cidade.ddd));
        ins.Texto(QStringLiteral("FONEFOR"), Telefone(s, false));
        const bool temFax = s.Chance(50);
        ins.Texto(QStringLiteral("DDDFAXFOR"), temFax ? Texto(cidade.ddd) : QString());
        ins.Texto(QStringLiteral("FAXFOR"), temFax ? Telefone(s, false) : QString());
        // About 30 in 100 suppliers get a note, with a delivery time of 3 to 30 days written into
        // the sentence; the others get NULL.
        ins.Texto(QStringLiteral("OBSFOR"), s.Chance(30) ? Texto("Prazo de entrega: ") +
                                                               QString::number(s.Entre(3, 30)) +
                                                               Texto(" dias. Frete CIF acima de R$ 1.000,00.")
                                                         : QString());
        // Computed once so that site and e-mail agree when both are present. Each of the two is
        // drawn separately, so a supplier may have one without the other.
        const QString dominio =
            TConversao::FMinusculo(TConversao::FRetiraAcento(fantasia)) + QStringLiteral(".com.br");
        ins.Texto(QStringLiteral("SITEFOR"), s.Chance(60) ? QStringLiteral("www.") + dominio : QString());
        ins.Texto(QStringLiteral("EMAILFOR"), s.Chance(85) ? QStringLiteral("vendas@") + dominio : QString());
        // About one supplier in ten is inactive, so the origin holds rows of both kinds.
        ins.Texto(QStringLiteral("ATIVOFOR"), s.Chance(90) ? QStringLiteral("S") : QStringLiteral("N"));
        ins.Executa();
    }
}

// Inserts 5000 products that refer to the brands and groups collected in cat, so it has to run
// after GeraMarcas and GeraGrupos.
void GeraProdutos(db::Connection& banco, Sorteio& s, const Catalogo& cat) {
    const QStringList colunas{QStringLiteral("CODPROD"),       QStringLiteral("REFPROD"),
                              QStringLiteral("CODBARPROD"),    QStringLiteral("DESCPROD"),
                              QStringLiteral("CODGRUP"),       QStringLiteral("CODUNID"),
                              QStringLiteral("PRECOBASEPROD"), QStringLiteral("PRECOATACADO"),
                              QStringLiteral("CODMARCA"),      QStringLiteral("CODFISC")};
    Insercao ins(banco, QStringLiteral("EQPRODUTO"), colunas);
    for (int i = 1; i <= 5000; ++i) {
        // Takes the last letter off the subgroup name, turning "Parafusos" into "Parafuso", then
        // adds an invented brand word and a measure. That word is drawn on its own and need not
        // match the brand stored in CODMARCA. Descriptions may repeat.
        const QString descricao = s.De(kSubgrupos).chopped(1) + QLatin1Char(' ') + s.De(kMarcasInicio) +
                                  s.De(kMarcasFim) + QLatin1Char(' ') + s.De(kMedidas);
        // Drawn in whole cents, from 0.50 to 2500.00. Dividing by 100.0 and not by 100 keeps the
        // cents, which an integer division would drop.
        const double preco = s.Entre(50, 250000) / 100.0;
        ins.Texto(QStringLiteral("CODPROD"), QString::number(i));
        ins.Texto(QStringLiteral("REFPROD"),
                  s.Chance(70) ? QStringLiteral("REF-%1").arg(s.Digitos(5)) : QString());
        // About a fifth of the products have no bar code and store NULL. The drawn codes are not
        // checked for repeats.
        ins.Texto(QStringLiteral("CODBARPROD"), s.Chance(80) ? Ean13(s) : QString());
        ins.Texto(QStringLiteral("DESCPROD"), s.Chance(15) ? TConversao::FMinusculo(descricao) : descricao);
        ins.Texto(QStringLiteral("CODGRUP"), s.De(cat.codigosGrupo));
        ins.Texto(QStringLiteral("CODUNID"), s.De(kUnidades));
        ins.Numero(QStringLiteral("PRECOBASEPROD"), preco);
        // Nine tenths of the base price, passed on without rounding: 12.34 gives about 11.106.
        ins.Numero(QStringLiteral("PRECOATACADO"), preco * 0.9);
        // About 5 in 100 products have no brand. CODGRUP, in contrast, is filled for each product.
        ins.Texto(QStringLiteral("CODMARCA"), s.Chance(95) ? s.De(cat.codigosMarca) : QString());
        ins.Texto(QStringLiteral("CODFISC"), s.De(kNcm));
        ins.Executa();
    }
}

// ---------------------------------------------------------------- databases

void CriaBanco(const QString& isql, const QString& caminho, int dialeto, const QString& esquema) {
    // CREATE DATABASE refuses a file that already exists, so the old one goes first. A missing
    // file is no error here: the result of remove is not needed.
    QFile::remove(caminho);
    QProcess processo;
    // With -b isql stops at the first error and returns a failure code, which the check at the end
    // depends on; otherwise it would go on with the next statement. -q leaves out its greeting and
    // -ch sets the connection's character set.
    processo.start(
        isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("WIN1252")});
    if (!processo.waitForStarted()) throw std::runtime_error("cannot start " + isql.toStdString());
    // The dialect has to be set before CREATE DATABASE, which gives it to the new file. The two
    // paths are filled in by a single arg call, so a percent sign followed by a digit in the first
    // path is not taken for a place to fill.
    processo.write(QStringLiteral("SET SQL DIALECT %1;\nCREATE DATABASE '%2' USER 'SYSDBA' PAGE_SIZE 8192 "
                                  "DEFAULT CHARACTER SET WIN1252;\nINPUT '%3';\nCOMMIT;\n")
                       .arg(dialeto)
                       .arg(caminho, esquema)
                       .toUtf8());
    // Ends isql's standard input. Without it isql would keep waiting for more statements, and the
    // wait below would last its full two minutes.
    processo.closeWriteChannel();
    processo.waitForFinished(120000);
    // Tests for a crash, an error code and a missing file, since any of these leaves no usable
    // database. The message carries what isql printed on both channels; QProcess has captured it,
    // so none of it mixes with this program's own standard output.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0 || !QFile::exists(caminho))
        throw std::runtime_error(
            "isql failed on " + caminho.toStdString() + ":\n" +
            (processo.readAllStandardOutput() + processo.readAllStandardError()).toStdString());
}

// Goes to standard error, because standard output is kept for the list of families. The exit code
// 2 tells a wrong command line from a failed generation, which returns 1.
int Uso() {
    std::fprintf(stderr, "Uso: kelvora-gera-demo PASTA [--esquemas PASTA_DOS_ESQUEMAS] [--isql PROGRAMA]\n");
    return 2;
}

// The configured values are fixed at build time. CMake stores a name ending in NOTFOUND when a
// search fails, so that is treated like no value and the alternative is used.
QString Padrao(const char* configurado, const char* alternativa) {
    const QString valor = QString::fromUtf8(configurado);
    return valor.isEmpty() || valor.endsWith(QLatin1String("NOTFOUND")) ? QString::fromUtf8(alternativa)
                                                                        : valor;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString esquemas = Padrao(KELVORA_SCHEMA_DIR, "schema");
    // The alternative is a bare program name, so QProcess looks for it on the PATH.
    QString isql = Padrao(KELVORA_ISQL, "isql-fb");
    QString pasta;
    for (int i = 0; i < args.size(); ++i) {
        // An option counts only when a value follows. "--isql" as the last argument fails this
        // test and the folder's test as well, so it ends in the usage text, as does a second
        // folder.
        if (args[i] == QLatin1String("--esquemas") && i + 1 < args.size())
            esquemas = args[++i];
        else if (args[i] == QLatin1String("--isql") && i + 1 < args.size())
            isql = args[++i];
        else if (pasta.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            pasta = args[i];
        else
            return Uso();
    }
    if (pasta.isEmpty()) return Uso();
    try {
        QDir().mkpath(pasta);
        // Absolute paths, so that isql and the connection below mean the same file whatever
        // directory either works from.
        const QString origem = QDir(pasta).absoluteFilePath(QStringLiteral("origem.fdb"));
        const QString destino = QDir(pasta).absoluteFilePath(QStringLiteral("destino.fb"));
        // The origin is made in SQL dialect 3 and the destination in dialect 1. Both files exist
        // before any data is generated, so a failing schema script ends the program early.
        CriaBanco(isql, origem, 3, QDir(esquemas).absoluteFilePath(QStringLiteral("origem.sql")));
        CriaBanco(isql, destino, 1, QDir(esquemas).absoluteFilePath(QStringLiteral("destino.sql")));

        // Connects to the origin alone; the destination receives its tables from the schema script
        // and no rows.
        db::Connection banco;
        banco.SetDatabaseName(origem);
        banco.Connect();
        // The generators share this one object, so their order is part of the data: swapping
        // customers and suppliers would change the rows of both, even though neither needs the
        // other.
        Sorteio s(20240601u);
        Catalogo cat;
        GeraMarcas(banco, s, cat);
        GeraGrupos(banco, s, cat);
        GeraClientes(banco, s);
        GeraFornecedores(banco, s);
        GeraProdutos(banco, s, cat);
        // The single commit for all five tables. An exception in a generator jumps to the handlers
        // below and never reaches it.
        banco.DefaultTransaction().Commit();
        banco.Disconnect();
        // The customer, supplier and product counts are written into the text and must change
        // together with the loops that produce them; brands and groups are counted from cat.
        std::fprintf(stderr,
                     "Bancos de demonstração criados: %s e %s (%lld marcas, %lld grupos e subgrupos, "
                     "3000 clientes, 1500 fornecedores, 5000 produtos).\n",
                     qPrintable(origem), qPrintable(destino), static_cast<long long>(cat.codigosMarca.size()),
                     static_cast<long long>(cat.codigosGrupo.size()));
    } catch (const db::DbError& e) {
        // Handled apart from other exceptions because the text comes from Message() as a QString
        // and is converted to UTF-8 for the terminal.
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        // Receives, among others, the errors thrown by CriaBanco, with isql's output in their
        // text.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Reached only after both databases are complete, so a caller that reads standard output gets
    // the list on success and nothing on failure.
    QStringList familias;
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis())
        familias << TClassesConversaoController::NomeComando(f);
    std::printf("%s\n", familias.join(QLatin1Char(',')).toUtf8().constData());
    return 0;
}
