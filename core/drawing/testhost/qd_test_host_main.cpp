// The test host program: runs the host script named first on the command line (or read from
// standard input) and prints every callback and failed expectation, or writes them to the file named
// second. Exit code 0; 1 when the script has an error or an expectation failed; 2 when a file cannot
// be read or written.
#include "qd_test_host.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    std::stringstream script;
    if (argc > 1) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        script << file.rdbuf();
    } else {
        script << std::cin.rdbuf();
    }
    const std::string out = qdhost::runScript(script.str());
    if (argc > 2) {
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out;
        if (!file)
            return 2;
    } else {
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    const bool failed = out.find("error: ") != std::string::npos || out.find("failed: ") != std::string::npos;
    return failed ? 1 : 0;
}
