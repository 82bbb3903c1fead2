#pragma once

#include <filesystem>

// Copies what SQLite can still read of a damaged save file into a fresh one, before the
// damaged file is moved aside: the rows of every table are read by scanning the table itself,
// so a broken index (or a broken table further on) costs only what it really holds. The
// damaged file is opened read-only and never changed.
class StoreRecovery {
  public:
    // The columns of the store's own table, as the store creates, rebuilds and recovers it.
    static constexpr const char* entriesColumns =
        "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT";

    struct Kept {
        long entries = 0;  // rows of the store's own table
        long rows = 0;     // rows of every table, the store's included
    };
    // `fresh` must not exist; it is left in place only when something was kept.
    static Kept Copy(const std::filesystem::path& damaged, const std::filesystem::path& fresh);
    // "file:" URI of a path, so that names holding '?', '#' or '%' open the file they name.
    static std::string Uri(const std::filesystem::path& file, const char* parameters);
};
