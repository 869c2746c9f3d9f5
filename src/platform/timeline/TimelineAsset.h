#pragma once
// Timeline assets: assets/timelines/<name>.json, loaded through Assets.
//
//   {"duration": 8,                                    optional; default: the end of the last clip or marker
//    "tracks": [{"type": "Activation", "name": "Shot", "binding": "Cutscenes/Intro",
//                "clips": [{"start": 0, "duration": 8, "easeIn": 0, "easeOut": 0, ...clip fields}]},
//               {"type": "Signal", "binding": "Cutscenes/Intro", "markers": [{"time": 4, "signal": "Boom"}]}]}
//
// A track's type is a registered track kind (TrackTypes); its clips carry that kind's clip fields. Clips of a
// track are listed by start time and may overlap only the clip before them: across an overlap the earlier
// clip's weight ramps down as the later one's ramps up (the two add up to 1). Bindings are paths of scene
// objects, from the roots of the scene that refers to the timeline; they are resolved when that scene is
// loaded (TimelineRef), so a wrong path is a load error naming the scene file, the object and the field.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/timeline/Playable.h"

namespace engine {

// What a clip holds; it makes the clip's node when the director builds the graph.
class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
    virtual Playable& createPlayable(PlayableGraph& graph, SceneObject* owner) = 0;
};

struct TimelineClip {
    float start = 0;
    float duration = 0;
    float easeIn = 0;
    float easeOut = 0;
    float blendIn = 0;   // overlap with the clip before, set at load
    float blendOut = 0;  // overlap with the clip after, set at load
    std::unique_ptr<PlayableAsset> asset;

    float end() const { return start + duration; }
    // In range: from its start up to, not including, its end.
    bool contains(float time) const { return time >= start && time < end(); }
    // The blend weight at `time`: 0 outside, ramps over the ease or blend at each end, else 1.
    float weightAt(float time) const;
};

struct SignalMarker {
    float time = 0;
    std::string signal;
};

// A track: its clips (or markers) and the object it is bound to.
class TrackAsset {
public:
    virtual ~TrackAsset() = default;

    std::string type;
    std::string name;
    std::string bindingPath;
    std::vector<TimelineClip> clips;
    std::vector<SignalMarker> markers;

    // The node that mixes the clips' nodes; the plain node when the track needs no mixing of its own.
    virtual Playable& createTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount);
    // "" when `binding` suits the track, otherwise what is wrong with it.
    virtual std::string checkBinding(SceneObject& binding) const { return {}; }
    // Playback went from `from` (excluded) to `to` (included): markers in between go to the binding.
    virtual void emitMarkers(float from, float to, SceneObject* binding) const {}
};

// The track kinds known by name, each with the clip type it holds (or markers instead of clips).
//   TrackTypes::global().add<SubtitleTrack, SubtitleClip>("SubtitleTrack");
class TrackTypes {
public:
    struct Type {
        std::string name;
        std::function<std::unique_ptr<TrackAsset>()> createTrack;
        std::function<std::unique_ptr<PlayableAsset>()> createClip;  // empty for marker tracks
        std::function<void*(PlayableAsset&)> clipSelf;
        TypeInfo clipFields;
    };

    static TrackTypes& global();
    template <class Track, class Clip> void add(std::string name);
    template <class Track> void addMarkerTrack(std::string name);
    const Type* find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<Type>> types_;
};

struct TimelineAsset {
    std::string name;
    float duration = 0;
    std::vector<std::unique_ptr<TrackAsset>> tracks;

    // Every problem of the file at once, as a std::runtime_error naming the file, track, clip and field.
    static std::shared_ptr<TimelineAsset> parse(const nlohmann::json& doc, std::string name, const std::string& file,
                                                Assets& assets);
    static std::shared_ptr<TimelineAsset> load(const std::string& name, Assets& assets);
};

// A timeline as a scene refers to it: the asset and, per track, the scene object it is bound to.
struct TimelineRef {
    AssetRef<TimelineAsset> asset;
    std::vector<Ref<SceneObject>> bindings;
    explicit operator bool() const { return static_cast<bool>(asset); }
};

// Scene data: the timeline's name (or null). Each track's binding path is resolved with the scene's other
// references; the problem is reported at "<field>.tracks[i].binding".
template <>
struct Codec<TimelineRef> {
    static std::string label() { return "timeline"; }
    static void read(TimelineRef& out, const json& v, ReadContext& ctx);
};

template <class Track, class Clip>
void TrackTypes::add(std::string name) {
    static_assert(std::is_base_of_v<TrackAsset, Track> && std::is_base_of_v<PlayableAsset, Clip>);
    if (find(name)) return;
    auto type = std::make_unique<Type>(Type{name, [] { return std::unique_ptr<TrackAsset>(std::make_unique<Track>()); },
                                            [] { return std::unique_ptr<PlayableAsset>(std::make_unique<Clip>()); },
                                            [](PlayableAsset& c) -> void* { return static_cast<Clip*>(&c); },
                                            TypeInfo(name, typeid(Clip))});
    if constexpr (Described<Clip>) {
        TypeBuilder<Clip> builder(type->clipFields);
        Clip::describe(builder);
    }
    types_.push_back(std::move(type));
}

template <class Track>
void TrackTypes::addMarkerTrack(std::string name) {
    static_assert(std::is_base_of_v<TrackAsset, Track>);
    if (find(name)) return;
    types_.push_back(std::make_unique<Type>(
        Type{name, [] { return std::unique_ptr<TrackAsset>(std::make_unique<Track>()); }, {}, {}, TypeInfo(name, typeid(Track))}));
}

}  // namespace engine
