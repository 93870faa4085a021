// ormelune : le programme à fenêtre.
#include "ui/main/application.hpp"

int main(int argc, char** argv) { return ormelune_ui::executer_application(argc, argv); }
