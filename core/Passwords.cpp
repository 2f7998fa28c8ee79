/*
 * Makes and checks stored passwords with libsodium's Argon2id string form, lower-casing the text
 * first so that comparison ignores case, and wiping each lower-cased copy when it leaves scope.
 * PasswordMatches falls back to a plain text comparison for values kept in clear, which are told
 * apart from hashes by the "$argon2" prefix. The file also works out the wait before a login
 * check. It widens entity_pwd by rebuilding the entity table from the definition in the delivered
 * zlm.sql script.
 */
#include "core/Passwords.h"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "data/DeliveredFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaChange.h"
#include "platform/db/Unicode.h"

namespace zl {
namespace {

// libsodium's interactive limits: one hash or check takes a small fraction of a second.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

constexpr std::string_view kHashPrefix = "$argon2";

void RequireSodium() {
    // Raises unless libsodium is initialised. sodium_init may be called again after a first
    // success, so each hash or check can call this.
    if (sodium_init() < 0)
        throw std::runtime_error("The password library could not be started.");
}

// Wipes a copy of a password when it goes out of scope.
struct WipedText {
    std::string text;
    ~WipedText() { sodium_memzero(text.data(), text.size()); }
};

}  // namespace

std::string HashPassword(std::string_view password) {
    RequireSodium();
    const WipedText lower{db::ToLowerUtf8(password)};
    // crypto_pwhash_str writes a NUL-terminated string that fits this buffer, and it is copied
    // into the returned std::string.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, lower.text.data(), lower.text.size(), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("The password could not be stored: out of memory.");
    return hash;
}

bool IsPasswordHash(std::string_view stored) {
    return stored.starts_with(kHashPrefix);
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
    const WipedText lower{db::ToLowerUtf8(typed)};
    if (!IsPasswordHash(stored))
        return lower.text == db::ToLowerUtf8(stored);
    RequireSodium();
    const std::string hash(stored);  // libsodium reads it up to its terminating NUL
    return crypto_pwhash_str_verify(hash.c_str(), lower.text.data(), lower.text.size()) == 0;
}

int LoginDelaySeconds(int failuresInARow) {
    constexpr int kFreeTries = 3;
    constexpr int kLongestWait = 30;
    if (failuresInARow < kFreeTries)
        return 0;
    const int doublings = failuresInARow - kFreeTries;
    // Example: 3 failures give 1 second, 4 give 2, 7 give 16, and 8 or more give 30. The guard
    // keeps the shift small for large counts.
    return doublings >= 5 ? kLongestWait : std::min(kLongestWait, 1 << doublings);
}

db::TableDefinition DeliveredEntityTable() {
    const std::optional<std::string_view> script = data::DeliveredFile("zlm.sql");
    db::TableDefinition table{"entity", "", {}};
    // Each statement starts at a line beginning "CREATE " and runs to its next ";" or to the end
    // of the script. Its head, the text before "(", decides what it is.
    for (std::size_t at = 0; script && (at = script->find("\nCREATE ", at)) != std::string::npos;) {
        ++at;
        const std::string_view statement = script->substr(at, script->find(';', at) - at);
        const std::string_view head = statement.substr(0, statement.find('('));
        // The exact head, trailing blank included, keeps out tables whose names merely start with
        // "entity".
        if (head == "CREATE TABLE entity ")
            table.create = statement;
        else if (head.starts_with("CREATE INDEX ") && head.ends_with(" ON entity "))
            table.indexes.emplace_back(statement);
    }
    if (table.create.empty())
        throw db::DbError("The delivered main database script defines no entity table.");
    return table;
}

bool WidenPasswordColumn(db::Connection& main) {
    int width = 0;
    {
        // A query for no row reads only the column's declared size. The block closes it before the
        // table is rebuilt.
        db::Query columns(&main);
        columns.SetSQL("select entity_pwd from entity where entity_id=0");
        columns.Open();
        width = columns.FieldByName("entity_pwd").Size();
    }
    if (width >= kStoredPasswordWidth)
        return false;
    try {
        // Made from this version's own definition: the texts a shared file holds are anyone's.
        db::RebuildTable(main, DeliveredEntityTable());
    } catch (const std::exception& e) {
        throw db::DbError(std::string("The password column of the main database could not be "
                                      "widened for stored password hashes: ") +
                          e.what());
    }
    return true;
}

}  // namespace zl
