#include "catalog.h"
#include "painters/painters.h"

namespace painter {

Catalog fullCatalog()
{
    // One registrar per asset folder; a new folder adds its line here.
    static const Registrar registrars[] = {
        addShellImages,
        addCategoryImages,
        addSounds,
        addWheelImages,
        addCardImages,
        addChipImages,
        addCardGamePanels,
        addTableGamePanels,
        addAnimations,
    };
    Catalog catalog;
    for (Registrar add : registrars)
        add(catalog);
    return catalog;
}

} // namespace painter
