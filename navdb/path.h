// File paths and typed fields: path composition from override, default and
// base, identifier normalisation, and blank padding of character fields.
//
// Contract. build_path splits each of its three arguments into directory
// (everything up to and including the last '/'), name and extension (from
// the last '.' of the final component; a final component that starts with
// '.', such as ".ixx", is all extension; "." and ".." are directories).
// It starts from the base's components, fills each empty one from the
// default, then replaces each with the override's where the override has
// one. So an override directory must end in '/': "/data/nav/" puts a file in
// that directory, "/data/nav" makes "nav" the file name. No length limits.
// as_directory gives a directory name in that form, with or without its '/'
// as written; nav_files_dir is NAV_FILES so (an unset or empty variable is
// "", the current directory), the one place every program reads it from.
// The functions never fail and never write past the widths they are given.
#pragma once

#include <cstddef>
#include <string>

// The path composed from override, default and base (see above).
std::string build_path(const std::string& override_path, const std::string& default_path,
                       const std::string& base);

// `dir` ending in '/' ("" stays "", the current directory).
std::string as_directory(const std::string& dir);
// The NAV_FILES directory ending in '/', or "" when it is unset or empty.
std::string nav_files_dir();

// Normalises a typed text in place into a field of `width` characters: drops
// leading blanks, copies the rest up to its NUL, a newline or `width`
// characters, upper-cases a-z and pads with blanks to `width`. text is a
// NUL-terminated string in a buffer of at least `width` bytes; no terminator
// is written after the field. Gives 1, leaving text unchanged, when the text
// is empty, a newline or blank over the whole width; else 0.
int norm_field(char* text, std::size_t width);

// Pads a field with blanks from its first NUL (if any within the width) to
// the width; the field then has no terminator.
void blank_fill(char* field, std::size_t width);

// Copies text into a fixed character field, cut to the width and padded with
// blanks.
void field_set(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void field_set(char (&field)[N], const std::string& text) {
    field_set(field, N, text);
}
