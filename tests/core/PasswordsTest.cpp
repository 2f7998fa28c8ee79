/*
 * Tests the password helpers, checking their results with libsodium directly: HashPassword makes a
 * salted argon2id hash of the lower-cased password, PasswordMatches compares typed text against
 * either a stored hash or an older clear value, and LoginDelaySeconds gives the wait after failed
 * logins. WidenPasswordColumn is tested on a main database built from the delivered script with
 * the password column narrowed to 20. Those tests snapshot the entity rows and the whole schema
 * before the call and compare them after it, for both success and failure.
 */
#include "core/Passwords.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/DeliveredFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "setup/Installer.h"
#include "tests/support/CoreFixture.h"

namespace zl {
namespace {

// Checks a hash with libsodium itself; 0 means the password matches.
bool SodiumVerifies(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

TEST(PasswordsTest, AHashIsASaltedArgon2idHashOfTheLowerCasedPassword) {
    const std::string hash = HashPassword("VelKran");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_LE(hash.size(), static_cast<std::size_t>(kStoredPasswordWidth));
    EXPECT_TRUE(SodiumVerifies(hash, "velkran"));
    // The mixed-case original fails, so lower-casing happens before hashing.
    EXPECT_FALSE(SodiumVerifies(hash, "VelKran"));
    EXPECT_NE(HashPassword("velkran"), HashPassword("velkran"));  // a salt of its own each time
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_FALSE(IsPasswordHash("velkran"));
}

TEST(PasswordsTest, TypedPasswordsMatchHashesAndClearValuesWithoutRegardToCase) {
    const std::string hash = HashPassword("Ölmühle 7");
    const struct {
        const char* typed;
        std::string stored;
        bool matches;
    } cases[] = {
        {"ÖLMÜHLE 7", hash, true},
        {"ölmühle 7", hash, true},
        {"ölmühle", hash, false},
        {"", hash, false},
        {"VELKRAN", "velkran", true},
        {"velkran", "VelKran", true},
        {"velkra", "velkran", false},
        {"velkran ", "velkran", false},
        {"", "", true},
        {"$argon2id$", "$argon2id$", false},
    };
    // Typed text is compared without regard to case against both hashes and clear values; a
    // trailing space still counts, an empty text matches only an empty clear value, and a stored
    // "$argon2id$" does not match even itself.
    for (const auto& c : cases)
        EXPECT_EQ(PasswordMatches(c.typed, c.stored), c.matches) << c.typed << " / " << c.stored;
}

// A login of an unknown name checks the hash of nobody's password: a cheaper one would answer
// sooner and tell that the name does not exist.
TEST(PasswordsTest, NobodysHashCostsWhatEveryStoredHashCosts) {
    const std::string stored = HashPassword("secret");
    const auto settings = [](std::string_view hash) {  // "$argon2id$v=19$m=...,t=...,p=..."
        // For "$argon2id$v=19$m=..,t=..,p=..$salt$hash", the inner rfind finds the '$' before the
        // hash, the outer one the '$' before the salt, leaving the algorithm and cost settings.
        return hash.substr(0, hash.rfind('$', hash.rfind('$') - 1));
    };
    EXPECT_EQ(settings(kNobodysPasswordHash), settings(stored));
    // Equal length as well as equal settings.
    EXPECT_EQ(kNobodysPasswordHash.size(), stored.size());
    EXPECT_FALSE(PasswordMatches("", kNobodysPasswordHash));
}

TEST(PasswordsTest, FailedTriesWaitOnlyFromTheFourthOnDoublingUpToHalfAMinute) {
    std::vector<int> waits;
    for (int failures = 0; failures <= 10; ++failures)
        waits.push_back(LoginDelaySeconds(failures));
    // From three failures on, the wait is 2^(failures - 3) seconds, capped at 30: 8 failures give
    // 32, cut to 30.
    EXPECT_EQ(waits, (std::vector<int>{0, 0, 0, 1, 2, 4, 8, 16, 30, 30, 30}));
    // Very large counts stay at the cap.
    EXPECT_EQ(LoginDelaySeconds(5000), 30);
}

// A main database made before passwords were hashed: entity_pwd 20 wide, the password in clear.
class PasswordColumnTest : public test::CoreFixture {
  protected:
    // The delivered script is edited to make the password column 20 wide, the existing main file
    // is deleted and a database is built from the edited script; row 800 holds a clear password,
    // and row 801 is its child with a quote in its name.
    PasswordColumnTest() {
        std::string script(*data::DeliveredFile("zlm.sql"));
        const std::string wide = "entity_pwd VARCHAR(255)";
        script.replace(script.find(wide), wide.size(), "entity_pwd VARCHAR(20)");
        ::unlink(folder.MainDb().c_str());
        setup::CreateDatabase(folder.MainDb(), script);
        ConnectAll();
        Exec(
            "insert into entity (entity_id, dimension_id, entity_username, entity_pwd, "
            "entity_name) values (800, 4, 'clerk', 'Secret', 'Lee')");
        Exec(
            "insert into entity (entity_id, dimension_id, parent_id, entity_name) values "
            "(801, 17, 800, 'O''Brien')");
    }

    std::string Declared() const {
        return Stored(folder.MainDb(),
                      "select type from pragma_table_info('entity') where name='entity_pwd'");
    }
    std::vector<std::vector<std::string>> Schema() const {
        return StoredRows(folder.MainDb(),
                          "select type, name, sql from sqlite_schema order by type, name");
    }
    std::vector<std::vector<std::string>> Entities() const {
        return StoredRows(folder.MainDb(), "select * from entity order by entity_id");
    }
};

TEST_F(PasswordColumnTest, WidensOnceKeepingEveryRowIndexAndView) {
    const auto rowsBefore = Entities();
    const auto schemaBefore = Schema();
    ASSERT_EQ(Declared(), "VARCHAR(20)");
    EXPECT_TRUE(WidenPasswordColumn(dm->zlmConn));
    EXPECT_EQ(Declared(), "VARCHAR(255)");
    EXPECT_EQ(Entities(), rowsBefore);
    auto schemaAfter = Schema();
    ASSERT_EQ(schemaAfter.size(), schemaBefore.size());
    for (std::size_t i = 0; i < schemaAfter.size(); ++i) {
        // The rebuilt entity table must match the delivered definition exactly, while every index
        // and view keeps its name and text.
        if (schemaAfter[i][1] == "entity")
            EXPECT_EQ(schemaAfter[i][2], DeliveredEntityTable().create);
        else
            EXPECT_EQ(schemaAfter[i], schemaBefore[i]);  // indexes and views as they were
    }
    // The brwSysUser view still answers after entity was rebuilt under it.
    EXPECT_EQ(Stored(folder.MainDb(), "select count(*) from brwSysUser"), "2");

    // A connection of its own, as the report server opens after start-up, stores a hash.
    db::Connection other;
    // A connection opened afterwards reads the new width from the file, and a full-length hash
    // posts without error.
    other.OpenLike(dm->zlmConn);
    db::Query q(&other);
    q.SetSQL("select * from entity where entity_id=800");
    q.Open();
    EXPECT_EQ(q.FieldByName("entity_pwd").Size(), 255);
    q.Edit();
    q.FieldByName("entity_pwd").SetAsString(HashPassword("secret"));
    EXPECT_NO_THROW(q.Post());

    const auto migrated = Schema();
    // A second call finds the column already wide, returns false and changes nothing.
    EXPECT_FALSE(WidenPasswordColumn(dm->zlmConn));
    EXPECT_EQ(Schema(), migrated);
}

TEST_F(PasswordColumnTest, AFailedWideningLeavesTheFileAsItWas) {
    // The name of an index taken: the rebuild fails after the table has been made again.
    Exec("drop index entity_by_parent");
    // A table taking the index's name makes the rebuild fail when it recreates the index, after
    // the new entity table already exists.
    Exec("create table entity_by_parent (x INTEGER)");
    const auto rowsBefore = Entities();
    const auto schemaBefore = Schema();
    EXPECT_THROW(WidenPasswordColumn(dm->zlmConn), db::DbError);
    // The whole widening is rolled back: no open transaction, the old width, the same rows and the
    // same schema.
    EXPECT_FALSE(dm->zlmConn.InTransaction());
    EXPECT_EQ(Declared(), "VARCHAR(20)");
    EXPECT_EQ(Entities(), rowsBefore);
    EXPECT_EQ(Schema(), schemaBefore);
}

TEST_F(PasswordColumnTest, AColumnOnlyTheFileDefinesKeepsItsValuesWhateverItsName) {
    // Made by hand, its name ending a bracketed name early.
    Exec("alter table entity add column \"x] , entity_name from entity --\" TEXT");
    Exec("update entity set \"x] , entity_name from entity --\"='kept'");
    // Columns that only the file defines are carried over by name, so a name holding a bracket, a
    // comma and a comment marker must still be quoted as one name; both rows keep its value.
    EXPECT_TRUE(WidenPasswordColumn(dm->zlmConn));
    EXPECT_EQ(Stored(folder.MainDb(),
                     "select group_concat([x]] , entity_name from entity --]) "
                     "from entity where entity_id in (800, 801)"),
              "kept,kept");
}

}  // namespace
}  // namespace zl
