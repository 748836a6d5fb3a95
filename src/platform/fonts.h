#pragma once

#include <QFont>
#include <QString>

namespace vg {

// Registers the bundled font files and maps every family name the screens use ("roboto",
// "ubuntu", "dangrek", "dancing", "digital", "kalam", "roboto_lite", "roboto_bl",
// "roboto_light", "roboto_slab_bl", "lora_bold", "lora_semi_bold", "lora_variable",
// "lato_bold") onto its real family, so QFont("kalam") draws Kalam. Call once the
// application object exists; later calls do nothing. Returns false when a bundled file could
// not be loaded (printed; that family then falls back to the system's choice).
bool registerFonts();

// The real family behind a screen's family name; the name itself when it is not one of ours.
QString fontFamilyFor(const QString& name);

// A font of the named family at the weight its name implies: "lora_bold" and "lato_bold" share
// their family with lighter faces, so the weight alone picks the bold one; every other name
// has a family of its own and keeps the normal weight.
QFont namedFont(const QString& name);

} // namespace vg
