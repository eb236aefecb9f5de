// SPDX-License-Identifier: MIT
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include "loader/library.h"

// The functions of libarchive that names/ calls, as X(name).
#define QUWEI_LIBARCHIVE_FUNCTIONS(X)                                                                                \
    X(archive_read_new) X(archive_read_free) X(archive_read_open_filename) X(archive_read_open_memory)               \
    X(archive_read_next_header) X(archive_read_data) X(archive_error_string) X(archive_format)                       \
    X(archive_read_support_format_zip) X(archive_read_support_format_7zip) X(archive_read_support_format_tar)        \
    X(archive_read_support_format_cpio) X(archive_read_support_format_iso9660) X(archive_read_support_format_rar)    \
    X(archive_read_support_format_rar5) X(archive_read_support_filter_gzip) X(archive_read_support_filter_bzip2)     \
    X(archive_read_support_filter_xz) X(archive_read_support_filter_lzma) X(archive_read_support_filter_zstd)        \
    X(archive_read_support_filter_lz4) X(archive_read_support_filter_compress) X(archive_entry_pathname)             \
    X(archive_entry_filetype) X(archive_entry_perm) X(archive_entry_hardlink) X(archive_entry_symlink)               \
    X(archive_entry_mtime_is_set) X(archive_entry_mtime) X(archive_entry_mtime_nsec) X(archive_entry_atime_is_set)   \
    X(archive_entry_atime) X(archive_entry_atime_nsec)

namespace quwei::names {

// libarchive, loaded at the first archive read: the commands that read none load neither it nor
// the libraries of the formats and filters it reads.
struct LibArchive {
    loader::Library library;
    QUWEI_LIBARCHIVE_FUNCTIONS(QUWEI_LOADED_FUNCTION)

    // Throws loader::LoadError.
    static const LibArchive& Get();

private:
    LibArchive();
};

} // namespace quwei::names
