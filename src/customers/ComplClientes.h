#pragma once
// TConverteCompClie: the record writer of one COMPCLIE row, the complement of a customer row, with the
// same customer code.
//
// ExecutaSql inserts the fields through the toolkit's record writer (one prepared statement, values
// bound by position) and resets them to their defaults. Data_lib holds a day/month/year text; it is
// read as such whatever the user's locale and reaches the destination as that day (1 January 1900 by
// default). The connection is borrowed and must outlive the writer. Nothing here catches an error.

#include <QString>
#include <QStringList>
#include <memory>

#include "toolkit/RegistroDestino.h"
#include "toolkit/classConversao.h"

template <class W>
struct ColunaDeclarada;

class TConverteCompClie : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    explicit TConverteCompClie(db::Connection& cBanco);
    ~TConverteCompClie() override;

    QString Codcliente() const { return FCodcliente; }
    // Trimmed, first 8 characters, left-filled with zeros to 8.
    void SetCodcliente(const QString& Value);
    QString RefComerciais() const { return FRefComerciais; }
    void SetRefComerciais(const QString& Value);
    QString RefBancarias() const { return FRefBancarias; }
    void SetRefBancarias(const QString& Value);
    QString Usuario() const { return FUsuario; }
    void SetUsuario(const QString& Value);  // first 10
    QString Data_lib() const { return FData_lib; }
    void SetData_lib(const QString& Value);  // first 10
    QString EnderecoNfe() const { return FEnderecoNfe; }
    void SetEnderecoNfe(const QString& Value);  // first 60
    QString NumeroNfe() const { return FNumeroNfe; }
    void SetNumeroNfe(const QString& Value);  // first 5
    QString ComplementoNfe() const { return FComplementoNfe; }
    void SetComplementoNfe(const QString& Value);  // first 60

    // Every field back to its default, not through the setters.
    void LimpaVariavel();
    // Inserts one COMPCLIE row, then resets the fields; true. A Data_lib that is not a day/month/year
    // date raises platform::ConvertError before anything reaches the destination; a row the destination
    // rejects raises its error. Either way the fields are kept.
    bool ExecutaSql();
    // Empties COMPCLIE and executes a COMMIT statement; errors propagate.
    void LimpaTabela();

private:
    QString FCodcliente;
    QString FRefComerciais;
    QString FRefBancarias;
    QString FUsuario;
    QString FData_lib;
    QString FEnderecoNfe;
    QString FNumeroNfe;
    QString FComplementoNfe;

    static const std::vector<ColunaDeclarada<TConverteCompClie>>& Declaracao();
    QString FData_libDestino;  // Data_lib as the statement carries it (day.month.year)
    std::unique_ptr<TRegistroDestino<TConverteCompClie>> FInsercao;
};
