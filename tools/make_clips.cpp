// Writes the animation clips of the box-built humanoid (assets/templates/HumanoidRig.json) as JSON:
//   make_clips <folder>      (the folder is assets/animation/clips)
// Angles are Euler degrees of local bone rotations. Limbs hang along -Y at rest, so a positive X angle swings
// a limb backward and a negative one forward; knees bend with positive X, elbows with negative X.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
constexpr double pi = std::numbers::pi;

// Hip joint to ankle of the rig's legs (0.44 m thigh plus 0.42 m shin).
constexpr double legLength = 0.86;

struct Angles {
    double x = 0, y = 0, z = 0;
};
using Pose = std::map<std::string, Angles>;

double rounded(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// One bone curve or root curve per line keeps the files small and readable in a diff.
std::string layout(const json& clip) {
    std::string text = "{\n";
    bool first = true;
    for (auto& [key, value] : clip.items()) {
        text += first ? "" : ",\n";
        first = false;
        if (key != "bones") {
            text += "  " + json(key).dump() + ": " + value.dump();
            continue;
        }
        text += "  \"bones\": {\n";
        bool firstBone = true;
        for (auto& [bone, curve] : value.items()) {
            text += (firstBone ? "" : ",\n") + std::string("    ") + json(bone).dump() + ": " + curve.dump();
            firstBone = false;
        }
        text += "\n  }";
    }
    return text + "\n}\n";
}

// A clip built from key poses: every bone that appears in any key gets a curve over all key times.
class ClipWriter {
public:
    ClipWriter(double length, bool loop) : length_(length), loop_(loop) {}

    void key(double time, Pose pose) { keys_.emplace_back(time, std::move(pose)); }
    void rootSpeed(double metresPerSecond) { rootTravel_ = metresPerSecond * length_; }
    void rootTravel(double metres) { rootTravel_ = metres; }
    // The same clip with these bones held at one angle throughout.
    ClipWriter withBones(const Pose& held) const {
        ClipWriter changed = *this;
        for (auto& [t, pose] : changed.keys_)
            for (auto& [bone, a] : held) pose[bone] = a;
        return changed;
    }

    json toJson() const {
        json clip;
        clip["length"] = rounded(length_);
        clip["loop"] = loop_;
        clip["interpolation"] = "smooth";
        std::map<std::string, bool> bones;
        for (auto& [t, pose] : keys_)
            for (auto& [bone, a] : pose) bones[bone] = true;
        json curves = json::object();
        for (auto& [bone, used] : bones) {
            json times = json::array(), rotations = json::array();
            for (auto& [t, pose] : keys_) {
                const auto it = pose.find(bone);
                const Angles a = it == pose.end() ? Angles{} : it->second;
                times.push_back(rounded(t));
                rotations.push_back({rounded(a.x), rounded(a.y), rounded(a.z)});
            }
            curves[bone] = {{"times", times}, {"rotations", rotations}};
        }
        clip["bones"] = curves;
        if (rootTravel_ != 0)
            clip["root"] = {{"times", {0, rounded(length_)}}, {"positions", {{0, 0, 0}, {0, 0, rounded(rootTravel_)}}}};
        return clip;
    }

private:
    double length_;
    bool loop_;
    double rootTravel_ = 0;
    std::vector<std::pair<double, Pose>> keys_;
};

// A looping gait. Each foot is planted for `stance` of the cycle and sweeps back under the hips at exactly the
// root's speed (the thigh angle follows asin so that the foot's offset is linear in time), then swings forward.
struct Gait {
    double cycle;      // seconds for two steps
    double speed;      // metres per second of root motion
    double stance;     // fraction of the cycle a foot is planted
    double kneeSwing;  // extra knee bend at mid-swing, degrees
    double armSwing;   // degrees either way
    double elbow;      // constant elbow bend, degrees
    double lean;       // forward lean of the spine, degrees
};

// Thigh angle and knee bend of one leg at phase p in [0, 1): 0 is the foot coming down in front.
std::pair<double, double> leg(const Gait& g, double p) {
    const double stride = g.speed * g.cycle * g.stance;  // distance the hips pass over a planted foot
    const double reach = std::asin(stride / 2 / legLength);
    if (p < g.stance) {
        const double offset = stride / 2 - stride * (p / g.stance);  // the foot's lead ahead of the hips
        return {-std::asin(offset / legLength) * 180 / pi, 5};
    }
    const double s = (p - g.stance) / (1 - g.stance);
    return {reach * std::cos(pi * s) * 180 / pi, 5 + g.kneeSwing * std::sin(pi * s)};
}

ClipWriter gait(const Gait& g) {
    ClipWriter clip(g.cycle, true);
    constexpr int keys = 24;
    const double reachDegrees = std::asin(g.speed * g.cycle * g.stance / 2 / legLength) * 180 / pi;
    for (int k = 0; k <= keys; ++k) {
        const double p = static_cast<double>(k % keys) / keys;
        const auto [leftThigh, leftKnee] = leg(g, p);
        const auto [rightThigh, rightKnee] = leg(g, std::fmod(p + 0.5, 1.0));
        Pose pose;
        pose["LeftUpperLeg"] = {leftThigh};
        pose["LeftLowerLeg"] = {leftKnee};
        pose["LeftFoot"] = {-(leftThigh + leftKnee)};  // keeps the sole level
        pose["RightUpperLeg"] = {rightThigh};
        pose["RightLowerLeg"] = {rightKnee};
        pose["RightFoot"] = {-(rightThigh + rightKnee)};
        // Each arm swings with the opposite leg.
        pose["LeftUpperArm"] = {g.armSwing * rightThigh / reachDegrees, 0, -4};
        pose["RightUpperArm"] = {g.armSwing * leftThigh / reachDegrees, 0, 4};
        pose["LeftLowerArm"] = {-g.elbow};
        pose["RightLowerArm"] = {-g.elbow};
        pose["Spine"] = {g.lean, 4 * std::sin(2 * pi * p)};
        pose["Hips"] = {0, -6 * std::sin(2 * pi * p)};
        clip.key(k * g.cycle / keys, pose);
    }
    clip.rootSpeed(g.speed);
    return clip;
}

Pose standing() {
    return {{"LeftUpperArm", {0, 0, -5}}, {"RightUpperArm", {0, 0, 5}}, {"LeftLowerArm", {-10}}, {"RightLowerArm", {-10}}};
}

Pose with(Pose base, const Pose& changes) {
    for (auto& [bone, a] : changes) base[bone] = a;
    return base;
}

ClipWriter idle() {
    ClipWriter c(2.0, true);
    const Pose rest = standing();
    c.key(0, rest);
    c.key(1.0, with(rest, {{"Spine", {-2}}, {"Chest", {-2}}, {"LeftUpperArm", {0, 0, -7}}, {"RightUpperArm", {0, 0, 7}}}));
    c.key(2.0, rest);
    return c;
}

// Fists up, knees soft: the stance of a fighter waiting for an opening.
Pose guard() {
    return {{"LeftUpperArm", {-40, 0, -10}}, {"RightUpperArm", {-40, 0, 10}}, {"LeftLowerArm", {-110}},
            {"RightLowerArm", {-110}}, {"Spine", {8}}, {"LeftUpperLeg", {-12}}, {"RightUpperLeg", {-12}},
            {"LeftLowerLeg", {20}}, {"RightLowerLeg", {20}}, {"LeftFoot", {-8}}, {"RightFoot", {-8}}};
}

ClipWriter enemyIdle() {
    ClipWriter c(1.2, true);
    const Pose g = guard();
    c.key(0, g);
    c.key(0.6, with(g, {{"LeftLowerLeg", {28}}, {"RightLowerLeg", {28}}, {"LeftUpperLeg", {-16}}, {"RightUpperLeg", {-16}}}));
    c.key(1.2, g);
    return c;
}

ClipWriter jump() {
    ClipWriter c(0.8, false);
    const Pose rest = standing();
    const Pose crouch = {{"LeftUpperLeg", {-45}}, {"RightUpperLeg", {-45}}, {"LeftLowerLeg", {80}}, {"RightLowerLeg", {80}},
                         {"LeftFoot", {-35}}, {"RightFoot", {-35}}, {"Spine", {20}}, {"LeftUpperArm", {30, 0, -10}},
                         {"RightUpperArm", {30, 0, 10}}};
    const Pose stretch = {{"LeftUpperArm", {-150, 0, -15}}, {"RightUpperArm", {-150, 0, 15}}, {"LeftFoot", {20}},
                          {"RightFoot", {20}}, {"Spine", {-5}}};
    const Pose tuck = {{"LeftUpperLeg", {-60}}, {"RightUpperLeg", {-30}}, {"LeftLowerLeg", {90}}, {"RightLowerLeg", {70}},
                       {"LeftUpperArm", {-60, 0, -30}}, {"RightUpperArm", {-60, 0, 30}}, {"LeftLowerArm", {-40}},
                       {"RightLowerArm", {-40}}};
    c.key(0, rest);
    c.key(0.15, crouch);
    c.key(0.3, stretch);
    c.key(0.55, tuck);
    c.key(0.8, with(tuck, {{"LeftUpperLeg", {-25}}, {"RightUpperLeg", {-25}}, {"LeftLowerLeg", {40}}, {"RightLowerLeg", {40}}}));
    return c;
}

// Lying along the flight direction is the body's own rotation; the clip holds one fist ahead and the legs back.
ClipWriter fly() {
    ClipWriter c(1.5, true);
    const Pose pose = {{"RightUpperArm", {-175, 0, 5}}, {"LeftUpperArm", {10, 0, -10}}, {"RightLowerArm", {0}},
                       {"LeftUpperLeg", {8}}, {"RightUpperLeg", {14}}, {"LeftLowerLeg", {10}}, {"RightLowerLeg", {25}},
                       {"LeftFoot", {40}}, {"RightFoot", {40}}, {"Head", {-25}}};
    c.key(0, pose);
    c.key(0.75, with(pose, {{"LeftUpperLeg", {14}}, {"RightUpperLeg", {8}}, {"LeftLowerLeg", {25}}, {"RightLowerLeg", {10}}}));
    c.key(1.5, pose);
    return c;
}

// A strike: wind-up, hit, recover, with a short lunge of the root.
ClipWriter strike(double length, const Pose& windUp, const Pose& hit, double lunge) {
    ClipWriter c(length, false);
    const Pose rest = guard();
    c.key(0, rest);
    c.key(length * 0.3, with(rest, windUp));
    c.key(length * 0.5, with(rest, hit));
    c.key(length, rest);
    c.rootTravel(lunge);
    return c;
}

ClipWriter attack1() {  // right jab
    return strike(0.5, {{"Spine", {8, -15}}, {"RightUpperArm", {-60, 0, 10}}, {"RightLowerArm", {-120}}},
                  {{"Spine", {8, 25}}, {"RightUpperArm", {-90, 0, 0}}, {"RightLowerArm", {-5}}}, 0.15);
}

ClipWriter attack2() {  // left hook
    return strike(0.55, {{"Spine", {8, 20}}, {"LeftUpperArm", {-50, 0, -50}}, {"LeftLowerArm", {-90}}},
                  {{"Spine", {8, -35}}, {"LeftUpperArm", {-85, 0, -70}}, {"LeftLowerArm", {-90}}}, 0.2);
}

ClipWriter attack3() {  // front kick
    return strike(0.7, {{"RightUpperLeg", {-60}}, {"RightLowerLeg", {100}}, {"Spine", {-5}}},
                  {{"RightUpperLeg", {-95}}, {"RightLowerLeg", {5}}, {"RightFoot", {30}}, {"Spine", {-15}},
                   {"LeftLowerLeg", {15}}},
                  0.3);
}

ClipWriter stagger() {
    ClipWriter c(0.6, false);
    const Pose rest = standing();
    c.key(0, rest);
    c.key(0.15, {{"Spine", {-20}}, {"Chest", {-10}}, {"Head", {-25}}, {"LeftUpperArm", {-30, 0, -35}},
                 {"RightUpperArm", {-30, 0, 35}}, {"LeftUpperLeg", {-15}}, {"LeftLowerLeg", {20}}, {"LeftFoot", {-5}}});
    c.key(0.6, rest);
    c.rootTravel(-0.35);
    return c;
}

// Falls backward (`direction` -1) or forward (+1) onto the ground.
ClipWriter fall(double length, double direction) {
    ClipWriter c(length, false);
    const Pose rest = standing();
    c.key(0, rest);
    c.key(length * 0.4, with(rest, {{"Hips", {direction * 30}}, {"LeftUpperLeg", {-direction * 20}},
                                    {"RightUpperLeg", {-direction * 25}}, {"LeftLowerLeg", {45}}, {"RightLowerLeg", {50}},
                                    {"Head", {direction * 20}}, {"LeftUpperArm", {-40, 0, -40}}, {"RightUpperArm", {-40, 0, 40}}}));
    c.key(length * 0.8, {{"Hips", {direction * 85}}, {"LeftUpperLeg", {-direction * 80}}, {"RightUpperLeg", {-direction * 70}},
                         {"LeftLowerLeg", {15}}, {"RightLowerLeg", {30}}, {"LeftUpperArm", {-direction * 10 - 80, 0, -60}},
                         {"RightUpperArm", {-direction * 10 - 80, 0, 60}}, {"Head", {direction * 5}}});
    c.key(length, {{"Hips", {direction * 88}}, {"LeftUpperLeg", {-direction * 85}}, {"RightUpperLeg", {-direction * 80}},
                   {"LeftLowerLeg", {10}}, {"RightLowerLeg", {20}}, {"LeftUpperArm", {-direction * 10 - 85, 0, -70}},
                   {"RightUpperArm", {-direction * 10 - 85, 0, 70}}});
    c.rootTravel(direction * 0.5);
    return c;
}

// Right arm held straight ahead at shoulder height, the left hand steadying it.
Pose aiming() {
    return {{"RightUpperArm", {-90, 0, 0}}, {"RightLowerArm", {0}}, {"LeftUpperArm", {-75, 0, 30}},
            {"LeftLowerArm", {-45}}, {"Spine", {5}}};
}

ClipWriter aim() {
    ClipWriter c(1.0, true);
    c.key(0, aiming());
    c.key(0.5, with(aiming(), {{"RightUpperArm", {-91, 0, 1}}, {"Spine", {6}}}));
    c.key(1.0, aiming());
    return c;
}

ClipWriter shoot() {
    ClipWriter c(0.4, false);
    c.key(0, aiming());
    c.key(0.08, with(aiming(), {{"RightUpperArm", {-105, 0, 0}}, {"RightLowerArm", {-25}}, {"Spine", {-3}}}));
    c.key(0.4, aiming());
    return c;
}

// A carried citizen: arms round the hero's neck, knees drawn up.
ClipWriter carry() {
    ClipWriter c(1.0, true);
    const Pose held = {{"LeftUpperArm", {-120, 0, 25}}, {"RightUpperArm", {-120, 0, -25}}, {"LeftLowerArm", {-70}},
                       {"RightLowerArm", {-70}}, {"LeftUpperLeg", {-80}}, {"RightUpperLeg", {-75}},
                       {"LeftLowerLeg", {85}}, {"RightLowerLeg", {80}}, {"Spine", {-10}}};
    c.key(0, held);
    c.key(0.5, with(held, {{"LeftLowerLeg", {75}}, {"RightLowerLeg", {90}}}));
    c.key(1.0, held);
    return c;
}

ClipWriter enemyPunch() {
    ClipWriter c(0.7, false);
    const Pose g = guard();
    c.key(0, g);
    c.key(0.25, with(g, {{"Spine", {10, -20}}, {"RightUpperArm", {-30, 0, 15}}, {"RightLowerArm", {-130}}}));
    c.key(0.4, with(g, {{"Spine", {12, 30}}, {"RightUpperArm", {-90}}, {"RightLowerArm", {-5}}}));
    c.key(0.7, g);
    c.rootTravel(0.2);
    return c;
}

ClipWriter enemyHit() {
    ClipWriter c(0.5, false);
    const Pose g = guard();
    c.key(0, g);
    c.key(0.12, with(g, {{"Head", {-30, 15}}, {"Spine", {-15}}, {"LeftUpperArm", {-20, 0, -30}}, {"RightUpperArm", {-20, 0, 30}}}));
    c.key(0.5, g);
    c.rootTravel(-0.25);
    return c;
}

// Both hands on a rifle held at the shoulder, its barrel along the line of sight.
Pose rifleHold() {
    return {{"RightUpperArm", {-70, 0, 25}}, {"RightLowerArm", {-60}}, {"LeftUpperArm", {-85, 0, -5}},
            {"LeftLowerArm", {-20}}, {"Spine", {4, 10}}, {"Head", {0, -10}}};
}

// A walk with the arms held still on the rifle, pointed down and across the body.
ClipWriter rifleWalk() {
    ClipWriter walk = gait({1.1, 1.3, 0.5, 35, 15, 25, 6});
    return walk.withBones({{"RightUpperArm", {-35, 0, 20}}, {"RightLowerArm", {-70}}, {"LeftUpperArm", {-50, 0, -10}},
                           {"LeftLowerArm", {-60}}});
}

ClipWriter rifleIdle() {
    ClipWriter c(2.0, true);
    const Pose low = with(standing(), {{"RightUpperArm", {-35, 0, 20}}, {"RightLowerArm", {-70}},
                                       {"LeftUpperArm", {-50, 0, -10}}, {"LeftLowerArm", {-60}}});
    c.key(0, low);
    c.key(1.0, with(low, {{"Spine", {-2}}, {"Head", {0, 8}}}));
    c.key(2.0, low);
    return c;
}

ClipWriter rifleAim() {
    ClipWriter c(1.0, true);
    c.key(0, rifleHold());
    c.key(0.5, with(rifleHold(), {{"Spine", {5, 11}}}));
    c.key(1.0, rifleHold());
    return c;
}

// The weapon lowered, the other hand working at it, then raised again.
ClipWriter reload() {
    ClipWriter c(1.2, false);
    const Pose lowered = {{"RightUpperArm", {-30, 0, 10}}, {"RightLowerArm", {-80}}, {"LeftUpperArm", {-40, 0, -25}},
                          {"LeftLowerArm", {-95}}, {"Spine", {10}}, {"Head", {25}}};
    c.key(0, aiming());
    c.key(0.3, lowered);
    c.key(0.6, with(lowered, {{"LeftUpperArm", {-20, 0, -15}}, {"LeftLowerArm", {-60}}}));
    c.key(0.9, lowered);
    c.key(1.2, aiming());
    return c;
}

// Dazed: hands to the head, swaying on soft knees.
ClipWriter stunned() {
    ClipWriter c(1.0, true);
    const Pose daze = {{"LeftUpperArm", {-130, 0, -40}}, {"RightUpperArm", {-130, 0, 40}}, {"LeftLowerArm", {-120}},
                       {"RightLowerArm", {-120}}, {"Head", {20}}, {"Spine", {15, -8}}, {"LeftLowerLeg", {15}},
                       {"RightLowerLeg", {15}}, {"LeftUpperLeg", {-8}}, {"RightUpperLeg", {-8}}};
    c.key(0, daze);
    c.key(0.5, with(daze, {{"Spine", {15, 8}}, {"Head", {20, 10}}}));
    c.key(1.0, daze);
    return c;
}

// A bystander's poses: arms folded, and a wave.
ClipWriter armsCrossed() {
    ClipWriter c(3.0, true);
    const Pose folded = {{"LeftUpperArm", {-30, 0, -15}}, {"RightUpperArm", {-30, 0, 15}}, {"LeftLowerArm", {-110, 30}},
                         {"RightLowerArm", {-110, -30}}, {"Spine", {-3}}};
    c.key(0, folded);
    c.key(1.5, with(folded, {{"Head", {0, 15}}}));
    c.key(3.0, folded);
    return c;
}

ClipWriter wave() {
    ClipWriter c(1.2, true);
    const Pose up = with(standing(), {{"RightUpperArm", {-20, 0, 150}}, {"RightLowerArm", {-20}}});
    c.key(0, up);
    c.key(0.3, with(up, {{"RightUpperArm", {-20, 0, 130}}, {"RightLowerArm", {-50}}}));
    c.key(0.6, up);
    c.key(0.9, with(up, {{"RightUpperArm", {-20, 0, 130}}, {"RightLowerArm", {-50}}}));
    c.key(1.2, up);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_clips <output folder>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::vector<std::pair<std::string, ClipWriter>> clips = {
        {"idle", idle()},
        {"walk", gait({1.0, 1.5, 0.5, 40, 20, 15, 3})},
        {"run", gait({0.72, 5.5, 0.32, 90, 45, 85, 12})},
        {"jump", jump()},
        {"fly", fly()},
        {"attack1", attack1()},
        {"attack2", attack2()},
        {"attack3", attack3()},
        {"stagger", stagger()},
        {"die", fall(1.5, -1)},
        {"aim", aim()},
        {"shoot", shoot()},
        {"carry", carry()},
        {"enemy_idle", enemyIdle()},
        {"enemy_walk", gait({1.1, 1.3, 0.5, 35, 15, 25, 6})},
        {"enemy_punch", enemyPunch()},
        {"enemy_hit", enemyHit()},
        {"enemy_die", fall(1.4, 1)},
        {"rifle_idle", rifleIdle()},
        {"rifle_walk", rifleWalk()},
        {"rifle_aim", rifleAim()},
        {"reload", reload()},
        {"stunned", stunned()},
        {"arms_crossed", armsCrossed()},
        {"wave", wave()},
    };
    for (auto& [name, clip] : clips) {
        std::ofstream file(out / (name + ".json"));
        file << layout(clip.toJson());
        if (!file) {
            std::cerr << "make_clips: cannot write " << (out / (name + ".json")) << "\n";
            return 1;
        }
    }
    std::cout << "wrote " << clips.size() << " clips to " << out << "\n";
    return 0;
}
