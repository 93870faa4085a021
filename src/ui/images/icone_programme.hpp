// L'icône du programme, dessinée par le code : un carrefour vu de dessus.
#pragma once

#include <QIcon>
#include <QImage>

namespace ormelune_ui {

QImage dessiner_icone_programme(int taille);
QIcon icone_programme();

}  // namespace ormelune_ui
