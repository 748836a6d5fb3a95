#pragma once

namespace painter {

class Catalog;

// Files directly under assets/ and in logo/ and icon/: backgrounds, logo, badges, header plates.
void addShellImages(Catalog &catalog);
// assets/category/: the lobby's game tiles.
void addCategoryImages(Catalog &catalog);
// assets/sound/.
void addSounds(Catalog &catalog);

} // namespace painter
