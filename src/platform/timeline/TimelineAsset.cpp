/*
 * Reads timelines from JSON, checks them, and computes clip weights. `TimelineAsset::load` finds
 * the file and hands it to `parse`, where a TimelineReader fills the asset and gathers problems as
 * it goes, so one exception can report them all and a faulty timeline is never returned. Track
 * types come from the TrackTypes registry, which decides how clips are created and which fields
 * they have. The codec at the end reads a component's reference to a timeline and defers binding
 * its tracks to scene objects.
 */
#include "platform/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clip fields are plain values and assets: a timeline asset has no scene to point into.
class ClipReadContext : public ReadContext {
public:
    ClipReadContext(Assets& assets, std::vector<std::string>& problems) : assets_(assets), problems_(problems) {}
    // The prefix is whatever `field` holds at that moment, so the reader sets it before each field
    // is read.
    void error(const std::string& message) override { problems_.push_back(field + ": " + message); }
    void deferReference(std::string, std::function<std::string(SceneObject*)>) override {
        error("clips cannot refer to scene objects; bind the track instead");
    }
    void deferHook(EventHook&, const json&) override { error("clips cannot hold event hooks; use a signal track"); }
    Assets& assets() override { return assets_; }

private:
    Assets& assets_;
    std::vector<std::string>& problems_;
};

// Carries a `where` path such as "tracks[0].clips[2]" down through its methods, so that each
// problem names its place in the document. Most problems do not end the reading; only the part
// that cannot be understood is skipped.
class TimelineReader {
public:
    TimelineReader(TimelineAsset& timeline, Assets& assets) : t_(timeline), ctx_(assets, problems_) {}

    void read(const json& doc) {
        if (!doc.is_object()) return problem("", "a timeline must be a JSON object");
        for (auto& [key, value] : doc.items())
            if (key != "tracks" && key != "duration") problem(key, "unknown key of a timeline");
        const auto tracks = doc.find("tracks");
        if (tracks == doc.end() || !tracks->is_array()) return problem("tracks", "needs a list \"tracks\"");
        for (std::size_t i = 0; i < tracks->size(); ++i) readTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]");
        // Comes last because the default duration is worked out from the tracks just read.
        readDuration(doc);
    }

    const std::vector<std::string>& problems() const { return problems_; }

private:
    void problem(const std::string& where, const std::string& message) {
        problems_.push_back(where.empty() ? message : where + ": " + message);
    }

    // False means that `out` was left alone, so the caller's default stands. A missing key is not
    // reported here, a bad value is; callers that require the key add their own problem.
    bool number(const json& j, const char* key, float& out, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0) {
            problem(where + "." + key, "expected a number of seconds, 0 or more, got " + it->dump());
            return false;
        }
        out = it->get<float>();
        return true;
    }

    // A missing key and a value of the wrong kind both give an empty string, but only the second
    // is reported.
    std::string text(const json& j, const char* key, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return {};
        if (!it->is_string()) {
            problem(where + "." + key, std::string("expected string, got ") + jsonKindName(*it));
            return {};
        }
        return it->get<std::string>();
    }

    // `where` is taken by value because the track's name is added to it: "tracks[2]" becomes
    // "tracks[2] (Music)" in later messages.
    void readTrack(const json& j, std::string where) {
        if (!j.is_object()) return problem(where, "a track must be an object");
        const std::string typeName = text(j, "type", where);
        const TrackTypes::Type* type = TrackTypes::global().find(typeName);
        if (!type) return problem(where + ".type", "unknown track type \"" + typeName + "\"");
        std::unique_ptr<TrackAsset> track = type->createTrack();
        track->type = typeName;
        track->name = text(j, "name", where);
        track->bindingPath = text(j, "binding", where);
        if (!track->name.empty()) where += " (" + track->name + ")";
        for (auto& [key, value] : j.items())
            if (key != "type" && key != "name" && key != "binding" && key != "clips" && key != "markers")
                problem(where + "." + key, "unknown key of a track");
        // Whether the type can create clips decides which kind of track this is; the other kind's
        // list is reported as a problem.
        if (type->createClip)
            readClips(j, *type, *track, where);
        else
            readMarkers(j, *track, where);
        t_.tracks.push_back(std::move(track));
    }

    void readClips(const json& j, const TrackTypes::Type& type, TrackAsset& track, const std::string& where) {
        if (j.contains("markers")) problem(where + ".markers", "a " + type.name + " track has clips, not markers");
        const auto clips = j.find("clips");
        // A track without a clip list is allowed and stays empty.
        if (clips == j.end()) return;
        if (!clips->is_array()) return problem(where + ".clips", "expected a list of clips");
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const std::string at = where + ".clips[" + std::to_string(i) + "]";
            const json& c = (*clips)[i];
            if (!c.is_object()) {
                problem(at, "a clip must be an object");
                continue;
            }
            TimelineClip clip;
            number(c, "start", clip.start, at);
            // A missing, malformed, negative or zero duration all end up here; a malformed or
            // negative one has then been reported by `number` as well.
            if (!number(c, "duration", clip.duration, at) || clip.duration <= 0)
                problem(at + ".duration", "a clip needs a duration above 0");
            number(c, "easeIn", clip.easeIn, at);
            number(c, "easeOut", clip.easeOut, at);
            clip.asset = type.createClip();
            for (auto& [key, value] : c.items()) {
                // The timing keys belong to the clip itself and were read above; any other key
                // must be a field of the track type's clip asset.
                if (key == "start" || key == "duration" || key == "easeIn" || key == "easeOut") continue;
                ctx_.field = at + "." + key;
                const FieldInfo* f = type.clipFields.findField(key).first;
                if (!f)
                    ctx_.error("unknown field of a " + type.name + " clip");
                else
                    f->read(type.clipSelf(*clip.asset), value, ctx_);
            }
            track.clips.push_back(std::move(clip));
        }
        // Needs the complete list, since each clip is compared with the two before it.
        blendOverlaps(track, where);
    }

    // Each clip may overlap the one before it; the overlap becomes the pair's blend.
    void blendOverlaps(TrackAsset& track, const std::string& where) {
        auto& clips = track.clips;
        for (std::size_t i = 1; i < clips.size(); ++i) {
            TimelineClip& before = clips[i - 1];
            TimelineClip& clip = clips[i];
            const std::string at = where + ".clips[" + std::to_string(i) + "]";
            if (clip.start < before.start) {
                problem(at + ".start", "clips must be listed by start time");
                continue;
            }
            // With clips at 0 to 5, 3 to 8 and 4 to 9, the third starts before the first has
            // ended, so three would play at once, while a blend is between two.
            if (i >= 2 && clip.start < clips[i - 2].end())
                problem(at + ".start", "a clip may overlap only the clip before it");
            // A clip ending at 5 and a next one starting at 4 overlap by 1 second: the first fades
            // out over it while the second fades in, and at 4.5 both weigh 0.5 unless a longer
            // ease applies. Clips that merely touch give 0 and get no blend.
            const float overlap = before.end() - clip.start;
            if (overlap <= 0) continue;
            // Without this the earlier clip would still be running after the later one had ended,
            // and the overlap would not be a plain crossfade.
            if (clip.end() <= before.end()) {
                problem(at, "a clip may not lie wholly inside the clip before it");
                continue;
            }
            before.blendOut = overlap;
            clip.blendIn = overlap;
        }
    }

    void readMarkers(const json& j, TrackAsset& track, const std::string& where) {
        if (j.contains("clips")) problem(where + ".clips", "a " + track.type + " track has markers, not clips");
        const auto markers = j.find("markers");
        if (markers == j.end()) return;
        if (!markers->is_array()) return problem(where + ".markers", "expected a list of markers");
        for (std::size_t i = 0; i < markers->size(); ++i) {
            const std::string at = where + ".markers[" + std::to_string(i) + "]";
            const json& m = (*markers)[i];
            if (!m.is_object()) {
                problem(at, "a marker must be an object");
                continue;
            }
            SignalMarker marker;
            // Unlike a clip's start, the time has no usable default, so a missing one is a
            // problem.
            if (!number(m, "time", marker.time, at)) problem(at + ".time", "a marker needs a time");
            marker.signal = text(m, "signal", at);
            if (marker.signal.empty()) problem(at + ".signal", "a marker needs a signal name");
            track.markers.push_back(std::move(marker));
        }
    }

    void readDuration(const json& doc) {
        float content = 0;
        for (const auto& track : t_.tracks) {
            for (const auto& c : track->clips) content = std::max(content, c.end());
            for (const auto& m : track->markers) content = std::max(content, m.time);
        }
        // Set before the lookup, so that a timeline without a duration ends with its content: a
        // last clip ending at 8 and a marker at 9 give 9.
        t_.duration = content;
        if (!number(doc, "duration", t_.duration, "timeline")) {
            if (content <= 0) problem("duration", "an empty timeline needs a duration above 0");
            return;
        }
        if (t_.duration <= 0) problem("duration", "must be above 0");
        // A longer duration is fine and leaves an empty tail; a shorter one would cut off clips or
        // markers.
        if (t_.duration < content)
            problem("duration", "ends at " + std::to_string(t_.duration) + " s, before its content (" +
                                    std::to_string(content) + " s)");
    }

    TimelineAsset& t_;
    // `ctx_` holds a reference to this list, so problems from clip fields and from the reader
    // itself end up together in the order they were met.
    std::vector<std::string> problems_;
    ClipReadContext ctx_;
};

}  // namespace

// The ease and the overlap blend do not add up; the longer one sets the ramp. A clip starting at 2
// with easeIn 1 and blendIn 2 weighs 0.5 at time 3. Where the ramps in and out cross in a short
// clip, the lower one counts, so full weight may never be reached. A ramp of 0 is skipped, which
// also avoids dividing by zero.
float TimelineClip::weightAt(float time) const {
    if (!contains(time)) return 0;
    float weight = 1;
    const float in = std::max(easeIn, blendIn);
    if (in > 0) weight = std::min(weight, (time - start) / in);
    const float out = std::max(easeOut, blendOut);
    if (out > 0) weight = std::min(weight, (end() - time) / out);
    return std::clamp(weight, 0.0f, 1.0f);
}

// The default mixer is a plain PlayableBehaviour, whose hooks do nothing; it still receives the
// clips' input weights.
Playable& TrackAsset::createTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.create<PlayableBehaviour>(inputCount);
}

TrackTypes& TrackTypes::global() {
    // Created on the first call, so registration during static initialisation does not depend on
    // the order of source files.
    static TrackTypes types;
    return types;
}

// Returns null for an unknown name, which the reader turns into a problem of the track.
const TrackTypes::Type* TrackTypes::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::shared_ptr<TimelineAsset> TimelineAsset::parse(const json& doc, std::string name, const std::string& file,
                                                    Assets& assets) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->name = std::move(name);
    TimelineReader reader(*timeline, assets);
    reader.read(doc);
    // Each problem gets its own line below the file name, so an author can mend them all in one
    // go.
    if (!reader.problems().empty()) {
        std::string message = file + ":";
        for (const auto& p : reader.problems()) message += "\n  " + p;
        throw std::runtime_error(message);
    }
    return timeline;
}

std::shared_ptr<TimelineAsset> TimelineAsset::load(const std::string& name, Assets& assets) {
    // The name "intro" gives "timelines/intro.json"; the path with the root in front is used only
    // for messages.
    const std::string file = "timelines/" + name + ".json";
    return parse(assets.readJson(file), name, (assets.root() / file).string(), assets);
}

void Codec<TimelineRef>::read(TimelineRef& out, const json& v, ReadContext& ctx) {
    // Cleared first, so null and failed reads leave an empty reference rather than the previous
    // timeline.
    out = {};
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.error(std::string("expected a timeline name or null, got ") + jsonKindName(v));
    // A missing or faulty timeline becomes an error of the field being read instead of an
    // exception that ends the whole read.
    try {
        out.asset = ctx.assets().get<TimelineAsset>(v.get<std::string>());
    } catch (const std::exception& e) {
        return ctx.error(e.what());
    }
    const auto& tracks = out.asset->tracks;
    out.bindings.resize(tracks.size());  // sized once: the deferred references point into it
    const std::string field = ctx.field;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // The binding at this index stays null; the list still has one entry per track, because
        // the director matches the two by index.
        if (tracks[i]->bindingPath.empty()) continue;
        ctx.field = field + ".tracks[" + std::to_string(i) + "].binding";
        const TrackAsset* track = tracks[i].get();
        Ref<SceneObject>* binding = &out.bindings[i];
        // Runs later, once the path can be looked up, and holds raw pointers, so `out` must stay
        // in place with its asset and bindings until then. An object the track refuses is not
        // bound, and the returned text says why.
        ctx.deferReference(track->bindingPath, [track, binding](SceneObject* o) {
            std::string problem = track->checkBinding(*o);
            if (problem.empty()) binding->reset(o);
            return problem;
        });
    }
    // Restores the caller's field name, which the loop has overwritten, so that later errors are
    // not blamed on a track binding.
    ctx.field = field;
}

}  // namespace engine
