// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

// A shared library opened where a command first needs it rather than at start: the commands
// that never need it do not pay for loading it and every library it needs, all bound at once.
namespace quwei::loader {

// A library or one of its functions that the dynamic loader cannot give: its reason.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Library {
public:
    // Opens the library by its soname, as the dynamic loader would have at start, binding all
    // its symbols now. Throws LoadError.
    explicit Library(const char* soname);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The function named, of the type its header declares. Throws LoadError.
    template <typename Function>
    Function Get(const char* name) const
    {
        return reinterpret_cast<Function>(Address(name));
    }

private:
    void* handle_;
    std::string soname_;

    void* Address(const char* name) const;
};

} // namespace quwei::loader

// A member named as the library's function `name`, typed as its header declares it, taken from
// the member `library`: a list of X(name) becomes a struct of the functions a layer calls.
#define QUWEI_LOADED_FUNCTION(name) decltype(&::name) name = library.Get<decltype(&::name)>(#name);
