#pragma once

struct sqlite3;

// A piece of saved state that keeps tables of its own in the store's database file, beside
// the key-value entries (the local game services keep their achievements and scores so).
// The store hands it the open database: once when it is attached, to create and read its
// tables, and at every commit that has something to write, inside the store's own
// transaction, so its rows and the entries reach the file together or not at all.
class StoreTables {
  public:
    virtual ~StoreTables() = default;

    // Creates the tables when missing and reads them into memory; false when the file
    // cannot give them (the piece then keeps working in memory).
    virtual bool Load(sqlite3* db) = 0;
    // Something changed since the last successful commit.
    virtual bool HasChanges() const = 0;
    // Writes the changes inside the open transaction; false stops the commit.
    virtual bool Write(sqlite3* db) = 0;
    // The transaction with the changes committed: they are in the file now.
    virtual void Written() = 0;
    // The store is deleting everything it keeps (Store::DeleteAll): forget every row, and
    // empty the tables in the file at the next commit.
    virtual void DeleteAll() = 0;
};
