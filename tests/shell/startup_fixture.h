// The in-process start-up tests' fixture: the far-memory budget whole, the planner reset
// before and after, the program's exits thrown as program_exit, and the environment
// variables the test reads unset before and after, so that the runner's own cannot reach
// start-up. A test that starts up twice calls SetUp() again in between.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "planner/shell/planner_reset.h"
#include "platform/fatal.h"
#include "platform/memory.h"

class StartupFixture : public testing::Test {
  protected:
    explicit StartupFixture(std::initializer_list<const char*> variables) : variables_(variables) {}
    void SetUp() override {
        far_set_free(FAR_MEMORY_BUDGET);
        planner_reset();
        exit_throw_on(true);
        for (const char* name : variables_) ::unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : variables_) ::unsetenv(name);
        exit_throw_on(false);
        planner_reset();
    }

  private:
    std::vector<const char*> variables_;
};
