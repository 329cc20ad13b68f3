// Route entry driven by scripted keys on the sample database.
#include <gtest/gtest.h>

#include "entry_fixture.h"

namespace {

TEST_F(EntryTest, Explore) {
    key_script({KEY_F3}); line("SFO"); 
    try {
        enter_new_route();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << screen();
    }
    for (auto& s : route()) printf("%s ", s.c_str());
    printf("\n%s", screen().c_str());
}

}  // namespace
