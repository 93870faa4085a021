// Mise en forme des messages à la manière de printf.
#pragma once

#include <string>

namespace ormelune_core {

std::string formater(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ormelune_core
