// La boîte « Paramètres du réseau de bus » TfrmParamBus : les neuf lignes de bus et les
// paramètres des bus et des piétons qui les attendent.
#pragma once

#include "ui/dialogs/dialogue_lignes.hpp"

namespace ormelune_ui {

class TfrmParamBus : public dialogue_lignes {
    Q_OBJECT
public:
    explicit TfrmParamBus(QWidget* parent = nullptr);
};

// Créée par la boîte des paramètres le temps de son affichage.
extern TfrmParamBus* frmParamBus;

}  // namespace ormelune_ui
