// A fresh output folder for each generator test, and the process's current directory back as it
// was afterwards (a generation makes its folder the current directory).
#ifndef ORVKIT_TESTS_GENERATORS_GENERATOR_FIXTURE_H
#define ORVKIT_TESTS_GENERATORS_GENERATOR_FIXTURE_H

#include "converters/test_support.h"
#include "generators/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvkit::tools {

class GeneratorTest : public testing::Test {
protected:
    void SetUp() override { start_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(start_); }

    std::filesystem::path Out() const { return folder_.path() / "out"; }
    // Every file and folder below the output folder with its contents ("/" for a folder).
    std::map<std::string, std::string> Tree() const
    {
        std::map<std::string, std::string> tree;
        if (!std::filesystem::exists(Out()))
            return tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Out()))
            tree[std::filesystem::relative(entry.path(), Out()).generic_string()] =
                entry.is_directory() ? "/" : converters_test::ReadFile(entry.path());
        return tree;
    }
    static std::vector<std::string> Names(const std::map<std::string, std::string>& tree)
    {
        std::vector<std::string> names;
        for (const auto& [name, contents] : tree)
            names.push_back(name);
        return names;
    }

    orvtest::TempFolder folder_;
    std::filesystem::path start_;
};

}  // namespace orvkit::tools

#endif
