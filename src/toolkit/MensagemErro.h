#pragma once
// The text an error shows the technician: for a database error the client's own text, and when the
// destination refused a row for one of its rules (a constraint, a value that does not fit, a trigger's
// exception, a lock), first the reason in Portuguese naming the table, column, constraint and value the
// engine named, then "Mensagem do Firebird: " and the client's text; the conversion's text for a number
// or date that could not be read; what() (UTF-8) for the rest.

#include <QString>
#include <exception>

namespace db {
struct Refusal;
}

QString MensagemDoErro(const std::exception& Erro);

// The reason of one refusal in Portuguese, starting in lower case ("o destino já tem ..."); empty when
// the error is no refusal of the destination's rules.
QString MotivoDaRecusa(const db::Refusal& Recusa);
