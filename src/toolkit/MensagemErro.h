#pragma once
// The text an error shows the technician: the client's own text for a database error, the
// conversion's text for a number or date that could not be read, what() (UTF-8) for the rest.

#include <QString>
#include <exception>

QString MensagemDoErro(const std::exception& Erro);
