// The complement writer on a real destination: defaults, cuts, the release date whatever the locale,
// and a date it cannot read.
#include <gtest/gtest.h>

#include "ClientesFixture.h"
#include "customers/ComplClientes.h"

namespace {

using clientes::Dia;

// Each test fills a TConverteCompClie through its setters, lets ExecutaSql insert one COMPCLIE
// row, and compares the stored rows read back as text. The writer's own getters are checked as
// well, because a successful insert clears the fields while a failed one keeps them.
class ComplClientes : public clientes::Clientes {
protected:
    // The brackets make an empty text show as []; a NULL would turn the whole concatenation NULL
    // and show as <null>, so the two can't be confused.
    QStringList Complementos() {
        return Valores("COMPCLIE",
                       {"CODCLIENTE", "'[' || REFCOMERCIAIS || ']'", "'[' || REFBANCARIAS || ']'",
                        "'[' || USUARIO || ']'", Dia("DATA_LIB"), "'[' || ENDERECONFE || ']'",
                        "'[' || NUMERONFE || ']'", "'[' || COMPLEMENTONFE || ']'"},
                       "CODCLIENTE");
    }
};

TEST_F(ComplClientes, SoOCodigoEOsPadroesEmQualquerLocalidade) {
    struct Localidade {
        QChar separador;
        const char* formato;
    };
    int codigo = 0;
    for (const Localidade& l : {Localidade{'/', "dd/mm/yyyy"}, Localidade{'/', "mm/dd/yyyy"},
                                Localidade{'-', "yyyy-mm-dd"}, Localidade{'.', "dd.mm.yy"}}) {
        // The formats change before the writer is built, so its construction and its insert both
        // run under the locale being tested.
        platform::Formats().dateSeparator = l.separador;
        platform::Formats().shortDateFormat = QString::fromLatin1(l.formato);
        TConverteCompClie w(destino);
        w.SetCodcliente(QString::number(++codigo));
        EXPECT_TRUE(w.ExecutaSql()) << l.formato;
        // Back to its defaults for the next row.
        EXPECT_EQ(w.Codcliente(), QString());
        EXPECT_EQ(w.Data_lib(), "01/01/1900");
    }
    EXPECT_EQ(
        Complementos(),
        QStringList({"00000001|[]|[]|[]|1900-1-1 0:0|[]|[]|[]", "00000002|[]|[]|[]|1900-1-1 0:0|[]|[]|[]",
                     "00000003|[]|[]|[]|1900-1-1 0:0|[]|[]|[]", "00000004|[]|[]|[]|1900-1-1 0:0|[]|[]|[]"}));
}

TEST_F(ComplClientes, CortesDosCampos) {
    struct Caso {
        QString codigo, usuario, data, endereco, numero, complemento, esperado;
    };
    const QString L70(70, 'e');
    // Codes are trimmed, padded with zeros to eight characters and cut there: " 123 " gives
    // 00000123 and "123456789" gives 12345678. The day comes first, so 05/11/2021 is stored as 5
    // November.
    const std::vector<Caso> casos{
        {" 123 ", "", "01/01/1900", "", "", "", "00000123|[]|[]|[]|1900-1-1 0:0|[]|[]|[]"},
        {"123456789", "usuario12345", "31/12/2020", L70, "1234567", L70,
         "12345678|[]|[]|[usuario123]|2020-12-31 0:0|[" + L70.left(60) + "]|[12345]|[" + L70.left(60) + "]"},
        // The date's first ten characters only.
        {"2", "", "05/11/2021 10:30", "", "", "", "00000002|[]|[]|[]|2021-11-5 0:0|[]|[]|[]"},
    };
    for (const Caso& c : casos) {
        TConverteCompClie w(destino);
        w.SetCodcliente(c.codigo);
        w.SetUsuario(c.usuario);
        w.SetData_lib(c.data);
        w.SetEnderecoNfe(c.endereco);
        w.SetNumeroNfe(c.numero);
        w.SetComplementoNfe(c.complemento);
        w.SetRefComerciais(QString());
        w.ExecutaSql();
    }
    QStringList esperado;
    for (const Caso& c : casos) esperado << c.esperado;
    // Complementos() orders by code, and the codes have equal width, so a plain text sort gives
    // the same order: 00000002, 00000123, 12345678.
    esperado.sort();
    EXPECT_EQ(Complementos(), esperado);

    // Written after the comparison above, since this extra row would otherwise appear in it.
    // Unlike the code, the references keep their outer spaces.
    TConverteCompClie w(destino);
    w.SetRefComerciais(QString(300, 'r').left(255));
    w.SetRefBancarias(QStringLiteral("  banco  "));
    w.SetCodcliente("9");
    w.ExecutaSql();
    EXPECT_EQ(Linhas("SELECT CHAR_LENGTH(REFCOMERCIAIS) || '|' || REFBANCARIAS AS L FROM COMPCLIE "
                     "WHERE CODCLIENTE = '00000009'"),
              QStringList{"255|  banco  "});
}

TEST_F(ComplClientes, DataIlegivelNaoChegaAoBancoEGuardaOsCampos) {
    TConverteCompClie w(destino);
    w.SetCodcliente("5");
    w.SetData_lib("xx/yy");
    // The conversion error comes before any insert, and the code already reads back padded as
    // 00000005.
    EXPECT_THROW(w.ExecutaSql(), platform::ConvertError);
    EXPECT_EQ(w.Codcliente(), "00000005");
    EXPECT_EQ(w.Data_lib(), "xx/yy");
    EXPECT_TRUE(Linhas("SELECT CODCLIENTE AS L FROM COMPCLIE").isEmpty());
}

}  // namespace
