// halvorn_icons: draws the app's icon for the desktop, at build time.
//   halvorn_icons OUT SIZE...  writes OUT/hicolor/SIZExSIZE/apps/halvorn.png for each size

#include <cstdio>
#include <filesystem>
#include <string>

#include "frame/app_icon.h"
#include "platform/render/picture.h"

// Sizes are handled in the order given, and the first failure ends the run with 1, leaving the
// icons already written in place. Too few arguments give 2.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: halvorn_icons OUT SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = out / "hicolor" / name / "apps" / "halvorn.png";
        // Makes the missing parent folders too, and accepts those that exist, so a repeated run
        // works.
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        const platform::SurfacePtr icon = DrawAppIcon(size);
        // The null test comes first, so SavePng never gets a null picture.
        if (!icon || !platform::SavePng(icon.get(), file.string(), &error)) {
            std::fprintf(stderr, "halvorn_icons: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
