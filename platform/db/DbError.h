// The error every routine of the dataset layer raises.
#pragma once

#include <stdexcept>

namespace zl::db {

class DbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A number assigned to a field lies outside the range set for its column.
class RangeError : public DbError {
  public:
    using DbError::DbError;
};

// The row being saved, or the row it belongs under, is no longer stored: another connection
// deleted it. Nothing was written.
class RecordDeleted : public DbError {
  public:
    RecordDeleted()
        : DbError("This record was deleted on another workstation; your changes were not saved.") {}
};

}  // namespace zl::db
