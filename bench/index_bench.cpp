// Index files against SQLite and LMDB on the same keys, same machine, same run:
// building by insertion, exact finds, and a full step-through in key order, for N from
// 1,000 through 23,000 (the database's limit) to 10,000,000 keys, so that the growth of
// each cost shows. After the usual table, a second one gives our time over SQLite's and
// over LMDB's for each operation and size.
//
// SQLite gets a table (key TEXT, recno INTEGER) with an index on (key, recno), so that
// finds and the step-through read the index alone as ours do, one transaction
// for the whole build and one read transaction for each batch of finds, synchronous=OFF
// (the index library's flush does not sync either) and its default page cache. LMDB gets
// one database of key and record number, one write transaction for the build, one read
// transaction for each batch of finds, without syncing. The index gets its 8-slot pool
// and the image of the file's blocks behind it.
#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "navdb/index.h"

namespace {

const std::string& bench_dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/zelm_index_bench_XXXXXX";
        char* p = mkdtemp(tmpl);
        if (p == nullptr) std::abort();
        return std::string(p);
    }();
    return dir;
}

// N distinct identifier-like keys of 1 to 5 characters over A-Z0-9, in a fixed random
// order (the order of insertion) and again in a second random order (the order of the
// finds).
struct key_set {
    std::vector<std::string> insert_order, find_order;
};

const key_set& keys(int n) {
    static std::map<int, key_set> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 rng(4711);
    // Spread the numbers over the 36^5 five-character keys, plus a few shorter ones.
    std::vector<uint32_t> codes;
    codes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) codes.push_back(uint32_t(i) * 2654435761u % 60466176u);
    key_set ks;
    for (uint32_t c : codes) {
        std::string k;
        int len = c % 11 == 0 ? 3 + int(c % 3) : 5;
        for (int i = 0; i < len; ++i, c /= 36) k += digits[c % 36];
        ks.insert_order.push_back(k);
    }
    std::sort(ks.insert_order.begin(), ks.insert_order.end());
    ks.insert_order.erase(std::unique(ks.insert_order.begin(), ks.insert_order.end()),
                          ks.insert_order.end());
    std::shuffle(ks.insert_order.begin(), ks.insert_order.end(), rng);
    ks.find_order = ks.insert_order;
    std::shuffle(ks.find_order.begin(), ks.find_order.end(), rng);
    return cache.emplace(n, std::move(ks)).first->second;
}

ix_entry make_entry(const std::string& key, int32_t recno) {
    ix_entry e{};
    e.recno = recno;
    std::snprintf(e.key, sizeof e.key, "%s", key.c_str());
    return e;
}

std::string ix_path(int n) {
    return bench_dir() + "/keys" + std::to_string(n) + ".ixx";
}
std::string db_path(int n) {
    return bench_dir() + "/keys" + std::to_string(n) + ".sqlite";
}
std::string lmdb_path(int n) {
    return bench_dir() + "/keys" + std::to_string(n) + ".lmdb";
}

void ix_build(const std::string& path, const std::vector<std::string>& ks) {
    ix_desc d;
    if (ix_create(path.c_str(), &d, 0) != 1) std::abort();
    for (size_t i = 0; i < ks.size(); ++i) {
        ix_entry e = make_entry(ks[i], int32_t(i));
        if (ix_add(&e, &d) != 1) std::abort();
    }
    ix_close(&d);
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
        std::abort();
    }
}

struct db_closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using db_handle = std::unique_ptr<sqlite3, db_closer>;
struct stmt_closer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using stmt_handle = std::unique_ptr<sqlite3_stmt, stmt_closer>;

db_handle db_open(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    exec(db, "PRAGMA synchronous=OFF");
    return db_handle(db);
}

stmt_handle prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    return stmt_handle(s);
}

void db_build(const std::string& path, const std::vector<std::string>& ks) {
    std::filesystem::remove(path);
    db_handle db = db_open(path);
    exec(db.get(), "CREATE TABLE t (key TEXT, recno INTEGER)");
    exec(db.get(), "CREATE INDEX t_key ON t (key, recno)");
    exec(db.get(), "BEGIN");
    stmt_handle ins = prepare(db.get(), "INSERT INTO t VALUES (?, ?)");
    for (size_t i = 0; i < ks.size(); ++i) {
        sqlite3_bind_text(ins.get(), 1, ks[i].data(), int(ks[i].size()), SQLITE_STATIC);
        sqlite3_bind_int(ins.get(), 2, int(i));
        if (sqlite3_step(ins.get()) != SQLITE_DONE) std::abort();
        sqlite3_reset(ins.get());
    }
    exec(db.get(), "COMMIT");
}

// An LMDB environment of one database, opened without syncing.
struct lmdb_env {
    MDB_env* env = nullptr;
    MDB_dbi dbi = 0;
    explicit lmdb_env(const std::string& path) {
        if (mdb_env_create(&env) != 0 || mdb_env_set_mapsize(env, size_t{8} << 30) != 0 ||
            mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOMETASYNC, 0644) != 0)
            std::abort();
        MDB_txn* txn = nullptr;
        if (mdb_txn_begin(env, nullptr, 0, &txn) != 0 || mdb_dbi_open(txn, nullptr, 0, &dbi) != 0 ||
            mdb_txn_commit(txn) != 0)
            std::abort();
    }
    ~lmdb_env() { mdb_env_close(env); }
    lmdb_env(const lmdb_env&) = delete;
    lmdb_env& operator=(const lmdb_env&) = delete;
};

MDB_val as_val(const std::string& k) {
    return MDB_val{k.size(), const_cast<char*>(k.data())};
}

void lmdb_build(const std::string& path, const std::vector<std::string>& ks) {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-lock");
    lmdb_env e(path);
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(e.env, nullptr, 0, &txn) != 0) std::abort();
    for (size_t i = 0; i < ks.size(); ++i) {
        int32_t recno = int32_t(i);
        MDB_val key = as_val(ks[i]), value{sizeof recno, &recno};
        if (mdb_put(txn, e.dbi, &key, &value, 0) != 0) std::abort();
    }
    if (mdb_txn_commit(txn) != 0) std::abort();
}

// --- build ---

void BM_build_zelm(benchmark::State& st) {
    const auto& ks = keys(int(st.range(0))).insert_order;
    for (auto _ : st) ix_build(ix_path(int(st.range(0))), ks);
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.size()));
}

void BM_build_sqlite(benchmark::State& st) {
    const auto& ks = keys(int(st.range(0))).insert_order;
    for (auto _ : st) db_build(db_path(int(st.range(0))), ks);
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.size()));
}

void BM_build_lmdb(benchmark::State& st) {
    const auto& ks = keys(int(st.range(0))).insert_order;
    for (auto _ : st) lmdb_build(lmdb_path(int(st.range(0))), ks);
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.size()));
}

// --- exact find: every key once per iteration, in random order ---

// A freshly built index of n keys, open.
void ix_open_built(int n, ix_desc* d) {
    ix_build(ix_path(n), keys(n).insert_order);
    if (ix_open(ix_path(n).c_str(), d, 0) != 1) std::abort();
}

// A freshly built database of n keys, open.
db_handle db_open_built(int n) {
    db_build(db_path(n), keys(n).insert_order);
    return db_open(db_path(n));
}

void BM_find_zelm(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    ix_desc d;
    ix_open_built(n, &d);
    // The entries to find are made beforehand, as the other engines get their keys.
    std::vector<ix_entry> wanted;
    for (const std::string& k : ks.find_order) wanted.push_back(make_entry(k, 0));
    for (auto _ : st) {
        for (const ix_entry& w : wanted) {
            ix_entry e = w;
            if (ix_find(&e, &d) != 1) std::abort();
            benchmark::DoNotOptimize(e.recno);
        }
    }
    ix_close(&d);
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.find_order.size()));
}

void BM_find_sqlite(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    db_handle db = db_open_built(n);
    stmt_handle q = prepare(db.get(), "SELECT recno FROM t WHERE key = ?");
    for (auto _ : st) {
        // One read transaction for the batch, so that no lookup pays for its own locking.
        exec(db.get(), "BEGIN");
        for (const std::string& k : ks.find_order) {
            sqlite3_bind_text(q.get(), 1, k.data(), int(k.size()), SQLITE_STATIC);
            if (sqlite3_step(q.get()) != SQLITE_ROW) std::abort();
            benchmark::DoNotOptimize(sqlite3_column_int(q.get(), 0));
            sqlite3_reset(q.get());
        }
        exec(db.get(), "COMMIT");
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.find_order.size()));
}

void BM_find_lmdb(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    lmdb_build(lmdb_path(n), ks.insert_order);
    lmdb_env e(lmdb_path(n));
    for (auto _ : st) {
        MDB_txn* txn = nullptr;
        if (mdb_txn_begin(e.env, nullptr, MDB_RDONLY, &txn) != 0) std::abort();
        for (const std::string& k : ks.find_order) {
            MDB_val key = as_val(k), value;
            if (mdb_get(txn, e.dbi, &key, &value) != 0) std::abort();
            benchmark::DoNotOptimize(*static_cast<const int32_t*>(value.mv_data));
        }
        mdb_txn_abort(txn);
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.find_order.size()));
}

// --- full step-through in key order ---

void BM_step_zelm(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    ix_desc d;
    ix_open_built(n, &d);
    for (auto _ : st) {
        ix_first(&d);
        ix_entry e;
        size_t count = 0;
        while (ix_next(&e, &d) == 1) ++count;
        if (count != ks.insert_order.size()) std::abort();
    }
    ix_close(&d);
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.insert_order.size()));
}

void BM_step_sqlite(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    db_handle db = db_open_built(n);
    stmt_handle q = prepare(db.get(), "SELECT key, recno FROM t ORDER BY key");
    for (auto _ : st) {
        size_t count = 0;
        while (sqlite3_step(q.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(q.get(), 0));
            ++count;
        }
        sqlite3_reset(q.get());
        if (count != ks.insert_order.size()) std::abort();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.insert_order.size()));
}

void BM_step_lmdb(benchmark::State& st) {
    const int n = int(st.range(0));
    const key_set& ks = keys(n);
    lmdb_build(lmdb_path(n), ks.insert_order);
    lmdb_env e(lmdb_path(n));
    for (auto _ : st) {
        MDB_txn* txn = nullptr;
        MDB_cursor* cursor = nullptr;
        if (mdb_txn_begin(e.env, nullptr, MDB_RDONLY, &txn) != 0 ||
            mdb_cursor_open(txn, e.dbi, &cursor) != 0)
            std::abort();
        MDB_val key, value;
        size_t count = 0;
        for (int rc = mdb_cursor_get(cursor, &key, &value, MDB_FIRST); rc == 0;
             rc = mdb_cursor_get(cursor, &key, &value, MDB_NEXT)) {
            benchmark::DoNotOptimize(key.mv_data);
            ++count;
        }
        mdb_cursor_close(cursor);
        mdb_txn_abort(txn);
        if (count != ks.insert_order.size()) std::abort();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ks.insert_order.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(23000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(
        benchmark::kMillisecond);
}

BENCHMARK(BM_build_zelm)->Apply(sizes);
BENCHMARK(BM_build_sqlite)->Apply(sizes);
BENCHMARK(BM_build_lmdb)->Apply(sizes);
BENCHMARK(BM_find_zelm)->Apply(sizes);
BENCHMARK(BM_find_sqlite)->Apply(sizes);
BENCHMARK(BM_find_lmdb)->Apply(sizes);
BENCHMARK(BM_step_zelm)->Apply(sizes);
BENCHMARK(BM_step_sqlite)->Apply(sizes);
BENCHMARK(BM_step_lmdb)->Apply(sizes);

// The console table, then our time over SQLite's and LMDB's for each operation and size.
void print_ratios(const bench_common::run_figures& figures) {
    // BM_<op>_<engine>/<n>: the times by operation and size, then by engine.
    std::map<std::pair<std::string, int>, std::map<std::string, double>> times;
    for (const auto& named : figures) {
        const bench_common::run_figure& f = named.second;
        const std::size_t cut = f.function.rfind('_');
        const std::string op = f.function.substr(3, cut - 3), engine = f.function.substr(cut + 1);
        times[{op, std::stoi(f.args)}][engine] = f.time;
    }
    std::printf("\n%-8s %9s %12s %12s %12s %13s %11s %9s\n", "op", "keys", "index (ms)",
                "sqlite (ms)", "lmdb (ms)", "index/sqlite", "index/lmdb", "ns/key");
    for (const auto& [key, t] : times) {
        auto z = t.find("zelm"), s = t.find("sqlite"), l = t.find("lmdb");
        if (z == t.end()) continue;
        auto ms = [&](auto it) { return it == t.end() ? 0.0 : it->second; };
        auto ratio = [&](auto it) { return it == t.end() ? 0.0 : z->second / it->second; };
        std::printf("%-8s %9d %12.3f %12.3f %12.3f %13.2f %11.2f %9.1f\n", key.first.c_str(),
                    key.second, z->second, ms(s), ms(l), ratio(s), ratio(l),
                    z->second * 1e6 / key.second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int status = bench_common::run_with_ratios(argc, argv, print_ratios);
    std::filesystem::remove_all(bench_dir());
    return status;
}
