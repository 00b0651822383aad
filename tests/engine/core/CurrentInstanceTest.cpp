#include <gtest/gtest.h>

#include <optional>

#include "engine/core/CurrentInstance.h"

namespace {

struct Service {
    static Service* Current() { return engine::CurrentInstance<Service>::Get(); }
    engine::CurrentInstance<Service> current_{this};
};

// The newest living instance is current; when it goes, the one made before it is current again.
TEST(CurrentInstance, IsTheNewestLivingOneAndGivesWayToTheOneBefore) {
    EXPECT_EQ(Service::Current(), nullptr);
    Service outer;
    EXPECT_EQ(Service::Current(), &outer);
    {
        std::optional<Service> inner;
        inner.emplace();
        EXPECT_EQ(Service::Current(), &*inner);
        inner.reset();
        EXPECT_EQ(Service::Current(), &outer);
    }
}

}  // namespace
