#include "toolkit/classConversao.h"

QString TConversao::FDescricaoGrupo(const QString& Descricao) {
    // The product group family trims and cuts what it stores; the upper-casing is its controller's.
    return FMaiusculo(FTrim(Descricao)).left(30);
}
