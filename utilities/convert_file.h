// The run of a data-file converter (airconv31, airconv33, intconv31).
//
// Each converter shows its banner, asks for the input file name on the console, opens
// that file (found whatever the case of its name), creates its output in the current
// directory, converts every whole input record into one output record and reports the
// count, "Converted %d records.". A trailing partial record is ignored. An input that
// cannot be opened (or is no regular file), an output that cannot be created, an input
// that is the output file itself, a failed read and a failed write end the program
// abnormally (exit status 3) with the run-time library's error report. The output is
// written under a temporary name and renamed into place once it is whole and on the
// disk, so a failed run leaves no output, or the previous one, behind.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "utilities/program_end.h"
#include "utilities/same_file.h"

struct conversion {
    const char* banner;         // shown first, as it stands
    const char* output_name;    // created in the current directory
    const char* open_failure;   // report when the output cannot be created
    const char* write_failure;  // report when the output cannot be written
    std::size_t input_size;     // bytes of one input record
    std::size_t output_size;    // bytes of one output record
    void (*convert)(const uint8_t* in, uint8_t* out);
};

// Reads one line from the console, without its line end.
inline std::string convert_read_line() {
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

inline int run_conversion(const conversion& c) {
    std::printf("%s", c.banner);
    std::printf("\nInput filename:  ");
    std::fflush(stdout);
    const std::string name = convert_read_line();

    std::FILE* in = file_open(name.c_str(), "rb");
    if (in == nullptr) {
        std::perror("UNABLE TO OPEN INPUT FILE");
        abnormal_end();
    }
    if (same_file(in, c.output_name)) {
        std::fprintf(stderr, "INPUT FILE IS %s ITSELF: %s\n", c.output_name,
                     "rename it before converting");
        abnormal_end();
    }
    file_replacement out;
    std::string error;
    if (!out.open(c.output_name, &error)) {
        std::perror(c.open_failure);
        abnormal_end();
    }

    std::vector<uint8_t> old_record(c.input_size), new_record(c.output_size);
    int count = 0;
    while (std::fread(old_record.data(), 1, c.input_size, in) == c.input_size) {
        c.convert(old_record.data(), new_record.data());
        if (std::fwrite(new_record.data(), 1, c.output_size, out.stream()) != c.output_size) {
            std::perror(c.write_failure);
            out.abandon();
            abnormal_end();
        }
        ++count;
    }
    // A read that fails (a directory given as the input, a disk error) is no end of
    // file: counting what was read so far would report a failure as success.
    if (std::ferror(in)) {
        std::perror("ERROR WHILE READING INPUT FILE");
        out.abandon();
        abnormal_end();
    }
    std::fclose(in);
    if (!out.commit(&error)) {
        std::fprintf(stderr, "%s: %s\n", c.write_failure, error.c_str());
        abnormal_end();
    }
    std::printf("Converted %d records.", count);
    return output_checked(0);
}
