/*
 * Runs the settings store against real SQLite files to check typed values, defaults, durability,
 * competing connections and unreadable files. The shared fixture gives each test a fresh directory
 * and collects the store's warnings, so a test can close the store, open it again on the same file
 * and compare. Raw SQLite connections stand for other programs that hold locks or leave foreign
 * data. One test forks a writer and kills it to see that reported writes last. A parameterised
 * test and two more check that an unreadable file is moved aside and replaced by an empty store.
 */
#include "platform/settings/StoredSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Reads through stream buffer iterators, which keep whitespace and zero bytes. A file that cannot
// be opened gives an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the caller opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on `file` through a connection of its own, as another program would.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The directory exists after SetUp, but file_ is only a path until a test writes it or opens the
// store.
class TempDirTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "skyline-settings-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so dir_ must be taken from pattern
    // after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / StoredSettings::fileName;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<StoredSettings> open() {
    // The callback holds a pointer to the fixture, so a store must not outlive the test. Warnings
    // add up over all openings in one test.
    return StoredSettings::open(file_, [this](const std::string& message) { warnings_.push_back(message); });
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> warnings_;
};

using StoredSettingsTest = TempDirTest;

TEST_F(StoredSettingsTest, AbsentKeyOrOtherTypeGivesTheDefault) {
  auto store = open();
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getInt("missing", 7), 7);
  EXPECT_EQ(store->getFloat("missing"), 0.0f);
  EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->getString("missing"), "");
  EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->has("missing"));

  store->setInt("volume", 5);
  // A stored int is not converted: asking for it as another type gives the caller's default, as if
  // the key were absent.
  EXPECT_EQ(store->getFloat("volume", 2.5f), 2.5f);
  EXPECT_EQ(store->getString("volume", "fallback"), "fallback");

  // The last set decides the type, also after reopening.
  store->setString("volume", "loud");
  // The first pass reads the open store and the second reads what a reopened one finds in the
  // file.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->getInt("volume", 7), 7);
    EXPECT_EQ(store->getString("volume"), "loud");
    // Assigning open() directly would open the second connection while the first was still there.
    store.reset();
    store = open();
  }
}

TEST_F(StoredSettingsTest, ValuesRoundTripExactlyThroughReopen) {
  // The empty string and text with quotes are valid keys.
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"negative", -42}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 17}, {"it's a 'key'", 3}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"third", 1.0f / 3.0f},
      {"negative zero", -0.0f},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"\"double quoted\"", 16777217.0f}};
  // The keys and values that look like SQL must be stored as plain data. The string with a zero
  // byte needs its length of 3, or it would end after "a".
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"utf-8", "Grüße, 東京 🚀"},
      {"quotes", "it's \"quoted\"; DROP TABLE settings; --"},
      {"'); DROP TABLE settings; --", "key from outside"},
      {"embedded nul", std::string("a\0b", 3)}};

  auto store = open();
  for (const auto& [key, value] : ints) store->setInt(key, value);
  for (const auto& [key, value] : floats) store->setFloat(key, value);
  for (const auto& [key, value] : strings) store->setString(key, value);
  // A view without data must be stored as an empty string, not left out; the default "unset" below
  // tells the two apart.
  store->setString("null view", std::string_view());

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
    // The default 1 is not among the stored values, so a missing key cannot pass for a stored one.
    for (const auto& [key, value] : ints) EXPECT_EQ(store->getInt(key, 1), value) << key;
    for (const auto& [key, value] : floats) {
      // Compared as bits, because NaN is not equal to itself and -0.0 equals 0.0 under ==.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat(key, 1.0f)), std::bit_cast<std::uint32_t>(value)) << key;
    }
    for (const auto& [key, value] : strings) EXPECT_EQ(store->getString(key, "unset"), value) << key;
    EXPECT_EQ(store->getString("null view", "unset"), "");
    store.reset();
    store = open();
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoredSettingsTest, DeletesLastAcrossReopen) {
  auto store = open();
  store->setInt("a", 1);
  store->setFloat("b", 2.0f);
  store->setString("c", "3");
  store->deleteKey("a");
  // Deleting a key that was never set is not an error.
  store->deleteKey("never set");
  EXPECT_FALSE(store->has("a"));
  EXPECT_EQ(store->getInt("a", 9), 9);

  store.reset();
  store = open();
  EXPECT_FALSE(store->has("a"));
  EXPECT_TRUE(store->has("b"));
  EXPECT_TRUE(store->has("c"));

  store->deleteAll();
  EXPECT_FALSE(store->has("b"));
  store.reset();
  store = open();
  EXPECT_FALSE(store->has("b"));
  EXPECT_FALSE(store->has("c"));

  // The store must stay usable after deleteAll, in the same session and after reopening.
  store->setInt("d", 4);
  store.reset();
  EXPECT_EQ(open()->getInt("d"), 4);
}

TEST_F(StoredSettingsTest, WriteObserverSeesEverySuccessfulWrite) {
  auto store = open();
  // Set before the observer is attached, so this write is not reported, but the later deletion of
  // the key is.
  store->setInt("earlier", 1);
  std::vector<std::tuple<std::string, std::string, std::string>> seen;
  store->setWriteObserver([&](std::string_view key, std::string_view type, std::string_view value) {
    // The tuple copies the views into strings, so the record does not depend on how long the views
    // stay valid.
    seen.emplace_back(key, type, value);
  });

  store->setInt("lives", -3);
  store->setFloat("gamma", 0.1f);
  store->setString("hero", "Skyline");
  store->deleteKey("lives");
  store->deleteKey("absent");
  store->deleteAll();

  // Deleting the absent key reports nothing, and deleteAll reports each key still present by
  // itself. The float appears in its short form, 0.1, not as the longer decimal value of the
  // nearest float.
  EXPECT_THAT(seen, ElementsAre(std::tuple("lives", "int", "-3"), std::tuple("gamma", "float", "0.1"),
                                std::tuple("hero", "string", "Skyline"), std::tuple("lives", "deleted", ""),
                                std::tuple("earlier", "deleted", ""), std::tuple("gamma", "deleted", ""),
                                std::tuple("hero", "deleted", "")));
}

TEST_F(StoredSettingsTest, RejectedWriteThrowsAndChangesNothing) {
  // The short wait keeps the test quick, as each of the four refused writes below may use it up.
  auto store = StoredSettings::open(file_, {}, std::chrono::milliseconds(20));
  store->setInt("score", 1);
  bool observed = false;
  store->setWriteObserver([&](std::string_view, std::string_view, std::string_view) { observed = true; });

  // Another connection holding the write lock makes every write fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without having to change anything first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THAT([&] { store->setInt("score", 2); }, ThrowsMessage<std::runtime_error>(HasSubstr("locked")));
  EXPECT_THAT([&] { store->setString("name", "x"); }, ThrowsMessage<std::runtime_error>(HasSubstr("locked")));
  EXPECT_THAT([&] { store->deleteKey("score"); }, ThrowsMessage<std::runtime_error>(HasSubstr("locked")));
  EXPECT_THAT([&] { store->deleteAll(); }, ThrowsMessage<std::runtime_error>(HasSubstr("locked")));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Checked on the open store and again after reopening, so neither the values in use nor the file
  // may have taken a refused write.
  EXPECT_EQ(store->getInt("score"), 1);
  EXPECT_FALSE(store->has("name"));
  EXPECT_FALSE(observed);
  store.reset();
  EXPECT_EQ(open()->getInt("score"), 1);
}

// Two connections on one file (two copies of the game, or the game and a tool): a write waits while the
// other holds the file, and both copies' writes survive.
TEST_F(StoredSettingsTest, WritesWaitForAnotherConnectionAndBothCopiesWritesSurvive) {
  auto first = open();
  auto second = open();
  first->setInt("fromFirst", 1);
  second->setInt("fromSecond", 2);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Frees the lock after 300 ms while the main thread is already waiting in setString. The store's
  // default wait must be longer than that, or the write throws.
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_NO_THROW(first->setString("whileHeld", "waited"));
  // The thread uses the connection, so it must end before the connection is closed.
  holder.join();
  sqlite3_close(other);
  // The second store was open during the other writes and must still be able to add its own.
  EXPECT_NO_THROW(second->setFloat("afterwards", 0.5f));

  first.reset();
  second.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("fromFirst"), 1);
  EXPECT_EQ(reopened->getInt("fromSecond"), 2);
  EXPECT_EQ(reopened->getString("whileHeld"), "waited");
  EXPECT_FLOAT_EQ(reopened->getFloat("afterwards"), 0.5f);
}

TEST_F(StoredSettingsTest, SaveMovesEverythingIntoTheMainFile) {
  auto store = open();
  store->setInt("level", 7);
  store->setString("name", "rooftop");
  // The store stays open until the end of the test, so it is save and not closing that must empty
  // the log into the main file.
  store->save();

  // A copy of the main file alone, without the write-ahead log, must hold the values.
  fs::path copy = dir_ / "copy.db";
  fs::copy_file(file_, copy);
  auto copied = StoredSettings::open(copy);
  EXPECT_EQ(copied->getInt("level"), 7);
  EXPECT_EQ(copied->getString("name"), "rooftop");
}

TEST_F(StoredSettingsTest, CreatesMissingParentDirectories) {
  // Neither a nor b exists yet, so open must create both levels.
  fs::path file = dir_ / "a" / "b" / StoredSettings::fileName;
  auto store = StoredSettings::open(file);
  store->setInt("x", 1);
  EXPECT_EQ(store->path(), file);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(StoredSettingsTest, ThrowsWhenTheStoreCannotBeCreated) {
  writeBytes(dir_ / "plain-file", "x");
  fs::create_directory(dir_ / "a-directory");
  // In the first case the parent is a plain file, so no directory can be made there; in the second
  // the path itself is a directory.
  const std::pair<fs::path, std::string> cases[] = {
      {dir_ / "plain-file" / "settings.db", "cannot create directory " + (dir_ / "plain-file").string()},
      {dir_ / "a-directory", "cannot open " + (dir_ / "a-directory").string()}};
  for (const auto& c : cases) {
    EXPECT_THAT([&] { StoredSettings::open(c.first, [this](const std::string& m) { warnings_.push_back(m); }); },
                ThrowsMessage<std::runtime_error>(HasSubstr(c.second)));
  }
  // Failing to create a store is not treated as corruption: nothing is reported as moved aside,
  // and the directory keeps its name.
  EXPECT_TRUE(warnings_.empty());
  EXPECT_TRUE(fs::is_directory(dir_ / "a-directory"));
}

// Sets, restores on destruction.
class ScopedEnvironment {
public:
  // A null value removes the variable. Only the pointer to the name is kept, so the name must
  // outlive the object, as the literals used here do. The old value is copied because setenv may
  // invalidate what getenv returned.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // The optional keeps an unset variable apart from an empty one, so each is restored as it was.
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, perhaps over a later change.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoredSettingsDirectoryTest, FollowsXdgDataHomeOrFallsBackToHome) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const fs::path fromHome = "/home/tester/.local/share/skyline-guardian";
  // Built before defaultDirectory runs, because a later getpwuid call may overwrite the record
  // behind user.
  const fs::path fromPasswd = fs::path(user->pw_dir) / ".local/share/skyline-guardian";
  struct Case {
    const char* dataHome;
    const char* home;
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset. An empty HOME does too, and then the home
  // directory comes from the user database.
  const Case cases[] = {{"/data/xdg", "/home/tester", "/data/xdg/skyline-guardian"},
                        {nullptr, "/home/tester", fromHome},
                        {"", "/home/tester", fromHome},
                        {"relative/dir", "/home/tester", fromHome},
                        {nullptr, nullptr, fromPasswd},
                        {nullptr, "", fromPasswd}};
  for (const Case& c : cases) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(StoredSettings::defaultDirectory(), c.expected)
        << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

// Child process: writes until killed and reports each completed pair of sets with one line on `reportFd`.
[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd) {
  // No exception may leave this function, or the forked child would go on running the parent's
  // tests. _exit also skips the exit handlers and buffered output copied from the parent.
  try {
    auto store = StoredSettings::open(file);
    for (int i = 0; i < 1'000'000; ++i) {
      store->setInt("count " + std::to_string(i), i * 7);
      store->setString("text " + std::to_string(i), "value " + std::to_string(i));
      // The line goes out only after both sets have returned, so line number i promises that pair
      // i is stored.
      if (write(reportFd, "\n", 1) != 1) _exit(2);
    }
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

// Reads from `fd` until EOF or until `until` lines have been counted.
int countLines(int fd, int until = INT_MAX) {
  int lines = 0;
  char buffer[256];
  ssize_t n = 0;
  while (lines < until && (n = read(fd, buffer, sizeof buffer)) > 0) {
    // Counts everything that was read, so the result can be greater than `until` when one read
    // brings several lines.
    lines += static_cast<int>(std::count(buffer, buffer + n, '\n'));
  }
  return lines;
}

TEST_F(StoredSettingsTest, EveryReportedWriteSurvivesSigkill) {
  constexpr int kReportsBeforeKill = 50;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    writeUntilKilled(file_, fds[1]);
  }
  // The parent must close its copy of the write end, or the second countLines would never see the
  // end of the pipe.
  close(fds[1]);
  // Waits for 50 reports, so the kill lands while the child is busy writing and has not closed its
  // store.
  int reported = countLines(fds[0], kReportsBeforeKill);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Lines the child wrote before it died count as well.
  reported += countLines(fds[0]);
  close(fds[0]);

  // Makes sure the child died from the signal; one that failed or finished would have exited with
  // a code.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped early, status " << status;
  ASSERT_GE(reported, kReportsBeforeKill);
  auto store = open();
  EXPECT_TRUE(warnings_.empty());
  // Only reported pairs are checked. The child may have stored one more pair, or half of one,
  // before it died.
  for (int i = 0; i < reported; ++i) {
    ASSERT_EQ(store->getInt("count " + std::to_string(i), -1), i * 7) << i << " of " << reported;
    ASSERT_EQ(store->getString("text " + std::to_string(i)), "value " + std::to_string(i)) << i << " of " << reported;
  }
}

// Each fixture writes a file that is not a readable store at `file` and returns its bytes.
std::string randomBytes(const fs::path& file) {
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
  writeBytes(file, bytes);
  return bytes;
}

std::string otherProgramsDatabase(const fs::path& file) {
  // This is a valid SQLite file, but its only table is not the store's, so it must be refused for
  // its content.
  runSql(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('p1', 10);");
  return readBytes(file);
}

std::string storeWithDamagedPage(const fs::path& file) {
  auto store = StoredSettings::open(file);
  store->setInt("a", 1);
  store->setString("b", "two");
  // The store is closed before its file is read, so that the bytes are complete and no connection
  // is open while they are overwritten.
  store.reset();
  std::string bytes = readBytes(file);
  // Page 2 holds the settings table; page 1 with the header and schema stays intact.
  std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\x5a');
  writeBytes(file, bytes);
  return bytes;
}

std::string storeWithUnreadableValue(const fs::path& file) {
  // The temporary store closes at the end of this line, before the second connection changes its
  // row.
  StoredSettings::open(file)->setInt("a", 1);
  // The row keeps its type but now holds text that cannot be read as an int, so the file is sound
  // for SQLite and wrong only for the store.
  runSql(file, "UPDATE settings SET value = 'not a number' WHERE key = 'a'");
  return readBytes(file);
}

// Pairs a label for the test name with the function that writes the file and returns its exact
// bytes.
struct UnreadableFile {
  const char* name;
  std::string (*write)(const fs::path& file);
};

// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const UnreadableFile& file, std::ostream* out) {
  *out << file.name;
}

class UnreadableFileTest : public TempDirTest, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableFileTest, IsMovedAsideAndReplacedByAFreshStore) {
  const std::string original = GetParam().write(file_);
  auto store = open();

  const fs::path aside = dir_ / "settings.db.corrupt-1";
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], AllOf(HasSubstr(file_.string()), HasSubstr(aside.string())));
  // The old file must survive byte for byte, so its owner can still recover it.
  EXPECT_EQ(readBytes(aside), original);
  // Two of the fixtures stored a key "a", and none of it may show up in the fresh store.
  EXPECT_FALSE(store->has("a"));
  store->setInt("fresh", 1);
  store.reset();
  EXPECT_EQ(open()->getInt("fresh"), 1);
  // Reopening the replacement adds no warning, so it is accepted as a proper store.
  EXPECT_EQ(warnings_.size(), 1u);
}

// The last argument takes each test's name from its label, which must therefore be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         ::testing::Values(UnreadableFile{"RandomBytes", randomBytes},
                                           UnreadableFile{"OtherProgramsDatabase", otherProgramsDatabase},
                                           UnreadableFile{"StoreWithDamagedPage", storeWithDamagedPage},
                                           UnreadableFile{"StoreWithUnreadableValue", storeWithUnreadableValue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsTest, EachCorruptionGetsTheNextFreeName) {
  writeBytes(file_, "first broken file");
  // Closes the fresh store at once, so the next line can overwrite its file with no connection
  // open.
  open().reset();
  writeBytes(file_, "second broken file");
  open().reset();

  EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-1"), "first broken file");
  EXPECT_EQ(readBytes(dir_ / "settings.db.corrupt-2"), "second broken file");
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_THAT(warnings_[1], HasSubstr((dir_ / "settings.db.corrupt-2").string()));
}

TEST_F(StoredSettingsTest, OtherProgramsWriteAheadLogMovesWithItsFile) {
  // Leave rows in the other program's log only, as after a crash of that program.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Normally the last connection to close copies the log into the main file and deletes it; this
  // setting keeps the log.
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL; CREATE TABLE scores (points INTEGER);"
                                "INSERT INTO scores VALUES (10), (20);", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(fs::exists(dir_ / "settings.db-wal"));

  open()->setInt("fresh", 1);
  EXPECT_EQ(warnings_.size(), 1u);
  // SQLite finds a log by the database's name plus "-wal", so the log has to take the new name
  // along with the file.
  EXPECT_TRUE(fs::exists(dir_ / "settings.db.corrupt-1-wal"));

  sqlite3* moved = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "settings.db.corrupt-1").c_str(), &moved), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(moved, "SELECT count(*) FROM scores", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // The table and both rows were written to the log, so the count is 2 only if SQLite can still
  // read it beside the moved file.
  EXPECT_EQ(sqlite3_column_int(count, 0), 2);
  sqlite3_finalize(count);
  sqlite3_close(moved);
}

}  // namespace
}  // namespace engine
