// La boîte « Paramètres du réseau de trams » TfrmParamTram : les neuf lignes de tram, désignées
// par les lettres A à I, et les paramètres des trams et des piétons qui les attendent.
#pragma once

#include "ui/dialogs/dialogue_lignes.hpp"

namespace ormelune_ui {

class TfrmParamTram : public dialogue_lignes {
    Q_OBJECT
public:
    explicit TfrmParamTram(QWidget* parent = nullptr);
};

// Créée par la boîte des paramètres le temps de son affichage.
extern TfrmParamTram* frmParamTram;

}  // namespace ormelune_ui
