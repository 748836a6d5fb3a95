#pragma once

namespace painter {

class Catalog;

// Files directly under assets/ and in logo/ and icon/: backgrounds, logo, badges, header plates.
void addShellImages(Catalog &catalog);
// assets/category/: the lobby's game tiles.
void addCategoryImages(Catalog &catalog);
// assets/sound/.
void addSounds(Catalog &catalog);
// Every game's wheels, with their rims, hubs, frames and pointers.
void addWheelImages(Catalog &catalog);
// Card pictures and icons, rank and suit headers.
void addCardImages(Catalog &catalog);
// Chips, chip stacks and multiplier badges.
void addChipImages(Catalog &catalog);
// Backgrounds, boards, plates, buttons and dialogs of the card games (lucky_12/, lucky_16/,
// lucky_new/, buttons/, claim.png).
void addCardGamePanels(Catalog &catalog);
// Backgrounds, boards, plates, buttons and banners of Triple Chance, Timer 36 and Spin to Win.
void addTableGamePanels(Catalog &catalog);
// The animated GIFs.
void addAnimations(Catalog &catalog);

} // namespace painter
