// The phone page: a fixed table of files compiled into the program, served
// by exact name. Nothing is ever read from the file system.
#pragma once

#include <span>
#include <string_view>

struct PageFile {
    std::string_view path;  // as requested: "/", "/page.js"
    std::string_view type;  // its Content-Type
    std::string_view body;
};

std::span<const PageFile> pageFiles();
// The file at exactly this path, or nullptr.
const PageFile* findPageFile(std::string_view path);
