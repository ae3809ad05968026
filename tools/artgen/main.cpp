// suldane_artgen: draws the program's artwork.
//
//   suldane_artgen <repository> [<output directory>]
//
// Reads the image paths named in <repository>/assets and <repository>/tools/artgen/
// program_images.txt, draws one picture per path (portraits, splashes, weapons, talent and
// constellation icons, symbols) and writes them as small PNG files below the output directory
// (default <repository>/images). Files whose bytes are unchanged are left alone; PNG files there
// that no path names any more are removed. The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include <QFile>
#include <QGuiApplication>

#include "catalog.h"
#include "painting.h"
#include "png_writer.h"

namespace fs = std::filesystem;

namespace {

// Palette size and the least faithfulness (PSNR, dB) at which the palette form is kept.
struct Encoding {
    int colours;
    double minPsnr;
};

// The palettes are as small as the pictures allow without visible banding at their size.
Encoding encodingFor(artgen::ImageKind kind) {
    using artgen::ImageKind;
    switch (kind) {
        case ImageKind::talent:
        case ImageKind::constellation:
            return {32, 34.0};
        case ImageKind::splash:
            return {40, 34.0};
        case ImageKind::portrait:
        case ImageKind::weapon:
            return {48, 34.0};
        case ImageKind::appIcon:
            return {128, 34.0};
        default:
            return {64, 34.0};
    }
}

bool sameBytes(const fs::path& file, const QByteArray& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return existing.size() == static_cast<size_t>(bytes.size()) &&
           std::equal(existing.begin(), existing.end(), bytes.constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: suldane_artgen <repository> [<output directory>]\n";
        return 2;
    }
    const fs::path repo = argv[1];
    const fs::path out = argc == 3 ? fs::path(argv[2]) : repo / "images";

    std::vector<artgen::ImageJob> jobs;
    try {
        jobs = artgen::collectJobs(repo);
    } catch (const std::exception& e) {
        std::cerr << "suldane_artgen: " << e.what() << "\n";
        return 1;
    }
    artgen::chooseFont();

    std::set<fs::path> written;
    size_t totalBytes = 0, indexed = 0, changed = 0, placeholders = 0;
    for (const artgen::ImageJob& job : jobs) {
        const fs::path relative = fs::path(job.path).lexically_relative("images");
        if (relative.empty() || relative.native().starts_with("..")) {
            std::cerr << "suldane_artgen: path outside images/: " << job.path << "\n";
            return 1;
        }
        const fs::path target = out / relative;
        const Encoding encoding = encodingFor(job.kind);
        const artgen::EncodedImage encoded =
            artgen::encodePng(artgen::paint(job), encoding.colours, encoding.minPsnr);
        if (encoded.png.isEmpty()) {
            std::cerr << "suldane_artgen: could not encode " << job.path << "\n";
            return 1;
        }
        if (!sameBytes(target, encoded.png)) {
            fs::create_directories(target.parent_path());
            std::ofstream file(target, std::ios::binary | std::ios::trunc);
            file.write(encoded.png.constData(), encoded.png.size());
            if (!file) {
                std::cerr << "suldane_artgen: cannot write " << target << "\n";
                return 1;
            }
            ++changed;
        }
        written.insert(target.lexically_normal());
        totalBytes += static_cast<size_t>(encoded.png.size());
        indexed += encoded.indexed ? 1 : 0;
        if (job.kind == artgen::ImageKind::placeholder) {
            ++placeholders;
            std::cerr << "note: generic picture for " << job.path << "\n";
        }
    }

    size_t removed = 0;
    if (fs::exists(out)) {
        std::vector<fs::path> stale;
        for (const auto& item : fs::recursive_directory_iterator(out))
            if (item.is_regular_file() && item.path().extension() == ".png" &&
                !written.contains(item.path().lexically_normal()))
                stale.push_back(item.path());
        for (const fs::path& file : stale) {
            fs::remove(file);
            ++removed;
        }
    }

    std::printf("%zu images (%zu with a palette, %zu generic), %.2f MB; %zu written, %zu removed\n",
                jobs.size(), indexed, placeholders, totalBytes / 1048576.0, changed, removed);
    return 0;
}
