#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The lists the cross-promotion pages fill and read: the addresses of the other apps and the ones on
// display. The pages guard each list with its lock while they download.
class BundleIdList : public engine::Component {
public:
    inline static engine::Ref<BundleIdList> instance;
    std::mutex locker;
    std::mutex moreAppLocker;
    std::vector<std::string> urls;
    std::vector<std::string> onlyOnDisplay;

    void awake() override { instance = this; }

    static void describe(engine::TypeBuilder<BundleIdList>& t);
};

}  // namespace game
