// Stores tiles into a tile cache until killed (TileCacheTest): tile x of map
// MAP holds 20,000 bytes, each the low byte of x. Prints a line once the
// first tile is in.
#include "TileCache.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 64;
    vt::TileCache cache(QString::fromLocal8Bit(argv[1]), 1LL << 30);
    if (!cache.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(cache.error()));
        return 2;
    }
    for (int x = 0;; ++x) {
        cache.store({QString::fromLatin1(argv[2]), 20, x, 0}, {QByteArray(20000, char(x)), "\"e\"", {}, 0});
        if (x == 0) {
            std::puts("stored");
            std::fflush(stdout);
        }
    }
}
