// Embeds the painted asset bundle (a binary resource file made by rcc) and registers it with
// the resource system when the library loads, so ":/assets/…" resolves in every program that
// links vg_assets.
// The assembler copies the file in directly, so a large bundle costs no C++ compile time.

#include <QResource>

#ifndef VG_ASSETS_RCC
#error "VG_ASSETS_RCC must name the binary resource file"
#endif

__asm__(".section .rodata.vg_assets,\"a\",@progbits\n"
        ".balign 16\n"
        ".local vg_assets_rcc\n"
        "vg_assets_rcc:\n"
        ".incbin \"" VG_ASSETS_RCC "\"\n"
        ".byte 0\n"
        ".previous\n");

extern "C" __attribute__((visibility("hidden"))) const uchar vg_assets_rcc[];

namespace {

struct Registration {
    Registration()
    {
        if (!QResource::registerResource(vg_assets_rcc))
            qFatal("the asset bundle is not a valid resource file");
    }
    ~Registration() { QResource::unregisterResource(vg_assets_rcc); }
};

const Registration registration;

} // namespace
