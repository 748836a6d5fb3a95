#include "platform/backend_modules.h"

// Linked into each backend module in place of the environment's own definition: the module's
// code reaches the environment through env() like the rest of the terminal, and gets the one of
// the program that loaded it.
namespace vg {

namespace {
const ModuleHost* g_host = nullptr;
}

void setModuleHost(const ModuleHost* host) {
    g_host = host;
}

Environment& env() {
    return g_host->env();
}

} // namespace vg
