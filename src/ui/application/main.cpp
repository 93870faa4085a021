// ormelune : le programme à fenêtre.
#include "ui/application/application.hpp"

int main(int argc, char** argv) { return ormelune_ui::executer_application(argc, argv); }
