// SPDX-License-Identifier: MIT
// Stands in for a graphics driver that, as Mesa's do on some processors, keeps a block it
// allocated once in a variable of its own. It offers Mesa's loader nothing, so the loader unloads
// it at once, as a real driver is unloaded before exit: the block is left with frames in no module.
#include <cstdio>
#include <cstdlib>

extern "C" {
// Visible, so that the compiler keeps the allocation.
[[gnu::visibility("default")]] void* quwei_stand_in_driver_block = nullptr;
}

namespace {

[[gnu::constructor]] void AllocateOnceWhenLoaded()
{
    quwei_stand_in_driver_block = std::realloc(quwei_stand_in_driver_block, 128);
    std::fputs("graphics driver stand-in loaded\n", stderr);
}

} // namespace
