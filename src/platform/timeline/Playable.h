#pragma once
// The graph a timeline is played through: one mixer node per track with one input per clip, each node
// carrying a behaviour. The director builds it from the timeline asset and evaluates it at a time: every
// clip node in its range gets its per-frame step with its blend weight, then the track's mixer gets its
// step with the input weights set, so the mixer has the last word on what the bound object shows.
#include <memory>
#include <vector>

namespace engine {

class Playable;
class SceneObject;

// What one evaluation tells a node: its blend weight (a clip's ease and overlap ramp, 1 for a mixer), the
// time inside the clip (seconds from its start), the clip's length and the timeline's time.
struct FrameData {
    float weight = 1;
    float localTime = 0;
    float duration = 0;
    float time = 0;
};

// The code of a graph node. `binding` is the object the node's track is bound to, or null.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // Once, when the director has built the graph; behaviours look up what they need on the binding here.
    virtual void onGraphStart(Playable& node, SceneObject* binding) {}
    // A clip's range has been entered or left (mixers are not told).
    virtual void onBehaviourPlay(Playable& node, SceneObject* binding) {}
    virtual void onBehaviourPause(Playable& node, SceneObject* binding) {}
    virtual void processFrame(Playable& node, const FrameData& info, SceneObject* binding) {}
    // The director stopped or let go of the graph.
    virtual void onGraphStop(Playable& node, SceneObject* binding) {}
};

class Playable {
public:
    explicit Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount);

    PlayableBehaviour* behaviour() const { return behaviour_.get(); }
    template <class T> T* behaviour() const { return dynamic_cast<T*>(behaviour_.get()); }

    int inputCount() const { return static_cast<int>(inputs_.size()); }
    // The node connected at `port`, or null.
    Playable* input(int port) const { return inputs_[port].node; }
    float inputWeight(int port) const { return inputs_[port].weight; }
    void setInputWeight(int port, float weight) { inputs_[port].weight = weight; }
    void connectInput(int port, Playable& source) { inputs_[port].node = &source; }

    // Whether this node's clip is in range at the last evaluation.
    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }

private:
    struct Input {
        Playable* node = nullptr;
        float weight = 0;
    };
    std::unique_ptr<PlayableBehaviour> behaviour_;
    std::vector<Input> inputs_;
    bool playing_ = false;
};

// Owns the nodes of one built timeline.
class PlayableGraph {
public:
    template <class B>
    Playable& create(int inputCount = 0) {
        nodes_.push_back(std::make_unique<Playable>(std::make_unique<B>(), inputCount));
        return *nodes_.back();
    }
    std::size_t nodeCount() const { return nodes_.size(); }

private:
    std::vector<std::unique_ptr<Playable>> nodes_;
};

}  // namespace engine
