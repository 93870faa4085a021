// ormelune-sim : la ligne de commande sur le cœur du simulateur.
#include "cli/commandes.hpp"

int main(int argc, char** argv) { return ormelune_cli::executer(argc, argv); }
