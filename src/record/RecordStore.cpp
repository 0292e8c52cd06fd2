/*
 * Keeps a learning record in memory and mirrors it to one SQLite file. Connect opens the file,
 * checks it and loads it through ReadAll, handing a damaged one to Recover. Rows enter memory
 * through the Add methods, which refuse an id already held, so the same file can be read again or
 * merged without counting twice. A card's schedule is not taken from the file on trust: Reschedule
 * replays its reviews in time order and marks rows whose stored result differs as stale. New rows
 * wait in pending lists until WritePending puts them and the stale ones into one transaction, and
 * a failed write leaves them there for the next Flush.
 */
#include "record/RecordStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace {

// Executed at each successful connection, which IF NOT EXISTS makes harmless for tables already
// there. The text primary keys are what INSERT OR IGNORE relies on to drop a row that the file
// already has. The columns from stability to last_forgotten only cache the replay's result after
// that review.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reviews("
    " id TEXT PRIMARY KEY, player TEXT NOT NULL, symbol TEXT NOT NULL, answer TEXT NOT NULL,"
    " direction INTEGER NOT NULL, time_ms INTEGER NOT NULL, grade INTEGER NOT NULL, way INTEGER NOT NULL,"
    " response_ms INTEGER NOT NULL, tileset TEXT NOT NULL,"
    " stability REAL NOT NULL, difficulty REAL NOT NULL, due_ms INTEGER NOT NULL,"
    " last_review_ms INTEGER NOT NULL, reps INTEGER NOT NULL, lapses INTEGER NOT NULL,"
    " last_forgotten INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tallies("
    " id TEXT PRIMARY KEY, player TEXT NOT NULL, symbol TEXT NOT NULL, answer TEXT NOT NULL,"
    " direction INTEGER NOT NULL, time_ms INTEGER NOT NULL, shown INTEGER NOT NULL, matched INTEGER NOT NULL,"
    " missed INTEGER NOT NULL, hinted INTEGER NOT NULL, confused_symbol TEXT NOT NULL,"
    " confused_answer TEXT NOT NULL, confused INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS days("
    " id TEXT PRIMARY KEY, player TEXT NOT NULL, tileset TEXT NOT NULL, day INTEGER NOT NULL,"
    " reviews INTEGER NOT NULL, learned INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS marks(key TEXT PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS weights("
    " id TEXT PRIMARY KEY, player TEXT NOT NULL, direction INTEGER NOT NULL, time_ms INTEGER NOT NULL,"
    " weights TEXT NOT NULL);";

// The order is a contract with two places: ReadAll reads column n of this list at index n, because
// rowid takes index 0, and WritePending binds it as parameter n. For example grade, the seventh
// name, is read at index 7 and bound as ?7. Change all three together.
const char kReviewColumns[] =
    "id, player, symbol, answer, direction, time_ms, grade, way, response_ms, tileset, stability, difficulty, "
    "due_ms, last_review_ms, reps, lapses, last_forgotten";
const char kTallyColumns[] =
    "id, player, symbol, answer, direction, time_ms, shown, matched, missed, hinted, confused_symbol, "
    "confused_answer, confused";
const char kDayColumns[] = "id, player, tileset, day, reviews, learned";
const char kWeightColumns[] = "id, player, direction, time_ms, weights";

// Weights as stored: the 21 numbers in full precision, separated by spaces; "" for the defaults.
std::string WeightsText(const FsrsWeights* w) {
  // A null pointer becomes an empty text, which AddWeights takes as a return to the policy's own
  // weights.
  if (w == nullptr) return "";
  std::string text;
  char number[40];
  for (size_t i = 0; i < w->size(); ++i) {
    // 17 significant digits are enough for a double to come back bit for bit, so a replay after
    // reloading gives the same states as before.
    std::snprintf(number, sizeof number, "%.17g", (*w)[i]);
    text += (i > 0 ? " " : "") + std::string(number);
  }
  return text;
}

// Accepts exactly as many finite numbers as FsrsWeights holds, with nothing but spaces after them,
// and then clips them. On false, *out is untouched.
bool WeightsFromText(const std::string& text, FsrsWeights* out) {
  FsrsWeights w{};
  const char* at = text.c_str();
  for (size_t i = 0; i < w.size(); ++i) {
    char* end = nullptr;
    w[i] = std::strtod(at, &end);
    // strtod leaves end at its start when it finds no number, which is how a text with too few
    // numbers is noticed. It also accepts "nan" and "inf", so those need the separate finite
    // check.
    if (end == at || !std::isfinite(w[i])) return false;
    at = end;
  }
  while (*at == ' ') ++at;
  // Anything left over, such as one number too many, rejects the whole text.
  if (*at != 0) return false;
  *out = Fsrs::Clipped(w);
  return true;
}

// A prepared statement, finalized when it goes.
class Statement {
 public:
  // A failed prepare is remembered in code_ rather than thrown, so callers test Ok() before they
  // step or bind.
  Statement(sqlite3* db, const std::string& sql) { code_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same sqlite3_stmt twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return code_ == SQLITE_OK && stmt_ != nullptr; }
  int Code() const { return code_; }
  sqlite3_stmt* operator*() const { return stmt_; }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before the statement
  // runs. Parameter positions count from 1, unlike the column indexes, which count from 0.
  void Text(int at, const std::string& s) { sqlite3_bind_text(stmt_, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
  void Int(int at, int64_t v) { sqlite3_bind_int64(stmt_, at, v); }
  void Real(int at, double v) { sqlite3_bind_double(stmt_, at, v); }
  // Runs the statement to its end; SQLITE_DONE on success.
  int Run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    // Reset and cleared after failure too, so that the one statement can be bound again for the
    // next row without keeping values of the last. The code returned is that of the step.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_ERROR;
};

// SQL NULL gives an empty string. The text is fetched before its byte count, because fetching may
// convert the value and change its length; using the count keeps embedded zero bytes.
std::string ColumnText(sqlite3_stmt* stmt, int at) {
  const unsigned char* text = sqlite3_column_text(stmt, at);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(sqlite3_column_bytes(stmt, at)))
                         : std::string();
}

// Clamps instead of truncating: a stored 3000000000 becomes 2147483647, not a negative number.
int32_t ColumnInt32(sqlite3_stmt* stmt, int at) {
  const int64_t v = sqlite3_column_int64(stmt, at);
  return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
}

// Exact comparison of the doubles is intended: the same replay gives the same bits, and a tiny
// difference costs no more than one extra update of the row.
bool SameState(const ReviewState& a, const ReviewState& b) {
  return a.stability == b.stability && a.difficulty == b.difficulty && a.lastReview == b.lastReview &&
         a.due == b.due && a.reps == b.reps && a.lapses == b.lapses && a.lastForgotten == b.lastForgotten;
}

// Whether the code says the file is no database, or a damaged one.
bool IsDamage(int code) {
  // Extended result codes carry the primary code in their low byte: 779 (SQLITE_CORRUPT_INDEX) &
  // 0xFF is 11, SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exec(sqlite3* db, const char* sql, int* code = nullptr) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != nullptr) *code = rc;
  return rc == SQLITE_OK;
}

// Puts the file in write-ahead mode. Several processes opening a new file at once can find each other
// in the way without the busy wait being asked, so this waits by itself, up to `waitMs`.
bool UseWriteAhead(sqlite3* db, int waitMs, int* code) {
  // `code` must not be null here, since the loop reads the result from it. The time is checked
  // only after a failed attempt, so even a wait of 0 tries once; errors other than busy or locked
  // end the loop immediately.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (Exec(db, "PRAGMA journal_mode=WAL", code)) return true;
    if ((*code & 0xFF) != SQLITE_BUSY && (*code & 0xFF) != SQLITE_LOCKED) return false;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(waitMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// lstat does not follow links, so a symlink whose target is gone still counts as an existing name.
bool FileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A source that does not exist counts as copied and creates nothing, which lets Recover copy a
// "-wal" file without asking first whether there is one. On any other failure a partial target may
// remain, for the caller to remove.
bool CopyFile(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return errno == ENOENT;
  // The "x" makes opening fail when the target exists, so an earlier copy is never overwritten.
  std::FILE* out = std::fopen(to.c_str(), "wbx");
  if (out == nullptr) {
    std::fclose(in);
    return false;
  }
  char chunk[65536];
  bool ok = true;
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    if (std::fwrite(chunk, 1, n, out) != n) ok = false;
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  // The copy must have reached the disk before Recover empties the original; the buffer goes to
  // the system first, then the system's data to the disk.
  if (std::fflush(out) != 0 || fsync(fileno(out)) != 0) ok = false;
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

// Makes every missing folder of the path's folder.
void MakeFolders(const std::string& path) {
  // Starting at 1 skips the root's slash: "/a/b/c" makes "/a" and then "/a/b". Results are ignored
  // because an existing folder also fails mkdir; a folder that is really missing shows up when the
  // database is opened.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0755);
}

// The file the path names, through a symlink when it is one.
std::string RealFile(const std::string& path) {
  // SQLite's companion files are looked for beside the real file, so Recover needs the resolved
  // name. A path that cannot be resolved is returned as it came.
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The id breaks ties of the same millisecond, so that two machines holding the same reviews replay
// them in the same order, whatever order they were read in.
bool ByTimeThenId(const std::vector<ReviewEntry>& reviews, size_t a, size_t b) {
  if (reviews[a].timeMs != reviews[b].timeMs) return reviews[a].timeMs < reviews[b].timeMs;
  return reviews[a].id < reviews[b].id;
}
}  // namespace

// Tried in order: TESSORA_RECORD if not empty, XDG_DATA_HOME if it is an absolute path, then HOME,
// or the current folder without one. With XDG_DATA_HOME=/data the result is
// /data/tessora/record.sqlite3.
std::string DefaultRecordPath() {
  if (const char* overridden = std::getenv("TESSORA_RECORD"); overridden != nullptr && *overridden != '\0')
    return overridden;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/tessora/record.sqlite3";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/tessora/record.sqlite3";
}

// Two 64-bit random numbers as 32 hex digits, plus the closing zero, fill the 33 chars. Ids are
// random rather than counted so that records written on different machines can be merged without
// their rows clashing.
std::string RecordStore::NewId() {
  static std::mt19937_64 random = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  char id[33];
  std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return id;
}

RecordStore::~RecordStore() { Disconnect(); }

void RecordStore::Disconnect() {
  // The _v2 close tolerates statements that are not finalized yet: WritePending and Merge close
  // the connection while Statement objects are still in scope, and the last finalize then frees
  // it.
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreStatus RecordStore::Open(const std::string& path, const ReviewPolicy& policy, std::string* notice) {
  Disconnect();
  reviews_.clear();
  tallies_.clear();
  days_.clear();
  ids_.clear();
  cards_.clear();
  marks_.clear();
  stale_.clear();
  pendingReviews_.clear();
  pendingTallies_.clear();
  pendingDays_.clear();
  pendingMarks_.clear();
  path_ = path;
  policy_ = policy;
  // The pointer is borrowed for this call only. A recovery that starts from a later Flush finds it
  // null and writes no notice.
  notice_ = notice;
  const StoreStatus status = Connect();
  notice_ = nullptr;
  return status;
}

void RecordStore::SetBusyTimeoutMs(int ms) {
  busyMs_ = ms;
  if (db_ != nullptr) sqlite3_busy_timeout(db_, ms);
}

// Replays every card under the new policy but writes nothing itself; the changed rows become stale
// and go to the file with the next write.
void RecordStore::SetPolicy(const ReviewPolicy& policy) {
  policy_ = policy;
  for (auto& card : cards_) Reschedule(card.second);
}

// Turns the connection's last error into a status and lastError_. It asks db_ for details, so it
// has to run before Disconnect and before any further statement on the connection replaces them.
StoreStatus RecordStore::Failed(int code) {
  const int primary = code & 0xFF;
  const int system = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
  lastError_ = system;
  // Being locked is settled first, because WritePending keeps the connection open for this status
  // alone.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return StoreStatus::Locked;
  const int extended = db_ != nullptr ? sqlite3_extended_errcode(db_) : code;
  // A write that the system refused without saying why is, in practice, a disk that is full.
  const bool refusedWrite = primary == SQLITE_IOERR && system == 0 &&
                            (extended == SQLITE_IOERR_WRITE || extended == SQLITE_IOERR_FSYNC ||
                             extended == SQLITE_IOERR_TRUNCATE || extended == SQLITE_IOERR_SHORT_READ ||
                             extended == SQLITE_IOERR);
  if (primary == SQLITE_FULL || refusedWrite || system == ENOSPC || system == EDQUOT || system == EFBIG ||
      system == EIO) {
    lastError_ = ENOSPC;
    return StoreStatus::Full;
  }
  if (primary == SQLITE_READONLY || system == EACCES || system == EROFS || system == EPERM) {
    // SQLite can refuse a write without a system error; an errno is filled in so that lastError_
    // still has something to tell.
    if (lastError_ == 0) lastError_ = EACCES;
    return StoreStatus::ReadOnly;
  }
  if (lastError_ == 0) lastError_ = EIO;
  return StoreStatus::CannotOpen;
}

// Opens, checks and loads the file, then writes what is pending, so Ok means that memory and file
// were brought together. On failure db_ is null again unless the write met a lock, and the next
// Flush tries once more.
StoreStatus RecordStore::Connect() {
  if (db_ != nullptr) return StoreStatus::Ok;
  lastError_ = 0;
  struct stat link;
  // The name itself is examined before what it points to, which separates a path that does not
  // exist yet, and may be created, from a symlink whose target is gone. The latter is reported as
  // Dangling instead of starting an empty record at the target.
  if (lstat(path_.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      lastError_ = errno;
      return errno == EACCES ? StoreStatus::ReadOnly : StoreStatus::CannotOpen;
    }
    MakeFolders(path_);
  } else {
    struct stat target;
    if (stat(path_.c_str(), &target) != 0) {
      lastError_ = errno;
      return S_ISLNK(link.st_mode) && errno == ENOENT ? StoreStatus::Dangling : StoreStatus::CannotOpen;
    }
    if (!S_ISREG(target.st_mode)) {
      lastError_ = S_ISDIR(target.st_mode) ? EISDIR : ENODEV;
      return StoreStatus::NotAFile;
    }
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const StoreStatus status = Failed(rc);
    // sqlite3_open_v2 normally hands out a handle even when it fails, and that handle must be
    // closed too.
    Disconnect();
    return status;
  }
  sqlite3_busy_timeout(db_, busyMs_);
  bool damaged = false;
  {
    Statement check(db_, "PRAGMA quick_check");
    rc = check.Ok() ? sqlite3_step(*check) : check.Code();
    // quick_check answers with the single row "ok" for a sound file and with descriptions of
    // problems otherwise, so the first row decides.
    if (rc == SQLITE_ROW) {
      damaged = ColumnText(*check, 0) != "ok";
    } else if (IsDamage(rc)) {
      damaged = true;
    } else if (rc != SQLITE_DONE) {
      const StoreStatus status = Failed(rc);
      Disconnect();
      return status;
    }
  }
  if (damaged) return Recover();
  // Write-ahead mode stays with the file, but the synchronous setting belongs to the connection
  // and has to be given at each open.
  if (!UseWriteAhead(db_, busyMs_, &rc) || !Exec(db_, "PRAGMA synchronous=FULL", &rc) || !Exec(db_, kSchema, &rc)) {
    if (IsDamage(rc)) return Recover();
    const StoreStatus status = Failed(rc);
    // What the file holds is still read, so that the record shows what it holds.
    ReadAll(db_, false);
    Disconnect();
    return status;
  }
  // Rows read before the damage showed are already in memory; Recover reads again and the id check
  // keeps them single.
  if (!ReadAll(db_, false)) return Recover();
  return WritePending();
}

// Saves the readable rows in memory, copies the damaged file aside, empties the original and
// writes a fresh record into it. The order matters: the original is emptied only once both copies
// have succeeded.
StoreStatus RecordStore::Recover() {
  // Every row that can be read comes along, to be written into the fresh record; a damaged schema does
  // not stop the reading of the tables it still names.
  if (db_ != nullptr) {
    // With writable_schema on, SQLite tolerates errors in the schema that would otherwise stop
    // every query.
    Exec(db_, "PRAGMA writable_schema=ON");
    ReadAll(db_, false);
  }
  Disconnect();
  const std::string real = RealFile(path_);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path_ + ".damaged-" + stamp;
  // A second recovery within the same second finds the name taken and gets "-2", the next "-3".
  // The "-wal" name is checked as well, since both are needed for the copy.
  for (int n = 2; FileExists(aside) || FileExists(aside + "-wal"); ++n)
    aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
  if (!CopyFile(real, aside) || !CopyFile(real + "-wal", aside + "-wal")) {
    // Without a copy the damaged file stays as it is: nothing is written over it.
    lastError_ = errno != 0 ? errno : EIO;
    std::remove(aside.c_str());
    return errno == ENOSPC ? StoreStatus::Full : StoreStatus::CannotOpen;
  }
  if (!FileExists(aside + "-wal")) std::remove((aside + "-wal").c_str());
  // The old log and its index must not outlive the old content, or SQLite could apply them to the
  // fresh file.
  std::remove((real + "-wal").c_str());
  std::remove((real + "-shm").c_str());
  // Emptied in place, so that a symlink keeps pointing at the record.
  if (truncate(real.c_str(), 0) != 0) {
    lastError_ = errno;
    return StoreStatus::CannotOpen;
  }
  // The file is empty now, so rows it held before count as unwritten. A review already pending is
  // queued twice here, and INSERT OR IGNORE drops the second.
  for (size_t i = 0; i < reviews_.size(); ++i) pendingReviews_.push_back(i);
  pendingTallies_ = tallies_;
  for (size_t i = 0; i < days_.size(); ++i) pendingDays_.push_back(i);
  pendingMarks_.assign(marks_.begin(), marks_.end());
  // The queued reviews are inserted with their current state, so separate updates would be
  // redundant.
  stale_.clear();
  if (notice_ != nullptr) {
    *notice_ = "Your learning record \"" + path_ + "\" was damaged.  " + std::to_string(reviews_.size()) +
               " reviews could still be read and are kept in a fresh record; the damaged file was copied to \"" +
               aside + "\".";
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK || !UseWriteAhead(db_, busyMs_, &rc) ||
      !Exec(db_, "PRAGMA synchronous=FULL", &rc) || !Exec(db_, kSchema, &rc)) {
    const StoreStatus status = Failed(rc);
    Disconnect();
    return status;
  }
  sqlite3_busy_timeout(db_, busyMs_);
  return WritePending();
}

// Loads all tables of `db` into memory. With `pending` true the new rows are also queued for this
// record's own file, as Merge needs; with false they are taken as already written there. `added`
// counts rows not held before, over all tables. False means that something could not be read,
// though the rest was still taken.
bool RecordStore::ReadAll(sqlite3* db, bool pending, size_t* added) {
  bool whole = true;
  size_t taken = 0;
  std::vector<CardRecord*> touched;
  std::unordered_set<CardRecord*> touchedOnce;
  // Each table row by row in rowid order; past a row that cannot be read, the next readable one is
  // looked for further on, farther at each failure.
  const auto readTable = [&](const std::string& table, const char* columns, const auto& take) {
    int64_t after = 0;
    int64_t skip = 1;
    for (;;) {
      Statement query(db, "SELECT rowid, " + std::string(columns) + " FROM " + table +
                              " WHERE rowid > ?1 ORDER BY rowid");
      if (!query.Ok()) {
        // A table missing from an empty or older file holds nothing; any other failure is damage.
        if (sqlite3_errcode(db) != SQLITE_ERROR || IsDamage(sqlite3_extended_errcode(db))) whole = false;
        return;
      }
      query.Int(1, after);
      int rc;
      while ((rc = sqlite3_step(*query)) == SQLITE_ROW) {
        after = sqlite3_column_int64(*query, 0);
        // A readable row ends the search, so the next damaged place starts again with the smallest
        // step.
        skip = 1;
        if (take(*query)) ++taken;
      }
      if (rc == SQLITE_DONE) return;
      whole = false;
      // With row 10 read and each later attempt failing, `after` goes to 11, 13, 17, 25: doubling
      // crosses a large gap in few queries. The search ends once the step exceeds 2^40 or the
      // rowid would overflow.
      if (skip > (int64_t{1} << 40) || after > std::numeric_limits<int64_t>::max() - skip) return;
      after += skip;
      skip *= 2;
    }
  };
  readTable("reviews", kReviewColumns, [&](sqlite3_stmt* row) {
    ReviewEntry r;
    r.id = ColumnText(row, 1);
    r.card.player = ColumnText(row, 2);
    r.card.symbol = ColumnText(row, 3);
    r.card.answer = ColumnText(row, 4);
    // Only 1 means Write; any other stored number is read as Read.
    r.card.direction = sqlite3_column_int(row, 5) == 1 ? Direction::Write : Direction::Read;
    r.timeMs = sqlite3_column_int64(row, 6);
    r.grade = ColumnInt32(row, 7);
    r.way = static_cast<ReviewWay>(ColumnInt32(row, 8));
    r.responseMs = sqlite3_column_int64(row, 9);
    r.tileSet = ColumnText(row, 10);
    r.after.stability = sqlite3_column_double(row, 11);
    r.after.difficulty = sqlite3_column_double(row, 12);
    // The file keeps these times in milliseconds, the state in seconds: 90000 becomes 90.
    // WritePending multiplies by 1000 on the way back.
    r.after.due = sqlite3_column_int64(row, 13) / 1000;
    r.after.lastReview = sqlite3_column_int64(row, 14) / 1000;
    r.after.reps = ColumnInt32(row, 15);
    r.after.lapses = ColumnInt32(row, 16);
    r.after.lastForgotten = sqlite3_column_int(row, 17) != 0;
    CardRecord* card = AddReview(std::move(r), pending);
    if (card == nullptr) return false;
    // A card with many reviews is noted once and replayed once at the end. The noted pointers must
    // stay valid while further cards are added to cards_.
    if (touchedOnce.insert(card).second) touched.push_back(card);
    return true;
  });
  readTable("tallies", kTallyColumns, [&](sqlite3_stmt* row) {
    TallyEntry t;
    t.id = ColumnText(row, 1);
    t.card.player = ColumnText(row, 2);
    t.card.symbol = ColumnText(row, 3);
    t.card.answer = ColumnText(row, 4);
    t.card.direction = sqlite3_column_int(row, 5) == 1 ? Direction::Write : Direction::Read;
    t.timeMs = sqlite3_column_int64(row, 6);
    t.shown = ColumnInt32(row, 7);
    t.matched = ColumnInt32(row, 8);
    t.missed = ColumnInt32(row, 9);
    t.hinted = ColumnInt32(row, 10);
    t.confusedSymbol = ColumnText(row, 11);
    t.confusedAnswer = ColumnText(row, 12);
    t.confused = ColumnInt32(row, 13);
    return AddTally(t, pending);
  });
  readTable("days", kDayColumns, [&](sqlite3_stmt* row) {
    ImportedDay d;
    d.id = ColumnText(row, 1);
    d.player = ColumnText(row, 2);
    d.tileSet = ColumnText(row, 3);
    d.day = sqlite3_column_int64(row, 4);
    d.reviews = ColumnInt32(row, 5);
    d.learned = ColumnInt32(row, 6);
    return AddDay(d, pending);
  });
  readTable("marks", "key", [&](sqlite3_stmt* row) {
    const std::string key = ColumnText(row, 1);
    if (!marks_.insert(key).second) return false;
    if (pending) pendingMarks_.push_back(key);
    return true;
  });
  // Weights are read after the reviews, so no card may be replayed before this table is through;
  // otherwise it would be scheduled under the wrong weights.
  std::set<std::string> newWeights;
  readTable("weights", kWeightColumns, [&](sqlite3_stmt* row) {
    WeightsEntry w;
    w.id = ColumnText(row, 1);
    w.player = ColumnText(row, 2);
    w.direction = sqlite3_column_int(row, 3) == 1 ? Direction::Write : Direction::Read;
    w.timeMs = sqlite3_column_int64(row, 4);
    w.weights = ColumnText(row, 5);
    if (!AddWeights(w, pending)) return false;
    newWeights.insert(w.player);
    return true;
  });
  // A player's weights that changed reschedule every card of the player.
  for (auto& entry : cards_)
    if (newWeights.count(entry.first.player) != 0 && touchedOnce.insert(&entry.second).second)
      touched.push_back(&entry.second);
  for (CardRecord* card : touched) Reschedule(*card);
  if (added != nullptr) *added = taken;
  return whole;
}

// Returns null for an empty or known id. The card's list is left unsorted and its state outdated,
// so the caller has to call Reschedule on the returned card.
CardRecord* RecordStore::AddReview(ReviewEntry review, bool pending) {
  if (review.id.empty() || !ids_.insert(review.id).second) return nullptr;
  // Cards and pending lists refer to reviews by index, because the vector may move its elements
  // when it grows. Reviews are therefore only appended, never removed singly.
  const size_t at = reviews_.size();
  CardRecord& card = cards_[review.card];
  card.reviews.push_back(at);
  reviews_.push_back(std::move(review));
  if (pending) pendingReviews_.push_back(at);
  return &card;
}

bool RecordStore::AddTally(const TallyEntry& tally, bool pending) {
  // The prefix keeps the kinds of rows apart in the one set of ids, so a tally and a review may
  // carry the same id.
  if (tally.id.empty() || !ids_.insert("t:" + tally.id).second) return false;
  tallies_.push_back(tally);
  if (pending) pendingTallies_.push_back(tally);
  CardRecord& card = cards_[tally.card];
  const auto add = [](int32_t* count, int32_t n) {
    // The sum is made in 64 bits and then held between 0 and INT32_MAX: a count of 3 with -5 added
    // becomes 0, and a full count stays full instead of wrapping.
    const int64_t sum = static_cast<int64_t>(*count) + n;
    *count = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(INT32_MAX, sum)));
  };
  add(&card.shown, tally.shown);
  add(&card.matched, tally.matched);
  add(&card.missed, tally.missed);
  add(&card.hinted, tally.hinted);
  if (!tally.confusedSymbol.empty() && tally.confused != 0) {
    const auto other = std::make_pair(tally.confusedSymbol, tally.confusedAnswer);
    auto found = std::find_if(card.confusions.begin(), card.confusions.end(),
                              [&other](const auto& c) { return c.first == other; });
    // The first confusion with this pair starts at 0, so that the same clamped addition serves new
    // and known pairs.
    if (found == card.confusions.end()) {
      card.confusions.emplace_back(other, 0);
      found = card.confusions.end() - 1;
    }
    add(&found->second, tally.confused);
  }
  return true;
}

bool RecordStore::AddDay(const ImportedDay& day, bool pending) {
  if (day.id.empty() || !ids_.insert("d:" + day.id).second) return false;
  days_.push_back(day);
  if (pending) pendingDays_.push_back(days_.size() - 1);
  return true;
}

// Empty weights are a valid choice, meaning the policy's own; text that does not parse is refused.
// True means that the entry was new, not that it took effect: an older choice is still queued so
// that the file keeps it.
bool RecordStore::AddWeights(const WeightsEntry& entry, bool pending) {
  if (entry.id.empty() || !ids_.insert("w:" + entry.id).second) return false;
  FsrsWeights w{};
  if (!entry.weights.empty() && !WeightsFromText(entry.weights, &w)) return false;
  if (pending) pendingWeights_.push_back(entry);
  // The latest choice of a player and direction holds (ties: the larger id, the same on every machine).
  const auto key = std::make_pair(entry.player, entry.direction);
  // If time 100 with id "b" is held, an entry of time 100 with id "a" changes nothing, while one
  // with id "c" replaces it.
  auto held = weightsAt_.find(key);
  if (held != weightsAt_.end() &&
      (held->second.first > entry.timeMs || (held->second.first == entry.timeMs && held->second.second > entry.id)))
    return true;
  weightsAt_[key] = {entry.timeMs, entry.id};
  if (entry.weights.empty())
    weights_.erase(key);
  else
    weights_[key] = w;
  return true;
}

// Null when the player has no weights of their own in this direction. The pointer leads into
// weights_, so it should not be kept across a change of the weights.
const FsrsWeights* RecordStore::Weights(const std::string& player, Direction direction) const {
  auto found = weights_.find(std::make_pair(player, direction));
  return found != weights_.end() ? &found->second : nullptr;
}

// Starts from the general policy and replaces only the directions in which the player has weights.
ReviewPolicy RecordStore::PolicyFor(const std::string& player) const {
  ReviewPolicy policy = policy_;
  if (const FsrsWeights* w = Weights(player, Direction::Read)) policy.readWeights = *w;
  if (const FsrsWeights* w = Weights(player, Direction::Write)) policy.writeWeights = *w;
  return policy;
}

StoreStatus RecordStore::SetWeights(const std::string& player, Direction direction, const FsrsWeights* weights,
                                    int64_t timeMs) {
  WeightsEntry entry;
  entry.id = NewId();
  entry.player = player;
  entry.direction = direction;
  // A choice made now comes after every one held, even within the same millisecond or with the clock
  // set back.
  auto held = weightsAt_.find(std::make_pair(player, direction));
  // If the held choice has time 5000 and the clock says 4000, the entry is dated 5001; with 4000
  // AddWeights would let the old choice stand.
  entry.timeMs = held != weightsAt_.end() ? std::max(timeMs, held->second.first + 1) : timeMs;
  entry.weights = WeightsText(weights);
  AddWeights(entry, true);
  // Weights belong to one direction, so the player's cards in the other keep their schedule.
  for (auto& card : cards_)
    if (card.first.player == player && card.first.direction == direction) Reschedule(card.second);
  return Flush();
}

// Replays the card's whole history from an empty state, which makes a review merged in late count
// at its proper time. Each review's stored state is corrected along the way, and the last becomes
// the card's.
void RecordStore::Reschedule(CardRecord& card) {
  std::sort(card.reviews.begin(), card.reviews.end(),
            [this](size_t a, size_t b) { return ByTimeThenId(reviews_, a, b); });
  // All reviews of a card have the same player, so the first one tells whose weights apply.
  const ReviewPolicy policy = card.reviews.empty() ? policy_ : PolicyFor(reviews_[card.reviews[0]].card.player);
  Replayer replay(policy);
  ReviewState state;
  for (size_t at : card.reviews) {
    ReviewEntry& review = reviews_[at];
    state = replay.Next(review);
    // Unchanged rows stay out of stale_, so loading a record whose cached states are right leads
    // to no writing.
    if (SameState(review.after, state)) continue;
    review.after = state;
    stale_.insert(at);
  }
  card.state = state;
}

// Computes the state afresh as Reschedule does, but sorts a list of pointers instead of the card's
// own, and so changes neither the record nor the cached states. An unknown card gives the empty
// state.
ReviewState RecordStore::Replayed(const CardKey& key) const {
  const CardRecord* card = Card(key);
  if (card == nullptr) return ReviewState();
  std::vector<const ReviewEntry*> ordered;
  for (size_t at : card->reviews) ordered.push_back(&reviews_[at]);
  std::sort(ordered.begin(), ordered.end(), [](const ReviewEntry* a, const ReviewEntry* b) {
    return a->timeMs != b->timeMs ? a->timeMs < b->timeMs : a->id < b->id;
  });
  return ReplayCard(ordered, PolicyFor(key.player));
}

const CardRecord* RecordStore::Card(const CardKey& card) const {
  auto found = cards_.find(card);
  return found != cards_.end() ? &found->second : nullptr;
}

// Takes the entries into memory first and then writes, so after a failure they still count and
// wait for the next Flush. Entries without an id get one; entries whose id is already held are
// dropped silently.
StoreStatus RecordStore::Append(std::vector<ReviewEntry> reviews, std::vector<TallyEntry> tallies,
                                std::vector<ImportedDay> days) {
  std::vector<CardRecord*> touched;
  std::unordered_set<CardRecord*> touchedOnce;
  for (ReviewEntry& review : reviews) {
    if (review.id.empty()) review.id = NewId();
    CardRecord* card = AddReview(std::move(review), true);
    if (card != nullptr && touchedOnce.insert(card).second) touched.push_back(card);
  }
  // Done after all reviews are in, so a card graded several times is replayed once. Tallies and
  // days need no replay, since they do not enter the schedule.
  for (CardRecord* card : touched) Reschedule(*card);
  for (TallyEntry& tally : tallies) {
    if (tally.id.empty()) tally.id = NewId();
    AddTally(tally, true);
  }
  for (ImportedDay& day : days) {
    if (day.id.empty()) day.id = NewId();
    AddDay(day, true);
  }
  return Flush();
}

StoreStatus RecordStore::Mark(const std::string& key) {
  // A known key is not queued again, but the Flush still gives earlier pending rows their chance.
  if (marks_.insert(key).second) pendingMarks_.push_back(key);
  return Flush();
}

StoreStatus RecordStore::Flush() {
  if (db_ == nullptr) {
    const StoreStatus status = Connect();
    // After a successful Connect the pending rows are already written, and the call below finds
    // nothing to do.
    if (status != StoreStatus::Ok) return status;
  }
  return WritePending();
}

// Writes pending rows and stale states all together or not at all. Memory is left as it was on
// failure, so calling again repeats the same work.
StoreStatus RecordStore::WritePending() {
  if (!HasPending() && stale_.empty()) return StoreStatus::Ok;
  int rc = SQLITE_OK;
  const auto fail = [this](int code) {
    // The error is read before ROLLBACK, which would replace it with its own result.
    const StoreStatus status = Failed(code);
    Exec(db_, "ROLLBACK");
    // A file that went away or changed under us is opened afresh at the next write.
    if (status != StoreStatus::Locked) Disconnect();
    return status;
  };
  // IMMEDIATE takes the write lock at the start, so another writer is waited for here and not
  // halfway through the rows.
  if (!Exec(db_, "BEGIN IMMEDIATE", &rc)) return fail(rc);
  {
    Statement review(db_, "INSERT OR IGNORE INTO reviews(" + std::string(kReviewColumns) +
                              ") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17)");
    Statement cache(db_,
                    "UPDATE reviews SET stability=?2, difficulty=?3, due_ms=?4, last_review_ms=?5, reps=?6, "
                    "lapses=?7, last_forgotten=?8 WHERE id=?1");
    Statement tally(db_, "INSERT OR IGNORE INTO tallies(" + std::string(kTallyColumns) +
                             ") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
    Statement day(db_, "INSERT OR IGNORE INTO days(" + std::string(kDayColumns) + ") VALUES(?1,?2,?3,?4,?5,?6)");
    Statement mark(db_, "INSERT OR IGNORE INTO marks(key) VALUES(?1)");
    Statement weights(db_, "INSERT OR IGNORE INTO weights(" + std::string(kWeightColumns) + ") VALUES(?1,?2,?3,?4,?5)");
    for (const Statement* s : {&review, &cache, &tally, &day, &mark, &weights})
      if (!s->Ok()) return fail(s->Code());
    const auto bindState = [](Statement& s, int from, const ReviewState& a) {
      s.Real(from, a.stability);
      s.Real(from + 1, a.difficulty);
      s.Int(from + 2, a.due * 1000);
      s.Int(from + 3, a.lastReview * 1000);
      s.Int(from + 4, a.reps);
      s.Int(from + 5, a.lapses);
      s.Int(from + 6, a.lastForgotten ? 1 : 0);
    };
    // Reviews inserted below already carry their newest state. One that is also in stale_, as a
    // rescheduled new review is, needs no second write.
    std::unordered_set<size_t> inserted;
    for (size_t at : pendingReviews_) {
      const ReviewEntry& r = reviews_[at];
      inserted.insert(at);
      review.Text(1, r.id);
      review.Text(2, r.card.player);
      review.Text(3, r.card.symbol);
      review.Text(4, r.card.answer);
      // The enum's number goes into the file, where ReadAll expects 1 for Write.
      review.Int(5, static_cast<int64_t>(r.card.direction));
      review.Int(6, r.timeMs);
      review.Int(7, r.grade);
      review.Int(8, static_cast<int64_t>(r.way));
      review.Int(9, r.responseMs);
      review.Text(10, r.tileSet);
      bindState(review, 11, r.after);
      if ((rc = review.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (size_t at : stale_) {
      if (inserted.count(at) != 0) continue;
      cache.Text(1, reviews_[at].id);
      bindState(cache, 2, reviews_[at].after);
      if ((rc = cache.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (const TallyEntry& t : pendingTallies_) {
      tally.Text(1, t.id);
      tally.Text(2, t.card.player);
      tally.Text(3, t.card.symbol);
      tally.Text(4, t.card.answer);
      tally.Int(5, static_cast<int64_t>(t.card.direction));
      tally.Int(6, t.timeMs);
      tally.Int(7, t.shown);
      tally.Int(8, t.matched);
      tally.Int(9, t.missed);
      tally.Int(10, t.hinted);
      tally.Text(11, t.confusedSymbol);
      tally.Text(12, t.confusedAnswer);
      tally.Int(13, t.confused);
      if ((rc = tally.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (size_t at : pendingDays_) {
      const ImportedDay& d = days_[at];
      day.Text(1, d.id);
      day.Text(2, d.player);
      day.Text(3, d.tileSet);
      day.Int(4, d.day);
      day.Int(5, d.reviews);
      day.Int(6, d.learned);
      if ((rc = day.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (const std::string& key : pendingMarks_) {
      mark.Text(1, key);
      if ((rc = mark.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (const WeightsEntry& w : pendingWeights_) {
      weights.Text(1, w.id);
      weights.Text(2, w.player);
      weights.Int(3, static_cast<int64_t>(w.direction));
      weights.Int(4, w.timeMs);
      weights.Text(5, w.weights);
      if ((rc = weights.Run()) != SQLITE_DONE) return fail(rc);
    }
  }
  if (!Exec(db_, "COMMIT", &rc)) return fail(rc);
  // Only a successful COMMIT empties the lists; clearing them any earlier would lose the rows if
  // it failed.
  pendingReviews_.clear();
  pendingTallies_.clear();
  pendingDays_.clear();
  pendingMarks_.clear();
  pendingWeights_.clear();
  stale_.clear();
  lastError_ = 0;
  return StoreStatus::Ok;
}

// Takes over what another record has and this one lacks; the other file is opened read-only.
// `failure` is filled only when that file cannot be opened or queried, while trouble writing this
// record shows in the returned status, with the merged rows still pending.
StoreStatus RecordStore::Merge(const std::string& otherPath, size_t* added, std::string* failure) {
  if (added != nullptr) *added = 0;
  sqlite3* other = nullptr;
  int rc = sqlite3_open_v2(otherPath.c_str(), &other, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    if (failure != nullptr) *failure = sqlite3_errmsg(other);
    // The handle exists even after a failed open and supplies the message above, so it is closed
    // only after that.
    sqlite3_close_v2(other);
    return StoreStatus::CannotOpen;
  }
  sqlite3_busy_timeout(other, busyMs_);
  {
    // A file without a readable reviews table is turned away before anything is taken from it.
    Statement check(other, "SELECT count(*) FROM reviews");
    if (!check.Ok() || sqlite3_step(*check) != SQLITE_ROW) {
      if (failure != nullptr) *failure = sqlite3_errmsg(other);
      sqlite3_close_v2(other);
      return StoreStatus::CannotOpen;
    }
  }
  // What can be read is taken, a damaged file's readable rows too.
  ReadAll(other, true, added);
  sqlite3_close_v2(other);
  return Flush();
}
