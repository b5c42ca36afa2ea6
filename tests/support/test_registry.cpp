/*
 * Keeps a table from test names to runner functions, filled by static registrations, and starts
 * one entry chosen on the command line. add files each runner under its file's stem. run looks up
 * the first argument: on a miss it prints the known names and returns 2, and on a hit it calls the
 * runner with the arguments shifted by one.
 */
#include "test_registry.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace TestRegistry {
namespace {

std::map<std::string, Runner, std::less<>> &runners()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initializers find it ready whatever their order.
    static std::map<std::string, Runner, std::less<>> registered;
    return registered;
}

// "…/tests/models/tst_json_reader.cpp" -> "tst_json_reader"
std::string_view stem(std::string_view file)
{
    if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    return file.substr(0, file.find('.'));
}

} // namespace

bool add(const char *file, Runner runner)
{
    // A second file with the same stem leaves the first runner in place and yields false.
    return runners().emplace(std::string(stem(file)), runner).second;
}

int run(int argc, char **argv)
{
    const auto found = argc > 1 ? runners().find(std::string_view(argv[1])) : runners().end();
    if (found == runners().end()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test options]; its tests:\n", argv[0]);
        for (const auto &[name, runner] : runners())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees its own name as the program's and the rest as its options.
    argv[1] = argv[0];
    int testArgc = argc - 1;
    return found->second(testArgc, argv + 1);
}

} // namespace TestRegistry
