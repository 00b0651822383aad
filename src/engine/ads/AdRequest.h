#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the game tells the ad provider about the ad it wants: a few keywords.
class AdRequest {
  public:
    AdRequest& AddKeyword(std::string keyword) {
        keywords_.push_back(std::move(keyword));
        return *this;
    }
    const std::vector<std::string>& Keywords() const { return keywords_; }

  private:
    std::vector<std::string> keywords_;
};

}  // namespace engine
