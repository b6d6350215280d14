/*
 * Builds the whole database layout from one ordered list of SQL statements, run inside a single
 * transaction so a failed start leaves no half-built set of tables. The list can run at each
 * start: a table or index that already exists is skipped and its rows stay. That also means an
 * edited column in a CREATE TABLE text reaches new databases only; an existing table keeps its old
 * shape until a separate statement changes it. No foreign keys are declared, so the code that
 * writes and deletes rows must keep links such as account_id and entity_id consistent itself.
 */
#include "backend/Schema.h"

#include "backend/Storage.h"

namespace backend
{

namespace
{
// Plain types and constraints that PostgreSQL reads the same way.
constexpr const char* TABLES[] = {
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS definitions (kind TEXT NOT NULL, position INTEGER NOT NULL, row_text TEXT NOT NULL,"
    " PRIMARY KEY (kind, position))",
    "CREATE TABLE IF NOT EXISTS versions (mode TEXT NOT NULL, version TEXT NOT NULL, position INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS ingot_packs (id INTEGER PRIMARY KEY, ingots INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, nick TEXT NOT NULL,"
    " nick_lower TEXT NOT NULL UNIQUE, key_hash TEXT NOT NULL, hash_salt TEXT NOT NULL, client_salt TEXT NOT NULL,"
    " validated INTEGER NOT NULL DEFAULT 0, avatar INTEGER NOT NULL DEFAULT 1, current_ship INTEGER NOT NULL,"
    " global_xp INTEGER NOT NULL DEFAULT 0, ingots INTEGER NOT NULL DEFAULT 0, gold INTEGER NOT NULL DEFAULT 0,"
    " money_spent INTEGER NOT NULL DEFAULT 0, games INTEGER NOT NULL DEFAULT 0,"
    " online_games INTEGER NOT NULL DEFAULT 0, solo_games INTEGER NOT NULL DEFAULT 0,"
    " gold_spent INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS solo_stats (account_id INTEGER PRIMARY KEY, time_passed INTEGER NOT NULL,"
    " kill_pirates INTEGER NOT NULL, kill_merchants INTEGER NOT NULL, kill_guards INTEGER NOT NULL,"
    " deaths INTEGER NOT NULL, cannons INTEGER NOT NULL, hits INTEGER NOT NULL, buildings INTEGER NOT NULL,"
    " casualties INTEGER NOT NULL, best_multiplier INTEGER NOT NULL, best_gold_run INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL,"
    " expires INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS codes (account_id INTEGER PRIMARY KEY, code_hash TEXT NOT NULL,"
    " code_salt TEXT NOT NULL, expires INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS reset_grants (account_id INTEGER PRIMARY KEY, expires INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS rate_limits (bucket TEXT PRIMARY KEY, window_start INTEGER NOT NULL,"
    " hits INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY, email TEXT NOT NULL, subject TEXT NOT NULL,"
    " body TEXT NOT NULL, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS mails (id INTEGER PRIMARY KEY, to_account INTEGER NOT NULL,"
    " from_account INTEGER NOT NULL, subject TEXT NOT NULL, message TEXT NOT NULL, parent_id INTEGER NOT NULL,"
    " mail_type TEXT NOT NULL, entity_id INTEGER NOT NULL, is_read INTEGER NOT NULL DEFAULT 0,"
    " erased INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS friend_requests (from_account INTEGER NOT NULL, to_account INTEGER NOT NULL,"
    " created INTEGER NOT NULL, PRIMARY KEY (from_account, to_account))",
    "CREATE TABLE IF NOT EXISTS friendships (account_id INTEGER NOT NULL, friend_id INTEGER NOT NULL,"
    " PRIMARY KEY (account_id, friend_id))",
    "CREATE TABLE IF NOT EXISTS presence (account_id INTEGER PRIMARY KEY, online INTEGER NOT NULL,"
    " region TEXT NOT NULL, room TEXT NOT NULL, mode TEXT NOT NULL, map TEXT NOT NULL, state TEXT NOT NULL,"
    " updated INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS owned_ships (account_id INTEGER NOT NULL, entity_id INTEGER NOT NULL,"
    " experience INTEGER NOT NULL DEFAULT 0, condition_of_use INTEGER NOT NULL DEFAULT 100,"
    " u1 INTEGER NOT NULL DEFAULT 0, u2 INTEGER NOT NULL DEFAULT 0, u3 INTEGER NOT NULL DEFAULT 0,"
    " u4 INTEGER NOT NULL DEFAULT 0, u5 INTEGER NOT NULL DEFAULT 0, u6 INTEGER NOT NULL DEFAULT 0,"
    " u7 INTEGER NOT NULL DEFAULT 0, u8 INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (account_id, entity_id))",
    "CREATE TABLE IF NOT EXISTS ship_items (account_id INTEGER NOT NULL, entity_id INTEGER NOT NULL,"
    " item_id INTEGER NOT NULL, item_count INTEGER NOT NULL, PRIMARY KEY (account_id, entity_id, item_id))",
    "CREATE TABLE IF NOT EXISTS transactions (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL,"
    " kind TEXT NOT NULL, ingots INTEGER NOT NULL, experience INTEGER NOT NULL, gold INTEGER NOT NULL,"
    " reference TEXT NOT NULL, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS highscores (id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
    " time_run INTEGER NOT NULL, category TEXT NOT NULL, created INTEGER NOT NULL)",
    // Ids of deleted accounts: never given out again, so nothing addressed to them reaches a stranger.
    "CREATE TABLE IF NOT EXISTS retired_accounts (id INTEGER PRIMARY KEY, retired INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS login_failures (email TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
    " window_start INTEGER NOT NULL, last_try INTEGER NOT NULL)",
    // When the owner's (account or guest address) last accepted run ended, in seconds.
    "CREATE TABLE IF NOT EXISTS result_clock (owner TEXT PRIMARY KEY, last_end INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id)",
    "DROP INDEX IF EXISTS highscores_by_score", // its order left a sort to do; the next one has none
    // The leaderboard's own order, so the top rows are read off the index with no sort.
    "CREATE INDEX IF NOT EXISTS highscores_top ON highscores (score DESC, time_run ASC, id ASC)",
    "CREATE INDEX IF NOT EXISTS mails_by_owner ON mails (to_account)",
};
} // namespace

// Hands back what the transaction reports, so a caller must treat false as a database without a
// usable layout. Running it again on a complete database changes no table: the CREATE statements
// find their objects present, and the DROP names an index that the list itself no longer creates.
bool Schema::Create(Storage& storage)
{
    // The callback's bool decides the outcome: true asks for the changes to be kept, false for all
    // of them to be dropped, including tables created earlier in the same pass.
    return storage.Transaction(
        [&]
        {
            // Array order is execution order. An index statement needs its table to exist, so
            // sessions, highscores and mails must come before the indexes on them; a new index
            // belongs after its table in the list. Execute yields an optional count of changed
            // rows, and the test asks only whether there is a value. A CREATE TABLE that changes
            // zero rows therefore still passes, and only a statement that fails stops the loop.
            for (const char* sql : TABLES)
                if (!storage.Execute(sql))
                    return false;
            // Reached only once the last statement has run, so success is never reported for a
            // partial list.
            return true;
        });
}

} // namespace backend
