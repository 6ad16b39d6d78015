#include "png_reading.h"

#include <cstdio>
#include <fstream>

bool pythonAvailable() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

RgbImage readPng(const std::string& path) {
    RgbImage image;
    const std::string command = "python3 '" AMORI_PIXEL_TESTS "/read_png.py' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        image.problem = "cannot run python3";
        return image;
    }
    std::string out;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int status = pclose(pipe);
    int maxval = 0, used = 0;
    if (status != 0 || std::sscanf(out.c_str(), "P6\n%d %d\n%d\n%n", &image.width, &image.height, &maxval, &used) != 3 ||
        used == 0 || out.size() != static_cast<std::size_t>(used) + 3u * static_cast<std::size_t>(image.width * image.height)) {
        image.problem = out.substr(0, 300);
        if (image.problem.empty()) image.problem = "read_png.py failed";
        return image;
    }
    image.rgb.assign(out.begin() + used, out.end());
    return image;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
