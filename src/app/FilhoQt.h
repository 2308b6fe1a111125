#pragma once
// Creating a named child of a widget: its Qt parent owns and deletes it (no naked new). Arguments
// before the parent go to the child's constructor (a button's text, ...).

#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

template <class W, class... Args>
W* Filho(QWidget* pai, const QString& nome, Args&&... args) {
    W* w = std::make_unique<W>(std::forward<Args>(args)..., pai).release();
    w->setObjectName(nome);
    return w;
}
