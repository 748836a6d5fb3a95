/*
 * Holds one environment; installing overwrites it in place, so references from env() see the new
 * values.
 */
#include "framework/environment.h"

namespace vg {

namespace {
Environment g_env;
}

Environment& env() {
    return g_env;
}
void installEnvironment(const Environment& e) {
    g_env = e;
}

} // namespace vg
