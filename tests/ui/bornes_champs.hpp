// Les bornes, le pas, la valeur de départ et la saisie d'un champ numérique d'une boîte, trouvé
// par son nom.
#pragma once

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QWidget>

#include "ui/dialogs/boites_communes.hpp"

namespace ormelune_tests {

struct bornes_champ {
    const char* nom;
    int minimum, maximum, pas, defaut;
    bool fleches_seules = false;
};

inline void verifier_bornes(const QWidget& boite, const bornes_champ& c) {
    SCOPED_TRACE(c.nom);
    const auto* s = boite.findChild<QSpinBox*>(c.nom);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->minimum(), c.minimum);
    EXPECT_EQ(s->maximum(), c.maximum);
    EXPECT_EQ(s->singleStep(), c.pas);
    EXPECT_EQ(s->value(), c.defaut);
    EXPECT_EQ(ormelune_ui::champ_fleches_seules(s), c.fleches_seules);
    EXPECT_EQ(s->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

}  // namespace ormelune_tests
