// Une image qui lit la fenêtre principale : la vérification des pièces doit la refuser, et
// laisser passer l'inclusion permise.
#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"
#include "ui/services/services.hpp"
