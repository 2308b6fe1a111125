// The customer writer's setters: each property's cleaning and cut, the double-quote removal with its
// per-property step, the optional codes that ignore a blank value, the dates, and what LimpaVariavel
// resets and what it leaves.
#include <gtest/gtest.h>

#include <QStringList>

#include "ClientesFixture.h"
#include "customers/Cliente.h"

namespace {

using Setter = void (TConverteCliente::*)(const QString&);
using Getter = QString (TConverteCliente::*)() const;
using W = TConverteCliente;

// Feeds values to the writer's setters and compares what the matching getters return; no statement
// is executed, so these are the cleaning rules before a column's own width applies. Most tests are
// tables of such cases, run by Confere with a new writer for each, so no case depends on an
// earlier one. Sequences of assignments and the reset by LimpaVariavel need one writer kept across
// several calls and have loops of their own. The setter and getter are member pointers, which lets
// one loop serve differently named properties.
struct Caso {
    const char* propriedade;
    Setter set;
    Getter get;
    QString entrada;
    QString esperado;
};

// Builds inputs longer than a limit and the cut result expected from them: Rep('a', 70) given to
// SetNome must come back as Rep('A', 60).
QString Rep(QChar c, int n) { return QString(n, c); }

// A value made of nothing but double quotes. It is not empty when given but is empty once they are
// removed, which tests whether a setter handles emptiness before or after the removal.
const QString Aspas = QStringLiteral("\"\"\"");

class ClienteSetters : public clientes::Clientes {
protected:
    void Confere(const std::vector<Caso>& casos) {
        for (const Caso& c : casos) {
            // A new writer for each case keeps the starting values known; a setter that ignored
            // its input would show the default and not the previous case's result.
            TConverteCliente w(destino);
            (w.*c.set)(c.entrada);
            // The failure text carries the property and the input in brackets, so leading and
            // trailing blanks can be seen. EXPECT rather than ASSERT lets the remaining cases run.
            EXPECT_EQ((w.*c.get)(), c.esperado) << c.propriedade << " <- [" << c.entrada.toStdString() << "]";
        }
    }
};

// Codes are zero-filled and cut from the right: "123" becomes 00000123 and "123456789" becomes
// 12345678. An empty customer code is still filled to eight zeros, but an empty city code stays
// empty. SetCodFornec neither fills, trims nor cuts in its case; it just drops the double quote.
TEST_F(ClienteSetters, CodigosNomesEEnderecos) {
    // Similar properties do not share one rule, so none can be inferred from another. SetNome
    // trims, capitalises, removes accents and turns ';' into '.', yet leaves ñ as it is, in lower
    // case. Addresses are trimmed but keep their case. SetBairro keeps outer blanks, while
    // SetBairroCob trims, and does so before the cut: one blank and 40 letters still give 30.
    Confere({
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, "123", "00000123"},
        // The mask goes, and the code is zero-filled again to the eight characters its complement gets.
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, "12-3", "00000123"},
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, " 12", "00000012"},
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, "123456789", "12345678"},
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, "1\"2", "00000012"},
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, Aspas, "00000000"},
        {"CodCliente", &W::SetCodCliente, &W::CodCliente, "", "00000000"},
        {"CodFornec", &W::SetCodFornec, &W::CodFornec, "  1\"2 ", "  12 "},
        {"Nome", &W::SetNome, &W::Nome, QStringLiteral("  josé da silva  "), "JOSE DA SILVA"},
        {"Nome", &W::SetNome, &W::Nome, QStringLiteral("ação; muñoz ltda"),
         QStringLiteral("ACAO. MUñOZ LTDA")},
        {"Nome", &W::SetNome, &W::Nome, "  " + Rep('a', 70), Rep('A', 60)},
        {"Nome", &W::SetNome, &W::Nome, "O\"Brien", "OBRIEN"},
        {"Nome", &W::SetNome, &W::Nome, "d'avila", "D'AVILA"},
        {"Nome", &W::SetNome, &W::Nome, Aspas, ""},
        {"Contato", &W::SetContato, &W::Contato, " ana maria ", "ana maria"},
        {"Contato", &W::SetContato, &W::Contato, "\"x\" ", "x"},
        {"Contato", &W::SetContato, &W::Contato, Rep('c', 55), Rep('c', 50)},
        {"NomeFantasia", &W::SetNomeFantasia, &W::NomeFantasia, QStringLiteral("  padaria são joão  "),
         "PADARIA SAO JOAO"},
        // After a removal the value is cut to 50 before it is trimmed: the two blanks cost two letters.
        {"NomeFantasia", &W::SetNomeFantasia, &W::NomeFantasia, "  \"" + Rep('b', 60), Rep('B', 48)},
        {"NomeFantasia", &W::SetNomeFantasia, &W::NomeFantasia, Rep('b', 60), Rep('B', 50)},
        {"Endereco", &W::SetEndereco, &W::Endereco, "  rua a, 10  ", "rua a, 10"},
        {"EnderecoEntr", &W::SetEnderecoEntr, &W::EnderecoEntr, Rep('r', 70), Rep('r', 60)},
        {"EnderecoCob", &W::SetEnderecoCob, &W::EnderecoCob, " \"rua\" b ", "rua b"},
        {"Bairro", &W::SetBairro, &W::Bairro, " centro ", " centro "},
        {"BairroEntr", &W::SetBairroEntr, &W::BairroEntr, Rep('b', 35), Rep('b', 30)},
        {"BairroCob", &W::SetBairroCob, &W::BairroCob, " centro ", "centro"},
        {"BairroCob", &W::SetBairroCob, &W::BairroCob, " " + Rep('b', 40), Rep('b', 30)},
        {"CodCidade", &W::SetCodCidade, &W::CodCidade, "123", "00123"},
        {"CodCidade", &W::SetCodCidade, &W::CodCidade, "123456", "12345"},
        {"CodCidadeEntr", &W::SetCodCidadeEntr, &W::CodCidadeEntr, "", ""},
        {"CodCidadeCob", &W::SetCodCidadeCob, &W::CodCidadeCob, "\"", ""},
        {"NomeCidade", &W::SetNomeCidade, &W::NomeCidade, Rep('n', 35), Rep('n', 30)},
        {"NomeCidadeEntr", &W::SetNomeCidadeEntr, &W::NomeCidadeEntr, " bh ", " bh "},
        {"NomeCidadeCob", &W::SetNomeCidadeCob, &W::NomeCidadeCob, "b\"h", "bh"},
    });
}

// SetEstado and SetEstadoCob cut to two characters without trimming, so " mg" gives " M", while
// SetEstadoEntr trims and gives "MG". Accented letters are not capitalised here: "ém" gives "éM".
// A double quote is removed before the cut, so "m\"g" keeps both letters. The one-character flags
// take the first character as it comes: "fisica" gives a lower-case "f", and " S" gives a blank.
TEST_F(ClienteSetters, EstadosCepsDocumentosETelefones) {
    // Postal codes and documents lose their punctuation and are not zero-filled: "12.345-67" gives
    // the seven digits 1234567. The word "isento" is let through in capitals by the postal code
    // and CgcCpf, with its blanks in the postal code's case, but the near miss "isenta" gives an
    // empty postal code, and a fax of "isento" is empty too. For telephones the cut comes before
    // the digits are picked: in "(031) 3333-4444 ramal 12" the first 16 characters end after the
    // last 4, so the extension is lost.
    Confere({
        {"Estado", &W::SetEstado, &W::Estado, "mg", "MG"},
        {"Estado", &W::SetEstado, &W::Estado, " mg", " M"},
        {"Estado", &W::SetEstado, &W::Estado, QStringLiteral("ém"), QStringLiteral("éM")},
        {"EstadoEntr", &W::SetEstadoEntr, &W::EstadoEntr, " mg ", "MG"},
        {"EstadoCob", &W::SetEstadoCob, &W::EstadoCob, " mg", " M"},
        {"EstadoCob", &W::SetEstadoCob, &W::EstadoCob, "m\"g", "MG"},
        {"Cep", &W::SetCep, &W::Cep, "12.345-67", "1234567"},
        {"CepEntr", &W::SetCepEntr, &W::CepEntr, "30.140-071", "30140071"},
        {"CepCob", &W::SetCepCob, &W::CepCob, "123456789", "12345678"},
        {"Cep", &W::SetCep, &W::Cep, " isento ", " ISENTO "},
        {"Cep", &W::SetCep, &W::Cep, "isenta", ""},
        {"CgcCpf", &W::SetCgcCpf, &W::CgcCpf, "123.456.789-09", "12345678909"},
        {"CgcCpf", &W::SetCgcCpf, &W::CgcCpf, "12.345.678/0001-90", "12345678000190"},
        {"CgcCpf", &W::SetCgcCpf, &W::CgcCpf, Rep('9', 20), Rep('9', 18)},
        {"CgcCpf", &W::SetCgcCpf, &W::CgcCpf, "isento", "ISENTO"},
        {"InscEst", &W::SetInscEst, &W::InscEst, "062.307.904/0081", "0623079040081"},
        {"InscEst", &W::SetInscEst, &W::InscEst, Rep('1', 20), Rep('1', 15)},
        {"InscMunicipal", &W::SetInscMunicipal, &W::InscMunicipal, "1.2\"3", "123"},
        {"Pessoa_FJ", &W::SetPessoa_FJ, &W::Pessoa_FJ, "fisica", "f"},
        {"Ativo", &W::SetAtivo, &W::Ativo, "\"S\"", "S"},
        {"CliBloqueado", &W::SetCliBloqueado, &W::CliBloqueado, "", ""},
        {"RetemISS", &W::SetRetemISS, &W::RetemISS, " S", " "},
        // The digits of the first 16 characters, in their order.
        {"Fone", &W::SetFone, &W::Fone, "(31) 3333-4444", "3133334444"},
        {"Fone", &W::SetFone, &W::Fone, "(031) 3333-4444 ramal 12", "03133334444"},
        {"Fone", &W::SetFone, &W::Fone, "\"31\"33334444", "3133334444"},
        {"Fax", &W::SetFax, &W::Fax, " (31) 3333-4444", "3133334444"},
        {"Fax", &W::SetFax, &W::Fax, "isento", ""},
        {"Fax", &W::SetFax, &W::Fax, Rep('7', 20), Rep('7', 16)},
        // Masks go only when a double quote was there.
        {"PrefixCelular", &W::SetPrefixCelular, &W::PrefixCelular, "(31)", "(31)"},
        {"PrefixCelular", &W::SetPrefixCelular, &W::PrefixCelular, "\"(31)", "31"},
        {"PrefixCelular", &W::SetPrefixCelular, &W::PrefixCelular, "(031)", "(031"},
        {"Celular", &W::SetCelular, &W::Celular, "9 9999-8888", "999998888"},
        {"Celular", &W::SetCelular, &W::Celular, Rep('8', 25), Rep('8', 20)},
        {"Celular", &W::SetCelular, &W::Celular, Aspas, ""},
    });
}

// The widths differ between the free fields: 20 for the first two, 60 for the third and fourth, 40
// for the rest. The double quote goes before the cut, so a quote and 50 letters still leave 40 in
// CampoLivre10. The setter spelled SetObsercacao feeds the getter Observacao, which keeps its
// blanks and 100 characters.
TEST_F(ClienteSetters, TextosLivres) {
    // Some setters do not shorten these inputs: the mother's name keeps more than 200 characters
    // and MalaDiretaEletr keeps "sim" whole, unlike the one-character flags. SetCodSegmento keeps
    // even the blanks, so the column's width has to be applied when the row is written. Email and
    // HomePage trim before cutting, and the email's capitals stay.
    Confere({
        {"Email", &W::SetEmail, &W::Email, "  Ana@Loja.com.br  ", "Ana@Loja.com.br"},
        {"Email", &W::SetEmail, &W::Email, Rep('e', 65), Rep('e', 60)},
        {"HomePage", &W::SetHomePage, &W::HomePage, " " + Rep('h', 35), Rep('h', 30)},
        {"NomeMae", &W::SetNomeMae, &W::NomeMae, " m\"ae " + Rep('m', 200), " mae " + Rep('m', 200)},
        {"NomePai", &W::SetNomePai, &W::NomePai, Aspas, ""},
        {"MalaDiretaEletr", &W::SetMalaDiretaEletr, &W::MalaDiretaEletr, "sim", "sim"},
        {"ProtestarCliente", &W::SetProtestarCliente, &W::ProtestarCliente, "\"S\"", "S"},
        {"Observacao", &W::SetObsercacao, &W::Observacao, Rep('o', 150), Rep('o', 100)},
        {"Observacao", &W::SetObsercacao, &W::Observacao, " bom pagador ", " bom pagador "},
        {"CampoLivre1", &W::SetCampoLivre1, &W::CampoLivre1, Rep('1', 25), Rep('1', 20)},
        {"CampoLivre2", &W::SetCampoLivre2, &W::CampoLivre2, Rep('2', 25), Rep('2', 20)},
        {"CampoLivre3", &W::SetCampoLivre3, &W::CampoLivre3, Rep('3', 70), Rep('3', 60)},
        {"CampoLivre4", &W::SetCampoLivre4, &W::CampoLivre4, Rep('4', 70), Rep('4', 60)},
        {"CampoLivre5", &W::SetCampoLivre5, &W::CampoLivre5, Rep('5', 50), Rep('5', 40)},
        {"CampoLivre6", &W::SetCampoLivre6, &W::CampoLivre6, Rep('6', 50), Rep('6', 40)},
        {"CampoLivre7", &W::SetCampoLivre7, &W::CampoLivre7, Rep('7', 50), Rep('7', 40)},
        {"CampoLivre8", &W::SetCampoLivre8, &W::CampoLivre8, Rep('8', 50), Rep('8', 40)},
        {"CampoLivre9", &W::SetCampoLivre9, &W::CampoLivre9, Rep('9', 50), Rep('9', 40)},
        {"CampoLivre10", &W::SetCampoLivre10, &W::CampoLivre10, "\"" + Rep('x', 50), Rep('x', 40)},
        {"CodSegmento", &W::SetCodSegmento, &W::CodSegmento, " 01 ", " 01 "},
        {"CodMunicipio", &W::SetCodMunicipio, &W::CodMunicipio, " 3106200 ", "3106200"},
        {"CodMunicipio", &W::SetCodMunicipio, &W::CodMunicipio, "31062001", "3106200"},
        {"NomeSocio", &W::SetNomeSocio, &W::NomeSocio, Rep('s', 60), Rep('s', 50)},
    });
}

// The optional codes: a value, then what later assignments leave.
TEST_F(ClienteSetters, CodigosOpcionaisIgnoramOValorVazio) {
    // A list of values assigned in turn to one writer, with the result expected after the last.
    // Confere cannot express this, because its new writer per case would hide whether an ignored
    // value leaves the earlier one in place.
    struct Sequencia {
        const char* propriedade;
        Setter set;
        Getter get;
        QStringList valores;
        QString esperado;
    };
    // What counts as no value differs by property. CodClasCli ignores an empty text, also one left
    // by removing quotes, but accepts a single blank as the new code. CodVendend1 ignores blanks
    // too, even between quotes. Filling comes before the mask is removed and is not repeated:
    // "1-2" becomes 01-2 and then 012. This differs from SetCodCliente, which fills again. For
    // CodPais a lone quote passes the blank test, then vanishes, and the empty rest is filled to
    // 0000.
    const std::vector<Sequencia> casos{
        {"CodClasCli", &W::SetCodClasCli, &W::CodClasCli, {"7", ""}, "7"},
        {"CodClasCli", &W::SetCodClasCli, &W::CodClasCli, {"7", Aspas}, "7"},
        {"CodClasCli", &W::SetCodClasCli, &W::CodClasCli, {"7", " "}, " "},
        {"CodVendend1", &W::SetCodVendend1, &W::CodVendend1, {"12"}, "0012"},
        {"CodVendend1", &W::SetCodVendend1, &W::CodVendend1, {"12", "  ", ""}, "0012"},
        {"CodVendend1", &W::SetCodVendend1, &W::CodVendend1, {"12345"}, "1234"},
        {"CodVendend1", &W::SetCodVendend1, &W::CodVendend1, {"1-2"}, "012"},
        {"CodVendend1", &W::SetCodVendend1, &W::CodVendend1, {"12", "\" \""}, "0012"},
        {"CodPrazo", &W::SetCodPrazo, &W::CodPrazo, {"5", ""}, "005"},
        // The first three characters of the untrimmed value: the blanks are cut into the code and then
        // dropped.
        {"CodPrazo", &W::SetCodPrazo, &W::CodPrazo, {"5", "  9"}, "9"},
        {"CodPais", &W::SetCodPais, &W::CodPais, {"1058", "", " "}, "1058"},
        {"CodPais", &W::SetCodPais, &W::CodPais, {"10-5"}, "105"},
        // The blank test is made on the value as given, double quotes included.
        {"CodPais", &W::SetCodPais, &W::CodPais, {"1058", "\""}, "0000"},
    };
    for (const Sequencia& s : casos) {
        TConverteCliente w(destino);
        // The assignments share the writer built just above, so each acts on what the previous one
        // left. Just the final state is compared; {"12", "  ", ""} must still end as 0012.
        for (const QString& v : s.valores) (w.*s.set)(v);
        EXPECT_EQ((w.*s.get)(), s.esperado) << s.propriedade << " <- " << s.valores.join('|').toStdString();
    }
}

// An empty value means today, 5 December 2026 in these tests, except for the birth date, which
// stays empty. A mask with nothing but blanks and hyphens gives today even there. A number is
// taken as a day count, so 41998 gives 25.12.2014.
TEST_F(ClienteSetters, DatasEmDiaMesAno) {
    using D = W;
    // The setters change separators to dots but neither reorder the parts nor check the calendar:
    // "2014-12-25" stays year first, and 31/02/2015 is kept. Text that is no date splits the
    // properties: birth and registration hold "abc" as given, while the last sale becomes empty.
    // The last change also becomes empty for "1e9", so not everything that reads as a number is
    // taken as a day count.
    Confere({
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "", ""},
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "25/12/2014", "25.12.2014"},
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "2014-12-25", "2014.12.25"},
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "41998", "25.12.2014"},
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "abc", "abc"},
        {"DT_Nascimento", &D::SetDT_Nascimento, &D::DT_Nascimento, "  -   -", "05.12.2026"},
        {"DT_Cadastro", &D::SetDT_Cadastro, &D::DT_Cadastro, "", "05.12.2026"},
        {"DT_Cadastro", &D::SetDT_Cadastro, &D::DT_Cadastro, "31/02/2015", "31.02.2015"},
        {"DT_Cadastro", &D::SetDT_Cadastro, &D::DT_Cadastro, "abc", "abc"},
        {"Dt_Ult_Venda", &D::SetDt_Ult_Venda, &D::Dt_Ult_Venda, "abc", ""},
        {"Dt_Ult_Venda", &D::SetDt_Ult_Venda, &D::Dt_Ult_Venda, "", "05.12.2026"},
        {"Dt_Ult_Alteracao", &D::SetDt_Ult_Alteracao, &D::Dt_Ult_Alteracao, "41998", "25.12.2014"},
        {"Dt_Ult_Alteracao", &D::SetDt_Ult_Alteracao, &D::Dt_Ult_Alteracao, "1e9", ""},
        {"DT_ValCad", &D::SetDT_Valcad, &D::DT_ValCad, "01.02.2003", "01.02.2003"},
        {"DT_ValCad", &D::SetDT_Valcad, &D::DT_ValCad, "", "05.12.2026"},
    });
}

// Under a month-first locale with a two-digit year, or with a hyphen for separator, today's date and a
// day count still come out day.month.four-digit year.
TEST_F(ClienteSetters, DatasNaoSeguemALocalidade) {
    // The separator and the format are set together, since a format using '-' with a separator of
    // '/' would be a different locale from the one meant.
    struct Localidade {
        QChar separador;
        const char* formato;
    };
    for (const Localidade& l : {Localidade{'/', "mm/dd/yy"}, Localidade{'-', "mm-dd-yyyy"},
                                Localidade{'-', "yyyy-mm-dd"}, Localidade{'.', "dd.mm.yyyy"}}) {
        // This must come before the writer is built: the two dates checked first are never set
        // here and come from the constructor, which would otherwise have run under the previous
        // locale.
        platform::Formats().dateSeparator = l.separador;
        platform::Formats().shortDateFormat = QString::fromLatin1(l.formato);
        TConverteCliente w(destino);
        EXPECT_EQ(w.DT_Cadastro(), "05.12.2026") << l.formato;
        EXPECT_EQ(w.Dt_Ult_Alteracao(), "05.12.2026") << l.formato;
        // The day count has to be turned into a date by the setter, which is where the locale's
        // order or a two-digit year could slip in. The last sale below is already written as a
        // date, so there just the separators may change.
        w.SetDT_Nascimento(QStringLiteral("41998"));
        EXPECT_EQ(w.DT_Nascimento(), "25.12.2014") << l.formato;
        w.SetDt_Ult_Venda(QStringLiteral("25/12/2014"));
        EXPECT_EQ(w.Dt_Ult_Venda(), "25.12.2014") << l.formato;
    }
}

// Fills the writer, clears it once and compares what is left. The reset is partial: a field that
// survives must be set again for the next record, or it still holds the previous customer's value.
TEST_F(ClienteSetters, LimpaVariavelReiniciaSoOQueOCadastroPreenche) {
    TConverteCliente w(destino);
    // The values differ from the defaults wherever a reset gives one, such as "N" for Ativo, which
    // returns to S, and "J" for Pessoa_FJ, which returns to F. A value equal to its default would
    // pass whether or not it was cleared.
    const std::vector<std::pair<Setter, QString>> todos{
        {&W::SetCodCliente, "9"},
        {&W::SetCodFornec, "F1"},
        {&W::SetNome, "n"},
        {&W::SetContato, "c"},
        {&W::SetNomeFantasia, "nf"},
        {&W::SetEndereco, "e"},
        {&W::SetEnderecoEntr, "ee"},
        {&W::SetEnderecoCob, "ec"},
        {&W::SetBairro, "b"},
        {&W::SetBairroEntr, "be"},
        {&W::SetBairroCob, "bc"},
        {&W::SetCodCidade, "1"},
        {&W::SetNomeCidade, "nc"},
        {&W::SetCodCidadeEntr, "2"},
        {&W::SetNomeCidadeEntr, "nce"},
        {&W::SetCodCidadeCob, "3"},
        {&W::SetNomeCidadeCob, "ncc"},
        {&W::SetEstado, "mg"},
        {&W::SetEstadoEntr, "sp"},
        {&W::SetEstadoCob, "rj"},
        {&W::SetCep, "1"},
        {&W::SetCepEntr, "2"},
        {&W::SetCepCob, "3"},
        {&W::SetCgcCpf, "4"},
        {&W::SetInscEst, "5"},
        {&W::SetInscMunicipal, "6"},
        {&W::SetPessoa_FJ, "J"},
        {&W::SetFone, "7"},
        {&W::SetFax, "8"},
        {&W::SetPrefixCelular, "31"},
        {&W::SetCelular, "9"},
        {&W::SetEmail, "a@b"},
        {&W::SetHomePage, "h"},
        {&W::SetAtivo, "N"},
        {&W::SetNomeMae, "m"},
        {&W::SetNomePai, "p"},
        {&W::SetCliBloqueado, "S"},
        {&W::SetRetemISS, "S"},
        {&W::SetMalaDiretaEletr, "S"},
        {&W::SetProtestarCliente, "S"},
        {&W::SetDT_Nascimento, "01/01/1990"},
        {&W::SetDT_Cadastro, "02/01/1990"},
        {&W::SetDt_Ult_Venda, "03/01/1990"},
        {&W::SetDt_Ult_Alteracao, "04/01/1990"},
        {&W::SetDT_Valcad, "05/01/1990"},
        {&W::SetObsercacao, "o"},
        {&W::SetCampoLivre1, "l1"},
        {&W::SetCampoLivre2, "l2"},
        {&W::SetCampoLivre3, "l3"},
        {&W::SetCampoLivre4, "l4"},
        {&W::SetCampoLivre5, "l5"},
        {&W::SetCampoLivre6, "l6"},
        {&W::SetCampoLivre7, "l7"},
        {&W::SetCampoLivre8, "l8"},
        {&W::SetCampoLivre9, "l9"},
        {&W::SetCampoLivre10, "l10"},
        {&W::SetCodSegmento, "01"},
        {&W::SetCodClasCli, "02"},
        {&W::SetCodVendend1, "3"},
        {&W::SetCodPais, "1058"},
        {&W::SetCodMunicipio, "3106200"},
        {&W::SetNomeSocio, "s"},
        {&W::SetCodPrazo, "4"},
    };
    for (const auto& [set, valor] : todos) (w.*set)(valor);
    // The credit limit is a number, so its setter does not fit the table's member pointer type and
    // is called on its own.
    w.SetLimiteCredito(1500.25);

    w.LimpaVariavel();

    // Expectations are for the values after cleaning, so a survivor appears in its stored form:
    // seller "3" as 0003, term "4" as 004, last sale as 03.01.1990. Registration and last change
    // return to today, while the last sale and DT_ValCad keep their dates. City names stay
    // although their codes are emptied. CodClasCli, CodVendend1, CodPrazo and CodPais also stay,
    // and since their setters ignore an empty value, assigning one afterwards does not clear them.
    const std::vector<std::pair<Getter, QString>> depois{
        {&W::CodCliente, "00000000"},
        {&W::CodFornec, "F1"},
        {&W::Nome, ""},
        {&W::Contato, "c"},
        {&W::NomeFantasia, ""},
        {&W::Endereco, ""},
        {&W::EnderecoEntr, ""},
        {&W::EnderecoCob, ""},
        {&W::Bairro, ""},
        {&W::BairroEntr, ""},
        {&W::BairroCob, ""},
        {&W::CodCidade, ""},
        {&W::NomeCidade, "nc"},
        {&W::CodCidadeEntr, ""},
        {&W::NomeCidadeEntr, "nce"},
        {&W::CodCidadeCob, ""},
        {&W::NomeCidadeCob, "ncc"},
        {&W::Estado, ""},
        {&W::EstadoEntr, ""},
        {&W::EstadoCob, ""},
        {&W::Cep, ""},
        {&W::CepEntr, ""},
        {&W::CepCob, ""},
        {&W::CgcCpf, ""},
        {&W::InscEst, ""},
        {&W::InscMunicipal, "6"},
        {&W::Pessoa_FJ, "F"},
        {&W::Fone, ""},
        {&W::Fax, ""},
        {&W::PrefixCelular, ""},
        {&W::Celular, ""},
        {&W::Email, ""},
        {&W::HomePage, ""},
        {&W::Ativo, "S"},
        {&W::NomeMae, "m"},
        {&W::NomePai, "p"},
        {&W::CliBloqueado, "N"},
        {&W::RetemISS, ""},
        {&W::MalaDiretaEletr, "N"},
        {&W::ProtestarCliente, "N"},
        {&W::DT_Nascimento, ""},
        {&W::DT_Cadastro, "05.12.2026"},
        {&W::Dt_Ult_Venda, "03.01.1990"},
        {&W::Dt_Ult_Alteracao, "05.12.2026"},
        {&W::DT_ValCad, "05.01.1990"},
        {&W::Observacao, ""},
        {&W::CampoLivre1, ""},
        {&W::CampoLivre2, ""},
        {&W::CampoLivre3, ""},
        {&W::CampoLivre4, ""},
        {&W::CampoLivre5, ""},
        {&W::CampoLivre6, ""},
        {&W::CampoLivre7, ""},
        {&W::CampoLivre8, ""},
        {&W::CampoLivre9, ""},
        {&W::CampoLivre10, ""},
        {&W::CodSegmento, "01"},
        {&W::CodClasCli, "02"},
        {&W::CodVendend1, "0003"},
        {&W::CodPais, "1058"},
        {&W::CodMunicipio, ""},
        {&W::NomeSocio, "s"},
        {&W::CodPrazo, "004"},
    };
    int i = 0;
    for (const auto& [get, esperado] : depois) EXPECT_EQ((w.*get)(), esperado) << "campo " << i++;
    // The limit also survives the reset. 1500.25 has an exact binary form, so comparing for
    // equality is sound.
    EXPECT_EQ(w.LimiteCredito(), 1500.25);
}

}  // namespace
