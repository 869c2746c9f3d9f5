#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The box behind the subtitle line, on the subtitle object with its `line` as a child: it shows only with a
// line and fades with it. A cutscene keeps the subtitle object on from start to end, and the subtitle track
// leaves the line empty and transparent between its clips, where a box on its own would stand empty.
class SubtitleBox : public engine::Component {
public:
    engine::Ref<engine::Text> line;

    void awake() override;
    void lateUpdate() override;
    static void describe(engine::TypeBuilder<SubtitleBox>& t);

private:
    engine::Ref<engine::Image> box_;
    float boxAlpha_ = 1;
};

}  // namespace game
