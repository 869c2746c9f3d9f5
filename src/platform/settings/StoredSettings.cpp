#include "platform/settings/StoredSettings.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("SKGS"); a SQLite file without it belongs to some other program.
constexpr int kApplicationId = 0x534B4753;
constexpr int kSchemaVersion = 1;

// The type column holds the index of the value's alternative in StoredSettings::Value.
constexpr sqlite3_int64 kIntType = 0;
constexpr sqlite3_int64 kFloatType = 1;
constexpr sqlite3_int64 kStringType = 2;
constexpr const char* kTypeNames[] = {"int", "float", "string"};

// The file exists but does not hold a store we can read; open() moves it aside and starts afresh.
class NotAStore : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(sqlite3* db, const std::string& context) {
  std::string message = context + ": " + sqlite3_errmsg(db);
  int code = sqlite3_errcode(db) & 0xff;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    throw NotAStore(message);
  }
  throw std::runtime_error(message);
}

// `context` says what was being done, for the message; the SQL text would mean nothing to a player.
void exec(sqlite3* db, const std::string& sql, const std::string& context) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail(db, context);
  }
}

// Steps a query; true while it yields rows.
bool nextRow(sqlite3* db, sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc != SQLITE_DONE) {
    fail(db, sqlite3_sql(statement));
  }
  return false;
}

// Runs a write statement, which in autocommit mode is its own committed transaction. On false the error
// stays on the connection for fail().
bool execute(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

// Binds without copying: every statement is stepped and reset before its caller's text goes away.
void bindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL rather than an empty string.
  const char* data = text.data() != nullptr ? text.data() : "";
  if (sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
    fail(db, "cannot bind a setting of " + std::to_string(text.size()) + " bytes");
  }
}

std::string_view columnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return {text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

void createParentDirectories(const fs::path& file) {
  fs::path directory = file.parent_path();
  std::error_code error;
  if (!directory.empty() && !fs::create_directories(directory, error) && error) {
    throw std::runtime_error("cannot create directory " + directory.string() + ": " + error.message());
  }
}

fs::path withSuffix(fs::path file, const std::string& suffix) {
  file += suffix;
  return file;
}

fs::path firstFreeAsideName(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path aside = withSuffix(file, ".corrupt-" + std::to_string(n));
    if (!fs::exists(aside)) {
      return aside;
    }
  }
}

// Renames `file` to the first free "<file>.corrupt-<N>" and returns the new name.
fs::path moveAside(const fs::path& file) {
  fs::path aside = firstFreeAsideName(file);
  fs::rename(file, aside);
  // Leftover logs hold part of the moved file's contents, and SQLite would delete or replay them next to the
  // fresh store, so they move with it. The shared-memory index is rebuilt from them and can go.
  for (const char* log : {"-wal", "-journal"}) {
    if (fs::exists(withSuffix(file, log))) {
      fs::rename(withSuffix(file, log), withSuffix(aside, log));
    }
  }
  fs::remove(withSuffix(file, "-shm"));
  return aside;
}

fs::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  throw std::runtime_error("cannot find the home directory: HOME is unset and the user has no passwd entry");
}

std::string formatValue(int value) {
  return std::to_string(value);
}

std::string formatValue(float value) {
  char buffer[32];
  // Shortest text that reads back as the same float.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

const std::string& formatValue(const std::string& value) {
  return value;
}

}  // namespace

void StoredSettings::CloseDatabase::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

void StoredSettings::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<StoredSettings> StoredSettings::open(const fs::path& file, Warn warn,
                                                     std::chrono::milliseconds busyTimeout) {
  createParentDirectories(file);
  try {
    return std::unique_ptr<StoredSettings>(new StoredSettings(file, busyTimeout));
  } catch (const NotAStore& error) {
    fs::path aside = moveAside(file);
    if (warn) {
      warn(file.string() + " is not a readable settings store (" + error.what() + "); moved it to " +
           aside.string() + " and started a fresh store");
    }
  }
  return std::unique_ptr<StoredSettings>(new StoredSettings(file, busyTimeout));
}

fs::path StoredSettings::defaultDirectory() {
  // Relative values are invalid for XDG_DATA_HOME and are ignored like an empty one.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / "skyline-guardian";
  }
  return homeDirectory() / ".local" / "share" / "skyline-guardian";
}

StoredSettings::StoredSettings(fs::path file, std::chrono::milliseconds busyTimeout) : path_(std::move(file)) {
  openDatabase(busyTimeout);
  // Until the file is known to be ours, closing must not write into it.
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (queryInt("PRAGMA page_count") == 0) {
    createSchema();
  } else {
    checkSchema();
    loadValues();
  }
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // In WAL mode a commit is in the log when the call returns, so a crash of the game loses nothing.
  // synchronous=NORMAL skips the fsync per commit; only an OS crash or power loss can drop the last commits.
  if (queryText("PRAGMA journal_mode = WAL") != "wal") {
    throw std::runtime_error("cannot switch " + path_.string() + " to write-ahead logging");
  }
  exec(db_.get(), "PRAGMA synchronous = NORMAL", "cannot set up " + path_.string());

  replace_ = prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
  delete_ = prepare("DELETE FROM settings WHERE key = ?1");
  deleteAll_ = prepare("DELETE FROM settings");
}

StoredSettings::~StoredSettings() = default;

void StoredSettings::openDatabase(std::chrono::milliseconds busyTimeout) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK) {
    fail(db, "cannot open " + path_.string());
  }
  // Another connection's write (a second copy of the game, a tool) holds the file for a moment: wait for it
  // rather than failing the write.
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  // SQLite falls back to read-only without telling; every write would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw std::runtime_error("cannot open " + path_.string() + " for writing");
  }
}

// One transaction, so a crash leaves either an empty file (set up again next time) or a complete store.
void StoredSettings::createSchema() {
  // IF NOT EXISTS: another connection may have set the store up since this one found the file empty.
  exec(db_.get(), "BEGIN IMMEDIATE;"
                  "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
                  "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
                  "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
                  "COMMIT;",
       "cannot set up the settings store in " + path_.string());
}

void StoredSettings::checkSchema() {
  if (queryInt("PRAGMA application_id") != kApplicationId || queryInt("PRAGMA user_version") != kSchemaVersion) {
    throw NotAStore("it is a database of another program or version");
  }
  // Finds damage anywhere in the file now rather than at some later write.
  if (std::string result = queryText("PRAGMA quick_check"); result != "ok") {
    throw NotAStore(result);
  }
}

StoredSettings::Statement StoredSettings::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
    fail(db_.get(), sql);
  }
  return Statement(statement);
}

long long StoredSettings::queryInt(const char* sql) {
  Statement query = prepare(sql);
  return nextRow(db_.get(), query.get()) ? sqlite3_column_int64(query.get(), 0) : 0;
}

std::string StoredSettings::queryText(const char* sql) {
  Statement query = prepare(sql);
  return nextRow(db_.get(), query.get()) ? std::string(columnText(query.get(), 0)) : std::string();
}

void StoredSettings::loadValues() {
  Statement select = prepare("SELECT key, type, value FROM settings");
  while (nextRow(db_.get(), select.get())) {
    std::string_view key = columnText(select.get(), 0);
    values_.emplace(key, readValue(select.get(), key));
  }
}

StoredSettings::Value StoredSettings::readValue(sqlite3_stmt* row, std::string_view key) {
  static_assert(std::is_same_v<std::variant_alternative_t<kIntType, Value>, int> &&
                std::is_same_v<std::variant_alternative_t<kFloatType, Value>, float> &&
                std::is_same_v<std::variant_alternative_t<kStringType, Value>, std::string>);
  sqlite3_int64 type = sqlite3_column_int64(row, 1);
  int storage = sqlite3_column_type(row, 2);
  if (type == kStringType && storage == SQLITE_TEXT) {
    return std::string(columnText(row, 2));
  }
  sqlite3_int64 number = sqlite3_column_int64(row, 2);
  if (storage == SQLITE_INTEGER && type == kIntType && number >= std::numeric_limits<int>::min() &&
      number <= std::numeric_limits<int>::max()) {
    return static_cast<int>(number);
  }
  if (storage == SQLITE_INTEGER && type == kFloatType && number >= 0 &&
      number <= std::numeric_limits<std::uint32_t>::max()) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(number));
  }
  throw NotAStore("the value of \"" + std::string(key) + "\" is unreadable");
}

template <typename T>
const T* StoredSettings::find(std::string_view key) const {
  auto entry = values_.find(key);
  return entry == values_.end() ? nullptr : std::get_if<T>(&entry->second);
}

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
  const int* value = find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) const {
  const float* value = find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = find<std::string>(key);
  return std::string(value != nullptr ? std::string_view(*value) : defaultValue);
}

bool StoredSettings::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void StoredSettings::setInt(std::string_view key, int value) {
  write(key, value);
}

void StoredSettings::setFloat(std::string_view key, float value) {
  write(key, value);
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void StoredSettings::write(std::string_view key, Value value) {
  sqlite3* db = db_.get();
  sqlite3_stmt* statement = replace_.get();
  bindText(db, statement, 1, key);
  sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(value.index()));
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int64(statement, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    // The bit pattern keeps every float exact, including NaN (SQLite stores a NaN REAL as NULL) and -0.
    sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
  } else {
    bindText(db, statement, 3, std::get<std::string>(value));
  }
  if (!execute(statement)) {
    fail(db, "cannot write setting \"" + std::string(key) + "\" to " + path_.string());
  }

  auto entry = values_.find(key);
  if (entry == values_.end()) {
    entry = values_.emplace(key, std::move(value)).first;
  } else {
    entry->second = std::move(value);
  }
  if (observer_) {
    std::visit([&](const auto& stored) { observer_(key, kTypeNames[entry->second.index()], formatValue(stored)); },
               entry->second);
  }
}

void StoredSettings::deleteKey(std::string_view key) {
  auto entry = values_.find(key);
  if (entry == values_.end()) {
    return;
  }
  bindText(db_.get(), delete_.get(), 1, key);
  if (!execute(delete_.get())) {
    fail(db_.get(), "cannot delete setting \"" + std::string(key) + "\" from " + path_.string());
  }
  values_.erase(entry);
  if (observer_) {
    observer_(key, "deleted", "");
  }
}

void StoredSettings::deleteAll() {
  if (!execute(deleteAll_.get())) {
    fail(db_.get(), "cannot delete the settings in " + path_.string());
  }
  auto removed = std::exchange(values_, {});
  if (observer_) {
    for (const auto& [key, value] : removed) {
      observer_(key, "deleted", "");
    }
  }
}

void StoredSettings::save() {
  if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
    fail(db_.get(), "cannot checkpoint " + path_.string());
  }
}

void StoredSettings::setWriteObserver(WriteObserver observer) {
  observer_ = std::move(observer);
}

const fs::path& StoredSettings::path() const {
  return path_;
}

}  // namespace engine
