// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "names/judge.h"

struct archive;
struct archive_entry;

// The entries of an archive, read by libarchive: zip, 7z, tar (ustar, pax, GNU), cpio, ISO 9660
// and rar, compressed or not. Names come as the archive stores them, never converted.
namespace quwei::names {

// An archive that cannot be read: libarchive's reason.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ArchiveEntry {
    std::string stored; // the name's bytes as stored
    // What to judge: the stored bytes, or the name the archive gives beside them in UTF-8 (zip's
    // Unicode Path field), marked as Unicode where the archive says so.
    StoredName name;
};

// One pass over an archive's entries, in order, from a file or from bytes held in memory.
class ArchiveReader {
public:
    static ArchiveReader OpenFile(const std::string& path);
    static ArchiveReader OpenMemory(std::string_view bytes); // the bytes must outlive the reader
    ~ArchiveReader();
    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;

    // The next entry's header, or nothing at the end. Throws ArchiveError.
    archive_entry* Next();
    // What is known of the name of the entry Next gave.
    ArchiveEntry Name(archive_entry* entry) const;
    // Reads the entry's contents in pieces, handing each to `write(data, size)`, which gives
    // false to stop. Throws ArchiveError.
    template <typename Write>
    void Contents(Write&& write);

private:
    struct State;
    explicit ArchiveReader(std::unique_ptr<State> state);
    bool NextBlock(const void*& data, std::size_t& size);
    std::unique_ptr<State> state_;
};

template <typename Write>
void ArchiveReader::Contents(Write&& write)
{
    const void* data = nullptr;
    std::size_t size = 0;
    while (NextBlock(data, size)) {
        if (!write(static_cast<const char*>(data), size))
            return;
    }
}

// Every entry's name, in order. Throws ArchiveError.
std::vector<ArchiveEntry> ListNames(ArchiveReader reader);

} // namespace quwei::names
