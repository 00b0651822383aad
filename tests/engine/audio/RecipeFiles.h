#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder for the recipe files one test writes, of this process alone: the same test may be
// running in another build at the same moment.
class RecipeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            std::filesystem::temp_directory_path() / ("tocadiscos-recipes-" + std::to_string(::getpid()) +
                                                      "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Path(const std::string& name) const { return folder_ / (name + ".json"); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto file = Path(name);
        std::ofstream(file) << text;
        return file;
    }

  private:
    std::filesystem::path folder_;
};
