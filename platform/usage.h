// The command line every program understands: `--help` (or `-h`) and `--version`.
//
// Contract of `usage_check(argc, argv, operands, version, text)`, called first in main:
//   - An argument "--help" or "-h" writes `text` (the usage line and what the program
//     does) on the standard output and ends the program with status 0; "--version"
//     writes "<program> (ZELM) <version>" and ends with status 0. Nothing else runs:
//     asking a program what it does never makes it do it.
//   - `operands` >= 0 is the most plain arguments the program takes; more, or any other
//     argument that begins with '-', are refused: "<program>: unknown argument ..." and
//     `text` on the standard error, status 2. `operands` < 0: the program reads its own
//     options, and only the two above are handled here.
//   - Otherwise it returns and the program goes on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void usage_check(int argc, char** argv, int operands, const char* version,
                        const char* text) {
    const char* name = argc > 0 && argv[0] ? std::strrchr(argv[0], '/') : nullptr;
    name = name ? name + 1 : (argc > 0 && argv[0] ? argv[0] : "program");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(text, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s (ZELM) %s\n", name, version);
            std::exit(0);
        }
    }
    if (operands < 0) return;
    int plain = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' || ++plain > operands) {
            std::fprintf(stderr, "%s: unknown argument '%s'\n", name, argv[i]);
            std::fputs(text, stderr);
            std::exit(2);
        }
    }
}
