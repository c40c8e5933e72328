// Writes the decoder's seed corpus: make_corpus DIR. Every run gives the same bytes.
#include <cstdio>
#include <fstream>

#include "CorpusSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    for (const corpus::Seed& seed : corpus::Seeds()) {
        // DIR must already exist, because opening an ofstream creates the file but no folders.
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.bytes.data()),
                   static_cast<std::streamsize>(seed.bytes.size()));
        // A failed open also ends up here, since writing to an unopened stream leaves it in error.
        // Seeds written earlier stay on disk.
        if (!file) {
            std::fprintf(stderr, "make_corpus: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
