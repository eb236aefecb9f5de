// SPDX-License-Identifier: MIT
#include "loader/library.h"

#include <dlfcn.h>

namespace quwei::loader {
namespace {

LoadError Failed(const std::string& soname)
{
    // dlerror clears its message as it returns it, so one call is kept; it gives null when a
    // symbol was found but its address is null.
    const char* reason = dlerror();
    return LoadError("cannot load " + soname + ": " + (reason ? reason : "no reason given"));
}

} // namespace

Library::Library(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)), soname_(soname)
{
    if (handle_ == nullptr)
        throw Failed(soname_);
}

Library::~Library() { dlclose(handle_); }

void* Library::Address(const char* name) const
{
    // Drops an older error, so that a failure below reports its own reason.
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr)
        throw Failed(soname_);
    return address;
}

} // namespace quwei::loader
