// Airway files written by a test: airways through records of the open database, each
// segment's fields given with its first fix, written as the planner reads them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "navdb/path.h"

// One fix of a fixture airway: the segment fields describe the segment to the next fix.
struct fixture_fix {
    const char* ident;
    int mea_fwd = 0;
    int mea_rev = 0;
    bool gap = false;
    int length = 10;
};

// Builds airway files whose fixes are records of the open database.
class airway_builder {
  public:
    airway_builder() {
        files.nodes.resize(1);
        files.pts.assign(AWY_PTS_ENTRIES, -1);
    }

    void airway(const char* name, const std::vector<fixture_fix>& fixes) {
        const int16_t header = static_cast<int16_t>(files.nodes.size());
        files.nodes.push_back(awy_header_node(name));
        for (std::size_t k = 0; k < fixes.size(); ++k) {
            awy_node n;
            char key[IDENT_LEN];
            field_set(key, fixes[k].ident);
            nav_record rec{};
            ASSERT_EQ(ap_find(rec, key), AP_FOUND) << fixes[k].ident;
            n.ptr = ap_current_ptr();
            n.position = static_cast<uint16_t>(k + 1);
            n.mea_fwd = static_cast<uint16_t>(fixes[k].mea_fwd);
            n.mea_rev = static_cast<uint16_t>(fixes[k].mea_rev);
            n.maa = 180;
            n.length = static_cast<uint16_t>(fixes[k].length);
            n.gap = fixes[k].gap;
            if (k + 1 == fixes.size()) n.flags |= AWY_FLAG_LAST;
            // Chain the new node behind the fix's earlier nodes.
            const int16_t index = static_cast<int16_t>(files.nodes.size());
            int16_t& head = files.pts[n.ptr];
            if (head == -1) {
                head = index;
            } else {
                int16_t at = head;
                while (files.nodes[at].next != -1) at = files.nodes[at].next;
                files.nodes[at].next = index;
            }
            files.nodes.push_back(n);
        }
        files.names.push_back(header);
    }

    // Writes the files into `dir`, the names sorted as the planner needs them.
    void write(const std::string& dir) {
        std::sort(files.names.begin(), files.names.end(), [this](int16_t a, int16_t b) {
            return std::memcmp(files.nodes[a].name, files.nodes[b].name, AWY_NAME_LEN) < 0;
        });
        std::string error;
        ASSERT_TRUE(awy_write_files(dir, files, &error)) << error;
    }

    awy_files files;
};
