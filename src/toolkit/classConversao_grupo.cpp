#include "toolkit/classConversao.h"

QString TConversao::FDescricaoGrupoGravada(const QString& Descricao) {
    return FTrim(FMaiusculo(Descricao)).left(30);
}
