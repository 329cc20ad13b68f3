// Writing the preferred-route files of an import beside the database.
//
// The files are encoded by the route-file codec and written, flushed and checked in a
// private temporary directory beside the destination before anything else is
// replaced; `commit` then renames each into place (over an existing file of the same
// name in any case, as the planner finds them). A failure before `commit` leaves the
// destination as it was; the temporary directory goes with the object.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "utilities/navimport/nasr_build.h"

class route_files_stage {
  public:
    // Throws import_failure, naming the file, when one cannot be written.
    route_files_stage(const std::vector<nasr_route_file>& files, const std::string& dir);
    ~route_files_stage();
    route_files_stage(const route_files_stage&) = delete;
    route_files_stage& operator=(const route_files_stage&) = delete;

    // Moves every file into the destination; throws import_failure on the first that
    // cannot be moved.
    void commit();

  private:
    std::filesystem::path dir_, tmp_;
    std::vector<std::string> names_;
};
