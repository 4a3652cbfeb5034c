// tablepack --config <game.json> --in <data/tables/X.xml|csv> --out <resources>/Data/X.txt
#include <iostream>

#include "tablepack/TablePack.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tablepack::RunTablePack(args, std::cerr);
}
