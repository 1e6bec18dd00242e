// Renders a sound recipe into mono samples, scaled so the loudest one sits at the recipe's peak.
#pragma once

#include <vector>

#include "tools/make_assets/sound_recipe.h"

namespace assets {

std::vector<float> synthesiseSound(const SoundRecipe& recipe);

}  // namespace assets
