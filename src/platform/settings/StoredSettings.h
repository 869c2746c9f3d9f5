#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A persistent key-value store for ints, floats and strings, backed by one SQLite file.
// Every set or delete is committed before it returns; reads are served from memory.
// Each key holds one type at a time (the last set decides); reading it as another type gives the default.
// Not thread-safe.
class StoredSettings {
public:
  using Warn = std::function<void(const std::string&)>;
  // Receives every successful set or delete: the key, "int"/"float"/"string"/"deleted", and the value as text
  // ("" for a delete).
  using WriteObserver = std::function<void(std::string_view key, std::string_view type, std::string_view value)>;

  static constexpr const char* fileName = "settings.db";

  // Opens or creates the store at `file`, creating missing parent directories. An existing file that is not a
  // readable store is renamed to "<file>.corrupt-<N>" (first free N from 1), reported through `warn`, and
  // replaced by a fresh store. Throws std::runtime_error if the directory or the store cannot be created.
  // A write that finds the file held by another connection waits up to `busyTimeout` for it.
  static std::unique_ptr<StoredSettings> open(const std::filesystem::path& file, Warn warn = {},
                                              std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));
  // $XDG_DATA_HOME/skyline-guardian, or ~/.local/share/skyline-guardian when that is unset, empty or relative.
  static std::filesystem::path defaultDirectory();

  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;
  ~StoredSettings();

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  bool has(std::string_view key) const;

  // Writes throw std::runtime_error carrying SQLite's message when the database rejects them; the stored and
  // cached values are then unchanged.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Moves everything from the write-ahead log into the main file. Values are already durable without it.
  void save();

  void setWriteObserver(WriteObserver observer);
  const std::filesystem::path& path() const;

private:
  using Value = std::variant<int, float, std::string>;
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  StoredSettings(std::filesystem::path file, std::chrono::milliseconds busyTimeout);
  void openDatabase(std::chrono::milliseconds busyTimeout);
  void createSchema();
  void checkSchema();
  Statement prepare(const char* sql);
  long long queryInt(const char* sql);
  std::string queryText(const char* sql);
  void loadValues();
  static Value readValue(sqlite3_stmt* row, std::string_view key);
  void write(std::string_view key, Value value);
  template <typename T>
  const T* find(std::string_view key) const;

  std::filesystem::path path_;
  // Declared before the statements so they are finalized before the database closes.
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement replace_;
  Statement delete_;
  Statement deleteAll_;
  std::map<std::string, Value, std::less<>> values_;
  WriteObserver observer_;
};

}  // namespace engine
